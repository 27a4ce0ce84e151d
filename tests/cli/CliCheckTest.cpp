// moldrake-cli check and fix, and the checks of res add, on the demo set and the demo ship broken
// on purpose.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "check/BrokenModels.h"
#include "cli/CliRunner.h"
#include "common/FileUtil.h"
#include "shp/ShpModel.h"

namespace moldrake {
namespace {

using test::CliResult;

class CliCheck : public test::CliInTempDir {
protected:
    void SetUp() override {
        test::CliInTempDir::SetUp();
        CliResult r = Cli({"demo", "."});
        ASSERT_EQ(r.Status, 0) << r.Err;
        ASSERT_TRUE(Ship.Load(P("DEMOSHIP.SHP")));
    }
    // The ship broken as the case of `code` breaks it, written as `name`.
    void Broken(const std::string& code, const std::string& name) {
        for (const test::BrokenCase& c : test::BrokenCases()) {
            if (code != c.Code) continue;
            ShpModel model = Ship;
            GameResources unused;
            c.Break(model, unused);
            ASSERT_TRUE(model.Save(P(name), test::Checked()));
            return;
        }
        FAIL() << code;
    }
    ShpModel Ship;
};

TEST_F(CliCheck, TheDemoSetHasNoProblems) {
    for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP"}) {
        CliResult r = Cli({"check", name});
        EXPECT_EQ(r.Status, 0) << name << "\n" << r.Out << r.Err;
        EXPECT_EQ(r.Out, "") << name;
    }
    // A name the loader finds in HardWar.RES once the loose copy is gone.
    std::filesystem::remove(P("DEMOSHIP.SHP"));
    CliResult r = Cli({"check", "demoship.shp", "--json"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    const auto json = nlohmann::json::parse(r.Out);
    EXPECT_EQ(json["Errors"], 0);
    EXPECT_TRUE(json["Problems"].empty());
    test::ExpectCliFailure(Cli({"check", "NOSUCH.SHP"}), "NOSUCH.SHP", "no such file or archive entry");
}

TEST_F(CliCheck, ABrokenModelIsToldLineByLineOrAsJson) {
    Broken("Concave", "dented.shp");
    CliResult r = Cli({"check", "dented.shp"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out.rfind("error Concave surface 2: The fan over its points overlaps itself", 0), 0u) << r.Out;
    r = Cli({"check", "dented.shp", "--json"});
    EXPECT_EQ(r.Status, 1);
    const auto json = nlohmann::json::parse(r.Out);
    ASSERT_GE(json["Problems"].size(), 1u);
    const auto& first = json["Problems"][0];
    EXPECT_EQ(first["Severity"], "error");
    EXPECT_EQ(first["Code"], "Concave");
    EXPECT_EQ(first["Surface"], 2);
    EXPECT_FALSE(first.contains("Vertex"));
    EXPECT_GE(json["Errors"], 1);
    // A warning alone leaves the status 0.
    Broken("PointNormalAway", "away.shp");
    r = Cli({"check", "away.shp"});
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out.rfind("warning PointNormalAway surface 10: ", 0), 0u) << r.Out;
}

TEST_F(CliCheck, FixRepairsTellsEachRepairAndLeavesNoError) {
    Broken("Concave", "dented.shp");
    CliResult r = Cli({"fix", "dented.shp", "fixed.shp"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("fixed Concave surface 2: split into 2 convex flat surfaces (2, ", 0), 0u) << r.Out;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(Cli({"check", "fixed.shp"}).Status, 0);

    // --only: the codes named, nothing else.
    Broken("FaceNormalWrong", "normal.shp");
    r = Cli({"fix", "normal.shp", "same.shp", "--only", "Concave,BoundingBox"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("same.shp: error FaceNormalWrong surface 8: "), std::string::npos) << r.Err;
    r = Cli({"fix", "normal.shp", "normal2.shp", "--only", "FaceNormalWrong"});
    EXPECT_EQ(r.Out.rfind("fixed FaceNormalWrong surface 8: face normal (", 0), 0u) << r.Out;

    // Wrong usage: a code that is none, or that fix cannot repair; a bad angle.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"fix", "normal.shp", "x.shp", "--only", "Concave,NoSuch"},
          {"fix", "normal.shp", "x.shp", "--only", "MaterialMissing"},
          {"fix", "normal.shp", "x.shp", "--smooth", "200"}}) {
        r = Cli(words);
        EXPECT_EQ(r.Status, 2) << words.back();
        EXPECT_FALSE(Exists("x.shp"));
    }
}

TEST_F(CliCheck, ResAddRefusesAModelWithErrorsUnlessTold) {
    Broken("FaceNormalZero", "SHIP2.SHP");
    const Bytes before = Get("HardWar.RES");
    CliResult r = Cli({"res", "add", "HardWar.RES", "SHIP2.SHP"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("SHIP2.SHP: warning: the model has 1 error, 0 warnings"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("--with-errors"), std::string::npos) << r.Err;
    EXPECT_EQ(Get("HardWar.RES"), before);
    r = Cli({"res", "add", "HardWar.RES", "SHIP2.SHP", "--with-errors"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("warning: the model has 1 error"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out.rfind("added SHIP2.SHP ", 0), 0u) << r.Out;
    // A model without errors goes in without a word.
    r = Cli({"res", "add", "HardWar.RES", "DEMOCUBE.SHP"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
}

// A model as a modeller hands it over: a cube with one face turned inside out, and a concave
// L-shaped face in a material no library holds. check finds all three, fix repairs the two it
// can, and the missing material is left for the user.
TEST_F(CliCheck, AnOwnModelCheckedAndFixed) {
    const std::string obj =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
        "v 5 0 1\nv 4 0 1\nv 4 0 2\nv 3 0 2\nv 3 0 0\nv 5 0 0\n"
        "usemtl HULL\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 6 7 3\n"
        "usemtl NOSUCH\nf 9 10 11 12 13 14\n";
    ASSERT_TRUE(WriteFileAtomic(P("own.obj"), obj));
    ASSERT_EQ(Cli({"from-obj", "own.obj", "own.shp"}).Status, 0);
    CliResult r = Cli({"check", "own.shp"});
    EXPECT_EQ(r.Status, 1);
    for (const char* line : {"warning WindingDisagrees surface 5: ", "error Concave surface 6: ",
                             "error MaterialMissing surface 6: No library"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
    r = Cli({"fix", "own.shp", "fixed.shp"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("fixed WindingDisagrees surface 5: turned over"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("fixed Concave surface 6: split into"), std::string::npos) << r.Out;
    r = Cli({"check", "fixed.shp", "--json"});
    EXPECT_EQ(r.Status, 1);
    const auto json = nlohmann::json::parse(r.Out);
    ASSERT_EQ(json["Problems"].size(), json["Errors"].get<size_t>()) << r.Out;
    for (const auto& p : json["Problems"]) EXPECT_EQ(p["Code"], "MaterialMissing") << r.Out;
}

}  // namespace
}  // namespace moldrake
