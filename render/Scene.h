// The viewer's material tables, texture cache and display lists (OpenGL, no toolkit).
#pragma once

#include <GL/gl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "resources/MatLibrary.h"
#include "resources/Palette.h"
#include "resources/SprImage.h"
#include "scene/SceneRules.h"
#include "shp/ShpModel.h"

namespace moldrake {

struct TextureEntry {
    char name[13] = {};
    GLuint texture = 0;
};

// The textures of one OpenGL context, one per SPR file name; entries are never removed.
class TextureCache {
public:
    TextureEntry* FindOrAddTexture(const std::string& name);
    // The context that held the textures is gone: every entry forgets its texture, so a later
    // context makes them anew. Entries stay.
    void ForgetTextures();
    std::deque<TextureEntry> Entries;  // deque: entries keep their address as the cache grows
};

class GlMaterialTable;

struct GlMaterial {
    const GlMaterialTable* table = nullptr;
    const MatMaterial* material = nullptr;
    TextureEntry* textureEntry = nullptr;
    GlColours colours;

    // Makes the entry's texture from the image unless it already has one.
    void CreateTexture(const SprImage& image, const Palette& gamePalette) const;
    void ApplyGlMaterial(bool textured) const;
};

class GlMaterialTable {
public:
    const MatLibrary* Library = nullptr;
    const Palette* GamePalette = nullptr;
    TextureCache* Textures = nullptr;
    std::vector<GlMaterial> Materials;

    void BuildTable();
};

class SceneLists {
public:
    const ShpModel* Model = nullptr;
    GLuint TexturedList = 0;
    GLuint PlainList = 0;
    std::vector<const GlMaterialTable*> Tables;  // MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT

    SceneLists() = default;
    SceneLists(const SceneLists&) = delete;
    SceneLists& operator=(const SceneLists&) = delete;
    ~SceneLists() = default;

    // Needs the canvas context current.
    void Clear();
    const GlMaterial* FindGlMaterial(const std::string& name) const;
    std::vector<const GlMaterial*> CollectUsedMaterials() const;
    // Needs the canvas context current.
    void BuildLists(bool textured, bool plain, bool showZFighting);
    void DrawSurfaces(bool textured, bool translucentPass, bool showZFighting) const;

    // A surface one pass draws, its drawable points, and the library material the pass applies
    // before it (nullptr: the current material stays).
    using PassVisitor =
        std::function<void(const ShpSurface& s, const std::vector<int>& points, const GlMaterial* apply)>;
    // The surfaces one pass draws, in the model's order, with the material changes it makes.
    void VisitPass(bool translucentPass, bool showZFighting, const PassVisitor& visit) const;
};

// The translucent pass's state: blending, no depth writes, no culling; and back to the usual.
void BeginTranslucentPass();
void EndTranslucentPass();

// Emits an axis-aligned box as six triangle strips.
void DrawBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

}  // namespace moldrake
