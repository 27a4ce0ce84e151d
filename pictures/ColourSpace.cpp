/*
 * Converts 8-bit sRGB components to linear light through a 256-entry table, converts linear RGB to
 * Oklab, and picks the palette entry with the least squared Oklab distance to a wanted colour. The
 * table is a function-local static, so it is built on the first call to SrgbToLinear and reused
 * after that. NearestPaletteColour reconverts every palette colour on each call, scaling its 6-bit
 * components to 8 bits before the lookup.
 */
#include "pictures/ColourSpace.h"

#include <cmath>

namespace moldrake {

namespace {

struct LinearTable {
    float Values[256];
    LinearTable() {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // This is the sRGB decoding curve: a straight segment up to 0.04045 and a 2.4 power
            // above it.
            Values[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
    }
};

}  // namespace

float SrgbToLinear(uint8_t c) {
    static const LinearTable table;
    return table.Values[c];
}

uint8_t LinearToSrgb(float c) {
    // The negated test also sends NaN to 0, because every comparison with NaN is false.
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(double(c), 1.0 / 2.4) - 0.055;
    return uint8_t(std::lround(s * 255.0));
}

Oklab LinearToOklab(float r, float g, float b) {
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab SrgbToOklab(uint8_t r, uint8_t g, uint8_t b) {
    return LinearToOklab(SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b));
}

float OklabDistance2(const Oklab& x, const Oklab& y) {
    const float dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

int NearestPaletteColour(const Palette& palette, uint8_t r, uint8_t g, uint8_t b) {
    const Oklab want = SrgbToOklab(r, g, b);
    int best = -1;
    float bestDistance = 0;
    // The loop stops at NumColours or at the end of Colours, whichever comes first, so a short
    // Colours vector limits the search.
    for (int i = 0; i < palette.NumColours && size_t(3 * i + 2) < palette.Colours.size(); ++i) {
        const uint8_t* c = &palette.Colours[3 * size_t(i)];
        const float d = OklabDistance2(want, SrgbToOklab(uint8_t(c[0] << 2), uint8_t(c[1] << 2), uint8_t(c[2] << 2)));
        // The strict < keeps the earlier index when distances are equal.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace moldrake
