// The viewer's material tables, the process-wide texture cache and the model's display lists.
#include "render/Scene.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "common/Names.h"

namespace moldrake {

// ---- TextureCache ----

TextureEntry* TextureCache::FindOrAddTexture(const std::string& name) {
    // Only the first 12 characters are stored, followed by a terminator.
    std::string stored = name.substr(0, 12);
    // A linear, case-insensitive search: materials naming the same texture in different cases
    // share one entry and so one GL texture.
    for (TextureEntry& entry : Entries) {
        if (NamesEqualNoCase(entry.name, name)) return &entry;
    }
    // A name not yet seen gets a new entry, which CreateTexture fills once an image is loaded.
    Entries.emplace_back();
    TextureEntry& entry = Entries.back();
    std::memcpy(entry.name, stored.data(), stored.size());
    entry.name[stored.size()] = '\0';
    return &entry;
}

// Only the names are cleared, with no GL call; afterwards Prepare and CreateTexture make each
// texture again in whatever context is current.
void TextureCache::ForgetTextures() {
    for (TextureEntry& entry : Entries) entry.texture = 0;
}

// ---- GlMaterial ----

void GlMaterial::CreateTexture(const SprImage& image, const Palette& gamePalette) const {
    // A texture already made for the entry is kept, and a material with no entry gets none.
    if (!textureEntry || textureEntry->texture != 0) return;
    if (!image.HasPixels() || image.Width <= 0 || image.Height <= 0) return;

    int components = 3;
    std::vector<uint8_t> pixels = SprToRgb(image, TexturePalette(image, gamePalette), components);
    size_t expected = size_t(image.Width) * size_t(image.Height) * size_t(components);
    // SprToRgb reports 3 or 4 components; anything else, or too few bytes, is dropped: a 64 by 32
    // image with 4 components needs 64 * 32 * 4 = 8192 bytes.
    if ((components != 3 && components != 4) || pixels.size() < expected) return;

    // Rows are tightly packed: a 5-pixel RGB row is 15 bytes, which the default alignment of 4
    // would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return;
    textureEntry->texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // The mipmapped minifying filter relies on the full mipmap chain that gluBuild2DMipmaps builds
    // below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLenum format = components == 4 ? GL_RGBA : GL_RGB;
    // GLU scales sides that are not powers of two.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GLint(format), image.Width, image.Height, format, GL_UNSIGNED_BYTE,
                      pixels.data());
}

void GlMaterial::ApplyGlMaterial(bool textured) const {
    // With colour material off, glColor calls cannot override the material values set here.
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colours.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colours.ambient);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 127.0f);
    const float level = colours.specularLevel;
    const float specular[4] = {level, level, level, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);

    // When textured, the diffuse colour becomes white so that, under the default modulate mode,
    // the lit texture shows its own colours; otherwise texture 0 is bound so the previous
    // material's texture does not carry over.
    if (textured && textureEntry && textureEntry->texture != 0) {
        static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        glBindTexture(GL_TEXTURE_2D, textureEntry->texture);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// ---- GlMaterialTable ----

void GlMaterialTable::BuildTable() {
    Materials.clear();
    if (!Library) return;
    static const Palette noPalette;
    const Palette& palette = GamePalette ? *GamePalette : noPalette;
    // The count is the smaller of the header's record count and the records read, so a header
    // promising more records than exist is clipped.
    size_t count = std::min<size_t>(Library->NumRecords, Library->Records.size());
    Materials.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const MatMaterial& record = Library->Records[i];
        GlMaterial material;
        material.table = this;
        material.material = &record;
        // All three tables share the one texture cache, so a texture named in two libraries is
        // loaded once.
        material.textureEntry = Textures ? Textures->FindOrAddTexture(record.SprText()) : nullptr;
        material.colours = ComputeGlColours(record, palette);
        Materials.push_back(material);
    }
}

// ---- SceneLists ----

void SceneLists::Clear() {
    // Deleting lists needs the context they were compiled in to be current.
    if (TexturedList != 0) glDeleteLists(TexturedList, 1);
    if (PlainList != 0) glDeleteLists(PlainList, 1);
    TexturedList = 0;
    PlainList = 0;
    Tables.clear();
    Model = nullptr;
}

