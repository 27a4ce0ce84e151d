// Picture files as `spr from-image` and the model imports meet them: PNG (indexed or not), JPEG,
// BMP and TGA through the one reader, then, for small pictures, the texture made of them.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "pictures/ImageImport.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RgbaImage picture;
    Diagnostics diag;
    if (!DecodeImage(data, size, picture, diag)) {
        FUZZ_CHECK(picture.Empty() && picture.Rgba.empty() && picture.Indices.empty());
        FUZZ_CHECK(!diag.Error.empty());
        return 0;
    }
    FUZZ_CHECK(diag.Ok());
    FUZZ_CHECK(picture.Width >= 1 && picture.Width <= kMaxImageSide);
    FUZZ_CHECK(picture.Height >= 1 && picture.Height <= kMaxImageSide);
    const size_t pixels = size_t(picture.Width) * size_t(picture.Height);
    FUZZ_CHECK(picture.Rgba.size() == pixels * 4);
    FUZZ_CHECK(!picture.Indexed() || picture.Indices.size() == pixels);
    FUZZ_CHECK(picture.IndexColours.size() % 4 == 0 && picture.IndexColours.size() <= 256 * 4);

    // The texture, for pictures small enough to keep the runs quick; the input's last byte picks
    // the dithering and a fit.
    if (pixels > 64 * 64) return 0;
    TextureOptions options;
    options.Dithering = data[size - 1] & 1 ? Dither::None : Dither::FloydSteinberg;
    options.Fit = data[size - 1] & 2 ? 16 : 0;
    Texture texture;
    FUZZ_CHECK(MakeTexture(picture, FuzzGamePalette(), options, texture, diag));
    const size_t made = size_t(texture.Image.Width) * size_t(texture.Image.Height);
    FUZZ_CHECK(texture.Image.Pixels.size() == made);
    FUZZ_CHECK(texture.Image.Alpha.empty() || texture.Image.Alpha.size() == made);
    if (!options.Fit) FUZZ_CHECK(texture.Image.Alpha.empty() != picture.HasTransparency());
    return 0;
}
