// PAL bytes (HARDWAR.PAL): the parser and every colour lookup the panels make.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "resources/Palette.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Palette palette;
    Diagnostics diag;
    const bool ok = palette.Parse(data, size, diag);
    // The parser's result must agree with the diagnostics, and the table must hold three bytes per
    // counted colour even after a refusal.
    FUZZ_CHECK(ok == diag.Ok());
    FUZZ_CHECK(palette.Colours.size() == size_t(palette.NumColours) * 3);
    if (!ok) FUZZ_CHECK(palette.NumColours == 0);
    FUZZ_CHECK(palette.NumColours <= 256);
    // Indices -1 and 256 probe just past both ends; Colour must succeed exactly for 0 to
    // NumColours - 1.
    for (int i = -1; i <= 256; ++i) {
        uint8_t rgb[3];
        FUZZ_CHECK(palette.Colour(i, rgb) == (i >= 0 && i < palette.NumColours));
    }
    return 0;
}
