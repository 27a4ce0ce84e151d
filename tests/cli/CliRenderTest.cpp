// moldrake-cli render and thumbs: pictures of models without a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRunner.h"
#include "common/FileUtil.h"
#include "common/TempDir.h"
#include "resources/Builders.h"
#include "resources/Png.h"

namespace moldrake {
namespace {

using Result = test::CliResult;

class CliRender : public test::TempDir {
protected:
    // Runs moldrake-cli with no display, in the working directory.
    Result Cli(const std::vector<std::string>& words) {
        unsetenv("DISPLAY");
        return test::RunCliIn(".", words, Dir);
    }
    void SetUp() override {
        test::TempDir::SetUp();
        Result r = Cli({"demo", "."});
        ASSERT_EQ(r.Status, 0) << r.Err;
    }

    struct Picture {
        int Width = 0, Height = 0;
        std::vector<uint8_t> Rgba;
        int NotWhite() const {
            int n = 0;
            for (size_t i = 0; i + 3 < Rgba.size(); i += 4) n += (Rgba[i] < 240 || Rgba[i + 1] < 240 || Rgba[i + 2] < 240);
            return n;
        }
    };
    Picture Read(const std::string& name) {
        Picture p;
        Bytes png;
        Diagnostics diag;
        EXPECT_TRUE(ReadWholeFile(P(name), png, diag) && DecodePng(png.data(), png.size(), p.Rgba, p.Width, p.Height, diag))
            << name << ": " << diag.Error;
        return p;
    }
};

TEST_F(CliRender, RenderWritesTheViewWithoutADisplay) {
    Result r = Cli({"render", "DEMOSHIP.SHP", "ship.png"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture start = Read("ship.png");
    EXPECT_EQ(start.Width, 800);
    EXPECT_EQ(start.Height, 600);
    EXPECT_GT(start.NotWhite(), 500) << "the ship is drawn";

    r = Cli({"render", "DEMOSHIP.SHP", "framed.png", "--size", "320x240", "--frame", "--pitch", "30", "--yaw", "-45"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture framed = Read("framed.png");
    EXPECT_EQ(framed.Width, 320);
    EXPECT_EQ(framed.Height, 240);
    // Framed, the model fills far more of a smaller picture (the starting view looks at the
    // ship's whole underside, up being -z, so "far more" is about twice).
    EXPECT_GT(double(framed.NotWhite()) / (320 * 240), 1.5 * start.NotWhite() / (800 * 600));

    r = Cli({"render", "DEMOSHIP.SHP", "wire.png", "--wireframe", "--frame"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Cli({"render", "DEMOSHIP.SHP", "solid.png", "--frame"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_LT(Read("wire.png").NotWhite(), Read("solid.png").NotWhite());
}

TEST_F(CliRender, RenderRefusesBadOptionsAndModels) {
    struct Case {
        std::vector<std::string> words;
        std::string reason;
    } cases[] = {
        {{"render", "DEMOSHIP.SHP", "a.png", "--size", "800"}, "--size"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--size", "0x10"}, "--size"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--zoom", "2001"}, "--zoom"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--pitch", "ten"}, "--pitch"},
        {{"render", "settings.txt", "a.png"}, "Error Reading"},
        {{"render", "DEMOSHIP.SHP", "no/such/folder/a.png"}, "a.png"},
    };
    for (const Case& c : cases) {
        Result r = Cli(c.words);
        EXPECT_EQ(r.Status, 1) << c.words[3];
        EXPECT_NE(r.Err.find(c.reason), std::string::npos) << r.Err;
        EXPECT_FALSE(Exists("a.png"));
    }
}

TEST_F(CliRender, ThumbsOfAFolderAndOfAnArchive) {
    std::filesystem::create_directory(Dir / "models");
    for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP"})
        std::filesystem::copy_file(Dir / name, Dir / "models" / name);
    ASSERT_TRUE(WriteFileAtomic(P("models/BROKEN.shp"), std::string("not a model")));

    Result r = Cli({"thumbs", "models", "out", "--size", "128x96"});
    EXPECT_EQ(r.Status, 1) << "one model could not be drawn";
    EXPECT_NE(r.Err.find("BROKEN.shp: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Out.find("2 of 3 models drawn"), std::string::npos) << r.Out;
    for (const char* name : {"DEMOCUBE.SHP.png", "DEMOSHIP.SHP.png"}) {
        Picture p = Read(std::string("out/") + name);
        EXPECT_EQ(p.Width, 128);
        EXPECT_EQ(p.Height, 96);
        EXPECT_GT(p.NotWhite(), 128 * 96 / 20) << name << ": framed, so clearly visible";
    }
    EXPECT_FALSE(Exists("out/BROKEN.shp.png"));
    Bytes html;
    ASSERT_TRUE(ReadWholeFile(P("out/index.html"), html));
    const std::string sheet(html.begin(), html.end());
    EXPECT_NE(sheet.find("<img src=\"DEMOSHIP.SHP.png\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("BROKEN.shp</b><br>not drawn"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(" vertices, "), std::string::npos);

    // Models inside a RES archive.
    Bytes ship;
    ASSERT_TRUE(ReadWholeFile(P("DEMOSHIP.SHP"), ship));
    ASSERT_TRUE(WriteFileAtomic(P("MODELS.RES"), BuildResArchive({{"SHIP.SHP", ship}, {"NOTES.TXT", Bytes(5, 'x')}}, 9)));
    r = Cli({"thumbs", "MODELS.RES", "fromres"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_GT(Read("fromres/SHIP.SHP.png").NotWhite(), 1000);
    EXPECT_TRUE(Exists("fromres/index.html"));

    // The demo archives hold no models: refused with a reason, nothing written.
    r = Cli({"thumbs", "HardWar.RES", "none"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no .SHP or .WHP model"), std::string::npos) << r.Err;
    r = Cli({"thumbs", "settings.txt", "none"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(Exists("none"));
}

}  // namespace
}  // namespace moldrake
