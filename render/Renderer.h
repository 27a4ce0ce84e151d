// The 3d view's renderer: the material tables, the model's display lists and its textures, and the
// frame drawn from a ViewParams value. It draws into whatever OpenGL context is current: the
// window's canvas, an offscreen buffer or a benchmark's.
#pragma once

#include "render/Scene.h"
#include "render/WireFrame.h"
#include "resources/GameResources.h"
#include "scene/Picking.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The selection's colours (unlit): the outline's line and its rim, the face's tint (blended with
// its alpha) and the vertex mark (on the same rim).
constexpr float kSelectionOutline[3] = {1.0f, 0.9f, 0.0f};
constexpr float kSelectionRim[3] = {0.0f, 0.0f, 0.0f};
constexpr float kSelectionTint[4] = {1.0f, 0.75f, 0.0f, 0.5f};
constexpr float kSelectionVertex[3] = {1.0f, 0.0f, 1.0f};

class Renderer {
public:
    TextureCache Textures;  // of the context the lists were built in
    GlMaterialTable DowntownTable;
    GlMaterialTable MothsTable;
    GlMaterialTable Moths2Table;
    SceneLists Lists;
    WireFrameLines Wire;  // built when a frame first needs it
    SprImage TextureImage;  // the SPR image being turned into a texture

    // Rebuilds the material tables and the textures the model's materials need, and drops both
    // display lists and the wireframe's lines: each is made when a frame first needs it (the
    // plain list only for "Textured" off, the lines only for wireframe). Needs a current context; `model` and `resources` must outlive
    // the lists.
    void Prepare(const ShpModel& model, const GameResources& resources, bool showZFighting);
    // Compiles the textured or the plain list unless it is there. Needs the context of Prepare.
    void EnsureList(bool textured);
    // Draws one frame into the current context (no buffer swap), compiling its list when needed.
    // The selection is drawn over the model unless the view says not to highlight it; the box
    // being drawn to select, over everything.
    void Draw(const ShpModel& model, const ViewParams& view);

    // The surface drawn at pixel (x, y) of a frame of `view` (window pixels, y from the top): the
    // model and resources of the last Prepare, as its lists draw them (scene/Picking.h). Makes its
    // picker at the first pick after a Prepare. No OpenGL.
    SurfaceHit Pick(const ViewParams& view, int x, int y);

private:
    const GameResources* PreparedResources = nullptr;
    SurfacePicker Picker;
    bool PickerReady = false;
    // The selected surfaces outlined over the model and their faces tinted, and the vertex marked.
    void DrawSelection(const ShpModel& model, const ViewParams& view) const;
    // The box being drawn to select surfaces, over everything.
    void DrawSelectBox(const ViewParams& view) const;

    bool ShowZFighting = true;  // as the last Prepare was told
};

}  // namespace moldrake
