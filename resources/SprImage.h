// SPR images: 8-bit palette pixels, optional embedded palette and optional alpha plane.
// Pictures (PNG, JPEG, BMP, TGA) become SPR images and back in pictures/ImageImport.h; an SPR
// resource is written as a BMP by pictures/SprExport.h and shown by pictures/PreviewPictures.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "resources/Palette.h"

namespace moldrake {

// The default palette file an SPR without an embedded palette loads from the working directory.
extern const char kDefaultPaletteFile[];  // "HARDWAR .PAL"

class SprImage {
public:
    uint8_t HeaderBytes[48] = {};
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t PixelsOffset = 0;
    int32_t PaletteOffset = 0;
    int32_t AlphaOffset = 0;
    Bytes Pixels;         // Width * Height, top row first
    Bytes Alpha;          // Width * Height, or empty
    Palette OwnPalette;   // embedded palette, or the default palette file, or empty
    bool UsesDefaultPalette = false;
    Bytes Buffer;         // the SPR data, owned from Load until the next Reset

    void Reset();
    // Takes ownership of `buffer`. Refuses (false, image empty, `diag` saying why) a missing magic,
    // a refused embedded palette, a width or height that is not positive, and any plane, palette or
    // header that reaches beyond the buffer.
    bool Load(Bytes buffer, Diagnostics& diag);
    bool HasPixels() const { return !Pixels.empty(); }
    bool HasAlpha() const { return !Alpha.empty(); }
};

// The palette the viewer colours an image with: its own when that has colours, else `game`.
const Palette& TexturePalette(const SprImage& image, const Palette& game);

// The SPR bytes of an image, in the layout Load reads: the 48-byte header ("TRPS", Width, Height,
// PixelsOffset 48, PaletteOffset, AlphaOffset; the bytes not used are zero), the pixel plane, then
// the embedded palette in PAL layout when `palette` is given (otherwise PaletteOffset 0: the game
// palette), then the alpha plane when `alpha` is given (otherwise AlphaOffset 0). Empty when a
// side is not positive, a plane does not hold Width x Height bytes or the file would pass 2 GB.
Bytes EncodeSpr(int32_t width, int32_t height, const Bytes& pixels, const Bytes* alpha = nullptr,
                const Palette* palette = nullptr);
// A decoded image written again: its planes, and its palette when the file embedded one.
Bytes EncodeSpr(const SprImage& image);
// EncodeSpr, written beside `path` and renamed into place; false (and `diag` saying why) when there
// is no image to write or the file could not be written.
bool WriteSpr(const std::string& path, int32_t width, int32_t height, const Bytes& pixels, const Bytes* alpha,
              const Palette* palette, Diagnostics& diag);

// RGB or RGBA bytes of the image (4 components with an alpha plane), components of the palette
// shifted left by 2; pixel values at or above the palette's NumColours are black. A picture of the
// image for a window, scaled to a room: SprPicture (pictures/PreviewPictures.h).
std::vector<uint8_t> SprToRgb(const SprImage& image, const Palette& palette, int& components);

}  // namespace moldrake
