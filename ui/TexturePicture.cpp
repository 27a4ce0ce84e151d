#include "ui/TexturePicture.h"

#include <vector>

namespace moldrake {

FXIMPLEMENT(TexturePicture, FXImageFrame, nullptr, 0)

TexturePicture::TexturePicture(FXComposite* parent, int side, FXuint options)
    : FXImageFrame(parent, nullptr, options | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y,
                   0, 0, side + 4, side + 4, 0, 0, 0, 0),
      side_(side) {}

TexturePicture::~TexturePicture() {
    setImage(nullptr);
    delete picture_;
}

void TexturePicture::Show(const SprImage& image, const Palette& palette) {
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = SprPreviewRgb(image, palette, side_, width, height);
    if (rgb.empty()) {
        Clear();
        return;
    }
    FXColor* pixels = nullptr;
    FXMALLOC(&pixels, FXColor, width * height);
    for (int i = 0; i < width * height; ++i) pixels[i] = FXRGB(rgb[size_t(3 * i)], rgb[size_t(3 * i + 1)], rgb[size_t(3 * i + 2)]);
    auto* picture = new FXImage(getApp(), pixels, IMAGE_OWNED | IMAGE_KEEP, width, height);
    if (id()) picture->create();
    setImage(picture);
    delete picture_;
    picture_ = picture;
}

void TexturePicture::Clear() {
    setImage(nullptr);
    delete picture_;
    picture_ = nullptr;
}

}  // namespace moldrake
