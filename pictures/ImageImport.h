// Textures made from pictures and pictures made from textures: a PNG, JPEG, BMP or TGA file
// becomes an SPR image in the game palette, and an SPR image becomes a PNG that image editors
// open in indexed mode with the palette the viewer uses. Shared by `spr from-image`,
// `spr to-png`, the model imports that bring their own textures and the window.
#pragma once

#include <string>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"
#include "pictures/ImageFile.h"
#include "pictures/Remap.h"
#include "resources/Palette.h"
#include "resources/SprImage.h"

namespace moldrake {

// The sizes of the demo textures; larger textures are allowed but warned about.
constexpr int kUsualTextureSide = 256;

struct TextureOptions {
    Dither Dithering = Dither::FloydSteinberg;
    int Fit = 0;  // > 0: each side resampled to a power of two within this (FitSide)
};

struct Texture {
    IndexedImage Image;
    bool IndicesKept = false;  // an indexed picture in the palette's own colours: no remap
};

// The texture of a picture in `palette` (which needs colours):
// - an indexed picture whose palette holds the palette's colours at every index its pixels use
//   (compared at the palette's 6 bits) keeps its indices: no remap, no dither; an indexed picture
//   with other colours is remapped, with a PaletteRemapped warning;
// - any other picture is remapped to the nearest colours in Oklab, dithered as `options` says;
// - an alpha plane only when some pixel is not opaque;
// - a TextureSize warning when a side is not a power of two or is above kUsualTextureSide.
bool MakeTexture(const RgbaImage& picture, const Palette& palette, const TextureOptions& options, Texture& texture,
                 Diagnostics& diag);

// MakeTexture, then the SPR bytes (no embedded palette: the game palette).
bool PictureToSpr(const RgbaImage& picture, const Palette& palette, const TextureOptions& options, Bytes& spr,
                  Diagnostics& diag);
// Reads and decodes the picture file, then PictureToSpr.
bool ImageFileToSpr(const std::string& path, const Palette& palette, const TextureOptions& options, Bytes& spr,
                    Diagnostics& diag);

// A PNG of an SPR image coloured with `palette` (the viewer's choice: TexturePalette): 8-bit
// indexed, with the palette's colours in its order, when the image has no alpha plane; RGBA with
// the alpha plane as alpha otherwise. Pixel values past the palette's colours show black, as in
// the viewer (the indexed palette is lengthened with black entries to reach them).
bool SprToPng(const SprImage& image, const Palette& palette, Bytes& png, Diagnostics& diag);

}  // namespace moldrake
