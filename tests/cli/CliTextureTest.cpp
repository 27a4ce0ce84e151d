// moldrake-cli spr from-image and spr to-png, run as the built program in the demo data set.
#include "common/Checked.h"
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "pictures/ImageImport.h"
#include "pictures/PictureBytes.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using Json = nlohmann::json;
using Result = test::CliResult;

// The demo data set in "demo" inside the working directory.
class CliTexture : public test::CliInTempDir {
protected:
    void SetUp() override {
        // The base SetUp runs first so that the demo data is written into the test's own working
        // directory. An ASSERT failure here stops the test before its body.
        CliInTempDir::SetUp();
        ASSERT_EQ(Cli({"demo", "demo"}).Status, 0);
    }
    Json Dump(const std::string& spr) {
        Result r = Cli({"spr", "dump", spr});
        EXPECT_EQ(r.Status, 0) << r.Err;
        // On failure a null Json is returned instead of parsing empty output, so the callers'
        // checks fail rather than the parser throwing.
        return r.Status == 0 ? Json::parse(r.Out) : Json();
    }
};

// Every demo texture out to PNG and back gives the same SPR file (its own palette given with
// --palette for the one that embeds it).
TEST_F(CliTexture, EveryDemoTextureComesBackFromItsPng) {
    GameResources res;
    // The archives are opened in-process from the same demo folder to get each texture's original
    // bytes for the comparison.
    ASSERT_TRUE(res.OpenArchives("demo/HardWar.RES", "demo/HardUp.RES", test::Checked()));
    for (const char* name : {"CHECKER.SPR", "STRIPES.SPR", "GRADIENT.SPR", "GRILLE.SPR", "ARROW.SPR"}) {
        SCOPED_TRACE(name);
        Bytes original;
        ASSERT_TRUE(res.LoadResource(name, original, test::Checked()));
        SprImage image;
        ASSERT_TRUE(image.Load(original, test::Checked()));

        // Run in "demo", where the CLI finds the archives. "../" puts the PNG in the working
        // directory, where Get reads it.
        Result r = Cli({"spr", "to-png", name, "../out.png"}, "demo");
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(r.Err.empty()) << r.Err;
        RgbaImage picture;
        Diagnostics diag;
        ASSERT_TRUE(DecodeImage(Get("out.png"), picture, diag)) << diag.Error;
        // A texture without alpha is expected as an indexed PNG, and one with alpha as a picture
        // with transparency.
        EXPECT_EQ(picture.Indexed(), !image.HasAlpha());
        EXPECT_EQ(picture.HasTransparency(), image.HasAlpha());

        std::vector<std::string> words = {"spr", "from-image", "../out.png", "../back.spr"};
        // A texture that embeds its palette gets that palette written out and passed with
        // --palette. Otherwise the default palette is used.
        if (!image.UsesDefaultPalette) {
            Put("own.pal", image.OwnPalette.Encode());
            words.insert(words.end(), {"--palette", "../own.pal"});
        }
        r = Cli(words, "demo");
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(r.Err.empty()) << r.Err;
        if (image.UsesDefaultPalette) {
            // Only with the default palette is the round trip expected to be byte for byte.
            EXPECT_EQ(Get("back.spr"), original);
        } else {
            SprImage back;
            ASSERT_TRUE(back.Load(Get("back.spr"), test::Checked()));
            EXPECT_EQ(back.Pixels, image.Pixels);
            EXPECT_EQ(back.PaletteOffset, 0);  // written for the palette given, not embedding it
        }
    }
}

