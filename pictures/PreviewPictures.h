// Pictures that show a resource at a glance, as RGB pixels (no toolkit): a texture as the viewer
// colours it, over a checkerboard where its alpha plane lets it through, and a palette as a grid of
// its colours. Every picture of a texture in the window is made by SprPicture: the "Archives"
// tab's preview, the texture beside a material on "File Information" and on "Materials".
#pragma once

#include <cstdint>
#include <vector>

#include "resources/Palette.h"
#include "resources/SprImage.h"

namespace moldrake {

struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;  // Width * Height * 3, top row first

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The colour of pixel (x, y); the picture must hold it.
    const uint8_t* At(int x, int y) const { return &Rgb[(size_t(y) * size_t(Width) + size_t(x)) * 3]; }
};

// The image in `palette` (TexturePalette of it, for the game's colours), as large as whole steps
// let it be within `width` x `height` with its proportions kept: each pixel n pixels square (n at
// most `mostUp`) while it fits, else every n-th pixel (nearest) until it fits. With an alpha plane
// it is blended over a checkerboard of light and dark grey squares of 8 pixels (alpha 255 opaque).
// Empty for an image without pixels or a room below one pixel.
RgbPicture SprPicture(const SprImage& image, const Palette& palette, int width, int height, int mostUp = 4096);

// The palette's colours, 16 a row, each a square of `cell` pixels with a one-pixel dark line
// between them; places past its colours stay dark. Empty for a palette without colours.
RgbPicture PalettePicture(const Palette& palette, int cell);

// `left` and `right` beside each other, `gap` pixels apart, on `background`, their tops aligned.
RgbPicture SideBySide(const RgbPicture& left, const RgbPicture& right, int gap, const uint8_t background[3]);

}  // namespace moldrake
