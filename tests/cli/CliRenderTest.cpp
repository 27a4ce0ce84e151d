// moldrake-cli render and thumbs: pictures of models without a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/CliRunner.h"
#include "common/Checked.h"
#include "common/FileUtil.h"
#include "common/TempDir.h"
#include "common/TestPlatform.h"
#include "demo/GameFileBytes.h"
#include "pictures/Png.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

namespace moldrake {
namespace {

using Result = test::CliResult;

// The fixture starts each test by running `demo .`, and the tests below rely on the files it
// writes there: DEMOSHIP.SHP, DEMOTOWER.SHP, DEMOCUBE.SHP, HardUp.RES, HardWar.RES and
// settings.txt.
class CliRender : public test::TempDir {
protected:
    // Runs moldrake-cli with no display, in the working directory.
    Result Cli(const std::vector<std::string>& words) {
        // This is done on every call rather than once in SetUp, so each run in a test is made
        // without a display, not only the first.
        test::ForgetDisplay();
        return test::RunCliIn(".", words, Dir);
    }
    void SetUp() override {
        test::TempDir::SetUp();
        // A failure here stops the test before its body runs, since every test needs the demo
        // files.
        Result r = Cli({"demo", "."});
        ASSERT_EQ(r.Status, 0) << r.Err;
    }

