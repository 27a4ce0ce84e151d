/*
 * Holds the rules that decide how a surface's material is coloured for GL and whether and how the
 * surface is drawn. ResolveSurfaceMaterial finds a surface's entry and flags hidden names.
 * ChooseSurfaceAction combines that with the z-fighting bit and the library colours' alpha to pick
 * an action for one pass, and SurfaceDrawnSides asks both passes to tell which faces show.
 * DrawablePoints, PointNormal and PointTexCoord read a surface's per-point data, skipping or
 * replacing what is out of range.
 */
#include "scene/SceneRules.h"

#include <cctype>

namespace moldrake {

GlColours ComputeGlColours(const MatMaterial& record, const Palette& palette) {
    GlColours c;
    uint8_t rgb[3];
    // Palette::Colour gives black for an index the palette does not have.
    palette.Colour(record.Colour, rgb);
    // Each channel and the opacity are divided by 64: a Transparency of 16 gives alpha 1 - 0.25 =
    // 0.75.
    for (int i = 0; i < 3; ++i) c.diffuse[i] = rgb[i] / 64.0f;
    c.diffuse[3] = 1.0f - record.Transparency / 64.0f;

    // The record's Unknown byte is the palette index of its ambient colour.
    palette.Colour(record.Unknown, rgb);
    // The ambient palette colour is scaled again by AmbientColour / 64, so an AmbientColour of 32
    // halves it.
    for (int i = 0; i < 3; ++i) c.ambient[i] = rgb[i] / 64.0f * (record.AmbientColour / 64.0f);
    c.ambient[3] = 0.0f;

    c.specularLevel = record.Shinniness / 64.0f;
    return c;
}

namespace {

// Equal as 15-character space-padded names, without regard to letter case.
bool SamePaddedName(const std::string& name, const char* hidden) {
    // Names longer than 15 characters compare on their first 15 only, and trailing spaces do not
    // count, so "dummy" matches "DUMMY".
    std::string a = name.substr(0, 15);
    std::string b = hidden;
    a.resize(15, ' ');
    b.resize(15, ' ');
    for (size_t i = 0; i < 15; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

bool IsHiddenMaterialName(const std::string& name) {
    return SamePaddedName(name, "DUMMY") || SamePaddedName(name, "AIRLOCKDOOR");
}

SurfaceMaterial ResolveSurfaceMaterial(const ShpModel& model, uint8_t materialId) {
    SurfaceMaterial m;
    int entry = model.FindMaterialById(materialId);
    // An id with no entry in range returns before HasEntry, Name or Hidden are set.
    if (entry < 0 || static_cast<size_t>(entry) >= model.Materials.size()) return m;
    m.HasEntry = true;
    m.Name = model.Materials[entry].NameText();
    m.Hidden = IsHiddenMaterialName(m.Name);
    return m;
}

SurfaceAction ChooseSurfaceAction(const ShpSurface& s, const SurfaceMaterial& entry, const GlColours* library,
                                  bool translucentPass, bool showZFighting) {
    // The order matters: the z-fighting and hidden checks skip a surface in both passes, and a
    // surface without an entry or library colours is drawn in both passes, because only the
    // library alpha assigns a pass.
    if (HiddenAsZFighting(s.Unknown, showZFighting)) return SurfaceAction::Skip;
    if (entry.HasEntry && entry.Hidden) return SurfaceAction::Skip;
    if (!entry.HasEntry || !library) return SurfaceAction::DrawKeepMaterial;
    if (IsTranslucentAlpha(library->diffuse[3]) != translucentPass) return SurfaceAction::Skip;
    return SurfaceAction::DrawWithMaterial;
}

DrawnSides SurfaceDrawnSides(const ShpSurface& s, const SurfaceMaterial& entry, const GlColours* library,
                             bool showZFighting, bool showBackFaces) {
    // Because the translucent pass is asked first, any surface it draws counts as both sides,
    // including one without library colours, since that pass culls nothing. Otherwise the opaque
    // pass decides, and back faces are drawn only when shown.
    if (ChooseSurfaceAction(s, entry, library, true, showZFighting) != SurfaceAction::Skip) return DrawnSides::Both;
    if (ChooseSurfaceAction(s, entry, library, false, showZFighting) == SurfaceAction::Skip) return DrawnSides::None;
    return showBackFaces ? DrawnSides::Both : DrawnSides::Front;
}

std::vector<int> DrawablePoints(const ShpModel& model, const ShpSurface& s) {
    std::vector<int> points;
    DrawablePoints(model, s, points);
    return points;
}

void DrawablePoints(const ShpModel& model, const ShpSurface& s, std::vector<int>& points) {
    points.clear();
    if (model.VertexStride < 3) return;
    // Only the first min(NumPoints, Indices.size()) indices are read; an index past NumVertices or
    // past the end of the vertex array is dropped.
    size_t count = s.NumPoints;
    if (s.Indices.size() < count) count = s.Indices.size();
    for (size_t k = 0; k < count; ++k) {
        size_t index = s.Indices[k];
        if (index >= model.NumVertices) continue;
        if ((index + 1) * model.VertexStride > model.Vertices.size()) continue;
        // The positions k into Indices are kept, not vertex numbers, so callers fetch normals and
        // texture coordinates by the same k.
        points.push_back(static_cast<int>(k));
    }
    // Fewer than three usable points make no triangle, so none are returned.
    if (points.size() < 3) points.clear();
}

void PointNormal(const ShpSurface& s, int k, int16_t out[3]) {
    size_t at = static_cast<size_t>(k) * 3;
    // A negative k, or per-point normals too short to reach k, falls back to the surface's single
    // normal.
    const int16_t* from = (k >= 0 && at + 3 <= s.PointNormals.size()) ? &s.PointNormals[at] : s.Normal;
    for (int i = 0; i < 3; ++i) out[i] = from[i];
}

void PointTexCoord(const ShpSurface& s, int k, float out[2]) {
    size_t at = static_cast<size_t>(k) * 2;
    if (k < 0 || at + 2 > s.TextureCoords.size()) {
        out[0] = out[1] = 0.0f;
        return;
    }
    // Coordinates are divided by 16384: a stored 8192 gives 0.5.
    out[0] = s.TextureCoords[at] / 16384.0f;
    out[1] = s.TextureCoords[at + 1] / 16384.0f;
}

}  // namespace moldrake
