// Textures in and out: the SPR writer, pictures read in every format, the remap to the palette,
// and the round trip of a texture through an image editor's indexed mode.
#include "common/Checked.h"
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "pictures/ImageImport.h"
#include "pictures/PictureBytes.h"
#include "resources/ArchivePaths.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using test::EncodePicture;
using test::PictureKind;

// The demo data set in the test's folder, with its SPR textures.
class DemoTextures : public test::InTempDir {
protected:
    // Opened from the demo archives in SetUp and shared by each test of the fixture.
    GameResources Res;
    std::vector<std::string> Names;  // every SPR entry of both archives

    // Writes the demo data, opens both archives and loads the libraries. It then requires the game
    // palette to have 256 colours and at least five SPR entries, so the loops below always cover
    // several textures.
    void SetUp() override {
        InTempDir::SetUp();
        ASSERT_TRUE(WriteDemoData("demo", test::Checked()));
        ASSERT_TRUE(Res.OpenArchives("demo/HardWar.RES", "demo/HardUp.RES", test::Checked()));
        Res.LoadLibraries();
        ASSERT_EQ(Res.GamePalette.NumColours, 256);
        // The archives are scanned in this order, so the names from the first archive come first.
        // The size check keeps the substr in range.
        for (const ResArchive* a : {&Res.HardWarRes, &Res.HardUpRes})
            for (const ResEntry& e : a->Entries)
                if (e.NameText().size() > 4 && e.NameText().substr(e.NameText().size() - 4) == ".SPR")
                    Names.push_back(e.NameText());
        ASSERT_GE(Names.size(), 5u);
    }
    // A failed load is reported with the name and the error, but it does not stop the test; the
    // image it returns then stays default-constructed.
    SprImage Load(const std::string& name) {
        SprImage image;
        Diagnostics diag;
        EXPECT_TRUE(Res.LoadSprImage(name, image, diag)) << name << ": " << diag.Error;
        return image;
    }
};

// Each SPR, encoded again from its loaded image, must match the archive bytes exactly. The result
// must also load back with the same fields.
TEST_F(DemoTextures, EverySprWrittenAgainIsTheSameFile) {
    for (const std::string& name : Names) {
        Bytes original;
        ASSERT_TRUE(Res.LoadResource(name, original, test::Checked()));
        const SprImage image = Load(name);
        const Bytes written = EncodeSpr(image);
        EXPECT_EQ(written, original) << name;
        SprImage back;
        Diagnostics diag;
        ASSERT_TRUE(back.Load(written, diag)) << name << ": " << diag.Error;
        EXPECT_EQ(back.Width, image.Width);
        EXPECT_EQ(back.Height, image.Height);
        // The pixel plane always starts right after the 48-byte header of an encoded SPR.
        EXPECT_EQ(back.PixelsOffset, 48);
        EXPECT_EQ(back.PaletteOffset, image.PaletteOffset);
        EXPECT_EQ(back.AlphaOffset, image.AlphaOffset);
        EXPECT_EQ(back.Pixels, image.Pixels) << name;
        EXPECT_EQ(back.Alpha, image.Alpha) << name;
        EXPECT_EQ(back.OwnPalette.Colours, image.OwnPalette.Colours) << name;
        EXPECT_EQ(back.UsesDefaultPalette, image.UsesDefaultPalette) << name;
    }
}

