/*
 * Renders a model into an offscreen GL context and reads the frame back as RGB, top row first.
 */
#include "render/Offscreen.h"

#include <GL/gl.h>

#include <cstring>

#include "render/Renderer.h"

namespace moldrake {

std::vector<uint8_t> OffscreenContext::ReadRgb() const {
    const size_t row = size_t(width_) * 3;
    std::vector<uint8_t> bottomUp(row * size_t(height_));
    glFinish();
    // Pack alignment 1 keeps rows at width * 3 bytes. With the default of 4, a width of 5 would
    // pad each row from 15 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> rgb(bottomUp.size());
    // GL returns the bottom row first, so the rows are copied in reverse.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgb.data() + size_t(y) * row, bottomUp.data() + size_t(height_ - 1 - y) * row, row);
    return rgb;
}

bool RenderModelImage(const ShpModel& model, const GameResources& resources, const ViewParams& view,
                      std::vector<uint8_t>& rgb, Diagnostics& diag) {
    OffscreenContext context;
    if (!context.Create(view.Width, view.Height, diag)) return false;
    // Because it is declared after context, the renderer is destroyed first, before the context.
    Renderer renderer;
    renderer.Prepare(model, resources, view.ZFighting);
    renderer.Draw(model, view);
    rgb = context.ReadRgb();
    return true;
}

}  // namespace moldrake
