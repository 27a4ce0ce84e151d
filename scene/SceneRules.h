// What the viewer draws, decided without OpenGL: material colours, passes, hidden surfaces and the
// points of a surface that can be emitted. The OpenGL code in render/Scene.cpp follows these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/MatLibrary.h"
#include "resources/Palette.h"
#include "shp/ShpModel.h"

namespace moldrake {

struct GlColours {
    float diffuse[4] = {0, 0, 0, 1};
    float ambient[4] = {0, 0, 0, 0};
    float specularLevel = 0;
};

// Colours of a library record with the game palette (indices beyond the palette are black):
// diffuse = palette[Colour] / 64 with alpha 1 - Transparency / 64; ambient = palette[Unknown] / 64
// scaled by AmbientColour / 64, alpha 0; specular level = Shinniness / 64.
GlColours ComputeGlColours(const MatMaterial& record, const Palette& palette);

// "DUMMY" and "AIRLOCKDOOR" surfaces are never drawn (names compared space-padded to 15
// characters, without regard to letter case).
bool IsHiddenMaterialName(const std::string& name);
// Surfaces whose kind word has bit 2 set are drawn only while overlapping polygons are shown.
inline bool HiddenAsZFighting(uint16_t kindWord, bool showZFighting) {
    return !showZFighting && (kindWord & 4) != 0;
}
// A diffuse alpha strictly between 0 and 1 belongs to the translucent pass.
inline bool IsTranslucentAlpha(float alpha) { return alpha > 0.0f && alpha < 1.0f; }

// What one pass does with one surface.
enum class SurfaceAction {
    Skip,              // hidden, or it belongs to the other pass
    DrawKeepMaterial,  // no material entry or no library material: drawn in both passes with
                       // whatever material and texture are current
    DrawWithMaterial,  // apply the library material found, then draw
};

// The material-table entry that a surface's material id names.
struct SurfaceMaterial {
    bool HasEntry = false;  // the model's table has an entry with this id
    bool Hidden = false;    // its name is "DUMMY" or "AIRLOCKDOOR"
    std::string Name;       // its name, when there is one
};
SurfaceMaterial ResolveSurfaceMaterial(const ShpModel& model, uint8_t materialId);

// Decides one surface of one pass: the zfighting bit, the hidden names, then the pass of the
// library material's alpha. `library` is the library material of the entry's name, or nullptr.
SurfaceAction ChooseSurfaceAction(const ShpSurface& s, const SurfaceMaterial& entry, const GlColours* library,
                                  bool translucentPass, bool showZFighting);

// Which sides of a surface the view draws, whatever the pass.
enum class DrawnSides { None, Front, Both };
// None for a surface no pass draws (hidden, or of the zfighting kind while those are not shown);
// Both for one the translucent pass draws (it culls nothing) or when back faces are shown; else
// Front (the back faces are culled).
DrawnSides SurfaceDrawnSides(const ShpSurface& s, const SurfaceMaterial& entry, const GlColours* library,
                             bool showZFighting, bool showBackFaces);

// The points of surface s that can be drawn: positions k (below NumPoints and the index list)
// whose index names a vertex that is there (below NumVertices and inside Vertices). A surface
// with fewer than three such points is not drawn (empty result).
std::vector<int> DrawablePoints(const ShpModel& model, const ShpSurface& s);
// The same into `points` (emptied first), which keeps its storage from one surface to the next.
void DrawablePoints(const ShpModel& model, const ShpSurface& s, std::vector<int>& points);

// The normal of point k: its point normal, or the surface normal when the array is short.
void PointNormal(const ShpSurface& s, int k, int16_t out[3]);
// The texture coordinate of point k as fractions (16384 = 1.0); (0, 0) when the array is short.
void PointTexCoord(const ShpSurface& s, int k, float out[2]);

}  // namespace moldrake
