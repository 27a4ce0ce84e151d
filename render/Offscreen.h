// An OpenGL context without a shown window, for pictures made from the command line and for tests
// and benchmarks of the renderer: on Linux Mesa's EGL on its surfaceless platform (no X server);
// on Windows a window that is never shown, WGL and a framebuffer object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "resources/GameResources.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

class OffscreenContext {
public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext();

    // Makes a width x height RGB buffer with a 24-bit depth buffer and makes it current; false
    // with `diag` saying why.
    bool Create(int width, int height, Diagnostics& diag);
    bool MakeCurrent();
    // The buffer's pixels, top row first, 3 bytes a pixel.
    std::vector<uint8_t> ReadRgb() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Destroy();
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    unsigned buffers_[3] = {0, 0, 0};  // a framebuffer object and its colour and depth buffers (WGL)
    int width_ = 0;
    int height_ = 0;
};

// One frame of `model` as the 3d view draws it, in a fresh offscreen context of the view's size:
// RGB pixels, top row first. False with `diag` saying why when no context could be made.
bool RenderModelImage(const ShpModel& model, const GameResources& resources, const ViewParams& view,
                      std::vector<uint8_t>& rgb, Diagnostics& diag);

}  // namespace moldrake
