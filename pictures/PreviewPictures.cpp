/*
 * Builds preview pictures as packed RGB buffers: a scaled texture, a grid of palette colours, and
 * two pictures joined side by side. Blank makes a picture filled with one colour. PalettePicture
 * draws its cells onto such a picture, and SideBySide copies rows into one. SprPicture instead
 * fills its picture pixel by pixel from the colours that SprToRgb returns.
 */
#include "pictures/PreviewPictures.h"

#include <algorithm>
#include <cstring>

namespace moldrake {

namespace {

// The side of a checkerboard square in output pixels; the next lines hold the two greys and the
// grey of the palette grid lines.
constexpr int kChecker = 8;
constexpr uint8_t kCheckerLight = 204, kCheckerDark = 153;
constexpr uint8_t kGridLine = 32;

RgbPicture Blank(int width, int height, const uint8_t colour[3]) {
    RgbPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Rgb.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < picture.Rgb.size(); i += 3) std::memcpy(&picture.Rgb[i], colour, 3);
    return picture;
}

}  // namespace

RgbPicture SprPicture(const SprImage& image, const Palette& palette, int width, int height, int mostUp) {
    RgbPicture picture;
    const int w = image.Width, h = image.Height;
    if (width < 1 || height < 1 || w < 1 || h < 1 || image.Pixels.size() != size_t(w) * size_t(h)) return picture;
    // Whole steps: up while the picture still fits, down (every n-th pixel) while it does not.
    const bool fits = w <= width && h <= height;
    // Both scale factors are integers. A 32 x 16 image in a 200 x 100 room gets up = min(6, 6) = 6
    // and becomes 192 x 96. A 300 x 100 image in a 128 x 128 room gets down = max(3, 1) = 3 and
    // becomes 100 x 33.
    const int up = fits ? std::clamp(std::min(width / w, height / h), 1, std::max(mostUp, 1)) : 1;
    const int down = fits ? 1 : std::max((w + width - 1) / width, (h + height - 1) / height);
    int components = 3;
    // components is 3 or 4 after the call; with 4, the fourth byte of each pixel is alpha.
    const std::vector<uint8_t> colours = SprToRgb(image, palette, components);
    picture.Width = std::max(1, w * up / down);
    picture.Height = std::max(1, h * up / down);
    picture.Rgb.resize(size_t(picture.Width) * size_t(picture.Height) * 3);
    uint8_t* out = picture.Rgb.data();
    for (int y = 0; y < picture.Height; ++y) {
        // The nearest source row; the min keeps the index inside the image.
        const int sy = std::min(h - 1, y * down / up);
        for (int x = 0; x < picture.Width; ++x, out += 3) {
            const int sx = std::min(w - 1, x * down / up);
            const uint8_t* in = &colours[(size_t(sy) * size_t(w) + size_t(sx)) * size_t(components)];
            if (components == 3) {
                std::memcpy(out, in, 3);
                continue;
            }
            // The squares alternate by output coordinates, so the checkerboard keeps its 8-pixel
            // size however the texture is scaled.
            const uint8_t under = ((x / kChecker + y / kChecker) % 2) ? kCheckerDark : kCheckerLight;
            const unsigned alpha = in[3];
            // A rounded blend: alpha 255 gives the texture colour and alpha 0 gives the checker
            // grey.
            for (int c = 0; c < 3; ++c) out[c] = uint8_t((in[c] * alpha + under * (255 - alpha) + 127) / 255);
        }
    }
    return picture;
}

RgbPicture PalettePicture(const Palette& palette, int cell) {
    if (palette.NumColours == 0 || cell < 1) return RgbPicture();
    const int rows = (int(palette.NumColours) + 15) / 16;
    const uint8_t line[3] = {kGridLine, kGridLine, kGridLine};
    // Each cell has a one-pixel dark border. For example, 256 colours with cell 8 give 16 rows and
    // a 145 x 145 picture.
    RgbPicture picture = Blank(16 * (cell + 1) + 1, rows * (cell + 1) + 1, line);
    for (int i = 0; i < int(palette.NumColours); ++i) {
        uint8_t rgb[3];
        if (!palette.Colour(i, rgb)) continue;
        // Components are multiplied by four before display, as PaletteMatcher does too.
        for (uint8_t& c : rgb) c = uint8_t(c << 2);
        const int left = 1 + (i % 16) * (cell + 1), top = 1 + (i / 16) * (cell + 1);
        for (int y = top; y < top + cell; ++y)
            for (int x = left; x < left + cell; ++x)
                std::memcpy(&picture.Rgb[(size_t(y) * size_t(picture.Width) + size_t(x)) * 3], rgb, 3);
    }
    return picture;
}

RgbPicture SideBySide(const RgbPicture& left, const RgbPicture& right, int gap, const uint8_t background[3]) {
    // When one side is empty the other is returned as it is, with no gap.
    if (left.Empty()) return right;
    if (right.Empty()) return left;
    // The background shows below the shorter picture and in the gap.
    RgbPicture picture = Blank(left.Width + gap + right.Width, std::max(left.Height, right.Height), background);
    auto place = [&picture](const RgbPicture& part, int at) {
        for (int y = 0; y < part.Height; ++y)
            std::memcpy(&picture.Rgb[(size_t(y) * size_t(picture.Width) + size_t(at)) * 3], part.At(0, y),
                        size_t(part.Width) * 3);
    };
    place(left, 0);
    place(right, left.Width + gap);
    return picture;
}

}  // namespace moldrake