// 6 x 2 pixels and an alpha plane: 48 header bytes, 12 pixel bytes and 12 alpha bytes. The alpha
// plane starts at 48 + 12 = 60.
TEST(SprWriter, LaysOutTheHeaderAndRefusesPlanesOfTheWrongSize) {
    const Bytes pixels(6 * 2, 7), alpha(6 * 2, 200);
    const Bytes spr = EncodeSpr(6, 2, pixels, &alpha);
    ASSERT_EQ(spr.size(), 48u + 12 + 12);
    SprImage image;
    ASSERT_TRUE(image.Load(spr, test::Checked()));
    EXPECT_EQ(image.PaletteOffset, 0);  // no embedded palette: the game palette
    EXPECT_EQ(image.AlphaOffset, 60);
    EXPECT_TRUE(image.UsesDefaultPalette);
    EXPECT_EQ(image.Alpha, alpha);
    // Pixels or alpha not exactly width * height bytes long, or a zero width, give an empty
    // result: 11 pixel bytes and 3 alpha bytes are both refused here.
    EXPECT_TRUE(EncodeSpr(6, 2, Bytes(11)).empty());
    const Bytes shortAlpha(3);
    EXPECT_TRUE(EncodeSpr(6, 2, pixels, &shortAlpha).empty());
    EXPECT_TRUE(EncodeSpr(0, 2, Bytes()).empty());
}

// Export as the viewer shows it, edit a few pixels in indexed mode, import again: every pixel
// keeps its index, the edited ones get theirs.
TEST_F(DemoTextures, EditedInIndexedModeEveryUntouchedIndexStays) {
    // SCOPED_TRACE attaches the texture name to every failure in the loop.
    for (const std::string& name : Names) {
        SCOPED_TRACE(name);
        const SprImage image = Load(name);
        // The same palette is used for the export and for the import, so unchanged pixels can map
        // back to their own indices.
        const Palette& palette = TexturePalette(image, Res.GamePalette);
        Diagnostics diag;
        Bytes png;
        ASSERT_TRUE(SprToPng(image, palette, png, diag)) << diag.Error;
        RgbaImage picture;
        ASSERT_TRUE(DecodeImage(png, picture, diag)) << diag.Error;
        ASSERT_EQ(picture.Width, image.Width);
        // A texture without alpha exports as an indexed PNG; one with alpha exports as RGBA.
        ASSERT_EQ(picture.Indexed(), !image.HasAlpha());

        // The edit: a short line in another colour of the palette.
        Bytes expected = image.Pixels;
        // Changes six pixels of row 5, x from 3 to 8, to the next index. For example, index 255 of
        // a 256-colour palette wraps to 0. This assumes textures at least 9 wide and 6 high.
        for (int x = 3; x < 9; ++x) {
            const size_t at = size_t(5 * picture.Width + x);
            const uint8_t index = uint8_t((expected[at] + 1) % palette.NumColours);
            expected[at] = index;
            uint8_t rgb[3];
            palette.Colour(index, rgb);
            // Palette components are 6-bit, so they are shifted left by 2 to match the 8-bit
            // picture.
            for (int k = 0; k < 3; ++k) picture.Rgba[4 * at + size_t(k)] = uint8_t(rgb[k] << 2);
            if (picture.Indexed()) picture.Indices[at] = index;
        }
        // IndexColours holds 4 bytes per entry; the loop copies the first 3 of each to make the
        // RGB table EncodeIndexedPng takes.
        if (picture.Indexed()) {  // saved again by the editor as an indexed PNG
            std::vector<uint8_t> colours;
            for (size_t i = 0; i < picture.IndexColours.size(); i += 4)
                colours.insert(colours.end(), picture.IndexColours.begin() + ptrdiff_t(i),
                               picture.IndexColours.begin() + ptrdiff_t(i + 3));
            ASSERT_TRUE(EncodeIndexedPng(picture.Indices, picture.Width, picture.Height, colours, png, diag)) << diag.Error;
            ASSERT_TRUE(DecodeImage(png, picture, diag)) << diag.Error;
        }
        Texture texture;
        ASSERT_TRUE(MakeTexture(picture, palette, TextureOptions(), texture, diag)) << diag.Error;
        // The indices are taken as they stand only when the picture came back indexed, which is
        // when the texture had no alpha.
        EXPECT_EQ(texture.IndicesKept, !image.HasAlpha());
        EXPECT_EQ(texture.Image.Pixels, expected);
        EXPECT_EQ(texture.Image.Alpha, image.Alpha);
        EXPECT_FALSE(diag.HasWarnings());
    }
}

