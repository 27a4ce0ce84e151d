// moldrake-cli `to-gltf` and `from-gltf`, run as the built program over the demo data set.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "demo/DemoData.h"
#include "gltf/TriangleGltf.h"
#include "obj/ObjTestSupport.h"
#include "shp/ShpModel.h"

namespace moldrake::objtest {
namespace {

// Runs the built program with the test's temporary folder as its working folder, so the relative
// file names in each test are found there.
class CliGltf : public ObjTempDir {
protected:
    test::CliResult Cli(const std::vector<std::string>& words) { return test::RunCliIn(Dir.string(), words, Dir); }
};

// Each demo SHP is converted twice, to a binary .glb and to a .gltf, then read back into back.shp.
// The round trip must give the same vertices, corner indices, point normals, texture coordinates
// and material names, with no warnings.
TEST_F(CliGltf, EveryDemoModelComesBackFromBothContainers) {
    ASSERT_TRUE(WriteDemoData(Dir.string(), test::Checked()));
    int models = 0;
    for (const std::string& name : DemoFileNames()) {
        // Only the .SHP names are models; the other demo files are skipped, so models ends as the
        // number of ships checked, four.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".SHP") continue;
        ++models;
        ShpModel original;
        ASSERT_TRUE(original.Load(P(name)));
        // The stem drops the four-character suffix: DEMOSHIP.SHP gives DEMOSHIP.glb and
        // DEMOSHIP.gltf.
        const std::string stem = name.substr(0, name.size() - 4);
        for (const std::string& out : {stem + ".glb", stem + ".gltf"}) {
            SCOPED_TRACE(out);
            test::CliResult to = Cli({"to-gltf", name, out});
            ASSERT_EQ(to.Status, 0) << to.Err;
            test::CliResult from = Cli({"from-gltf", out, "back.shp", "--json"});
            ASSERT_EQ(from.Status, 0) << from.Err;
            // The --json report of a clean import must be exactly an empty Warnings list, byte for
            // byte, including the indentation and the final newline.
            EXPECT_EQ(from.Out, "{\n  \"Warnings\": []\n}\n");
            ShpModel back;
            ASSERT_TRUE(back.Load(P("back.shp")));
            ASSERT_EQ(back.NumVertices, original.NumVertices);
            for (size_t i = 0; i < back.NumVertices; ++i)
                for (size_t w = 0; w < 3; ++w) EXPECT_EQ(back.Vertex(i)[w], original.Vertex(i)[w]);
            ASSERT_EQ(back.NumSurfaces, original.NumSurfaces);
            for (size_t j = 0; j < back.NumSurfaces; ++j) {
                const ShpSurface &a = original.Surfaces[j], &b = back.Surfaces[j];
                // The original's Indices may hold more entries than NumPoints, so only its first
                // NumPoints are compared. The reloaded surface must hold exactly those.
                EXPECT_EQ(std::vector<uint16_t>(a.Indices.begin(), a.Indices.begin() + a.NumPoints), b.Indices);
                // Point normals are three int16 values per point, so the first NumPoints * 3
                // values are compared.
                EXPECT_EQ(std::vector<int16_t>(a.PointNormals.begin(), a.PointNormals.begin() + a.NumPoints * 3),
                          b.PointNormals);
                EXPECT_EQ(a.TextureCoords, b.TextureCoords);
                // Each surface's material id is looked up in its model's material list, and the
                // two names are compared without regard to case.
                EXPECT_TRUE(NamesEqualNoCase(original.Materials[size_t(original.FindMaterialById(a.Material))].NameText(),
                                             back.Materials[size_t(back.FindMaterialById(b.Material))].NameText()));
            }
            // "Calculate" ran: the box is the vertices'.
            EXPECT_EQ(back.Header.BoundingBoxMin[0], original.Header.BoundingBoxMin[0]);
        }
    }
    EXPECT_EQ(models, 4);
    // The .gltf conversions write their texture and their buffer as separate files beside the
    // output, so CHECKER.png and DEMOSHIP.bin are left in the folder.
    EXPECT_TRUE(Exists("CHECKER.png"));
    EXPECT_TRUE(Exists("DEMOSHIP.bin"));
}

// What the import left out and what the conversion changed, each under its own kind, as
// from-obj reports its warnings.
TEST_F(CliGltf, JsonWarningsSayWhatWasLeftOutAndWhatTheConversionChanged) {
    // A triangle with two corners at one place and no material, and the same points once more as lines.
    const float points[9] = {0, 0, 0, 0, 0, 0, 1, 0, 0};
    // The buffer is the raw bytes of the nine floats, 36 in all. That is the byteLength given to
    // both the bufferView and the buffer below.
    Bytes data(reinterpret_cast<const uint8_t*>(points), reinterpret_cast<const uint8_t*>(points) + sizeof points);
    WriteBytes(P("tri.bin"), data);
    // One mesh has two primitives over the same accessor. The first has no mode and is read as
    // triangles. The second, mode 1, is a line kind that the import leaves out.
    WriteText(P("tri.gltf"),
              "{\"asset\": {\"version\": \"2.0\"}, \"scenes\": [{\"nodes\": [0]}], \"nodes\": [{\"mesh\": 0}],"
              " \"meshes\": [{\"primitives\": [{\"attributes\": {\"POSITION\": 0}},"
              " {\"attributes\": {\"POSITION\": 0}, \"mode\": 1}]}],"
              " \"accessors\": [{\"bufferView\": 0, \"componentType\": 5126, \"count\": 3, \"type\": \"VEC3\","
              " \"min\": [0, 0, 0], \"max\": [1, 0, 0]}],"
              " \"bufferViews\": [{\"buffer\": 0, \"byteLength\": 36}],"
              " \"buffers\": [{\"uri\": \"tri.bin\", \"byteLength\": 36}]}");
    test::CliResult r = Cli({"from-gltf", "tri.gltf", "tri.shp", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const nlohmann::json json = nlohmann::json::parse(r.Out);
    // Three warnings are expected, in this order: the left-out primitive, the face whose first two
    // corners coincide, and the face with no material.
    ASSERT_EQ(json["Warnings"].size(), 3u) << r.Out;
    EXPECT_EQ(json["Warnings"][0]["Kind"], "LeftOut");
    EXPECT_EQ(json["Warnings"][0]["Count"], 1);
    EXPECT_EQ(json["Warnings"][0]["Text"], "left out: primitives of points or lines (1)");
    EXPECT_EQ(json["Warnings"][1]["Kind"], "DegenerateFaces");
    EXPECT_EQ(json["Warnings"][1]["Count"], 1);
    EXPECT_EQ(json["Warnings"][2]["Kind"], "FacesWithoutMaterial");
    // Besides the JSON on standard output, each warning is also written to standard error as a
    // line prefixed with the input's name.
    EXPECT_NE(r.Err.find("tri.gltf: warning: left out: primitives of points or lines (1)"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("tri.gltf: warning: 1 face has fewer than 3 distinct corners"), std::string::npos) << r.Err;
}

// A file the import cannot read is told in a sentence about it, not in the JSON library's words
// ("[json.exception.parse_error.101] parse error at line 1, column 2 ...").
TEST_F(CliGltf, ATextFileNamedGlbIsToldInASentenceAboutTheFile) {
    // Text that is neither a binary glTF nor JSON gives status 1, one sentence on standard error,
    // nothing on standard output and no output file.
    WriteText(P("ship.glb"), "solid ship\n  facet normal 0 0 1\nendsolid ship\n");
    test::CliResult r = Cli({"from-gltf", "ship.glb", "out.shp", "--json"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "moldrake-cli: ship.glb: it is not a glTF file: it is neither a binary glTF nor JSON text.\n");
    EXPECT_EQ(r.Out, "");
    EXPECT_FALSE(Exists("out.shp"));

    // JSON text that breaks off: where it breaks, in plain words.
    WriteText(P("cut.gltf"), "{\"asset\": {\"version\": \"2.0\"},\n \"nodes\": [{\"mesh\": 0}");
    r = Cli({"from-gltf", "cut.gltf", "out.shp"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.rfind("moldrake-cli: cut.gltf: it is not a glTF file: its JSON text is broken at line 2, column ", 0),
              0u)
        << r.Err;
    // The JSON library's own exception text must not reach the user.
    EXPECT_EQ(r.Err.find("json.exception"), std::string::npos) << r.Err;
}

// Materials that no loaded library holds are named, as from-obj names them: the archives come
// from --res and --up, or from settings.txt.
TEST_F(CliGltf, MaterialsThatNoLibraryHoldsAreWarnedAbout) {
    // The demo archives go into a subfolder, so they are found only through --res and --up and not
    // in the working folder.
    ASSERT_TRUE(WriteDemoData(P("demo"), test::Checked()));
    test::WriteTriangleGltf(Dir.string(), "tri", "NO SUCH PAINT");
    test::CliResult r =
        Cli({"from-gltf", "tri.gltf", "tri.shp", "--json", "--res", "demo/HardWar.RES", "--up", "demo/HardUp.RES"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const nlohmann::json json = nlohmann::json::parse(r.Out);
    ASSERT_EQ(json["Warnings"].size(), 1u) << r.Out;
    EXPECT_EQ(json["Warnings"][0]["Kind"], "UnknownMaterials");
    EXPECT_EQ(json["Warnings"][0]["Count"], 1);
    EXPECT_EQ(json["Warnings"][0]["Text"],
              "1 material is in no loaded library and will show in the default blue: NO SUCH PAINT.");
    EXPECT_NE(r.Err.find("moldrake-cli: tri.gltf: warning: 1 material is in no loaded library"), std::string::npos)
        << r.Err;

    // Without archives there is no library to hold it, and nothing is said.
    r = Cli({"from-gltf", "tri.gltf", "tri.shp", "--json"});
    // With no archives loaded there is no library, so an unknown material cannot be told and
    // Warnings stays empty.
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(nlohmann::json::parse(r.Out)["Warnings"].size(), 0u) << r.Out;
}

TEST_F(CliGltf, RefusalsNameTheFileAndTheReason) {
    // A file that requires an extension the import does not handle is refused with status 1. The
    // message names the extension, and out.shp is not written.
    WriteText(P("bad.gltf"), "{\"asset\": {\"version\": \"2.0\"}, \"extensionsRequired\": [\"EXT_meshopt_compression\"],"
                             " \"extensionsUsed\": [\"EXT_meshopt_compression\"]}");
    test::CliResult r = Cli({"from-gltf", "bad.gltf", "out.shp"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("bad.gltf: it needs the extension EXT_meshopt_compression"), std::string::npos) << r.Err;
    EXPECT_FALSE(Exists("out.shp"));
    // A missing input is a failure, status 1. A missing output name is a usage error, status 2. A
    // scale of 0 is refused with a message that names Scale.
    EXPECT_EQ(Cli({"to-gltf", "missing.shp", "x.glb"}).Status, 1);
    EXPECT_EQ(Cli({"from-gltf", "bad.gltf"}).Status, 2);
    test::CliResult scale = Cli({"from-gltf", "bad.gltf", "out.shp", "--scale", "0"});
    EXPECT_EQ(scale.Status, 1);
    EXPECT_NE(scale.Err.find("Scale"), std::string::npos);
}

}  // namespace
}  // namespace moldrake::objtest
