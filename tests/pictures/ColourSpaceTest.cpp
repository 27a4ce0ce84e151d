#include <gtest/gtest.h>

#include "pictures/ColourSpace.h"

namespace moldrake {
namespace {

TEST(ColourSpace, LinearLightRoundTripsEverySrgbValue) {
    for (int c = 0; c < 256; ++c) EXPECT_EQ(LinearToSrgb(SrgbToLinear(uint8_t(c))), c) << c;
    EXPECT_NEAR(SrgbToLinear(128), 0.2158605, 1e-6);  // mid grey is about a fifth of the light
}

TEST(ColourSpace, OklabOfWhiteAndBlack) {
    const Oklab white = SrgbToOklab(255, 255, 255), black = SrgbToOklab(0, 0, 0);
    EXPECT_NEAR(white.L, 1.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    EXPECT_NEAR(black.L, 0.0, 1e-6);
}

TEST(ColourSpace, NearestPaletteColourIsPerceptual) {
    Palette palette;
    // 6-bit colours: black, a dark grey, pure blue, a mid green, the same green again, a mid grey.
    const uint8_t colours[] = {0, 0, 0, 12, 12, 12, 0, 0, 63, 0, 40, 0, 0, 40, 0, 32, 32, 32};
    palette.NumColours = 6;
    palette.Colours.assign(colours, colours + sizeof colours);
    EXPECT_EQ(NearestPaletteColour(palette, 0, 0, 252), 2);    // exact
    EXPECT_EQ(NearestPaletteColour(palette, 0, 160, 0), 3);    // the first of equals
    // Pure yellow: RGB distance picks the mid grey; the eye, and Oklab, see the green as nearer.
    EXPECT_EQ(NearestPaletteColour(palette, 255, 255, 0), 3);
    EXPECT_EQ(NearestPaletteColour(Palette(), 1, 2, 3), -1);
}

}  // namespace
}  // namespace moldrake