// The tables are searched in the order of Tables, so when two libraries have a material of the
// same name, the earlier table's wins.
const GlMaterial* SceneLists::FindGlMaterial(const std::string& name) const {
    for (const GlMaterialTable* table : Tables) {
        if (!table) continue;
        for (const GlMaterial& material : table->Materials) {
            if (material.material && SameMaterialName(material.material->NameText(), name)) return &material;
        }
    }
    return nullptr;
}

std::vector<const GlMaterial*> SceneLists::CollectUsedMaterials() const {
    std::vector<const GlMaterial*> used;
    if (!Model) return used;
    // Materials the model names but no table has are left out, and a material named twice appears
    // twice.
    size_t count = std::min<size_t>(Model->NumMaterials, Model->Materials.size());
    for (size_t i = 0; i < count; ++i) {
        if (const GlMaterial* material = FindGlMaterial(Model->Materials[i].NameText())) used.push_back(material);
    }
    return used;
}

void SceneLists::BuildLists(bool textured, bool plain, bool showZFighting) {
    // Each list holds the opaque pass first, then the translucent pass, so translucent surfaces
    // blend over opaque ones already in the depth buffer; if glGenLists fails, the list stays 0
    // and EnsureList tries again at the next frame.
    auto compile = [&](GLuint& list, bool withTextures) {
        if (list != 0) glDeleteLists(list, 1);
        list = glGenLists(1);
        if (list == 0) return;
        glNewList(list, GL_COMPILE);
        DrawSurfaces(withTextures, false, showZFighting);
        DrawSurfaces(withTextures, true, showZFighting);
        glEndList();
    };
    if (textured) compile(TexturedList, true);
    if (plain) compile(PlainList, false);
}

namespace {

// Consecutive surfaces drawn with one GL state (no material call between them, texture
// coordinates all present or all absent), as triangles in client arrays. Each surface's fan over
// points p0, p1, ... becomes the triangles (p0, pk, pk+1), the triangles the fan stands for.
struct SurfaceRun {
    std::vector<GLshort> Positions;  // 3 per corner
    std::vector<GLshort> Normals;    // 3 per corner
    std::vector<GLfloat> TexCoords;  // 2 per corner when WithTexCoords
    std::vector<GLuint> Triangles;   // corner numbers, 3 per triangle
    bool WithTexCoords = false;

    void Add(const ShpModel& model, const ShpSurface& s, const std::vector<int>& points) {
        // Corner number of the surface's first point within the run, the base for its triangles.
        const GLuint first = GLuint(Positions.size() / 3);
        for (int k : points) {
            int16_t normal[3];
            PointNormal(s, k, normal);
            Normals.insert(Normals.end(), normal, normal + 3);
            if (WithTexCoords) {
                float uv[2];
                PointTexCoord(s, k, uv);
                TexCoords.insert(TexCoords.end(), uv, uv + 2);
            }
            const int16_t* v = model.Vertex(s.Indices[size_t(k)]);
            Positions.insert(Positions.end(), v, v + 3);
        }
        // A fan of 5 points starting at corner f gives k = 1, 2, 3: (f, f+1, f+2), (f, f+2, f+3),
        // (f, f+3, f+4); fewer than 3 points give no triangle.
        for (GLuint k = 1; k + 1 < GLuint(points.size()); ++k)
            Triangles.insert(Triangles.end(), {first, first + k, first + k + 1});
    }

    // Emits the run (into the list being compiled: the arrays are read now) and empties it.
    void Flush() {
        if (!Triangles.empty()) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glVertexPointer(3, GL_SHORT, 0, Positions.data());
            glNormalPointer(GL_SHORT, 0, Normals.data());
            if (WithTexCoords) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, TexCoords.data());
            }
            // While a list is being compiled, glDrawElements copies the array contents into it, so
            // clearing the vectors afterwards is allowed.
            glDrawElements(GL_TRIANGLES, GLsizei(Triangles.size()), GL_UNSIGNED_INT, Triangles.data());
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        Positions.clear();
        Normals.clear();
        TexCoords.clear();
        Triangles.clear();
    }
};

}  // namespace

