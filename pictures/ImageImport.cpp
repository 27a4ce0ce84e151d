/*
 * Turns decoded pictures into palette-indexed textures and SPR bytes, and turns SPR images back
 * into PNG. MakeTexture does the core work: it checks the picture, resamples it to fit when asked,
 * then either keeps the indices of an indexed picture whose used colours match the palette at 6
 * bits or remaps it through a PaletteMatcher, and finally remarks on odd sizes. PictureToSpr adds
 * encoding and ImageFileToSpr adds file reading on top of it. SprToPng chooses an RGBA or an
 * indexed PNG by whether the SPR image has an alpha plane.
 */
#include "pictures/ImageImport.h"

#include <algorithm>

#include "pictures/Png.h"

namespace moldrake {

namespace {

// n & (n - 1) clears the lowest set bit, which leaves zero only for a power of two: 8 & 7 is 0,
// but 12 & 11 is 8.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

std::string RgbText(const uint8_t* c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// The first index the picture's pixels use whose colour is not the palette's colour of that
// index (compared at the palette's 6 bits); -1 when every used index matches.
int FirstDifferentIndex(const RgbaImage& picture, const Palette& palette) {
    bool used[256] = {};
    for (uint8_t i : picture.Indices) used[i] = true;
    const size_t entries = picture.IndexColours.size() / 4;
    for (int i = 0; i < 256; ++i) {
        if (!used[i]) continue;
        uint8_t game[3];
        // An index past the picture's own palette, or one for which palette.Colour gives no
        // colour, counts as different.
        if (size_t(i) >= entries || !palette.Colour(i, game)) return i;
        const uint8_t* own = &picture.IndexColours[4 * size_t(i)];
        for (int k = 0; k < 3; ++k)
            if ((own[k] >> 2) != game[k]) return i;
    }
    return -1;
}

void WarnAboutSize(int width, int height, Diagnostics& diag) {
    std::vector<std::string> remarks;
    std::vector<std::string> odd;
    // Duplicate sides are listed once, so 300 x 300 gives the single remark "300 is not a power of
    // two".
    for (int side : {width, height})
        if (!IsPowerOfTwo(side) && std::find(odd.begin(), odd.end(), std::to_string(side)) == odd.end())
            odd.push_back(std::to_string(side));
    if (odd.size() == 1) remarks.push_back(odd[0] + " is not a power of two");
    if (odd.size() == 2) remarks.push_back(odd[0] + " and " + odd[1] + " are not powers of two");
    if (std::max(width, height) > kUsualTextureSide)
        remarks.push_back("sides above " + std::to_string(kUsualTextureSide) +
                          " pixels are larger than the game's usual textures");
    if (remarks.empty()) return;
    std::string text = "the texture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels: ";
    for (size_t i = 0; i < remarks.size(); ++i) text += (i ? "; " : "") + remarks[i];
    diag.Remark(WarningKind::TextureSize, text + ".");
}

}  // namespace

bool MakeTexture(const RgbaImage& picture, const Palette& palette, const TextureOptions& options, Texture& texture,
                 Diagnostics& diag) {
    texture = Texture();
    if (palette.NumColours == 0) return diag.Fail("the palette has no colours");
    // The RGBA buffer must match the stated size, because the code below indexes it by Width and
    // Height.
    if (picture.Empty() || picture.Rgba.size() != size_t(picture.Width) * size_t(picture.Height) * 4)
        return diag.Fail("the picture has no pixels");

    RgbaImage fitted;
    const RgbaImage* source = &picture;
    // Resamples only when FitSide changes a side. source then points at fitted, which must stay
    // alive for as long as source is used.
    if (options.Fit > 0) {
        const int width = FitSide(picture.Width, options.Fit), height = FitSide(picture.Height, options.Fit);
        if (width != picture.Width || height != picture.Height) {
            fitted = ResampleImage(picture, width, height);
            source = &fitted;
        }
    }

    bool remap = true;
    if (source->Indexed()) {
        const int different = FirstDifferentIndex(*source, palette);
        if (different < 0) {
            remap = false;
        } else {
            std::string why = "the picture's palette is not the game palette";
            const size_t entries = source->IndexColours.size() / 4;
            uint8_t game[3];
            if (size_t(different) < entries && palette.Colour(different, game)) {
                // The message shows both colours at 8 bits, so the game colour is scaled up by the
                // same shift of 2.
                const uint8_t wanted[3] = {uint8_t(game[0] << 2), uint8_t(game[1] << 2), uint8_t(game[2] << 2)};
                why += " (index " + std::to_string(different) + " is " +
                       RgbText(&source->IndexColours[4 * size_t(different)]) + ", not " + RgbText(wanted) + ")";
            } else {
                why += " (index " + std::to_string(different) + " is past the game palette's " +
                       std::to_string(palette.NumColours) + " colours)";
            }
            diag.Remark(WarningKind::PaletteRemapped, why + "; its colours were remapped to the game palette.");
        }
    }

    if (remap) {
        PaletteMatcher matcher(palette);
        texture.Image = RemapToPalette(*source, matcher, options.Dithering);
    } else {
        IndexedImage& image = texture.Image;
        image.Width = source->Width;
        image.Height = source->Height;
        image.Pixels = source->Indices;
        // An alpha plane is made only when some pixel is not opaque. It takes every fourth Rgba
        // byte, which relies on Rgba holding four bytes for each entry of Indices.
        if (source->HasTransparency()) {
            image.Alpha.resize(image.Pixels.size());
            for (size_t i = 0; i < image.Alpha.size(); ++i) image.Alpha[i] = source->Rgba[4 * i + 3];
        }
        texture.IndicesKept = true;
    }
    // The size remark uses the texture's size, which is the size after any fitting.
    WarnAboutSize(texture.Image.Width, texture.Image.Height, diag);
    return true;
}

bool PictureToSpr(const RgbaImage& picture, const Palette& palette, const TextureOptions& options, Bytes& spr,
                  Diagnostics& diag) {
    spr.clear();
    Texture texture;
    if (!MakeTexture(picture, palette, options, texture, diag)) return false;
    const IndexedImage& image = texture.Image;
    // A null alpha pointer tells EncodeSpr there is no alpha plane.
    spr = EncodeSpr(image.Width, image.Height, image.Pixels, image.Alpha.empty() ? nullptr : &image.Alpha);
    if (spr.empty()) return diag.Fail("the texture could not be encoded as an SPR image");
    return true;
}

bool ImageFileToSpr(const std::string& path, const Palette& palette, const TextureOptions& options, Bytes& spr,
                    Diagnostics& diag) {
    spr.clear();
    RgbaImage picture;
    if (!ReadImageFile(path, picture, diag)) return false;
    return PictureToSpr(picture, palette, options, spr, diag);
}

bool SprToPng(const SprImage& image, const Palette& palette, Bytes& png, Diagnostics& diag) {
    png.clear();
    if (!image.HasPixels()) return diag.Fail("the SPR image has no pixels");
    if (palette.NumColours == 0) return diag.Fail("there is no palette to colour the image with");
    if (image.HasAlpha()) {
        int components = 0;
        const std::vector<uint8_t> rgba = SprToRgb(image, palette, components);
        return EncodePng(rgba, image.Width, image.Height, components, png, diag);
    }
    // The indexed palette is lengthened to cover the highest pixel value: with 200 colours and a
    // highest value of 230, it gets 231 entries.
    const int highest = *std::max_element(image.Pixels.begin(), image.Pixels.end());
    const int entries = std::max(int(palette.NumColours), highest + 1);
    std::vector<uint8_t> colours(size_t(entries) * 3, 0);
    for (int i = 0; i < entries; ++i) {
        uint8_t rgb[3];
        palette.Colour(i, rgb);  // black past the palette's colours
        // Scales the 6-bit components to 8 bits for the PNG.
        for (int k = 0; k < 3; ++k) colours[3 * size_t(i) + size_t(k)] = uint8_t(rgb[k] << 2);
    }
    return EncodeIndexedPng(image.Pixels, image.Width, image.Height, colours, png, diag);
}

}  // namespace moldrake
