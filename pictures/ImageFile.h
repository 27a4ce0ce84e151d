// Pictures read for textures: PNG (libpng), JPEG (libjpeg-turbo), BMP and TGA (stb_image), into
// 8-bit RGBA.
// Indexed PNG files also keep their palette and their indices, so that a texture edited in
// indexed mode comes back with the indices it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

// Pictures larger than this on either side are refused before they are decoded.
constexpr int kMaxImageSide = 4096;

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Tga };

struct RgbaImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;  // Width * Height * 4 bytes, top row first, not premultiplied

    // Indexed pictures (PNG with a palette): the index of every pixel and the palette as RGBA
    // entries (4 bytes each; alpha from the transparency chunk). Empty otherwise.
    std::vector<uint8_t> Indices;
    std::vector<uint8_t> IndexColours;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Indexed() const { return !Indices.empty(); }
    // True when some pixel is not fully opaque.
    bool HasTransparency() const;
};

// A picture of `width` x `height` whose pixels `fill(x, y, rgba)` sets (4 bytes, top row first).
template <typename Fill>
RgbaImage MakeRgbaImage(int width, int height, Fill fill) {
    RgbaImage image;
    image.Width = width;
    image.Height = height;
    image.Rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) fill(x, y, &image.Rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]);
    return image;
}

// The format the bytes begin as (TGA, which has no signature, when its header is plausible).
ImageFormat DetectImageFormat(const uint8_t* data, size_t size);
const char* ImageFormatName(ImageFormat format);  // "PNG", "JPEG", "BMP", "TGA", "image"

// Decodes a picture. A refusal (an unknown format, a side above kMaxImageSide, damaged or
// truncated data) leaves `image` empty and puts one sentence in `diag.Error`, without the file
// name (the caller names the file).
bool DecodeImage(const uint8_t* data, size_t size, RgbaImage& image, Diagnostics& diag);
inline bool DecodeImage(const Bytes& bytes, RgbaImage& image, Diagnostics& diag) {
    return DecodeImage(bytes.data(), bytes.size(), image, diag);
}
// Reads the file and decodes it.
bool ReadImageFile(const std::string& path, RgbaImage& image, Diagnostics& diag);

}  // namespace moldrake