// Blending with depth writes off: translucent surfaces are still hidden behind opaque ones but do
// not hide each other, and culling is off so both sides show.
void BeginTranslucentPass() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// Puts back the opaque pass's state: culling on, blending off, depth writes on.
void EndTranslucentPass() {
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneLists::VisitPass(bool translucentPass, bool showZFighting, const PassVisitor& visit) const {
    if (!Model) return;
    // Surfaces name their material by id: each id is looked up once per pass.
    std::array<bool, 256> resolved{};
    std::array<SurfaceMaterial, 256> entries;
    std::array<const GlMaterial*, 256> materials{};
    const ShpModel& model = *Model;
    const GlMaterial* applied = nullptr;  // the material whose state is current in this pass
    std::vector<int> points;

    for (const ShpSurface& s : model.Surfaces) {
        const uint8_t id = s.Material;
        // The first surface with an id resolves it; materials[id] stays null when the entry is
        // missing or hidden.
        if (!resolved[id]) {
            resolved[id] = true;
            entries[id] = ResolveSurfaceMaterial(model, id);
            if (entries[id].HasEntry && !entries[id].Hidden) materials[id] = FindGlMaterial(entries[id].Name);
        }
        const GlMaterial* material = materials[id];
        SurfaceAction action = ChooseSurfaceAction(s, entries[id], material ? &material->colours : nullptr,
                                                   translucentPass, showZFighting);
        if (action == SurfaceAction::Skip) continue;

        DrawablePoints(model, s, points);
        if (points.empty()) continue;
        // Only a change of material is passed on: surfaces using A, A, B, A get A, null, B, A;
        // actions that draw without a material pass null and leave the applied one as it is.
        const bool changesMaterial = action == SurfaceAction::DrawWithMaterial && material != applied;
        if (changesMaterial) applied = material;
        visit(s, points, changesMaterial ? material : nullptr);
    }
}

void SceneLists::DrawSurfaces(bool textured, bool translucentPass, bool showZFighting) const {
    if (translucentPass) BeginTranslucentPass();
    SurfaceRun run;
    VisitPass(translucentPass, showZFighting, [&](const ShpSurface& s, const std::vector<int>& points,
                                                  const GlMaterial* apply) {
        // The surfaces keep their order; a run ends where the GL state changes.
        if (apply || s.HasTextureCoords() != run.WithTexCoords) {
            // A run ends when a material is about to change or texture coordinates appear or
            // disappear, and is drawn in the state that was current for it.
            run.Flush();
            run.WithTexCoords = s.HasTextureCoords();
        }
        // The material is set after the flush, so the previous run was drawn with its own
        // material.
        if (apply) apply->ApplyGlMaterial(textured);
        run.Add(*Model, s, points);
    });
    run.Flush();
    if (translucentPass) EndTranslucentPass();
}

// ---- DrawBox ----

void DrawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    struct Strip {
        float normal[3];
        float v[4][3];
    };
    // Six faces, each a strip of 4 corners (two triangles) with its outward normal, in the order
    // min z, max x, max z, min x, max y, min y.
    const Strip strips[6] = {
        {{0, 0, -1}, {{minX, minY, minZ}, {minX, maxY, minZ}, {maxX, minY, minZ}, {maxX, maxY, minZ}}},
        {{1, 0, 0}, {{maxX, minY, minZ}, {maxX, maxY, minZ}, {maxX, minY, maxZ}, {maxX, maxY, maxZ}}},
        {{0, 0, 1}, {{maxX, minY, maxZ}, {maxX, maxY, maxZ}, {minX, minY, maxZ}, {minX, maxY, maxZ}}},
        {{-1, 0, 0}, {{minX, minY, maxZ}, {minX, maxY, maxZ}, {minX, minY, minZ}, {minX, maxY, minZ}}},
        {{0, 1, 0}, {{minX, maxY, minZ}, {minX, maxY, maxZ}, {maxX, maxY, minZ}, {maxX, maxY, maxZ}}},
        {{0, -1, 0}, {{maxX, minY, maxZ}, {maxX, minY, minZ}, {minX, minY, maxZ}, {minX, minY, minZ}}},
    };
    for (const Strip& strip : strips) {
        glBegin(GL_TRIANGLE_STRIP);
        glNormal3fv(strip.normal);
        for (const auto& v : strip.v) glVertex3fv(v);
        glEnd();
    }
}

}  // namespace moldrake