    // A decoded PNG with 4 bytes per pixel (red, green, blue, alpha), stored row after row.
    struct Picture {
        int Width = 0, Height = 0;
        std::vector<uint8_t> Rgba;
        // A pixel counts as drawn when any of red, green or blue is below 240, and alpha is
        // ignored. For example, pixel 10 reads bytes 40 to 42. There is no bounds check, so
        // `pixel` must be below Width * Height.
        bool NotWhiteAt(size_t pixel) const {
            const size_t i = 4 * pixel;
            return Rgba[i] < 240 || Rgba[i + 1] < 240 || Rgba[i + 2] < 240;
        }
        int NotWhite() const {
            int n = 0;
            // Each bool adds 0 or 1. The product is taken in size_t so that a large picture cannot
            // overflow int.
            for (size_t p = 0; p < size_t(Width) * size_t(Height); ++p) n += NotWhiteAt(p);
            return n;
        }
    };
    // The folder "models": copies of these demo models and BROKEN.shp, which is not a model.
    void ModelsFolder(const std::vector<std::string>& names) {
        // Each test calls this at most once: create_directory tolerates an existing folder, but
        // copy_file fails if a copy is already there.
        std::filesystem::create_directory(Dir / "models");
        for (const std::string& name : names) std::filesystem::copy_file(Dir / name, Dir / "models" / name);
        ASSERT_TRUE(WriteFileAtomic(P("models/BROKEN.shp"), std::string("not a model")));
    }
    // EXPECT rather than ASSERT, so a missing or undecodable file yields an empty 0x0 picture
    // whose NotWhite() is 0, and the caller's own checks then fail too.
    Picture Read(const std::string& name) {
        Picture p;
        Bytes png;
        Diagnostics diag;
        // `&&` skips decoding when the read failed, so diag.Error holds the message of whichever
        // step failed.
        EXPECT_TRUE(ReadWholeFile(P(name), png, diag) && DecodePng(png.data(), png.size(), p.Rgba, p.Width, p.Height, diag))
            << name << ": " << diag.Error;
        return p;
    }
};

TEST_F(CliRender, RenderWritesTheViewWithoutADisplay) {
    // With no --size, the picture is 800x600.
    Result r = Cli({"render", "DEMOSHIP.SHP", "ship.png"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture start = Read("ship.png");
    EXPECT_EQ(start.Width, 800);
    EXPECT_EQ(start.Height, 600);
    EXPECT_GT(start.NotWhite(), 500) << "the ship is drawn";

    // The size is given as WIDTHxHEIGHT. Pitch and yaw turn the framed view.
    r = Cli({"render", "DEMOSHIP.SHP", "framed.png", "--size", "320x240", "--frame", "--pitch", "30", "--yaw", "-45"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Picture framed = Read("framed.png");
    EXPECT_EQ(framed.Width, 320);
    EXPECT_EQ(framed.Height, 240);
    // Framed, the model fills far more of a smaller picture (the starting view looks at the
    // ship's whole underside, up being -z, so "far more" is about twice).
    EXPECT_GT(double(framed.NotWhite()) / (320 * 240), 1.5 * start.NotWhite() / (800 * 600));

    // Both pictures are framed the same way, so the only difference is wireframe. Edges alone
    // cover fewer pixels than filled surfaces.
    r = Cli({"render", "DEMOSHIP.SHP", "wire.png", "--wireframe", "--frame"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    r = Cli({"render", "DEMOSHIP.SHP", "solid.png", "--frame"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_LT(Read("wire.png").NotWhite(), Read("solid.png").NotWhite());
}

// Framed, a model stands upright (its up, -z, up) and is seen from above: the tower shows its red
// roofs. --view below keeps the window's camera, which sees the tower's grey floor from below; so
// does a picture that is not framed, unless --view upright.
TEST_F(CliRender, FramedPicturesStandUpright) {
    // Counts reddish pixels: red above 120, with green and blue each under half of red. For
    // example, (200, 90, 90) counts, but (200, 110, 90) does not, because 220 is not below 200.
    const auto red = [](const Picture& p) {
        int n = 0;
        for (size_t i = 0; i + 3 < p.Rgba.size(); i += 4)
            n += p.Rgba[i] > 120 && p.Rgba[i + 1] * 2 < p.Rgba[i] && p.Rgba[i + 2] * 2 < p.Rgba[i];
        return n;
    };
    // Each case's options are appended after the fixed words, so words.back() in the failure
    // messages is the last option, or "200x200" for the case with none.
    struct Case {
        std::vector<std::string> options;
        bool roofsShown;
    } cases[] = {
        {{"--frame"}, true},
        {{"--frame", "--view", "upright"}, true},
        {{"--frame", "--view", "below"}, false},
        {{}, false},
        {{"--view", "upright", "--zoom", "1200"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"render", "DEMOTOWER.SHP", "tower.png", "--size", "200x200"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        Result r = Cli(words);
        ASSERT_EQ(r.Status, 0) << r.Err;
        const Picture p = Read("tower.png");
        // More than 2000 of the 40000 pixels are drawn in every case. A low red count therefore
        // means the roofs face away, not that nothing was drawn.
        EXPECT_GT(p.NotWhite(), 2000) << words.back();
        if (c.roofsShown)
            EXPECT_GT(red(p), 1000) << words.back();
        else
            EXPECT_LT(red(p), 50) << words.back();
    }
    // thumbs draws as render --frame does.
    Result r = Cli({"render", "DEMOTOWER.SHP", "tower.png", "--frame", "--size", "256x256"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // thumbs runs with no --size, so the byte-for-byte match below holds only if its pictures come
    // out 256x256 and framed like this render.
    std::filesystem::create_directory(Dir / "models");
    std::filesystem::copy_file(Dir / "DEMOTOWER.SHP", Dir / "models" / "DEMOTOWER.SHP");
    r = Cli({"thumbs", "models", "sheet"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The whole RGBA buffers are compared, so the size, the view and every pixel must agree.
    EXPECT_EQ(Read("sheet/DEMOTOWER.SHP.png").Rgba, Read("tower.png").Rgba);
}

// Each case must fail with status 1, and its error must contain `reason`. The sizes are refused
// for a missing "x" and for a zero width, and the settings file because it is not a model.
TEST_F(CliRender, RenderRefusesBadOptionsAndModels) {
    struct Case {
        std::vector<std::string> words;
        std::string reason;
    } cases[] = {
        {{"render", "DEMOSHIP.SHP", "a.png", "--size", "800"}, "--size"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--size", "0x10"}, "--size"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--zoom", "2001"}, "--zoom"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--pitch", "ten"}, "--pitch"},
        {{"render", "DEMOSHIP.SHP", "a.png", "--frame", "--view", "above"}, "--view must be upright or below"},
        {{"render", "settings.txt", "a.png"}, "Error Reading"},
        {{"render", "DEMOSHIP.SHP", "no/such/folder/a.png"}, "a.png"},
    };
    for (const Case& c : cases) {
        Result r = Cli(c.words);
        EXPECT_EQ(r.Status, 1) << c.words[3];
        EXPECT_NE(r.Err.find(c.reason), std::string::npos) << r.Err;
        // No refused case leaves a.png behind. The last case aims at a folder that does not exist,
        // so a.png in the working folder must stay absent there as well.
        EXPECT_FALSE(Exists("a.png"));
    }
}

// A model far from the origin, framed: the view is centred on its box, upright or not.
TEST_F(CliRender, FrameCentresTheModel) {
    ShpModel cube;
    ASSERT_TRUE(cube.Load(P("DEMOCUBE.SHP")));
    // Moves every vertex by adding 20000 to its first coordinate. VertexStride steps from one
    // vertex to the next.
    for (size_t i = 0; i < cube.NumVertices; ++i) cube.Vertices[i * cube.VertexStride] += 20000;
    // Recomputes the box from the moved vertices before saving, so the saved box lies far from the
    // origin too.
    ASSERT_TRUE(CalculateBoundingBox(cube));
    ASSERT_TRUE(cube.Save(P("FAR.SHP"), test::Checked()));

    for (const char* turn : {"upright", "below"}) {
        Result r = Cli({"render", "FAR.SHP", "far.png", "--frame", "--size", "200x150", "--view", turn});
        ASSERT_EQ(r.Status, 0) << r.Err;
        Picture distant = Read("far.png");
        // Averages the positions of the drawn pixels to find where the model sits in the picture.
        double sumX = 0, sumY = 0;
        int shown = 0;
        for (int y = 0; y < distant.Height; ++y)
            for (int x = 0; x < distant.Width; ++x)
                if (distant.NotWhiteAt(size_t(y) * size_t(distant.Width) + size_t(x))) sumX += x, sumY += y, ++shown;
        // At least 200 * 150 / 8 = 3750 pixels must be drawn.
        ASSERT_GT(shown, 200 * 150 / 8) << turn << ": framed, not a speck";
        // The centroid must lie within 10 pixels of the picture's centre (100, 75) on each axis.
        EXPECT_NEAR(sumX / shown, 100, 10) << turn;
        EXPECT_NEAR(sumY / shown, 75, 10) << turn;
    }
}

// The window's selection drawn in the picture, upright or not; a surface the model does not have
// is refused.
TEST_F(CliRender, HighlightSurface) {
    for (const char* turn : {"upright", "below"}) {
        // The plain and marked pictures differ only in --highlight-surface, so every pixel that
        // changes comes from the highlight.
        ASSERT_EQ(Cli({"render", "DEMOCUBE.SHP", "plain.png", "--frame", "--size", "160x120", "--view", turn}).Status, 0);
        Result r = Cli({"render", "DEMOCUBE.SHP", "marked.png", "--frame", "--size", "160x120", "--view", turn,
                        "--highlight-surface", "5"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        Picture plain = Read("plain.png"), marked = Read("marked.png");
        ASSERT_EQ(plain.Rgba.size(), marked.Rgba.size());
        int differing = 0;
        // Counts pixels whose red, green or blue differs, ignoring alpha.
        for (size_t i = 0; i < plain.Rgba.size(); i += 4) differing += plain.Rgba[i] != marked.Rgba[i] ||
                                                                       plain.Rgba[i + 1] != marked.Rgba[i + 1] ||
                                                                       plain.Rgba[i + 2] != marked.Rgba[i + 2];
        EXPECT_GT(differing, 100) << turn;
    }

    // 6 is one past the last surface of the cube. The others are a negative number, a word and a
    // fraction, and all of them get the same message, which names the valid range.
    for (const char* wrong : {"6", "-1", "two", "1.5"}) {
        const Result r = Cli({"render", "DEMOCUBE.SHP", "a.png", "--highlight-surface", wrong});
        EXPECT_EQ(r.Status, 1) << wrong;
        EXPECT_NE(r.Err.find("DEMOCUBE.SHP: --highlight-surface " + std::string(wrong) +
                             " is not a surface of this model (it has surfaces 0 to 5)"),
                  std::string::npos)
            << r.Err;
        EXPECT_FALSE(Exists("a.png"));
    }
}

TEST_F(CliRender, ThumbsOfAFolderAndOfAnArchive) {
    // BROKEN.shp is counted among the models by its .shp extension, which gives the 3 in "2 of 3".
    ModelsFolder({"DEMOCUBE.SHP", "DEMOSHIP.SHP"});

    Result r = Cli({"thumbs", "models", "out", "--size", "128x96"});
    // A model that cannot be drawn makes the run fail, but the other models are still drawn and
    // listed.
    EXPECT_EQ(r.Status, 1) << "one model could not be drawn";
    EXPECT_NE(r.Err.find("BROKEN.shp: "), std::string::npos) << r.Err;
    EXPECT_NE(r.Out.find("2 of 3 models drawn"), std::string::npos) << r.Out;
    for (const char* name : {"DEMOCUBE.SHP.png", "DEMOSHIP.SHP.png"}) {
        Picture p = Read(std::string("out/") + name);
        EXPECT_EQ(p.Width, 128);
        EXPECT_EQ(p.Height, 96);
        // 128 * 96 / 20 is 614 pixels, about 5% of the thumbnail.
        EXPECT_GT(p.NotWhite(), 128 * 96 / 20) << name << ": framed, so clearly visible";
    }
    EXPECT_FALSE(Exists("out/BROKEN.shp.png"));
    Bytes html;
    ASSERT_TRUE(ReadWholeFile(P("out/index.html"), html));
    const std::string sheet(html.begin(), html.end());
    EXPECT_NE(sheet.find("<img src=\"DEMOSHIP.SHP.png\""), std::string::npos) << sheet;
    // The model that failed still gets an entry on the sheet, marked as not drawn.
    EXPECT_NE(sheet.find("BROKEN.shp</b><br>not drawn"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(" vertices, "), std::string::npos);

    // Models inside a RES archive.
    Bytes ship;
    ASSERT_TRUE(ReadWholeFile(P("DEMOSHIP.SHP"), ship));
    // NOTES.TXT is not a model, so it is left out rather than reported, and this run ends with
    // status 0.
    ASSERT_TRUE(WriteFileAtomic(P("MODELS.RES"), BuildResArchive({{"SHIP.SHP", ship}, {"NOTES.TXT", Bytes(5, 'x')}}, 9)));
    r = Cli({"thumbs", "MODELS.RES", "fromres"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_GT(Read("fromres/SHIP.SHP.png").NotWhite(), 1000);
    EXPECT_TRUE(Exists("fromres/index.html"));

    // The demo's HardUp.RES holds no models: refused with a reason, nothing written.
    r = Cli({"thumbs", "HardUp.RES", "none"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no .SHP or .WHP model"), std::string::npos) << r.Err;
    // settings.txt is neither a folder nor an archive, and neither refusal creates the output
    // folder.
    r = Cli({"thumbs", "settings.txt", "none"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(Exists("none"));
}

// The gallery, made with a stand-in for the viewer's npm package (the browser test uses the real one).
class CliGallery : public CliRender {
protected:
    void SetUp() override {
        CliRender::SetUp();
        std::filesystem::create_directories(Dir / "viewer" / "dist");
        ASSERT_TRUE(WriteFileAtomic(P("viewer/dist/model-viewer-umd.min.js"), std::string("/* the viewer */\n")));
        ASSERT_TRUE(WriteFileAtomic(P("viewer/LICENSE"), std::string("the licence\n")));
        ASSERT_TRUE(WriteFileAtomic(P("viewer/package.json"), std::string("{\"version\": \"9.8.7\"}")));
        test::SetEnv("MOLDRAKE_MODEL_VIEWER", P("viewer").c_str());
    }
    void TearDown() override {
        // Unset before the base teardown, so the variable cannot reach tests that run later in the
        // same process.
        test::UnsetEnv("MOLDRAKE_MODEL_VIEWER");
        CliRender::TearDown();
    }
    // Returns an empty string, with a failed expectation, when the file cannot be read.
    std::string Text(const std::string& name) {
        Bytes bytes;
        EXPECT_TRUE(ReadWholeFile(P(name), bytes)) << name;
        return std::string(bytes.begin(), bytes.end());
    }
    // Decodes standard base64 by shifting in 6 bits per character and emitting a byte whenever 8
    // or more bits are pending. Decoding stops at the first '='. For example, "TQ==" gives T=19
    // and Q=16, so bits = 19<<6|16 = 1232 and count = 12, and the byte emitted is 1232>>4 = 77.
    // The input must hold only alphabet characters.
    static Bytes FromBase64(const std::string& text) {
        const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        Bytes out;
        uint32_t bits = 0;
        int count = 0;
        for (char c : text) {
            if (c == '=') break;
            bits = bits << 6 | uint32_t(digits.find(c));
            // `count -= 8` keeps only the bits not yet emitted. Higher bits may fall off the
            // uint32 because they have already been emitted.
            if ((count += 6) >= 8) out.push_back(uint8_t(bits >> (count -= 8)));
        }
        return out;
    }
};

TEST_F(CliGallery, AFolderBecomesAPageWithEachModelsGltfThumbnailAndScript) {
    ModelsFolder({"DEMOSHIP.SHP", "DEMOTOWER.SHP"});

    Result r = Cli({"gallery", "models", "out", "--size", "96x64"});
    // Unlike thumbs, gallery ends with status 0 when one model cannot be read.
    EXPECT_EQ(r.Status, 0) << "an unreadable model does not stop the gallery: " << r.Err;
    EXPECT_NE(r.Out.find("2 of 3 models in out/index.html"), std::string::npos) << r.Out;
    EXPECT_NE(r.Err.find("moldrake-cli: BROKEN.shp: "), std::string::npos) << r.Err;
    // The progress line counts all 3 models tried, while the summary on stdout counts the 2 that
    // made it onto the page.
    EXPECT_NE(r.Err.find("gallery: 3 of 3 models"), std::string::npos) << "the progress line: " << r.Err;

    // The viewer and its licence, copied as they are.
    EXPECT_EQ(Text("out/model-viewer-umd.min.js"), "/* the viewer */\n");
    EXPECT_EQ(Text("out/model-viewer-LICENSE.txt"), "the licence\n");
    // Numbered files in name order: BROKEN.shp, DEMOSHIP.SHP, DEMOTOWER.SHP.
    EXPECT_FALSE(Exists("out/models/0001.glb"));
    for (const char* file : {"0002", "0003"}) {
        const std::string base = std::string("out/models/") + file;
        Picture thumb = Read(base + ".png");
        EXPECT_EQ(thumb.Width, 96);
        EXPECT_EQ(thumb.Height, 64);
        EXPECT_GT(thumb.NotWhite(), 96 * 64 / 20);
        Bytes glb;
        ASSERT_TRUE(ReadWholeFile(P(base + ".glb"), glb));
        // A binary glTF file begins with the four bytes "glTF".
        EXPECT_EQ(std::string(glb.begin(), glb.begin() + 4), "glTF");
        const std::string script = Text(base + ".js");
        // Each script calls MoldrakeGallery.show with the file's number and a base64 data URL of
        // the model, ending at the next double quote.
        const std::string head = "MoldrakeGallery.show(\"" + std::string(file) + "\", \"data:model/gltf-binary;base64,";
        ASSERT_EQ(script.compare(0, head.size(), head), 0) << script.substr(0, 80);
        const size_t end = script.find('"', head.size());
        ASSERT_NE(end, std::string::npos);
        // Decoding the data URL gives back exactly the bytes of the .glb beside it.
        EXPECT_EQ(FromBase64(script.substr(head.size(), end - head.size())), glb) << "the script holds the .glb";
    }
    // The .glb is the one to-gltf writes.
    r = Cli({"to-gltf", "DEMOSHIP.SHP", "ship.glb"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Bytes alone, inGallery;
    ASSERT_TRUE(ReadWholeFile(P("ship.glb"), alone));
    ASSERT_TRUE(ReadWholeFile(P("out/models/0002.glb"), inGallery));
    // 0002 is DEMOSHIP.SHP in name order, so its gallery .glb must match what to-gltf writes for
    // the same model.
    EXPECT_EQ(alone, inGallery);

    const std::string page = Text("out/index.html");
    EXPECT_NE(page.find("data-file=\"0002\" data-name=\"DEMOSHIP.SHP\""), std::string::npos);
    EXPECT_NE(page.find("src=\"models/0003.png\" loading=\"lazy\" width=\"96\" height=\"64\""), std::string::npos);
    EXPECT_NE(page.find("51 vertices, 37 surfaces, 5 materials<br><span class=\"check\">no problems</span>"),
              std::string::npos);
    EXPECT_NE(page.find("HULL, CANOPY, ENGINE, WING, DUMMY"), std::string::npos) << "materials named, padding dropped";
    EXPECT_NE(page.find("<li><b>BROKEN.shp</b>: "), std::string::npos) << "the unreadable model is listed";
    EXPECT_NE(page.find("data-viewer-script=\"model-viewer-umd.min.js\""), std::string::npos);
    EXPECT_NE(page.find("&lt;model-viewer&gt; 9.8.7"), std::string::npos);
    // No "http" and no fetch( anywhere on the page, so it refers to no remote address and loads
    // its models through the scripts.
    EXPECT_EQ(page.find("http"), std::string::npos) << "nothing on the network";
    EXPECT_EQ(page.find("fetch("), std::string::npos);
}

// Each picture's caption tells what the model check finds.
TEST_F(CliRender, ThumbsTellEachModelsErrorsAndWarnings) {
    ModelsFolder({"DEMOSHIP.SHP"});
    ShpModel broken;
    ASSERT_TRUE(broken.Load(P("DEMOSHIP.SHP")));
    // Surface 7 gets an all-zero normal, which is expected to give the one error.
    std::fill(broken.Surfaces[7].Normal, broken.Surfaces[7].Normal + 3, int16_t(0));  // an error
    // Negating three point normals of surface 9 is the only other change, and it is expected to
    // give the one warning.
    for (size_t a = 3; a < 6; ++a) broken.Surfaces[9].PointNormals[a] = int16_t(-broken.Surfaces[9].PointNormals[a]);
    Diagnostics saving;
    ASSERT_TRUE(broken.Save(P("models/BENT.SHP"), saving)) << saving.Error;
    // The status is not checked, because BROKEN.shp in the folder makes thumbs fail. Only the
    // captions matter here.
    Result r = Cli({"thumbs", "models", "out", "--size", "64x48"});
    Bytes html;
    ASSERT_TRUE(ReadWholeFile(P("out/index.html"), html));
    const std::string sheet(html.begin(), html.end());
    EXPECT_NE(sheet.find("<span class=\"check errors\">1 error, 1 warning</span>"), std::string::npos) << sheet;
    // DEMOSHIP.SHP, copied unchanged, is captioned with no problems.
    EXPECT_NE(sheet.find("<span class=\"check\">no problems</span>"), std::string::npos) << sheet;
}

// Names in an archive are the archive's: escaped on the page, never a path.
TEST_F(CliGallery, ArchiveNamesAreEscapedAndNeverPaths) {
    Bytes ship;
    ASSERT_TRUE(ReadWholeFile(P("DEMOSHIP.SHP"), ship));
    // The names hold HTML special characters and a Latin-1 byte, a parent-folder step and a rooted
    // path. The same ship bytes are used for each name.
    ASSERT_TRUE(WriteFileAtomic(P("MODELS.RES"), BuildResArchive({{"<I>&'\xE9.SHP", ship}, {"../UP.SHP", ship},
                                                                   {"/TMP/X.SHP", ship}}, 9)));
    Result r = Cli({"gallery", "MODELS.RES", "out"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("3 of 3 models"), std::string::npos) << r.Out;
    std::vector<std::string> files;
    // Lists every path under out, sorted, so the exact comparison proves that only numbered files
    // were written and that no archive name became a path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir / "out"))
        files.push_back(entry.path().lexically_relative(Dir / "out").generic_string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"index.html", "model-viewer-LICENSE.txt", "model-viewer-umd.min.js",
                                               "models", "models/0001.glb", "models/0001.js", "models/0001.png",
                                               "models/0002.glb", "models/0002.js", "models/0002.png",
                                               "models/0003.glb", "models/0003.js", "models/0003.png"}));
    // "../UP.SHP" wrote nothing outside out.
    EXPECT_FALSE(Exists("UP.png"));
    const std::string page = Text("out/index.html");
    // <, >, & and ' are escaped, and the Latin-1 byte 0xE9 becomes the UTF-8 bytes C3 A9.
    EXPECT_NE(page.find("data-name=\"&lt;I&gt;&amp;&#39;\xC3\xA9.SHP\""), std::string::npos) << "Latin-1 made UTF-8";
    EXPECT_EQ(page.find("<I>"), std::string::npos);
    EXPECT_NE(page.find("<b>../UP.SHP</b>"), std::string::npos);
}

TEST_F(CliGallery, WithoutTheViewerNothingIsWritten) {
    // Points the variable at a folder that does not exist. TearDown still unsets it at the end.
    test::SetEnv("MOLDRAKE_MODEL_VIEWER", P("nowhere").c_str());
    Result r = Cli({"gallery", ".", "out"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("the 3D viewer is not installed"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("scripts/install-viewer"), std::string::npos) << r.Err;
    // The viewer is checked before anything is written, so the output folder is not even created.
    EXPECT_FALSE(Exists("out"));
    // Other commands do not need it.
    EXPECT_EQ(Cli({"thumbs", ".", "sheet"}).Status, 0);

    test::SetEnv("MOLDRAKE_MODEL_VIEWER", P("viewer").c_str());
    // With the viewer back, an archive without models is still refused before the output folder is
    // made.
    r = Cli({"gallery", "HardUp.RES", "out"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("no .SHP or .WHP model"), std::string::npos) << r.Err;
    EXPECT_FALSE(Exists("out"));
}

// MODEL is a file, or a name found as the loader finds it: a model that lies only inside an
// archive is drawn, exported and dumped as its file would be; a name found nowhere says so.
TEST_F(CliRender, ModelsOnlyInAnArchiveAreFoundAsTheLoaderFindsThem) {
    Result r = Cli({"info", "DEMOCUBE.SHP"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string fromFile = r.Out;
    ASSERT_EQ(Cli({"render", "DEMOCUBE.SHP", "file.png", "--frame"}).Status, 0);
    std::filesystem::create_directory(Dir / "loose");
    // After the rename, no loose DEMOCUBE.SHP remains, so NEWCUBE.SHP exists only inside
    // HardWar.RES once it is added below.
    std::filesystem::rename(Dir / "DEMOCUBE.SHP", Dir / "loose" / "NEWCUBE.SHP");
    r = Cli({"res", "add", "HardWar.RES", "loose/NEWCUBE.SHP"});
    ASSERT_EQ(r.Status, 0) << r.Err;

    // The name is given in lower case and is still found in the archive.
    r = Cli({"info", "newcube.shp"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // info prints the same text for the archive entry as for the file, so the bytes added to the
    // archive are the file's.
    EXPECT_EQ(r.Out, fromFile);
    r = Cli({"render", "NEWCUBE.SHP", "entry.png", "--frame"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The two pictures must be equal pixel for pixel.
    EXPECT_EQ(Read("entry.png").Rgba, Read("file.png").Rgba);
    for (const char* out : {"cube.obj", "cube.glb"}) {
        // The command is chosen from the output's extension.
        r = Cli({std::string(out).find(".obj") != std::string::npos ? "to-obj" : "to-gltf", "NEWCUBE.SHP", out});
        EXPECT_EQ(r.Status, 0) << out << ": " << r.Err;
        EXPECT_TRUE(Exists(out)) << out;
    }
    // Found nowhere: said so, for each command, and nothing is written.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"info", "NOPE.SHP"}, {"render", "NOPE.SHP", "a.png"}, {"to-obj", "NOPE.SHP", "a.obj"},
          {"to-gltf", "NOPE.SHP", "a.glb"}}) {
        r = Cli(words);
        EXPECT_EQ(r.Status, 1) << words[0];
        // The whole error output must match exactly.
        EXPECT_EQ(r.Err, "moldrake-cli: NOPE.SHP: no such file or archive entry\n") << words[0];
        // Checks the output named by each command, or a.png for info, which takes no output.
        EXPECT_FALSE(Exists(words.size() > 2 ? words[2] : "a.png"));
    }
}

// The contact sheet is titled with the folder's or the archive's own name, also for ".".
TEST_F(CliRender, ThumbsTitleTheSheetWithTheFoldersOrArchivesName) {
    ModelsFolder({"DEMOCUBE.SHP"});
    // Without BROKEN.shp every run ends with status 0, so the failure checks below stay simple.
    std::filesystem::remove(Dir / "models" / "BROKEN.shp");
    Bytes cube;
    ASSERT_TRUE(ReadWholeFile(P("DEMOCUBE.SHP"), cube));
    ASSERT_TRUE(WriteFileAtomic(P("MODELS.RES"), BuildResArchive({{"CUBE.SHP", cube}})));
    struct Case {
        std::string Cwd, Source, Title;
    } cases[] = {{"models", ".", "models"}, {".", "models/", "models"}, {".", "MODELS.RES", "MODELS.RES"}};
    for (const Case& c : cases) {
        // Called directly because Cli always runs in ".", while this test needs other working
        // folders.
        test::ForgetDisplay();
        // The output is given as P("sheet") so that it is the same sheet/index.html read below,
        // whichever folder the command runs in. Each case overwrites the one before.
        const Result r = test::RunCliIn(c.Cwd, {"thumbs", c.Source, P("sheet")}, Dir);
        ASSERT_EQ(r.Status, 0) << r.Err;
        Bytes html;
        ASSERT_TRUE(ReadWholeFile(P("sheet/index.html"), html));
        const std::string page(html.begin(), html.end());
        EXPECT_NE(page.find("<title>" + c.Title + "</title>"), std::string::npos) << c.Source << ": " << page;
        EXPECT_NE(page.find("<h1>" + c.Title + "</h1>"), std::string::npos) << c.Source << ": " << page;
    }
}

}  // namespace
}  // namespace moldrake