TEST_F(CliTexture, FromImageWarnsFitsAndDithers) {
    Put("wide.png", test::EncodePicture(test::SamplePicture(300, 200), test::PictureKind::PngRgba));
    Result r = Cli({"spr", "from-image", "../wide.png", "../wide.spr"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // 300 x 200 passes with status 0. The warning goes to standard error, prefixed with the
    // program and file names.
    EXPECT_EQ(r.Err,
              "moldrake-cli: ../wide.png: warning: the texture is 300 x 200 pixels: 300 and 200 are not powers of "
              "two; sides above 256 pixels are larger than the game's usual textures.\n");
    Json j = Dump("wide.spr");
    EXPECT_EQ(j["Width"], 300);
    EXPECT_EQ(j["HasAlpha"], false);
    EXPECT_EQ(j["PaletteOffset"], 0);

    r = Cli({"spr", "from-image", "../wide.png", "../fit.spr", "--fit", "128"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    // No warning here, since 128 is a power of two and not above 256.
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    j = Dump("fit.spr");
    EXPECT_EQ(j["Width"], 128);
    EXPECT_EQ(j["Height"], 128);

    // --dither none maps each pixel on its own: a gradient gets fewer, flatter steps.
    r = Cli({"spr", "from-image", "../wide.png", "../flat.spr", "--fit=128", "--dither", "none"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(Get("flat.spr"), Get("fit.spr"));

    // A translucent picture gets an alpha plane; JPEG, BMP and TGA files are read too.
    Put("glass.tga", test::EncodePicture(test::SamplePicture(64, 32, true), test::PictureKind::Tga));
    Put("photo.jpg", test::EncodePicture(test::SamplePicture(64, 32), test::PictureKind::Jpeg));
    Put("paint.bmp", test::EncodePicture(test::SamplePicture(64, 32), test::PictureKind::Bmp24));
    for (const char* in : {"glass.tga", "photo.jpg", "paint.bmp"}) {
        r = Cli({"spr", "from-image", std::string("../") + in, "../pic.spr"}, "demo");
        ASSERT_EQ(r.Status, 0) << in << ": " << r.Err;
        j = Dump("pic.spr");
        EXPECT_EQ(j["Width"], 64) << in;
        // Only the translucent TGA is expected to get an alpha plane.
        EXPECT_EQ(j["HasAlpha"], std::string(in) == "glass.tga") << in;
    }
    // With --palette the archives are not needed.
    ASSERT_EQ(Cli({"resource", "HARDWAR.PAL", "../game.pal"}, "demo").Status, 0);
    // Run in the working directory without "demo", so no archives are at hand. The output equals
    // wide.spr because the same game palette is used.
    r = Cli({"spr", "from-image", "wide.png", "alone.spr", "--palette", "game.pal"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Get("alone.spr"), Get("wide.spr"));
}

TEST_F(CliTexture, FailuresNameTheFileAndKeepTheTarget) {
    const Bytes kept = {'o', 'l', 'd'};
    // "old" in out.spr lets the end of the test check that no failure overwrote the target.
    Put("out.spr", kept);
    Bytes cut = test::EncodePicture(test::SamplePicture(64, 64), test::PictureKind::Jpeg);
    // Half of a valid JPEG gives the "cut short" reason.
    cut.resize(cut.size() / 2);
    Put("cut.jpg", cut);
    Put("junk.png", Text("not a picture at all"));
    test::ExpectCliFailure(Cli({"spr", "from-image", "../cut.jpg", "../out.spr"}, "demo"), "../cut.jpg", "cut short");
    test::ExpectCliFailure(Cli({"spr", "from-image", "../junk.png", "../out.spr"}, "demo"), "../junk.png",
                  "not a PNG, JPEG, BMP or TGA image");
    test::ExpectCliFailure(Cli({"spr", "from-image", "../none.png", "../out.spr"}, "demo"), "../none.png", "No such file");
    // Without the demo folder or --palette, the failure names HARDWAR.PAL, the palette looked for.
    test::ExpectCliFailure(Cli({"spr", "from-image", "cut.jpg", "out.spr"}), "HARDWAR.PAL", "the game palette was found neither");
    test::ExpectCliFailure(Cli({"spr", "from-image", "cut.jpg", "out.spr", "--palette", "none.pal"}), "none.pal",
                  "No such file");
    EXPECT_EQ(Get("out.spr"), kept);
    // An unknown --dither value, a --fit of 0 and a missing output are usage errors with status 2.
    EXPECT_EQ(Cli({"spr", "from-image", "cut.jpg", "out.spr", "--dither", "ordered"}).Status, 2);
    EXPECT_EQ(Cli({"spr", "from-image", "cut.jpg", "out.spr", "--fit", "0"}).Status, 2);
    EXPECT_EQ(Cli({"spr", "from-image", "cut.jpg"}).Status, 2);

    // A loose 60-byte file in the demo folder is reached by name. The expected reason is about its
    // content, not "not found".
    Put("demo/JUNK.SPR", Text(std::string(60, 'x')));
    test::ExpectCliFailure(Cli({"spr", "to-png", "NONE.SPR", "../n.png"}, "demo"), "NONE.SPR", "not found");
    test::ExpectCliFailure(Cli({"spr", "to-png", "JUNK.SPR", "../n.png"}, "demo"), "JUNK.SPR", "not an SPR image");
    // Neither failing to-png run leaves a PNG behind.
    EXPECT_FALSE(Exists("n.png"));
}

}  // namespace
}  // namespace moldrake
