// moldrake-cli resource commands, run as the built program in a temporary working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "demo/GameFileBytes.h"
#include "resources/Palette.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using Json = nlohmann::json;

using Result = test::CliResult;

// The tests below give relative paths and check them with std::filesystem from the test's own
// working folder, which is the temporary folder.
class CliRes : public test::InTempDir {
protected:
    // Runs moldrake-cli in the working directory (or in `cwd`) with the words given.
    Result Cli(const std::vector<std::string>& words, const std::string& cwd = ".") {
        // When run with cwd "demo", the command resolves "../" paths into the temporary folder
        // itself.
        return test::RunCliIn(cwd, words, Dir);
    }
    static void ExpectFailure(const Result& r, const std::string& file, const std::string& reason) {
        test::ExpectCliFailure(r, file, reason);
    }
    static std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }
};

TEST_F(CliRes, ResListAndExtract) {
    Put("T.RES", BuildResArchive({{"HARDWAR.PAL", BuildPalette({63, 0, 32})}, {"moths.mat", Text("mat bytes")}}, 77));
    Result r = Cli({"res", "list", "T.RES", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Json j = Json::parse(r.Out);
    EXPECT_EQ(j["Path"], "T.RES");
    EXPECT_EQ(j["NumEntries"], 2);
    EXPECT_EQ(j["DirectoryWord"], 77);
    // moths.mat starts at offset 7 and holds 9 bytes, so the directory follows it at 16.
    EXPECT_EQ(j["DirectoryOffset"], 7 + 9);
    EXPECT_EQ(j["FileLength"], 16 + 4 + 56 + 4);
    // Names are listed with the base padded to 8 characters before the extension: "HARDWAR" gets
    // one space and "moths" three.
    EXPECT_EQ(j["Entries"][0]["Name"], "HARDWAR .PAL");
    EXPECT_EQ(j["Entries"][1]["Name"], "moths   .mat");
    EXPECT_EQ(j["Entries"][1]["Offset"], 7);
    EXPECT_EQ(j["Entries"][1]["Size"], 9);
    EXPECT_TRUE(j["Entries"][1]["EntryWord"].is_number_integer());

    r = Cli({"res", "list", "T.RES"});
    ASSERT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("\"HARDWAR .PAL\""), std::string::npos) << r.Out;

    // Names are looked up as the loader does; files are named without the padding.
    r = Cli({"res", "extract", "T.RES", "hardwar.pal", "-o", "one"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Get("one/HARDWAR.PAL"), BuildPalette({63, 0, 32}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("one"), {}), 1);
    r = Cli({"res", "extract", "T.RES", "--all", "-o", "all"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Get("all/moths.mat"), Text("mat bytes"));
    EXPECT_EQ(Get("all/HARDWAR.PAL"), BuildPalette({63, 0, 32}));

    // A missing entry makes the command fail before it creates the output folder.
    ExpectFailure(Cli({"res", "extract", "T.RES", "NONE.SPR", "-o", "none"}), "T.RES", "no entry named");
    EXPECT_FALSE(std::filesystem::exists("none"));
    ExpectFailure(Cli({"res", "list", "missing.res"}), "missing.res", "No such file");
    // Usage errors exit with status 2, while failures on files exit with status 1.
    EXPECT_EQ(Cli({"res", "extract", "T.RES", "-o", "x"}).Status, 2);                 // neither names nor --all
    EXPECT_EQ(Cli({"res", "extract", "T.RES", "--all"}).Status, 2);                   // no -o
    EXPECT_EQ(Cli({"res", "list"}).Status, 2);
}

TEST_F(CliRes, ExtractRefusesNamesThatWouldLeaveTheFolder) {
    // Covers a parent-folder step, ".." itself, a subfolder and a drive prefix.
    for (const char* evil : {"../EVIL.SPR", "..", "A/B.SPR", "C:X.SPR"}) {
        Put("E.RES", BuildResArchive({{"GOOD.SPR", Text("good")}, {evil, Text("evil")}}));
        Result r = Cli({"res", "extract", "E.RES", "--all", "-o", "out"});
        ExpectFailure(r, "E.RES", "would leave out");
        // GOOD.SPR comes first in the archive but is not written, so the names are all checked
        // before any file is written.
        EXPECT_FALSE(std::filesystem::exists("out/GOOD.SPR")) << evil;  // nothing written at all
        EXPECT_FALSE(std::filesystem::exists("EVIL.SPR")) << evil;
    }
}

TEST_F(CliRes, ResourceAndSpr2BmpResolveNamesAsTheWindowDoes) {
    Result r = Cli({"demo", "demo"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // settings.txt of the demo names both archives; a loose file in the working folder wins.
    r = Cli({"resource", "hardwar.pal", "../pal.bin"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    Palette p;
    ASSERT_TRUE(p.Parse(Get("pal.bin"), test::Checked()));
    EXPECT_EQ(p.NumColours, 256);
    // A loose MOTHS2.MAT is written into demo, and it must be chosen over the copy in the
    // archives.
    Put("demo/MOTHS2.MAT", Text("loose"));
    ASSERT_EQ(Cli({"resource", "MOTHS2.MAT", "../m2.bin"}, "demo").Status, 0);
    EXPECT_EQ(Get("m2.bin"), Text("loose"));
    // Explicit archives: HardUp.RES alone still finds MOTHS2.MAT.
    ASSERT_EQ(Cli({"resource", "MOTHS2.MAT", "m2.bin", "--up", "demo/HardUp.RES"}).Status, 0);
    EXPECT_GT(Get("m2.bin").size(), 4u);
    ExpectFailure(Cli({"resource", "NONE.SPR", "none.bin", "--res", "demo/HardWar.RES"}), "NONE.SPR", "not found");
    EXPECT_FALSE(std::filesystem::exists("none.bin"));

    // GRILLE.SPR has no palette of its own: the BMP gets the 256 colours of the game palette.
    r = Cli({"spr2bmp", "grille.spr", "../grille.bmp"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    Bytes bmp = Get("grille.bmp");
    // 54 header bytes plus 256 palette colours at 4 bytes each (1024), plus the pixel bytes.
    ASSERT_EQ(bmp.size(), 54u + 1024 + 4096);
    // The colour count is stored little-endian at offset 46: 256 is 0x100, giving bytes 0 and 1.
    EXPECT_EQ(bmp[46], 0);  // colour count 256 = 0x100
    EXPECT_EQ(bmp[47], 1);
    // STRIPES.SPR has its own palette of 4 colours.
    ASSERT_EQ(Cli({"spr2bmp", "STRIPES.SPR", "../stripes.bmp"}, "demo").Status, 0);
    // 4 colours take 4 * 4 = 16 palette bytes.
    EXPECT_EQ(Get("stripes.bmp").size(), 54u + 16 + 4096);

    ExpectFailure(Cli({"spr2bmp", "NONE.SPR", "../n.bmp"}, "demo"), "NONE.SPR", "not found");
    ExpectFailure(Cli({"spr2bmp", "MOTHS.MAT", "../n.bmp"}, "demo"), "MOTHS.MAT", "magic");
    // An output in a missing folder fails, with the output path named.
    ExpectFailure(Cli({"spr2bmp", "GRILLE.SPR", "no-dir/n.bmp"}, "demo"), "no-dir/n.bmp", "No such file");
    EXPECT_FALSE(std::filesystem::exists("n.bmp"));
}

TEST_F(CliRes, MatPalAndSprDumps) {
    MatMaterial m = MakeMatMaterial("HULL", 7, "HULL.SPR");
    m.Transparency = 32;
    m.Padding6 = 9;
    Put("L.MAT", BuildMatLong({m, MakeMatMaterial("GLASS", 8)}));
    Result r = Cli({"mat", "dump", "L.MAT", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.Out);  // keeps the order of the fields
    EXPECT_EQ(j["NumRecords"], 2);
    EXPECT_EQ(j["FormatVersion"], 1);
    // The name is padded with spaces to 15 characters: "HULL" followed by 11 spaces.
    EXPECT_EQ(j["Records"][0]["Name"], "HULL           ");
    EXPECT_EQ(j["Records"][0]["SPRFile"], "HULL.SPR");
    EXPECT_EQ(j["Records"][0]["Transparency"], 32);
    EXPECT_EQ(j["Records"][0]["Padding6"], 0);  // the long layout has no padding bytes
    EXPECT_EQ(j["Records"][1]["Colour"], 8);
    const char* fields[] = {"Name", "Colour", "Unknown", "Unknown1", "Unknown2", "Padding1", "AmbientLight",
                            "Padding2", "Transparency", "Padding3", "AmbientColour", "Padding4", "Shinniness",
                            "Padding5", "Unknown3", "Padding6", "HasTransparency", "SPRFile"};
    size_t i = 0;
    // Checks the field names in output order, against all 18 expected names.
    for (auto it = j["Records"][0].begin(); it != j["Records"][0].end(); ++it, ++i) EXPECT_EQ(it.key(), fields[i]);
    EXPECT_EQ(i, 18u);

    ASSERT_EQ(Cli({"mat", "resave", "L.MAT", "C.MAT"}).Status, 0);
    // 4 bytes plus 46 for each of the two records.
    EXPECT_EQ(Get("C.MAT").size(), 4u + 2 * 46);
    EXPECT_EQ(Json::parse(Cli({"mat", "dump", "C.MAT"}).Out)["FormatVersion"], 2);
    ExpectFailure(Cli({"mat", "dump", "missing.mat"}), "missing.mat", "No such file");
    Put("tiny.mat", Bytes{1, 0});
    // The 2-byte file is refused before out.mat is written.
    ExpectFailure(Cli({"mat", "resave", "tiny.mat", "out.mat"}), "tiny.mat", "too short");
    EXPECT_FALSE(std::filesystem::exists("out.mat"));

    // 6 values make 2 colours, and the word 0x0300 appears as FormatWord 768.
    Put("P.PAL", BuildPalette({63, 0, 32, 1, 2, 3}, 0x0300));
    r = Cli({"pal", "dump", "P.PAL"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Json::parse(r.Out), Json::parse(R"({"FormatWord":768,"NumColours":2,"Colours":[[63,0,32],[1,2,3]]})"));
    // A JASC text palette is refused, with "JASC" in the reason.
    Put("J.PAL", Text("JASC-PAL\r\n0100\r\n"));
    ExpectFailure(Cli({"pal", "dump", "J.PAL"}), "J.PAL", "JASC");

    Put("S.SPR", BuildSpr(4, 2, Bytes(8, 1), std::vector<uint8_t>{1, 2, 3}, Bytes(8, 200)));
    r = Cli({"spr", "dump", "S.SPR"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // One RGB triple gives NumColours 1. Alpha bytes are given, so HasAlpha is true.
    EXPECT_EQ(Json::parse(r.Out),
              Json::parse(R"({"Width":4,"Height":2,"PixelsOffset":48,"PaletteOffset":56,"AlphaOffset":63,
                              "UsesDefaultPalette":false,"HasAlpha":true,"NumColours":1})"));
    // A file that begins with "SPRT" is still refused with a magic error.
    Put("B.SPR", Text("SPRT and more than forty-eight bytes of something else........"));
    ExpectFailure(Cli({"spr", "dump", "B.SPR"}), "B.SPR", "magic");
}

}  // namespace
}  // namespace moldrake
