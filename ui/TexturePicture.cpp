/*
 * Turns an SPR image into an RGB FXImage through SprPicture at side_ by side_, and shows it in a
 * frame four pixels larger than that square. The frame shows one image at a time, held in
 * picture_, which each Show or Clear replaces and deletes.
 */
#include "ui/TexturePicture.h"

#include <vector>

namespace moldrake {

FXIMPLEMENT(TexturePicture, FXImageFrame, nullptr, 0)

TexturePicture::TexturePicture(FXComposite* parent, int side, FXuint options)
    : FXImageFrame(parent, nullptr, options | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | JUSTIFY_CENTER_X | JUSTIFY_CENTER_Y,
                   0, 0, side + 4, side + 4, 0, 0, 0, 0),
      side_(side) {}

TexturePicture::~TexturePicture() {
    // The frame lets go of the image before it is deleted, so it never holds a freed pointer.
    setImage(nullptr);
    delete picture_;
}

void TexturePicture::Show(const SprImage& image, const Palette& palette) {
    const RgbPicture rgb = SprPicture(image, palette, side_, side_);
    if (rgb.Empty()) {
        Clear();
        return;
    }
    FXColor* pixels = nullptr;
    const int count = rgb.Width * rgb.Height;
    FXMALLOC(&pixels, FXColor, count);
    for (int i = 0; i < count; ++i) pixels[i] = FXRGB(rgb.Rgb[size_t(3 * i)], rgb.Rgb[size_t(3 * i + 1)], rgb.Rgb[size_t(3 * i + 2)]);
    // IMAGE_OWNED hands the pixel buffer to the image. It is created on the server only when the
    // frame already exists there.
    auto* picture = new FXImage(getApp(), pixels, IMAGE_OWNED | IMAGE_KEEP, rgb.Width, rgb.Height);
    if (id()) picture->create();
    // The new image is set before the old one is deleted.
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