// A 21 x 13 translucent sample goes through each layout. Each decoded byte must match what that
// layout can hold.
TEST(PictureFiles, EveryFormatDecodes) {
    const RgbaImage picture = test::SamplePicture(21, 13, true);
    for (PictureKind kind : {PictureKind::PngRgba, PictureKind::PngIndexed, PictureKind::Jpeg, PictureKind::Bmp8,
                             PictureKind::Bmp24, PictureKind::Bmp32, PictureKind::Tga, PictureKind::TgaRle,
                             PictureKind::TgaMapped}) {
        SCOPED_TRACE(int(kind));
        const Bytes bytes = EncodePicture(picture, kind);
        RgbaImage back;
        Diagnostics diag;
        ASSERT_TRUE(DecodeImage(bytes, back, diag)) << diag.Error;
        ASSERT_EQ(back.Width, 21);
        ASSERT_EQ(back.Height, 13);
        const bool grey = kind == PictureKind::PngIndexed || kind == PictureKind::Bmp8 || kind == PictureKind::TgaMapped;
        const bool alpha = kind == PictureKind::PngRgba || kind == PictureKind::Bmp32 || kind == PictureKind::Tga ||
                           kind == PictureKind::TgaRle;
        EXPECT_EQ(back.Indexed(), kind == PictureKind::PngIndexed);
        EXPECT_EQ(back.HasTransparency(), alpha);
        // JPEG is lossy; the BMP writer keeps palettes at the game's 6 bits.
        const int tolerance = kind == PictureKind::Jpeg ? 12 : kind == PictureKind::Bmp8 ? 3 : 0;
        for (size_t i = 0; i < back.Rgba.size(); ++i) {
            const size_t k = i % 4;
            // In the grey layouts every component equals the source's green. i - k is the pixel's
            // red byte and + 1 its green. Layouts without alpha must decode fully opaque.
            const int want = k == 3 ? (alpha ? picture.Rgba[i] : 255) : grey ? picture.Rgba[i - k + 1] : picture.Rgba[i];
            ASSERT_NEAR(back.Rgba[i], want, tolerance) << "byte " << i;
        }
    }
}

