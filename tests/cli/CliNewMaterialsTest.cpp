// moldrake-cli from-obj and from-gltf with --new-materials, and the warning of a new library that
// hides the archive's, run as the built program over the demo data set.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "obj/ObjTestSupport.h"
#include "pictures/Png.h"
#include "resources/GameResources.h"

namespace moldrake::objtest {
namespace {

using Json = nlohmann::ordered_json;

class CliNewMaterials : public ObjTempDir {
protected:
    void SetUp() override {
        ObjTempDir::SetUp();
        Diagnostics diag;
        ASSERT_TRUE(WriteDemoData(Dir.string(), diag)) << diag.Error;
    }
    test::CliResult Cli(const std::vector<std::string>& words) { return test::RunCliIn(Dir.string(), words, Dir); }
    Json Dump(const std::string& lib) {
        const test::CliResult r = Cli({"mat", "dump", lib});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return r.Status == 0 ? Json::parse(r.Out) : Json();
    }
    // The names of the warnings' records made, and the count of those still in no library.
    static std::vector<std::string> Made(const Json& warnings, size_t& unknown) {
        std::vector<std::string> made;
        unknown = 0;
        for (const Json& w : warnings["Warnings"]) {
            if (w["Kind"] == "MaterialCreated") made.push_back(w["Text"].get<std::string>().substr(13));
            if (w["Kind"] == "UnknownMaterials") unknown += w["Count"].get<size_t>();
        }
        return made;
    }
};

TEST_F(CliNewMaterials, FromObjExtendsALibraryTakenOutOfTheArchive) {
    const RgbaImage picture = MakeRgbaImage(16, 16, [](int x, int, uint8_t* o) {
        o[0] = x < 8 ? 255 : 0, o[1] = 0, o[2] = x < 8 ? 0 : 255, o[3] = 255;
    });
    Bytes png;
    Diagnostics diag;
    ASSERT_TRUE(EncodePng(picture.Rgba, 16, 16, 4, png, diag));
    std::filesystem::create_directory(P("model"));
    WriteBytes(P("model/skin.png"), png);
    WriteText(P("model/m.mtl"), "newmtl Hull\nKd 0 0 1\nnewmtl Red\nKd 1 0 0\nnewmtl Glass\nKd 0 0 1\nd 0.25\n"
                                "newmtl Skin\nmap_Kd skin.png\n");
    WriteText(P("model/m.obj"), "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                "usemtl Hull\nf 1 2 3\nusemtl Red\nf 1 2 3\nusemtl Glass\nf 1 2 3\n"
                                "usemtl Skin\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(Cli({"res", "extract", "HardWar.RES", "MOTHS.MAT", "-o", "lib"}).Status, 0);
    const Json before = Dump("lib/MOTHS.MAT");

    test::CliResult r = Cli({"from-obj", "model/m.obj", "M.SHP", "--new-materials", "lib/MOTHS.MAT", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    size_t unknown = 9;
    const std::vector<std::string> made = Made(Json::parse(r.Out), unknown);
    ASSERT_EQ(made.size(), 3u) << r.Out;
    EXPECT_EQ(made[0].substr(0, 30), "RED was added to MOTHS.MAT (pa");
    EXPECT_NE(made[1].find("transparency 48"), std::string::npos) << made[1];
    EXPECT_NE(made[2].find("texture SKIN.SPR"), std::string::npos) << made[2];
    EXPECT_EQ(unknown, 0u);
    EXPECT_NE(r.Err.find("warning: The material SKIN was added"), std::string::npos) << r.Err;

    // The records there are kept; the new ones follow them; the texture lies beside the library.
    const Json after = Dump("lib/MOTHS.MAT");
    const Json& records = after["Records"];
    ASSERT_EQ(records.size(), before["Records"].size() + 3);
    for (size_t i = 0; i < before["Records"].size(); ++i) EXPECT_EQ(records[i], before["Records"][i]);
    const Json& glass = records[records.size() - 2];
    EXPECT_EQ(glass["Name"], "GLASS          ");
    EXPECT_EQ(glass["Transparency"], 48);
    EXPECT_EQ(glass["HasTransparency"], 1);
    EXPECT_EQ(records.back()["SPRFile"], "SKIN.SPR");
    SprImage spr;
    Bytes sprBytes;
    ASSERT_TRUE(ReadWholeFile(P("lib/SKIN.SPR"), sprBytes));
    ASSERT_TRUE(spr.Load(std::move(sprBytes), diag));
    EXPECT_EQ(spr.Width, 16);
    EXPECT_NE(spr.Pixels[0], spr.Pixels[15]);  // red left, blue right

    // Run again: every material is in the library now; nothing changes.
    Bytes library;
    ASSERT_TRUE(ReadWholeFile(P("lib/MOTHS.MAT"), library));
    r = Cli({"from-obj", "model/m.obj", "M.SHP", "--new-materials", "lib/MOTHS.MAT", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(Made(Json::parse(r.Out), unknown).empty()) << r.Out;
    Bytes again;
    ASSERT_TRUE(ReadWholeFile(P("lib/MOTHS.MAT"), again));
    EXPECT_EQ(again, library);
    EXPECT_FALSE(Exists("lib/SKIN1.SPR"));
}

// Records that cannot be made are one line: the reason, under the library, and nothing of what
// would have been made ("added", "in no loaded library"); no model and no library are written.
TEST_F(CliNewMaterials, AFailureIsOneLineThatSaysWhatStoppedIt) {
    std::filesystem::create_directory(P("model"));
    std::filesystem::create_directory(P("bare"));
    WriteText(P("model/m.mtl"), "newmtl Red\nKd 1 0 0\nnewmtl Blue\nKd 0 0 1\n");
    WriteText(P("model/m.obj"), "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Red\nf 1 2 3\n"
                                "usemtl Blue\nf 1 2 3\n");
    struct Case {
        std::string Cwd, Obj, Library, Reason;
    } cases[] = {
        // No palette in the folder or the archives: the library is not made.
        {"bare", "../model/m.obj", "lib/NEW.MAT", "No material can be made without the game palette"},
        // The library's folder is not there: nothing is said to have been added to it.
        {".", "model/m.obj", "nofolder/NEW.MAT", "could not be written: No such file or directory"},
    };
    for (const Case& c : cases) {
        const test::CliResult r = test::RunCliIn(P(c.Cwd), {"from-obj", c.Obj, "M.SHP", "--new-materials", c.Library,
                                                          "--json"}, Dir);
        test::ExpectCliFailure(r, c.Library, c.Reason);
        EXPECT_EQ(r.Err.find("warning"), std::string::npos) << r.Err;
        EXPECT_FALSE(Exists(c.Cwd + "/M.SHP"));
        EXPECT_FALSE(Exists(c.Cwd + "/" + c.Library));
    }
}

TEST_F(CliNewMaterials, FromGltfMakesTheRecordsAndTexturesOfItsMaterials) {
    // The demo ship as glTF, converted where the archives hold the palette and no library: its
    // materials come back as records, its textures (embedded PNG in the game palette) as SPRs
    // with the very indices of the demo's.
    ASSERT_EQ(Cli({"to-gltf", "DEMOSHIP.SHP", "ship.glb"}).Status, 0);
    ASSERT_EQ(Cli({"resource", "HARDWAR.PAL", "pal"}).Status, 0);
    ASSERT_EQ(Cli({"resource", "CHECKER.SPR", "checker"}).Status, 0);
    Bytes palette;
    ASSERT_TRUE(ReadWholeFile(P("pal"), palette));
    std::filesystem::create_directory(P("bare"));
    WriteBytes(P("bare/PAL.RES"), BuildResArchive({{"HARDWAR.PAL", palette}}));
    std::filesystem::copy_file(P("ship.glb"), P("bare/ship.glb"));
    // A library that holds none of them: from-gltf names the materials in no library.
    WriteBytes(P("bare/MOTHS.MAT"), BuildMatCompact({MakeMatMaterial("OTHER", 1)}));
    test::CliResult r = test::RunCliIn(P("bare"), {"from-gltf", "ship.glb", "SHIP.SHP", "--json", "--res", "PAL.RES"}, Dir);
    ASSERT_EQ(r.Status, 0) << r.Err;
    size_t unknown = 0;
    EXPECT_TRUE(Made(Json::parse(r.Out), unknown).empty());
    EXPECT_EQ(unknown, 5u) << r.Out;
    EXPECT_NE(r.Err.find("in no loaded library"), std::string::npos) << r.Err;

    r =
        test::RunCliIn(P("bare"), {"from-gltf", "ship.glb", "SHIP.SHP", "--new-materials", "NEW.MAT", "--json", "--res",
                                   "PAL.RES"},
                       Dir);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::vector<std::string> made = Made(Json::parse(r.Out), unknown);
    // Every material but DUMMY, which is never drawn.
    EXPECT_EQ(made.size(), 4u) << r.Out;
    EXPECT_EQ(unknown, 1u) << r.Out;
    const Json lib = Dump("bare/NEW.MAT");
    ASSERT_EQ(lib["NumRecords"], 4);
    EXPECT_EQ(lib["Records"][0]["Name"], "HULL           ");
    const std::string hullTexture = lib["Records"][0]["SPRFile"];
    EXPECT_EQ(hullTexture, "HULL.SPR");
    Bytes original, madeSpr;
    ASSERT_TRUE(ReadWholeFile(P("checker"), original));
    ASSERT_TRUE(ReadWholeFile(P("bare/" + hullTexture), madeSpr));
    SprImage a, b;
    Diagnostics diag;
    ASSERT_TRUE(a.Load(std::move(original), diag));
    ASSERT_TRUE(b.Load(std::move(madeSpr), diag));
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Pixels, b.Pixels);
}

TEST_F(CliNewMaterials, ANewLibraryThatHidesTheArchivesIsToldOf) {
    // The working folder has no MOTHS.MAT; the archive has one. A new file of that name would hide
    // it: the command does what it was asked and says so, naming the archive and the way out.
    struct Case {
        std::vector<std::string> Words;
    };
    WriteText(P("m.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl NewOne\nf 1 2 3\n");
    const Case cases[] = {
        {{"mat", "add", "MOTHS.MAT", "EXTRA", "--colour", "3"}},
        {{"from-obj", "m.obj", "M.SHP", "--new-materials", "MOTHS.MAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Words[0]);
        std::filesystem::remove(P("MOTHS.MAT"));
        test::CliResult r = Cli(c.Words);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_NE(r.Err.find("hides the MOTHS.MAT of"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("HardWar.RES"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("res extract"), std::string::npos) << r.Err;
        EXPECT_EQ(Dump("MOTHS.MAT")["NumRecords"], 1);
        // Once the file is there, adding to it is ordinary.
        r = Cli({"mat", "add", "MOTHS.MAT", "LATER"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
    }
}

}  // namespace
}  // namespace moldrake::objtest
