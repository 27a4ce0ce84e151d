#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/Checked.h"
#include "demo/GameFileBytes.h"
#include "pictures/PreviewPictures.h"

namespace moldrake {
namespace {

Palette RampPalette() {
    std::vector<uint8_t> colours;
    for (int i = 0; i < 256; ++i) colours.insert(colours.end(), {uint8_t(i % 64), uint8_t((i / 4) % 64), uint8_t(63 - i % 64)});
    Palette game;
    EXPECT_TRUE(game.Parse(BuildPalette(colours), test::Checked()));
    return game;
}

// A texture's picture: whole-step scaling into the room, alpha over a checkerboard.
TEST(SprPictureTest, FitsTheRoomByWholeStepsAndShowsAlphaOverACheckerboard) {
    const Palette game = RampPalette();
    SprImage image;
    // 2 x 1: an opaque pixel and a see-through one.
    ASSERT_TRUE(image.Load(BuildSpr(2, 1, Bytes{5, 6}, std::nullopt, Bytes{255, 0}), test::Checked()));
    RgbPicture picture = SprPicture(image, game, 64, 64);
    EXPECT_EQ(picture.Width, 64);
    EXPECT_EQ(picture.Height, 32);  // proportions kept, 32 steps up
    ASSERT_EQ(picture.Rgb.size(), size_t(64 * 32 * 3));
    int components = 0;
    const std::vector<uint8_t> plain = SprToRgb(image, game, components);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 3, picture.Rgb.begin())) << "the opaque pixel as it is";
    const uint8_t* light = picture.At(32, 0);  // the see-through pixel, first square
    const uint8_t* dark = picture.At(32 + 8, 0);  // the next square
    EXPECT_EQ(light[0], 0xCC);
    EXPECT_EQ(dark[0], 0x99);
    EXPECT_EQ(dark[1], dark[2]);

    // The rooms: (width, height, most steps up) -> the picture's size.
    ASSERT_TRUE(image.Load(BuildSpr(300, 100, Bytes(300 * 100, 7)), test::Checked()));
    struct Case {
        int Width, Height, MostUp, PictureWidth, PictureHeight;
    };
    const Case cases[] = {
        {64, 64, 4096, 60, 20},    // bigger than the room: every 5th pixel
        {300, 50, 4096, 150, 50},  // too high only: every other pixel
        {900, 900, 4096, 900, 300},
        {900, 900, 2, 600, 200},  // at most twice
        {300, 100, 4096, 300, 100},
    };
    for (const Case& c : cases) {
        picture = SprPicture(image, game, c.Width, c.Height, c.MostUp);
        EXPECT_EQ(picture.Width, c.PictureWidth) << c.Width << " x " << c.Height;
        EXPECT_EQ(picture.Height, c.PictureHeight) << c.Width << " x " << c.Height;
        EXPECT_EQ(picture.Rgb.size(), size_t(c.PictureWidth) * size_t(c.PictureHeight) * 3);
    }
    EXPECT_TRUE(SprPicture(SprImage(), game, 64, 64).Empty());
    EXPECT_TRUE(SprPicture(image, game, 0, 64).Empty());
}

}  // namespace
}  // namespace moldrake
