// SPR images: header, pixel plane, optional embedded palette, optional alpha plane.
#include "resources/SprImage.h"

#include <algorithm>
#include <cstring>

#include "common/FileUtil.h"

namespace moldrake {

// The file name keeps its padding: the base name filled to eight characters before the dot, as
// archive names are stored.
const char kDefaultPaletteFile[] = "HARDWAR .PAL";

namespace {

// Load copies exactly this many bytes into HeaderBytes, and EncodeSpr puts the pixel plane
// straight after them, so a written image always has PixelsOffset 48.
constexpr size_t kHeaderSize = 48;

// True when `size` bytes at `offset` lie inside a buffer of `length` bytes.
bool InBuffer(int64_t offset, uint64_t size, uint64_t length) {
    // The offset is checked against the length before the subtraction, so the unsigned difference
    // cannot wrap. For example, offset 40, size 20 and length 50 give 20 <= 10, which is refused.
    return offset >= 0 && uint64_t(offset) <= length && size <= length - uint64_t(offset);
}

}  // namespace

// Clears Buffer as well, so after a refused Load nothing of the refused data stays in the image.
void SprImage::Reset() {
    std::memset(HeaderBytes, 0, sizeof HeaderBytes);
    Width = Height = 0;
    PixelsOffset = PaletteOffset = AlphaOffset = 0;
    Pixels.clear();
    Alpha.clear();
    OwnPalette.Clear();
    UsesDefaultPalette = false;
    Buffer.clear();
}

bool SprImage::Load(Bytes buffer, Diagnostics& diag) {
    Reset();
    Buffer = std::move(buffer);
    // Every refusal goes through this lambda, so a failed Load leaves the image as Reset made it
    // and returns diag.Fail's result.
    auto refuse = [this, &diag](const std::string& why) {
        Reset();
        return diag.Fail(why);
    };
    const uint64_t length = Buffer.size();
    const std::string size = " (" + std::to_string(length) + " bytes)";
    if (length < kHeaderSize) return refuse("It is too short for an SPR header" + size + ".");
    // Safe to copy because the length check above guarantees at least 48 bytes.
    std::memcpy(HeaderBytes, Buffer.data(), kHeaderSize);
    if (std::memcmp(HeaderBytes, "TRPS", 4) != 0)
        return refuse("It is not an SPR image: it does not start with the TRPS magic.");

    // The reader sees only the 48 copied bytes. Width is at 4, Height at 8, PixelsOffset at 32,
    // PaletteOffset at 36 and AlphaOffset at 44; the other header bytes are not read.
    ByteReader r(HeaderBytes, kHeaderSize);
    r.Seek(4);
    Width = r.I32();
    Height = r.I32();
    r.Seek(32);
    PixelsOffset = r.I32();
    PaletteOffset = r.I32();
    r.Seek(44);
    AlphaOffset = r.I32();

    if (Width <= 0 || Height <= 0)
        return refuse("Its image size " + std::to_string(Width) + " x " + std::to_string(Height) +
                      " is not positive.");
    // Two positive int32 sides multiplied in 64 bits cannot overflow. For example, 40000 x 40000
    // gives 1600000000.
    const uint64_t planeSize = uint64_t(Width) * uint64_t(Height);
    if (!InBuffer(PixelsOffset, planeSize, length))
        return refuse("Its pixel plane at " + std::to_string(PixelsOffset) + " runs past the end of the image" +
                      size + ".");
    // An AlphaOffset of zero or below means no alpha plane, so no range check is made and no Alpha
    // bytes are copied below.
    if (AlphaOffset > 0 && !InBuffer(AlphaOffset, planeSize, length))
        return refuse("Its alpha plane at " + std::to_string(AlphaOffset) + " runs past the end of the image" +
                      size + ".");

    if (PaletteOffset > 0) {
        const std::string refused = "Its embedded palette at " + std::to_string(PaletteOffset) + " is refused: ";
        // Only the start is checked here; Parse is given every byte from the offset to the end and
        // judges the palette's length itself.
        if (uint64_t(PaletteOffset) >= length) return refuse(refused + "it lies past the end of the image" + size + ".");
        Diagnostics palette;
        // A separate Diagnostics lets the palette's own error be folded into this image's message.
        if (!OwnPalette.Parse(Buffer.data() + PaletteOffset, size_t(length - uint64_t(PaletteOffset)), palette))
            return refuse(refused + Clause(palette.Error) + ".");
    } else {
        // No palette of its own: the default palette file from the working directory (not the
        // archives); when it is missing the own palette stays empty.
        Diagnostics missing;
        // The load result is ignored. UsesDefaultPalette is set even when the file could not be
        // read, which keeps EncodeSpr from embedding that palette.
        OwnPalette.LoadFromFile(kDefaultPaletteFile, missing);
        UsesDefaultPalette = true;
    }

    // The offsets were range-checked above, so both copies stay inside Buffer.
    Pixels.assign(Buffer.begin() + PixelsOffset, Buffer.begin() + PixelsOffset + int64_t(planeSize));
    if (AlphaOffset > 0) Alpha.assign(Buffer.begin() + AlphaOffset, Buffer.begin() + AlphaOffset + int64_t(planeSize));
    return true;
}

const Palette& TexturePalette(const SprImage& image, const Palette& game) {
    // An empty OwnPalette, such as one whose default file failed to load, falls back to `game`.
    return image.OwnPalette.NumColours > 0 ? image.OwnPalette : game;
}

Bytes EncodeSpr(int32_t width, int32_t height, const Bytes& pixels, const Bytes* alpha, const Palette* palette) {
    if (width <= 0 || height <= 0) return {};
    const uint64_t planeSize = uint64_t(width) * uint64_t(height);
    if (pixels.size() != planeSize || (alpha && alpha->size() != planeSize)) return {};
    const Bytes pal = palette ? palette->Encode() : Bytes();
    // For example, 4 x 2 with alpha and no palette gives 48 + 8 * 2 = 64 bytes.
    const uint64_t total = kHeaderSize + planeSize * (alpha ? 2 : 1) + pal.size();
    // The offsets are stored as int32, so the whole file must fit in INT32_MAX.
    if (total > uint64_t(INT32_MAX)) return {};

    const int32_t pixelsOffset = int32_t(kHeaderSize);
    const int32_t paletteOffset = palette ? int32_t(kHeaderSize + planeSize) : 0;
    // With no palette, pal is empty, so in the 4 x 2 example the alpha plane starts at 56.
    const int32_t alphaOffset = alpha ? int32_t(kHeaderSize + planeSize + pal.size()) : 0;
    ByteWriter w;
    w.Out.reserve(size_t(total));
    w.Raw("TRPS", 4);
    w.I32(width);
    w.I32(height);
    // These 20 zero bytes cover header bytes 12 to 31, which puts PixelsOffset at 32. The four
    // zero bytes later cover 40 to 43, which puts AlphaOffset at 44.
    w.Zeros(20);
    w.I32(pixelsOffset);
    w.I32(paletteOffset);
    w.Zeros(4);
    w.I32(alphaOffset);
    w.Raw(pixels.data(), pixels.size());
    w.Raw(pal.data(), pal.size());
    if (alpha) w.Raw(alpha->data(), alpha->size());
    return w.Out;
}

Bytes EncodeSpr(const SprImage& image) {
    // A palette read from the default file is not embedded again, so the image reloads that file
    // the next time it is read.
    return EncodeSpr(image.Width, image.Height, image.Pixels, image.HasAlpha() ? &image.Alpha : nullptr,
                     image.UsesDefaultPalette ? nullptr : &image.OwnPalette);
}

bool WriteSpr(const std::string& path, int32_t width, int32_t height, const Bytes& pixels, const Bytes* alpha,
              const Palette* palette, Diagnostics& diag) {
    const Bytes spr = EncodeSpr(width, height, pixels, alpha, palette);
    // An empty result only comes from EncodeSpr refusing its arguments, so it is reported as a
    // cannot-write error.
    if (spr.empty())
        return diag.Fail(CannotWrite(path, "an SPR image of " + std::to_string(width) + " x " + std::to_string(height) +
                                               " pixels with these planes cannot be made"));
    return WriteFileAtomic(path, spr, diag);
}

std::vector<uint8_t> SprToRgb(const SprImage& image, const Palette& palette, int& components) {
    // The alpha plane is used only when it matches the pixel plane byte for byte in size.
    const bool alpha = image.HasAlpha() && image.Alpha.size() == image.Pixels.size();
    components = alpha ? 4 : 3;
    std::vector<uint8_t> out(image.Pixels.size() * size_t(components));
    uint8_t* dst = out.data();
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        uint8_t rgb[3];
        palette.Colour(image.Pixels[i], rgb);  // black beyond the palette's colours
        *dst++ = uint8_t(rgb[0] << 2);
        *dst++ = uint8_t(rgb[1] << 2);
        *dst++ = uint8_t(rgb[2] << 2);
        if (alpha) *dst++ = image.Alpha[i];
    }
    return out;
}

}  // namespace moldrake
