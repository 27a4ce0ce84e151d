/*
 * Checks Palette parsing and colour lookup, SprImage loading with and without an embedded palette
 * and alpha plane, and conversion of an image to RGB or RGBA through TexturePalette and SprToRgb.
 * Palettes and images are built in memory by BuildPalette and BuildSpr, and Ramp gives each colour
 * index distinct 6-bit components. Every refused input is parsed over a good one, so each case
 * also checks that failure leaves the object empty. The SprImage tests run in a temporary
 * directory because an image without its own palette reads kDefaultPaletteFile from it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/Checked.h"
#include "demo/GameFileBytes.h"
#include "resources/ResTestSupport.h"
#include "resources/SprImage.h"

namespace moldrake {
namespace {

using test::InTempDir;

// The % 64 keeps every component within 6 bits, 0 to 63.
std::vector<uint8_t> Ramp(int n) {  // colour i = (i % 64, (i / 4) % 64, 63 - i % 64)
    std::vector<uint8_t> c;
    for (int i = 0; i < n; ++i) c.insert(c.end(), {uint8_t(i % 64), uint8_t((i / 4) % 64), uint8_t(63 - i % 64)});
    return c;
}

TEST(Palette, ParsesColoursAndRefusesTextPalettesTooManyColoursAndShortBuffers) {
    Palette p;
    // The second argument is the format word, read back as FormatWord.
    ASSERT_TRUE(p.Parse(BuildPalette(Ramp(256), 0x0102), test::Checked()));
    EXPECT_EQ(p.FormatWord, 0x0102);
    EXPECT_EQ(p.NumColours, 256);
    uint8_t rgb[3];
    // Ramp colour 70 is (70 % 64, 70 / 4, 63 - 6) = (6, 17, 57).
    EXPECT_TRUE(p.Colour(70, rgb));
    EXPECT_EQ(rgb[0], 6);
    EXPECT_EQ(rgb[1], 17);
    EXPECT_EQ(rgb[2], 57);

    Bytes tooMany = BuildPalette(Ramp(257));
    // A text palette header takes the place of the binary one.
    Bytes jasc = {'J', 'A', 'S', 'C', '-', 'P', 'A', 'L', '\r', '\n', '0', '1', '0', '0'};
    Bytes shortBuffer = BuildPalette(Ramp(4));
    // Dropping one byte leaves the 4 colours short of their 12 bytes.
    shortBuffer.pop_back();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Case refused[] = {{"257 colours", tooMany, "257 colours"},
                            {"JASC", jasc, "JASC text palette"},
                            {"short", shortBuffer, "too short for its 4 colours"},
                            {"three bytes", Bytes{1, 0, 0}, "too short for a palette (3 bytes)"}};
    for (const Case& c : refused) {
        // A good 8-colour parse comes first, so each refusal must clear it.
        ASSERT_TRUE(p.Parse(BuildPalette(Ramp(8)), test::Checked()));
        Diagnostics diag;
        EXPECT_FALSE(p.Parse(c.bytes, diag)) << c.what;
        EXPECT_NE(diag.Error.find(c.reason), std::string::npos) << diag.Error;
        EXPECT_EQ(p.NumColours, 0) << c.what;
        EXPECT_TRUE(p.Colours.empty()) << c.what;
    }
}

TEST(Palette, ColourBeyondNumColoursIsBlack) {
    Palette p;
    ASSERT_TRUE(p.Parse(BuildPalette({63, 0, 32, 10, 20, 30}), test::Checked()));
    uint8_t rgb[3] = {9, 9, 9};
    EXPECT_TRUE(p.Colour(0, rgb));
    EXPECT_EQ(rgb[0], 63);
    // Index 2 is past the two colours, so Colour returns false and writes black over the old
    // values; negative indices fail the same way.
    EXPECT_FALSE(p.Colour(2, rgb));
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    EXPECT_FALSE(p.Colour(-1, rgb));
}

class SprImageTest : public InTempDir {
protected:
    static Bytes Pixels(int w, int h) {
        Bytes px(size_t(w) * h);
        // Each pixel holds the low byte of i * 7, so neighbouring pixels differ.
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
        return px;
    }
};

TEST_F(SprImageTest, WithoutEmbeddedPaletteUsesTheDefaultPaletteFile) {
    SprImage image;
    ASSERT_TRUE(image.Load(BuildSpr(64, 32, Pixels(64, 32)), test::Checked()));
    EXPECT_EQ(image.Width, 64);
    EXPECT_EQ(image.Height, 32);
    // The pixels start right after the 48-byte header, and PaletteOffset 0 means the image holds
    // no palette.
    EXPECT_EQ(image.PixelsOffset, 48);
    EXPECT_EQ(image.PaletteOffset, 0);
    EXPECT_EQ(image.Pixels, Pixels(64, 32));
    EXPECT_TRUE(image.UsesDefaultPalette);
    EXPECT_EQ(image.OwnPalette.NumColours, 0);  // no "HARDWAR .PAL" here
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(std::memcmp(image.HeaderBytes, "TRPS", 4), 0);

    // Once the default palette file is in the folder, the same image loads its 16 colours into
    // OwnPalette, and UsesDefaultPalette stays true.
    Put(kDefaultPaletteFile, BuildPalette(Ramp(16)));
    ASSERT_TRUE(image.Load(BuildSpr(64, 32, Pixels(64, 32)), test::Checked()));
    EXPECT_TRUE(image.UsesDefaultPalette);
    EXPECT_EQ(image.OwnPalette.NumColours, 16);
}

TEST_F(SprImageTest, EmbeddedPaletteAndAlphaPlane) {
    Bytes alpha(64 * 32, 200);
    SprImage image;
    ASSERT_TRUE(image.Load(BuildSpr(64, 32, Pixels(64, 32), Ramp(256), alpha), test::Checked()));
    // The palette follows the 48-byte header and the 64 * 32 = 2048 pixels, so it starts at 2096.
    EXPECT_EQ(image.PaletteOffset, 2096);
    // The alpha plane follows the palette's 4-byte header and its 256 * 3 colour bytes.
    EXPECT_EQ(image.AlphaOffset, 2096 + 4 + 768);
    EXPECT_FALSE(image.UsesDefaultPalette);
    EXPECT_EQ(image.OwnPalette.NumColours, 256);
    EXPECT_EQ(image.Alpha, alpha);
    // Buffer holds the whole image: header and pixels, palette, then 2048 alpha bytes.
    EXPECT_EQ(image.Buffer.size(), 2096u + 772 + 2048);
}

TEST_F(SprImageTest, RefusesBadImagesAndLeavesTheImageEmpty) {
    const Bytes good = BuildSpr(4, 4, Pixels(4, 4), Ramp(4), Bytes(16, 1));
    // patch overwrites one little-endian 32-bit header field: width at 4, height at 8, the pixels
    // offset at 32, the palette offset at 36 and the alpha offset at 44.
    auto patch = [&](size_t at, int32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
        return b;
    };
    Bytes swapped = good;
    std::memcpy(swapped.data(), "SPRT", 4);
    Bytes truncated(good.begin(), good.end() - 1);  // the alpha plane loses its last byte
    // 47 bytes is one short of the 48-byte header.
    Bytes header(good.begin(), good.begin() + 47);
    // The palette sits at 48 + 16, after the header and the 16 pixels. Setting its bytes 2 and 3
    // to 1 makes the little-endian colour count 0x0101 = 257. The huge-plane case sets width and
    // height both to 0x7FFFFFFF.
    const std::pair<const char*, Bytes> cases[] = {
        {"magic in the other order", swapped},
        {"header cut short", header},
        {"alpha plane cut short", truncated},
        {"width 0", patch(4, 0)},
        {"height negative", patch(8, -4)},
        {"width * height overflows 32 bits", [&] { Bytes b = patch(4, 0x10000); return b; }()},
        {"huge plane", [&] { Bytes b = patch(4, 0x7FFFFFFF); for (int i = 0; i < 4; ++i) b[8 + i] = i == 3 ? 0x7F : 0xFF; return b; }()},
        {"pixels offset negative", patch(32, -8)},
        {"pixels offset past the end", patch(32, 0x7FFFFFF0)},
        {"palette offset past the end", patch(36, int32_t(good.size()))},
        {"palette of 257 colours", [&] { Bytes b = good; b[48 + 16 + 2] = 1; b[48 + 16 + 3] = 1; return b; }()},
        {"alpha offset past the end", patch(44, 0x7FFFFFFF)},
    };
    for (const auto& [what, bytes] : cases) {
        SprImage image;
        // Each bad load follows a good one, which the failure must clear.
        ASSERT_TRUE(image.Load(good, test::Checked()));
        Diagnostics diag;
        EXPECT_FALSE(image.Load(bytes, diag)) << what;
        EXPECT_FALSE(image.HasPixels()) << what;
        EXPECT_FALSE(image.HasAlpha()) << what;
        EXPECT_TRUE(image.Buffer.empty()) << what;
        EXPECT_EQ(image.Width, 0) << what;
        EXPECT_FALSE(diag.Error.empty()) << what;
    }
}

TEST_F(SprImageTest, RgbConversionAndTexturePalette) {
    // Pixel values 0..3 with a 2-colour palette: 2 and 3 have no colour and come out black.
    SprImage image;
    // A four-pixel image with a two-colour palette of (63, 0, 32) and (1, 2, 3).
    ASSERT_TRUE(image.Load(BuildSpr(2, 2, Bytes{0, 1, 2, 3}, std::vector<uint8_t>{63, 0, 32, 1, 2, 3}), test::Checked()));
    Palette game;
    ASSERT_TRUE(game.Parse(BuildPalette(Ramp(256)), test::Checked()));
    // TexturePalette returns the image's own palette when it has colours, and the game palette
    // otherwise.
    EXPECT_EQ(&TexturePalette(image, game), &image.OwnPalette);
    int components = 0;
    std::vector<uint8_t> rgb = SprToRgb(image, image.OwnPalette, components);
    EXPECT_EQ(components, 3);
    // 6-bit components are multiplied by 4, so 63 becomes 252, 32 becomes 128, and (1, 2, 3)
    // becomes (4, 8, 12).
    EXPECT_EQ(rgb, (std::vector<uint8_t>{252, 0, 128, 4, 8, 12, 0, 0, 0, 0, 0, 0}));

    // An image with no palette and an alpha plane of 10 and 250.
    ASSERT_TRUE(image.Load(BuildSpr(2, 1, Bytes{5, 6}, std::nullopt, Bytes{10, 250}), test::Checked()));
    EXPECT_EQ(&TexturePalette(image, game), &game);  // no colours of its own
    rgb = SprToRgb(image, game, components);
    EXPECT_EQ(components, 4);
    // Game colours 5 and 6 are (5, 1, 58) and (6, 1, 57), each times 4 and followed by its alpha
    // byte.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{20, 4, 232, 10, 24, 4, 228, 250}));
}

}  // namespace
}  // namespace moldrake
