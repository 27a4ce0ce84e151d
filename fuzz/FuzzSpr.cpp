// SPR bytes as the viewer and "Save Obj" meet them: the decoder, the BMP export and the RGB
// texture the viewer uploads (no OpenGL here).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "pictures/Bmp.h"
#include "resources/SprImage.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SprImage image;
    Diagnostics diag;
    if (!image.Load(Bytes(data, data + size), diag)) {
        FUZZ_CHECK(!image.HasPixels() && !diag.Error.empty());
        return 0;
    }
    const size_t plane = size_t(image.Width) * size_t(image.Height);
    FUZZ_CHECK(image.Pixels.size() == plane);
    FUZZ_CHECK(!image.HasAlpha() || image.Alpha.size() == plane);

    // The BMP export: the game palette for images without their own, else their own.
    const Palette& palette = image.UsesDefaultPalette ? FuzzGamePalette() : image.OwnPalette;
    const int colourCount = palette.NumColours > 0 ? int(palette.NumColours) : 255;
    Bytes bmp = BuildBmp(image.Width, image.Height, image.Pixels.data(), palette.Colours.data(), palette.NumColours,
                         colourCount);
    if (!bmp.empty()) FUZZ_CHECK(bmp[0] == 'B' && bmp[1] == 'M');

    // The viewer's texture.
    int components = 0;
    std::vector<uint8_t> rgb = SprToRgb(image, TexturePalette(image, FuzzGamePalette()), components);
    FUZZ_CHECK(rgb.size() == plane * size_t(components));
    return 0;
}
