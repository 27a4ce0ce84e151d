// The 3d view's renderer: the material tables, the model's display lists and its textures, and the
// frame drawn from a ViewParams value. It draws into whatever OpenGL context is current: the
// window's canvas, an offscreen buffer or a benchmark's.
#pragma once

#include "render/Scene.h"
#include "resources/GameResources.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

class Renderer {
public:
    TextureCache Textures;  // of the context the lists were built in
    GlMaterialTable DowntownTable;
    GlMaterialTable MothsTable;
    GlMaterialTable Moths2Table;
    SceneLists Lists;
    SprImage TextureImage;  // the SPR image being turned into a texture

    // Rebuilds the material tables and the textures the model's materials need, and drops both
    // display lists: each is compiled when a frame first needs it (the plain one only for
    // "Textured" off or wireframe). Needs a current context; `model` and `resources` must outlive
    // the lists.
    void Prepare(const ShpModel& model, const GameResources& resources, bool showZFighting);
    // Compiles the textured or the plain list unless it is there. Needs the context of Prepare.
    void EnsureList(bool textured);
    // Draws one frame into the current context (no buffer swap), compiling its list when needed.
    void Draw(const ShpModel& model, const ViewParams& view);

private:
    bool ShowZFighting = true;  // as the last Prepare was told
};

}  // namespace moldrake
