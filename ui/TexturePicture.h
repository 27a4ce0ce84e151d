// The window's picture of an SPR texture beside a material (File Information, Materials): the
// image in its palette, see-through parts over a grey checkerboard, scaled by whole steps into a
// square of fixed side (SprPicture). Blank when there is none.
#pragma once

#include <fx.h>

#include "pictures/PreviewPictures.h"

namespace moldrake {

class TexturePicture : public FXImageFrame {
    FXDECLARE(TexturePicture)

public:
    TexturePicture(FXComposite* parent, int side, FXuint options = FRAME_SUNKEN | FRAME_THICK);
    ~TexturePicture() override;

    // Shows the image coloured with `palette`; an image without pixels shows nothing.
    void Show(const SprImage& image, const Palette& palette);
    void Clear();
    // The picture shown (RGB, kept for reading back), or null.
    FXImage* Picture() const { return picture_; }

protected:
    TexturePicture() {}

private:
    int side_ = 64;
    FXImage* picture_ = nullptr;
};

}  // namespace moldrake
