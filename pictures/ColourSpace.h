// Colours as the eye compares them: sRGB to linear light and to Oklab, and the palette colour
// nearest to a given one. Palette components are 6-bit and become 8-bit by a shift left of 2,
// as everywhere else in the program.
#pragma once

#include <cstdint>

#include "resources/Palette.h"

namespace moldrake {

struct Oklab {
    float L = 0, a = 0, b = 0;
};

// One 8-bit sRGB component in linear light (0..1), and back (rounded, clamped).
float SrgbToLinear(uint8_t c);
uint8_t LinearToSrgb(float c);
// Linear-light RGB (0..1) in Oklab.
Oklab LinearToOklab(float r, float g, float b);
Oklab SrgbToOklab(uint8_t r, uint8_t g, uint8_t b);
// Squared distance of two colours in Oklab.
float OklabDistance2(const Oklab& x, const Oklab& y);

// The index of the palette colour nearest to the 8-bit sRGB colour (r, g, b) in Oklab; the first
// of equals wins; -1 for an empty palette.
int NearestPaletteColour(const Palette& palette, uint8_t r, uint8_t g, uint8_t b);

}  // namespace moldrake
