// moldrake-cli commands that write game data (material records, archive entries), run as the
// built program in a temporary working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "common/FileSizeLimit.h"
#include "common/FileUtil.h"
#include "common/TestPlatform.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "pictures/ColourSpace.h"
#include "resources/GameResources.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using Json = nlohmann::ordered_json;
using test::CliResult;
using test::ExpectCliFailure;

class CliWrite : public test::InTempDir {
protected:
    CliResult Cli(const std::vector<std::string>& words, const std::string& cwd = ".") {
        return test::RunCliIn(cwd, words, Dir);
    }
    Json Dump(const std::string& lib) {
        const CliResult r = Cli({"mat", "dump", lib});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return r.Status == 0 ? Json::parse(r.Out) : Json();
    }
    std::vector<std::string> ArchiveNames(const std::string& path) {
        ResArchive a;
        EXPECT_TRUE(a.Open(path, test::Checked()));
        std::vector<std::string> names;
        for (const ResEntry& e : a.Entries) names.push_back(e.NameText());
        return names;
    }
    Bytes Entry(const std::string& archive, const std::string& name) {
        ResArchive a;
        Bytes out;
        Diagnostics diag;
        const int at = a.Open(archive, diag) ? a.Find(PadResourceName(name)) : -1;
        if (at < 0 || !a.ReadEntry(size_t(at - 1), out, diag)) return Text("<none>");
        return out;
    }
};

