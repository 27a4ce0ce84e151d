/*
 * Tests GameResources against two RES archives built in a temporary folder: which libraries and
 * palette load, the order in which FindMaterial searches them, a library file in the working
 * folder taking precedence, SPR loading failures, and SPR-to-BMP conversion with its palette
 * choice and refusals. The fixture opens both archives and then calls LoadLibraries, so every test
 * starts with the libraries already read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/GameFileBytes.h"
#include "pictures/SprExport.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using test::InTempDir;

// Builds n palette entries whose three channels all equal i / 4, so 256 entries stay within 0 to
// 63; entry 8, for example, is grey 2.
std::vector<uint8_t> Grey(int n) {
    std::vector<uint8_t> c;
    for (int i = 0; i < n; ++i) c.insert(c.end(), {uint8_t(i / 4), uint8_t(i / 4), uint8_t(i / 4)});
    return c;
}

class GameResourcesTest : public InTempDir {
protected:
    GameResources Res;

    // HardWar.RES holds DOWNTOWN.MAT, MOTHS.MAT and two images; HardUp.RES holds MOTHS2.MAT and
    // the palette.
    void SetUp() override {
        InTempDir::SetUp();
        // The same name in two letter cases across three libraries, with colours 1, 2 and 5, so
        // the colour FindMaterial returns shows which library it searched first.
        MatMaterial shared = MakeMatMaterial("SHARED", 1);
        MatMaterial sharedMoths = MakeMatMaterial("shared", 2);
        Put("HardWar.RES",
            BuildResArchive({{"DOWNTOWN.MAT", BuildMatCompact({shared, MakeMatMaterial("ROAD", 3, "ROAD.SPR")})},
                             {"MOTHS.MAT", BuildMatLong({MakeMatMaterial("HULL", 4), sharedMoths})},
                             {"OWN.SPR", BuildSpr(2, 1, Bytes{0, 1}, std::vector<uint8_t>{63, 0, 32, 1, 2, 3})},
                             {"PLAIN.SPR", BuildSpr(2, 1, Bytes{7, 8})},
                             {"BROKEN.SPR", Text("not an image at all, but long enough for a header..")}}));
        Put("HardUp.RES", BuildResArchive({{"MOTHS2.MAT", BuildMatCompact({MakeMatMaterial("SHARED", 5), MakeMatMaterial("DOOR", 6)})},
                                           {"HARDWAR.PAL", BuildPalette(Grey(256))}}));
        ASSERT_TRUE(Res.OpenArchives("HardWar.RES", "HardUp.RES", test::Checked()));
        Res.LoadLibraries();
    }
};

TEST_F(GameResourcesTest, LoadLibrariesAndFindMaterialInTheGamesOrder) {
    EXPECT_EQ(Res.DowntownLibrary.NumRecords, 2);
    EXPECT_EQ(Res.MothsLibrary.NumRecords, 2);
    EXPECT_EQ(Res.MothsLibrary.FormatVersion, 1);
    EXPECT_EQ(Res.Moths2Library.NumRecords, 2);
    EXPECT_EQ(Res.GamePalette.NumColours, 256);

    const MatMaterial* m = Res.FindMaterial(PadMaterialName("Shared"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Colour, 2);  // MOTHS.MAT before DOWNTOWN.MAT and MOTHS2.MAT
    ASSERT_NE(Res.FindMaterial(PadMaterialName("road")), nullptr);
    EXPECT_EQ(Res.FindMaterial(PadMaterialName("ROAD"))->SprText(), "ROAD.SPR");
    ASSERT_NE(Res.FindMaterial(PadMaterialName("DOOR")), nullptr);
    EXPECT_EQ(Res.FindMaterial(PadMaterialName("DOOR"))->Colour, 6);
    EXPECT_EQ(Res.FindMaterial(PadMaterialName("NONE")), nullptr);
}

TEST_F(GameResourcesTest, ALibrarySavedInTheWorkingDirectoryWinsAndAMissingOneStaysEmpty) {
    MatLibrary edited = Res.DowntownLibrary;
    edited.Records[0].Colour = 99;
    // Saved into the temporary working folder, which LoadLibraries reads in place of the copy
    // inside HardWar.RES.
    ASSERT_TRUE(edited.Save("DOWNTOWN.MAT", test::Checked()));
    ASSERT_TRUE(Res.HardUpRes.Open("HardWar.RES", test::Checked()));  // HardUp now lacks MOTHS2.MAT and the palette
    Res.LoadLibraries();
    EXPECT_EQ(Res.DowntownLibrary.Records[0].Colour, 99);
    EXPECT_EQ(Res.Moths2Library.NumRecords, 0);
    EXPECT_EQ(Res.GamePalette.NumColours, 0);
}

TEST_F(GameResourcesTest, LoadSprImage) {
    SprImage image;
    ASSERT_TRUE(Res.LoadSprImage("own.spr", image, test::Checked()));
    EXPECT_EQ(image.Width, 2);
    Diagnostics missing, broken;
    EXPECT_FALSE(Res.LoadSprImage("NONE.SPR", image, missing));
    EXPECT_EQ(missing.Error, "It was not found in the working folder, HardWar.RES or HardUp.RES.");
    // A failed load leaves the image without pixels, whether the file is missing or malformed.
    EXPECT_FALSE(image.HasPixels());
    EXPECT_FALSE(Res.LoadSprImage("BROKEN.SPR", image, broken));
    EXPECT_EQ(broken.Error, "It is not an SPR image: it does not start with the TRPS magic.");
    EXPECT_FALSE(image.HasPixels());
}

TEST_F(GameResourcesTest, ConvertSprToBmpChoosesThePaletteAndReportsFailures) {
    // Own palette: 2 colours in the table.
    ASSERT_EQ(ConvertSprToBmp(Res, "OWN.SPR", "own.bmp", test::Checked()), BmpConversion::Written);
    Bytes own = Get("own.bmp");
    // 54 header bytes, then two 4-byte palette entries, then one row of two 1-byte pixels padded
    // to 4 bytes.
    ASSERT_EQ(own.size(), 54u + 8 + 4);
    // Each own-palette colour is written blue first and shifted left by 2: (63, 0, 32) becomes
    // 128, 0, 252 and (1, 2, 3) becomes 12, 8, 4, each followed by a zero byte.
    EXPECT_EQ((Bytes(own.begin() + 54, own.begin() + 62)), (Bytes{128, 0, 252, 0, 12, 8, 4, 0}));

    // No embedded palette: the game palette, even when a default palette file lies here.
    Put("HARDWAR .PAL", BuildPalette({1, 1, 1}));
    ASSERT_EQ(ConvertSprToBmp(Res, "PLAIN.SPR", "plain.bmp", test::Checked()), BmpConversion::Written);
    Bytes plain = Get("plain.bmp");
    // A full 256-entry palette takes 1024 bytes.
    ASSERT_EQ(plain.size(), 54u + 1024 + 4);
    EXPECT_EQ(plain[54 + 4 * 8], 8);  // grey 2 (8 / 4) shifted left by 2

    // No game palette: 255 black entries.
    Res.GamePalette.Clear();
    ASSERT_EQ(ConvertSprToBmp(Res, "PLAIN.SPR", "black.bmp", test::Checked()), BmpConversion::Written);
    Bytes black = Get("black.bmp");
    // 255 entries of 4 bytes give 1020.
    ASSERT_EQ(black.size(), 54u + 1020 + 4);
    EXPECT_TRUE(std::all_of(black.begin() + 54, black.begin() + 54 + 1020, [](uint8_t b) { return b == 0; }));

    struct Case {
        const char* spr;
        const char* bmp;
        BmpConversion result;
        const char* reason;
    };
    // Each case names the input, the result expected and the start of the error message; the last
    // one's message continues with the system's reason, so only its prefix is known.
    const Case refused[] = {
        {"NONE.SPR", "none.bmp", BmpConversion::NoResource, "It was not found in the working folder"},
        {"BROKEN.SPR", "broken.bmp", BmpConversion::NotAnImage, "It is not an SPR image: it does not start with the TRPS magic."},
        {"../OWN.SPR", "x.bmp", BmpConversion::UnsafeName, "\"../OWN.SPR\" is not a plain file name"},
        {"OWN.SPR", "sub/..", BmpConversion::UnsafeName, "\"..\" is not a plain file name"},
        {"OWN.SPR", "no-such-dir/own.bmp", BmpConversion::WriteFailed, "The file no-such-dir/own.bmp could not be written: "},
    };
    for (const Case& c : refused) {
        Diagnostics diag;
        EXPECT_EQ(ConvertSprToBmp(Res, c.spr, c.bmp, diag), c.result) << c.spr << " " << c.bmp;
        // rfind at position 0 matches only when the error message starts with the expected reason.
        EXPECT_EQ(diag.Error.rfind(c.reason, 0), 0u) << diag.Error;
    }
    // Refused conversions leave no output file behind.
    for (const char* f : {"none.bmp", "broken.bmp", "x.bmp"}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

}  // namespace
}  // namespace moldrake