// The header of a picture of width x height, with no pixel data after it.
Bytes HeaderOnly(PictureKind kind, int width, int height) {
    // Builds a header that declares the given sides but is followed by no pixel data, for the size
    // checks below.
    ByteWriter w;
    switch (kind) {
        case PictureKind::PngRgba: {
            Bytes png = EncodePicture(MakeRgbaImage(1, 1, [](int, int, uint8_t* o) { o[3] = 255; }), kind);
            // 33 bytes: the 8-byte signature, then the IHDR chunk's 4-byte length, 4-byte type, 13
            // data bytes and 4-byte CRC. Width and height sit at 16 and 20, high byte first.
            png.resize(33);  // signature and IHDR
            for (int i = 0; i < 4; ++i) png[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
            for (int i = 0; i < 4; ++i) png[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
            // The CRC is recomputed over bytes 12 to 28 with the reflected PNG CRC-32, so the
            // chunk stays valid and the size is the only reason left to refuse it.
            uint32_t crc = 0xFFFFFFFFu;  // over the chunk type and data
            for (size_t i = 12; i < 29; ++i) {
                crc ^= png[i];
                for (int b = 0; b < 8; ++b) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            crc ^= 0xFFFFFFFFu;
            for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
            return png;
        }
        case PictureKind::Jpeg:
            w.Raw("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
            // Height is written before width, each high byte first.
            w.U8(uint8_t(height >> 8)), w.U8(uint8_t(height)), w.U8(uint8_t(width >> 8)), w.U8(uint8_t(width));
            w.Raw("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
            return w.Out;
        case PictureKind::Bmp24:
            w.Raw("BM", 2), w.U32(0), w.U32(0), w.U32(54);
            // An uncompressed 24-bit image with one plane, its pixels declared to start at 54.
            w.U32(40), w.I32(width), w.I32(height), w.U16(1), w.U16(24), w.U32(0), w.Zeros(20);
            return w.Out;
        default:  // TGA
            // The sides are cast to 16 bits. 5000 and 4097 fit, so the decoder sees the sides
            // asked for.
            w.U8(0), w.U8(0), w.U8(2), w.Zeros(5), w.Zeros(4), w.U16(uint16_t(width)), w.U16(uint16_t(height));
            w.U8(24), w.U8(0);
            return w.Out;
    }
}

// Every case must fail, leave the image empty and put its reason in the error text.
TEST(PictureFiles, RefusedWithTheReason) {
    const RgbaImage picture = test::SamplePicture(40, 30);
    struct Case {
        const char* What;
        Bytes Data;
        const char* Reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"garbage", Bytes(300, 0x5A), "not a PNG, JPEG, BMP or TGA image"},
    };
    const std::pair<PictureKind, const char*> kinds[] = {{PictureKind::PngRgba, "PNG"},
                                                         {PictureKind::Jpeg, "JPEG"},
                                                         {PictureKind::Bmp24, "BMP"},
                                                         {PictureKind::Tga, "TGA"}};
    // For each format there are two oversized headers, a copy cut to two thirds, and a copy whose
    // bytes from 4 on are replaced by i * 77 wrapped to a byte.
    for (const auto& [kind, name] : kinds) {
        // Sides above 4096 are refused from the header alone: there is nothing after it to decode.
        for (auto [w, h] : {std::pair{5000, 10}, std::pair{10, 4097}})
            cases.push_back({name, HeaderOnly(kind, w, h), "images above 4096 x 4096 are refused"});
        Bytes cut = EncodePicture(picture, kind);
        cut.resize(cut.size() * 2 / 3);
        // A cut PNG is reported as "damaged or cut short"; the other formats report "cut short".
        cases.push_back({name, cut, kind == PictureKind::PngRgba ? "damaged or cut short" : "cut short"});
        Bytes garbage = EncodePicture(picture, kind);  // the signature, then nothing of the format
        garbage.resize(300);
        for (size_t i = 4; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 77);
        // An empty reason always matches, since find("") returns 0. Only the refusal and the empty
        // image are checked here.
        cases.push_back({name, garbage, ""});
    }
    cases.push_back({"BMP of no rows", HeaderOnly(PictureKind::Bmp24, 12, 0), "12 x 0 pixels: it has none"});
    // The RLE TGA loses its last 5 bytes, on the line below, so the decoder runs out inside the
    // pixel data.
    cases.push_back({"TGA RLE", EncodePicture(picture, PictureKind::TgaRle), "cut short"});
    cases.back().Data.resize(cases.back().Data.size() - 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RgbaImage image;
        Diagnostics diag;
        EXPECT_FALSE(DecodeImage(c.Data, image, diag));
        EXPECT_TRUE(image.Empty());
        EXPECT_TRUE(image.Rgba.empty());
        EXPECT_NE(diag.Error.find(c.Reason), std::string::npos) << diag.Error;
    }
    RgbaImage image;
    Diagnostics diag;
    // A missing file fails with the system's message in the error.
    EXPECT_FALSE(ReadImageFile("no-such-picture.png", image, diag));
    EXPECT_NE(diag.Error.find("No such file"), std::string::npos) << diag.Error;
}

// A palette of n different colours, colour i = (i % 64, i / 4, (i * 7) % 64), except that the last
// one repeats the first (the first of equals must win).
Palette TestPalette(int n) {
    // Loops n - 1 times (once for n = 1), then copies colour 0 to the end if n > 1. For example, n
    // = 17 gives colours 0 to 15 followed by colour 0 again.
    Palette p;
    for (int i = 0; i < std::max(n - 1, 1); ++i)
        p.Colours.insert(p.Colours.end(), {uint8_t(i % 64), uint8_t(i / 4), uint8_t((i * 7) % 64)});
    if (n > 1) p.Colours.insert(p.Colours.end(), p.Colours.begin(), p.Colours.begin() + 3);
    p.NumColours = uint16_t(n);
    return p;
}

// The random source is seeded with 7, so each run checks the same colours.
TEST(PaletteMatcher, FindsWhatASearchOfEveryEntryFinds) {
    std::mt19937 random(7);
    for (int n : {1, 2, 17, 256}) {
        const Palette palette = TestPalette(n);
        PaletteMatcher matcher(palette);
        for (int i = 0; i < 20000; ++i) {
            const uint8_t r = uint8_t(random()), g = uint8_t(random()), b = uint8_t(random());
            // Random sRGB colours must get the same index as NearestPaletteColour. Random linear
            // colours in [0, 1] must get the same index as the exhaustive search.
            ASSERT_EQ(matcher.Nearest(SrgbToOklab(r, g, b)), NearestPaletteColour(palette, r, g, b)) << n;
            const float lr = float(random() % 1000) / 999, lg = float(random() % 1000) / 999, lb = float(random() % 1000) / 999;
            const Oklab q = LinearToOklab(lr, lg, lb);
            ASSERT_EQ(matcher.Nearest(q), matcher.NearestBySearchingAll(q));
        }
        // The palette's own colours, and a colour outside the cells.
        for (int i = 0; i < n; ++i) ASSERT_EQ(matcher.Nearest(matcher.LabOf(i)), i == n - 1 && n > 1 ? 0 : i);
        // An Oklab point far outside the range of any sRGB colour.
        EXPECT_EQ(matcher.Nearest({2.0f, 1.0f, -1.0f}), matcher.NearestBySearchingAll({2.0f, 1.0f, -1.0f}));
    }
    // An empty palette has no nearest colour.
    EXPECT_EQ(PaletteMatcher(Palette()).Nearest({0.5f, 0, 0}), -1);
}

// Pixel (x, y) gets palette colour (x * 7 + y * 13) % NumColours, shifted from 6 to 8 bits and
// fully opaque.
RgbaImage PaletteColoursPicture(const Palette& palette, int width, int height) {
    return MakeRgbaImage(width, height, [&](int x, int y, uint8_t* o) {
        uint8_t rgb[3];
        palette.Colour((x * 7 + y * 13) % palette.NumColours, rgb);
        for (int k = 0; k < 3; ++k) o[k] = uint8_t(rgb[k] << 2);
        o[3] = 255;
    });
}

// Every pixel is exactly a palette colour, so both dither modes must return the same indices.
TEST_F(DemoTextures, PaletteColoursMapToThemselvesAndAlphaIsKept) {
    const Palette& palette = Res.GamePalette;
    RgbaImage picture = PaletteColoursPicture(palette, 64, 48);
    Bytes expected(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) expected[size_t(y * 64 + x)] = uint8_t((x * 7 + y * 13) % 256);
    for (Dither dither : {Dither::None, Dither::FloydSteinberg}) {
        Texture texture;
        Diagnostics diag;
        TextureOptions options;
        options.Dithering = dither;
        ASSERT_TRUE(MakeTexture(picture, palette, options, texture, diag));
        EXPECT_EQ(texture.Image.Pixels, expected);
        EXPECT_TRUE(texture.Image.Alpha.empty());  // opaque: no alpha plane
        // The picture is RGBA rather than indexed, so its indices are computed rather than kept.
        EXPECT_FALSE(texture.IndicesKept);
    }
    // Transparent and translucent pixels: the alpha plane holds the alpha as it was.
    Bytes alpha(64 * 48, 255);
    // Every third pixel gets a new alpha: 0 where i % 7 == 0, otherwise i % 200. For example, i =
    // 21 gives 0 and i = 3 gives 3. The rest stay 255.
    for (size_t i = 0; i < alpha.size(); i += 3) alpha[i] = uint8_t(i % 7 == 0 ? 0 : i % 200);
    for (size_t i = 0; i < alpha.size(); ++i) picture.Rgba[4 * i + 3] = alpha[i];
    Texture texture;
    Diagnostics diag;
    ASSERT_TRUE(MakeTexture(picture, palette, TextureOptions(), texture, diag));
    // Alpha is copied unchanged into the plane, and it does not change which index a colour maps
    // to.
    EXPECT_EQ(texture.Image.Alpha, alpha);
    EXPECT_EQ(texture.Image.Pixels, expected);
}

TEST(Remap, DiffusesTheErrorInLinearLight) {
    Palette blackWhite;
    blackWhite.Colours = {0, 0, 0, 63, 63, 63};
    blackWhite.NumColours = 2;
    PaletteMatcher matcher(blackWhite);
    // sRGB 188 is half the light of white (252 here): half the pixels white, not three quarters.
    const uint8_t level = 188;
    const RgbaImage flat = MakeRgbaImage(64, 64, [&](int, int, uint8_t* o) { o[0] = o[1] = o[2] = level, o[3] = 255; });
    const IndexedImage dithered = RemapToPalette(flat, matcher, Dither::FloydSteinberg);
    // Adds up the linear light of the white pixels over the 48 x 48 interior. The mean must be
    // within 0.01 of the light of 188.
    double light = 0;  // inside, away from the edges where error leaves the picture
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) light += dithered.Pixels[size_t(y * 64 + x)] ? SrgbToLinear(252) : 0.0;
    EXPECT_NEAR(light / (48 * 48), SrgbToLinear(level), 0.01);
    const IndexedImage flatMapped = RemapToPalette(flat, matcher, Dither::None);
    // Without dithering, every pixel of the flat grey maps to index 1, the white.
    EXPECT_EQ(std::count(flatMapped.Pixels.begin(), flatMapped.Pixels.end(), 1), 64 * 64);
}

TEST(Remap, FitsSidesToPowersOfTwo) {
    // Each result in these cases is the smallest power of two not below the side, unless that
    // exceeds the limit, in which case it is the largest power of two within it. So 17 gives 32,
    // 129 within 200 gives 128, and 5 within 3 gives 2.
    const int cases[][3] = {{300, 256, 256}, {200, 256, 256}, {64, 256, 64}, {1000, 256, 256}, {256, 256, 256},
                            {5, 3, 2},       {1, 64, 1},      {129, 200, 128}, {17, 4096, 32}};
    for (const auto& c : cases) EXPECT_EQ(FitSide(c[0], c[1]), c[2]) << c[0] << " within " << c[1];

    // Shrinking averages light: a black and white checker becomes half grey.
    const RgbaImage checker = MakeRgbaImage(8, 8, [](int x, int y, uint8_t* o) {
        o[0] = o[1] = o[2] = (x + y) % 2 ? 255 : 0;
        o[3] = 255;
    });
    // Each output pixel averages a 2 x 4 block holding four black and four white pixels. That is
    // half the light, LinearToSrgb(0.5), not sRGB 128.
    const RgbaImage half = ResampleImage(checker, 4, 2);
    ASSERT_EQ(half.Rgba.size(), 4u * 2 * 4);
    for (size_t i = 0; i < half.Rgba.size(); i += 4) {
        EXPECT_EQ(half.Rgba[i], LinearToSrgb(0.5f));
        EXPECT_EQ(half.Rgba[i + 3], 255);
    }
    // A transparent pixel lends no colour, only its alpha.
    const RgbaImage pair = MakeRgbaImage(2, 1, [](int x, int, uint8_t* o) {
        o[0] = x ? 0 : 255, o[1] = x ? 255 : 0, o[2] = 0, o[3] = x ? 0 : 255;
    });
    // Only the opaque red lends colour. The alpha is the mean of 255 and 0, 127.5, which comes out
    // as 128.
    const RgbaImage one = ResampleImage(pair, 1, 1);
    EXPECT_EQ(one.Rgba, (std::vector<uint8_t>{255, 0, 0, 128}));
    // Growing interpolates between neighbours.
    const RgbaImage grown = ResampleImage(MakeRgbaImage(2, 1, [](int x, int, uint8_t* o) {
                                              o[0] = o[1] = o[2] = x ? 255 : 0, o[3] = 255;
                                          }),
                                          4, 1);
    // The end pixels keep their colours, and the two between them lie strictly between black and
    // white.
    EXPECT_EQ(grown.Rgba[0], 0);
    EXPECT_GT(grown.Rgba[4], 0);
    EXPECT_LT(grown.Rgba[8], 255);
    EXPECT_EQ(grown.Rgba[12], 255);

    // The texture of a 300 x 200 picture fitted within 256.
    Texture texture;
    Diagnostics diag;
    TextureOptions options;
    options.Fit = 256;
    // 300 x 100 fitted within 256: the width of 300 is capped to 256, and the height of 100 rounds
    // up to 128.
    ASSERT_TRUE(MakeTexture(test::SamplePicture(300, 100), TestPalette(32), options, texture, diag));
    EXPECT_EQ(texture.Image.Width, 256);
    EXPECT_EQ(texture.Image.Height, 128);
    EXPECT_EQ(texture.Image.Pixels.size(), 256u * 128);
    // Both sides end up powers of two, so there is nothing to warn about.
    EXPECT_FALSE(diag.HasWarnings());
}

TEST(Remap, WarnsAboutSizesAndForeignPalettes) {
    const Palette palette = TestPalette(64);
    struct Case {
        int Width, Height;
        const char* Text;  // "" for no warning
    };
    const Case cases[] = {{64, 128, ""},
                          {256, 256, ""},
                          {300, 200, "the texture is 300 x 200 pixels: 300 and 200 are not powers of two;"},
                          {48, 48, "the texture is 48 x 48 pixels: 48 is not a power of two."},
                          {512, 64, "512 x 64 pixels: sides above 256 pixels are larger than the game's usual textures."},
                          {260, 8, "260 is not a power of two; sides above 256 pixels"}};
    // Each non-empty case gives exactly one TextureSize warning. 300 x 200 and 260 x 8 show that
    // all the reasons share one message.
    for (const Case& c : cases) {
        Texture texture;
        Diagnostics diag;
        ASSERT_TRUE(MakeTexture(test::SamplePicture(c.Width, c.Height), palette, TextureOptions(), texture, diag));
        if (!*c.Text) {
            EXPECT_FALSE(diag.HasWarnings()) << c.Width << " x " << c.Height;
            continue;
        }
        ASSERT_EQ(diag.List.size(), 1u) << c.Width << " x " << c.Height;
        EXPECT_EQ(diag.List[0].Kind, WarningKind::TextureSize);
        EXPECT_NE(FormatWarning(diag.List[0]).find(c.Text), std::string::npos) << FormatWarning(diag.List[0]);
    }

    // An indexed picture in another palette is remapped, with a warning that says where they part.
    const RgbaImage grey = test::SamplePicture(16, 16);
    RgbaImage indexed;
    Diagnostics diag;
    ASSERT_TRUE(DecodeImage(EncodePicture(grey, PictureKind::PngIndexed), indexed, diag));
    ASSERT_TRUE(indexed.Indexed());
    Texture texture;
    ASSERT_TRUE(MakeTexture(indexed, palette, TextureOptions(), texture, diag));
    EXPECT_FALSE(texture.IndicesKept);
    ASSERT_EQ(diag.List.size(), 1u);
    EXPECT_EQ(diag.List[0].Kind, WarningKind::PaletteRemapped);
    EXPECT_NE(diag.List[0].Text.find("index 17 is (17, 17, 17), not (68, 16, 220)"), std::string::npos) << diag.List[0].Text;
    PaletteMatcher matcher(palette);
    // With default options the remap gives the same indices as RemapToPalette with Floyd–Steinberg
    // dithering.
    EXPECT_EQ(texture.Image.Pixels, RemapToPalette(indexed, matcher, Dither::FloydSteinberg).Pixels);

    // Nothing to map to.
    Diagnostics none;
    // A palette with no colours makes MakeTexture fail, with "no colours" in the error.
    EXPECT_FALSE(MakeTexture(grey, Palette(), TextureOptions(), texture, none));
    EXPECT_NE(none.Error.find("no colours"), std::string::npos);
}

}  // namespace
}  // namespace moldrake