TEST_F(CliWrite, MatAddSetAndRemove) {
    Put("P.PAL", BuildPalette({0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63}));
    // A missing library is made; --rgb takes the nearest palette colour; the new record is printed
    // as mat dump prints it.
    CliResult r = Cli({"mat", "add", "LIB.MAT", "Hull", "--rgb", "250,10,10", "--palette", "P.PAL", "--spr", "HULL.SPR",
                       "--transparency", "16", "--ambient", "40", "--shininess", "50"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const Json hull = Json::parse(r.Out);
    EXPECT_EQ(hull, Json::parse(R"({"Name": "Hull           ", "Colour": 1, "Unknown": 1, "Unknown1": 0, "Unknown2": 0,
        "Padding1": 0, "AmbientLight": 32, "Padding2": 0, "Transparency": 16, "Padding3": 0, "AmbientColour": 40,
        "Padding4": 0, "Shinniness": 50, "Padding5": 0, "Unknown3": 0, "Padding6": 0, "HasTransparency": 1,
        "SPRFile": "HULL.SPR"})"));
    EXPECT_EQ(Dump("LIB.MAT")["Records"][0], hull);
    // --like copies a record; the ambient colour index goes with a new colour.
    r = Cli({"mat", "add", "LIB.MAT", "GLASS", "--like", "hull", "--colour", "3", "--transparency", "0"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Json glass = hull;
    glass["Name"] = "GLASS          ";
    glass["Colour"] = glass["Unknown"] = 3;
    glass["Transparency"] = glass["HasTransparency"] = 0;
    EXPECT_EQ(Json::parse(r.Out), glass);

    // Refusals leave the library as it was.
    const Bytes library = Get("LIB.MAT");
    const std::vector<std::pair<std::vector<std::string>, const char*>> refused = {
        {{"mat", "add", "LIB.MAT", "hull   "}, "already holds a material named \"Hull\""},
        {{"mat", "add", "LIB.MAT", "SIXTEEN-LETTERS!"}, "longer than 15"},
        {{"mat", "add", "LIB.MAT", "X", "--like", "NONE"}, "no material named \"NONE\""},
        {{"mat", "add", "LIB.MAT", "X", "--spr", "TEXTURE.SPRX"}, "SPR file name"},
        {{"mat", "add", "LIB.MAT", "X", "--transparency", "65"}, "0 to 64"},
        {{"mat", "add", "LIB.MAT", "X", "--colour", "256"}, "0 to 255"},
        {{"mat", "add", "LIB.MAT", "X", "--rgb", "1,2"}, "R,G,B"},
        {{"mat", "set", "LIB.MAT", "GLASS", "Name=HULL"}, "already holds"},
        {{"mat", "set", "LIB.MAT", "GLASS", "Unknown1=65536"}, "0 to 65535"},
        {{"mat", "set", "LIB.MAT", "GLASS", "Colour=1", "Shininess=3"}, "no field named \"Shininess\""},
        {{"mat", "set", "LIB.MAT", "NONE", "Colour=1"}, "no material named \"NONE\""},
        {{"mat", "remove", "LIB.MAT", "GLASS", "NONE"}, "no material named \"NONE\""},
    };
    for (const auto& [words, reason] : refused) {
        SCOPED_TRACE(words[3]);
        ExpectCliFailure(Cli(words), "LIB.MAT", reason);
        EXPECT_EQ(Get("LIB.MAT"), library);
    }
    // --rgb with no game palette at hand names the palette it looked for.
    ExpectCliFailure(Cli({"mat", "add", "LIB.MAT", "X", "--rgb", "1,2,3"}), "HARDWAR.PAL", "--palette");
    EXPECT_EQ(Cli({"mat", "add", "LIB.MAT", "X", "--rgb", "1,2,3", "--colour", "4"}).Status, 2);
    EXPECT_EQ(Get("LIB.MAT"), library);

    ASSERT_EQ(Cli({"mat", "set", "LIB.MAT", "glass", "Name=Glass2", "Unknown1=65535", "SPRFile=", "Padding6=9"}).Status,
              0);
    Json set = Dump("LIB.MAT")["Records"][1];
    EXPECT_EQ(set["Name"], "Glass2         ");
    EXPECT_EQ(set["Unknown1"], 65535);
    EXPECT_EQ(set["SPRFile"], "");
    EXPECT_EQ(set["Padding6"], 9);
    EXPECT_EQ(Cli({"mat", "set", "LIB.MAT", "glass2", "Colour=200"}).Status, 0);
    EXPECT_EQ(Dump("LIB.MAT")["Records"][1]["Colour"], 200);

    ASSERT_EQ(Cli({"mat", "remove", "LIB.MAT", "HULL"}).Status, 0);
    const Json left = Dump("LIB.MAT");
    EXPECT_EQ(left["NumRecords"], 1);
    EXPECT_EQ(left["Records"][0]["Name"], "Glass2         ");
    EXPECT_EQ(Get("LIB.MAT").size(), 4u + 46);
}

TEST_F(CliWrite, MatAddTakesTheGamePaletteAsTheWindowLoadsIt) {
    ASSERT_TRUE(WriteDemoData("demo", test::Checked()));
    GameResources res;
    ASSERT_TRUE(res.HardWarRes.Open("demo/HardWar.RES", test::Checked()));
    res.LoadLibraries();
    ASSERT_EQ(res.GamePalette.NumColours, 256);
    const int expected = NearestPaletteColour(res.GamePalette, 30, 160, 90);
    // settings.txt of the demo names the archives; the library is written in that folder.
    const CliResult r = Cli({"mat", "add", "../NEW.MAT", "GREEN", "--rgb", "30,160,90"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Json::parse(r.Out)["Colour"], expected);
}

TEST_F(CliWrite, ResAddRemoveAndCreate) {
    Put("a.spr", Text("aaaa"));
    Put("b.shp", Text("model"));
    CliResult r = Cli({"res", "create", "NEW.RES", "a.spr", "b.shp"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
    const Bytes created = Get("NEW.RES");
    EXPECT_EQ(created, BuildResArchive({{"A.SPR", Text("aaaa")}, {"B.SHP", Text("model")}}));

    // In place: one line per entry; the first change keeps the original.
    Put("c.spr", Text("ccc"));
    Put("a.spr", Text("AAAAA"));
    r = Cli({"res", "add", "NEW.RES", "c.spr", "a.spr"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added C.SPR 3\nreplaced A.SPR 5\n");
    EXPECT_EQ(Get("NEW.RES.orig"), created);
    r = Cli({"res", "add", "NEW.RES", "c.spr", "--as", "hull.spr"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added HULL.SPR 3\n");
    EXPECT_EQ(Get("NEW.RES.orig"), created);  // never replaced
    EXPECT_EQ(ArchiveNames("NEW.RES"),
              (std::vector<std::string>{"A       .SPR", "B       .SHP", "C       .SPR", "HULL    .SPR"}));
    EXPECT_EQ(Entry("NEW.RES", "A.SPR"), Text("AAAAA"));

    // -o: a copy; the archive stays.
    const Bytes changed = Get("NEW.RES");
    r = Cli({"res", "remove", "NEW.RES", "hull.SPR", "C       .SPR", "-o", "COPY.RES"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "removed HULL.SPR 3\nremoved C.SPR 3\n");
    EXPECT_EQ(ArchiveNames("COPY.RES"), (std::vector<std::string>{"A       .SPR", "B       .SHP"}));
    EXPECT_EQ(Get("NEW.RES"), changed);

    // Refusals change nothing and leave nothing beside the archive.
    std::filesystem::create_directory("sub");
    Put("sub/a.spr", Text("other"));
    Put("toolongname.spr", Text("x"));
    const std::vector<std::string> files = Files();
    ExpectCliFailure(Cli({"res", "add", "NEW.RES", "toolongname.spr"}), "NEW.RES",
                     "entry name \"TOOLONGNAME.SPR\" needs a base name of 1 to 8 characters");
    ExpectCliFailure(Cli({"res", "add", "NEW.RES", "a.spr", "--as", "a.b.spr"}), "NEW.RES", "more than one dot");
    ExpectCliFailure(Cli({"res", "add", "NEW.RES", "a.spr", "sub/a.spr"}), "sub/a.spr", "A.SPR a second time");
    ExpectCliFailure(Cli({"res", "add", "NEW.RES", "none.spr"}), "none.spr", "No such file");
    ExpectCliFailure(Cli({"res", "remove", "NEW.RES", "NONE.SPR"}), "NEW.RES", "no entry named \"NONE.SPR\"");
    ExpectCliFailure(Cli({"res", "add", "missing.res", "a.spr"}), "missing.res", "No such file");
    ExpectCliFailure(Cli({"res", "add", "NEW.RES", "a.spr", "-o", "no-dir/X.RES"}), "no-dir/X.RES", "No such file");
    EXPECT_EQ(Cli({"res", "add", "NEW.RES", "a.spr", "c.spr", "--as", "X.SPR"}).Status, 2);
    EXPECT_EQ(Cli({"res", "create", "X.RES"}).Status, 2);
    EXPECT_EQ(Get("NEW.RES"), changed);
    EXPECT_EQ(Files(), files);
}

TEST_F(CliWrite, ResAddOnAFullDiskLeavesTheArchiveAsItWas) {
    const Bytes original = BuildResArchive({{"BIG.SPR", Bytes(20000, 1)}});
    Put("GAME.RES", original);
    Put("new.spr", Bytes(3000, 2));
    const std::vector<std::string> files = Files();
    CliResult r;
    {
        test::FileSizeLimit full(10000);  // inherited by the program
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        r = Cli({"res", "add", "GAME.RES", "new.spr"});
    }
    ExpectCliFailure(r, "GAME.RES", "too large");
    EXPECT_NE(r.Err.find("nothing was changed"), std::string::npos) << r.Err;
    EXPECT_EQ(Get("GAME.RES"), original);
    EXPECT_EQ(Files(), files);
}

TEST_F(CliWrite, AnEntryAddedToTheGameArchiveIsFoundByTheLoader) {
    ASSERT_TRUE(WriteDemoData("demo", test::Checked()));
    Put("demo/new.spr", BuildSpr(2, 2, Bytes{1, 2, 3, 4}));
    ASSERT_EQ(Cli({"res", "add", "HardWar.RES", "new.spr"}, "demo").Status, 0);
    std::filesystem::remove("demo/new.spr");
    const CliResult r = Cli({"resource", "new.spr", "../out.spr"}, "demo");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(Get("out.spr"), BuildSpr(2, 2, Bytes{1, 2, 3, 4}));
    EXPECT_TRUE(Exists("demo/HardWar.RES.orig"));
}

// A writer killed half way leaves its temporary beside the archive; the next write removes it, and
// never the temporary of a writer that is still running.
TEST_F(CliWrite, TheNextWriteRemovesTheTemporariesOfWritersThatAreGone) {
    Put("GAME.RES", BuildResArchive({{"A.SPR", Bytes(5000, 1)}}));
    Put("b.spr", Text("bbb"));
    // A writer that stops dead after writing half an archive: its process is gone, its file stays.
    bool exitedWell = false;
    const long child = test::RunInChildProcess(
        [] {
            Diagnostics diag;
            auto* file = new FileBeside(diag);  // never destroyed: nothing tidies up after a kill
            const bool begun = file->Begin("GAME.RES") && file->Write(Bytes(2500, 7).data(), 2500);
            return begun ? 0 : 1;
        },
        exitedWell);
    if (child < 0 && test::kNoFork) GTEST_SKIP() << test::kNoFork;
    ASSERT_GT(child, 0);
    ASSERT_TRUE(exitedWell);
    // A writer still at work: this process.
    Diagnostics diag;
    FileBeside running(diag);
    ASSERT_TRUE(running.Begin("GAME.RES"));
    // A temporary's name tells its writer.
    const std::string mine = BaseName(running.TempPath());
    EXPECT_EQ(mine.rfind("GAME.RES.moldrake-tmp-" + std::to_string(test::OwnProcessId()) + "-", 0), 0u) << mine;
    const std::string gone = "GAME.RES.moldrake-tmp-" + std::to_string(child) + "-";
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const std::string& name : Files())
            if (name.find(".moldrake-tmp-") != std::string::npos) names.push_back(name);
        return names;
    };
    ASSERT_EQ(temporaries().size(), 2u);
    // Names that carry no process id, and temporaries of other files, are not the writer's to judge.
    Put("GAME.RES.moldrake-tmp-Ab12Cd", Text("?"));
    Put("OTHER.RES.moldrake-tmp-" + std::to_string(child) + "-Ab12Cd", Text("?"));

    const CliResult r = Cli({"res", "add", "GAME.RES", "b.spr"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added B.SPR 3\n");
    std::vector<std::string> kept = {"GAME.RES.moldrake-tmp-Ab12Cd", mine,
                                     "OTHER.RES.moldrake-tmp-" + std::to_string(child) + "-Ab12Cd"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries(), kept)
        << "the temporary of the writer that is gone (" << gone << "...) is removed, no other";
    EXPECT_EQ(Entry("GAME.RES", "B.SPR"), Text("bbb"));
}

// A file of a type the archive holds nothing of, and that is none of the game's, is refused with
// the reason; --any-type adds it. Types an entry has, and the game's own, go in without it.
TEST_F(CliWrite, ResAddRefusesATypeTheArchiveDoesNotHoldUnlessAnyType) {
    const Bytes original = BuildResArchive({{"A.SPR", Text("aaaa")}, {"README.TXT", Text("hello")}});
    Put("GAME.RES", original);
    Put("newcube.glb", Text("glTF"));
    Put("noext", Text("?"));
    Put("notes.txt", Text("notes"));
    Put("cube.whp", Text("model"));
    const std::vector<std::string> files = Files();
    ExpectCliFailure(Cli({"res", "add", "GAME.RES", "cube.whp", "newcube.glb"}), "newcube.glb",
                     "no entry of GAME.RES has the extension .GLB, and it is none of SHP, WHP, MAT, PAL, SPR; add it "
                     "with --any-type");
    ExpectCliFailure(Cli({"res", "add", "GAME.RES", "noext"}), "noext", "has a name without an extension");
    ExpectCliFailure(Cli({"res", "add", "GAME.RES", "notes.txt", "--as", "NOTES.GLB"}), "notes.txt", ".GLB");
    EXPECT_EQ(Get("GAME.RES"), original);
    EXPECT_EQ(Files(), files);

    // cube.whp is no model at all: a model with errors goes in only when asked for.
    CliResult r = Cli({"res", "add", "GAME.RES", "notes.txt", "cube.whp", "--with-errors"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added NOTES.TXT 5\nadded CUBE.WHP 5\n");
    r = Cli({"res", "add", "GAME.RES", "newcube.glb", "--any-type"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "added NEWCUBE.GLB 4\n");
    EXPECT_EQ(Entry("GAME.RES", "NEWCUBE.GLB"), Text("glTF"));
}

}  // namespace
}  // namespace moldrake
