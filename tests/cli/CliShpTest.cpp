// moldrake-cli `info` and `resave`, run as the built program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/CliRunner.h"
#include "common/FileUtil.h"
#include "shp/ShpBuilder.h"
#include "shp/ShpModel.h"
#include "shp/ShpTestUtil.h"

namespace moldrake {
namespace {

using test::ShpBuilder;

using Result = test::CliResult;

// Runs moldrake-cli in the test program's working directory; its output passes through `dir`.
Result RunCli(const test::TempFolder& dir, const std::vector<std::string>& words) {
    // Only the capture files go in dir.Path. The model paths the tests pass come from dir.File, so
    // the program is given the files the test wrote.
    return test::RunCliIn(".", words, dir.Path);
}

// A Version 14 model with a compact 0x0800 surface (three points, four indices), a generic
// surface with a large index and flags 0x80, negative vertex words and a name with a high byte.
Bytes SampleModel() {
    // The version given here is the one the JSON is later expected to report as "Version".
    ShpBuilder b(14);
    // 65535 and -7 check that an unsigned field prints without a sign and a signed one keeps its
    // minus.
    b.Header.Unknown1 = 65535;
    b.Header.Unknown4 = -7;
    b.Header.BoundingBoxMin[0] = -300;
    b.Header.BoundingBoxMax[2] = 400;
    ShpBuilder::Surface compact;
    compact.Kind = 0x0800;
    compact.Material = 2;
    compact.MaterialUnknown = 200;
    // Together with Kind 0x0800, these are read back as surface 0 of the JSON: Kind as "Unknown"
    // 2048, this normal as [0, -16384, 0].
    compact.Normal[1] = -16384;
    compact.Indices = {0, 1, 2, 3};
    compact.TextureCoords = {0, 0, 16384, 0, 16384, -16384};
    compact.PointNormals = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    b.AddSurface(compact);
    // The index 65535 lies past the four vertices. Resave later expects it to come back as 1.
    ShpBuilder::Surface generic = ShpBuilder::Generic(7, 0x80, {3, 2, 65535});
    generic.Kind = 0xABCD;
    b.AddSurface(generic);
    // AddVertex returns the builder, so the four calls chain. The words include -32768 and 32767,
    // the ends of a 16-bit signed range.
    b.AddVertex({-1, -32768, 32767, 5}).AddVertex({1, 2, 3, 4}).AddVertex({0, 0, 0, 0}).AddVertex({9, 9, 9, -9});
    b.AddMaterial("DUMMY", 2, 255);
    // Pushed straight into Materials with MakeMaterial rather than through AddMaterial. Its name
    // has a byte above 0x7F.
    b.Materials.push_back(ShpBuilder::MakeMaterial("X\xE9", 7));
    return b.Build();
}

TEST(CliShp, InfoPrintsTheModelAsJson) {
    test::TempFolder dir;
    const std::string path = dir.File("ship.shp");
    ASSERT_TRUE(WriteFileAtomic(path, SampleModel()));
    // Loading the same file in-process gives the header values (FileSize and the offsets) the CLI
    // must print, so the test need not compute them.
    ShpModel m;
    ASSERT_TRUE(m.Load(path));

    Result r = RunCli(dir, {"info", path});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    nlohmann::json j = nlohmann::json::parse(r.Out);

    // Both key lists are sorted, so the order of the JSON members does not matter, while any
    // missing or extra key fails the comparison.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> expectedKeys = {
        "Version", "Unknown1", "Unknown2", "Unknown3", "FileSize", "Unknown4", "PointsOffset", "FacesOffset",
        "MaterialOffset", "Unknown5", "BoundingBoxMin", "BoundingBoxMax", "LoadMarker", "VertexStride",
        "NumVertices", "Vertices", "NumSurfaces", "Surfaces", "NumMaterials", "Materials", "ShpLoadError"};
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(keys, expectedKeys);

    EXPECT_EQ(j["Version"], 14);
    EXPECT_EQ(j["Unknown1"], 65535);
    EXPECT_EQ(j["Unknown4"], -7);
    EXPECT_EQ(j["FileSize"], m.Header.FileSize);
    EXPECT_EQ(j["PointsOffset"], m.Header.PointsOffset);
    EXPECT_EQ(j["FacesOffset"], 82);
    EXPECT_EQ(j["MaterialOffset"], m.Header.MaterialOffset);
    EXPECT_EQ(j["BoundingBoxMin"], nlohmann::json({-300, 0, 0}));
    EXPECT_EQ(j["BoundingBoxMax"], nlohmann::json({0, 0, 400}));
    EXPECT_EQ(j["LoadMarker"], -1);
    EXPECT_EQ(j["VertexStride"], 4);
    EXPECT_EQ(j["NumVertices"], 4);
    EXPECT_EQ(j["Vertices"], nlohmann::json::parse("[[-1,-32768,32767,5],[1,2,3,4],[0,0,0,0],[9,9,9,-9]]"));
    EXPECT_EQ(j["NumSurfaces"], 2);
    // NumPoints is 3 while Indices holds four. The three point normals and three texture pairs
    // given come back padded with a zeroed fourth entry.
    EXPECT_EQ(j["Surfaces"][0], nlohmann::json::parse(R"({"Unknown": 2048, "Material": 2, "MaterialUnknown": 200,
        "Normal": [0, -16384, 0], "NumPoints": 3, "Flags": 192, "Indices": [0, 1, 2, 3],
        "PointNormals": [[1, 2, 3], [4, 5, 6], [7, 8, 9], [0, 0, 0]],
        "TextureCoords": [[0, 0], [16384, 0], [16384, -16384], [0, 0]]})"));
    const auto& generic = j["Surfaces"][1];
    EXPECT_EQ(generic["Unknown"], 0xABCD);
    EXPECT_EQ(generic["Flags"], 0x80);
    EXPECT_EQ(generic["Indices"], nlohmann::json({3, 2, 65535}));
    EXPECT_EQ(generic["PointNormals"].size(), 3u);
    // The generic surface was built with no texture coordinates, so the member is null rather than
    // an empty array.
    EXPECT_TRUE(generic["TextureCoords"].is_null());
    EXPECT_EQ(j["NumMaterials"], 2);
    EXPECT_EQ(j["Materials"][0], nlohmann::json::parse(R"({"Name": "DUMMY          ", "ID": 2, "Unknown": 255})"));
    // Names come out as 15 characters padded with spaces: "X", "é" and 13 spaces.
    EXPECT_EQ(j["Materials"][1]["Name"], "X\xC3\xA9             ");  // the byte 0xE9 as U+00E9
    EXPECT_EQ(j["ShpLoadError"], "No Error");
}

TEST(CliShp, InfoFailureNamesTheFileAndTheReason) {
    test::TempFolder dir;
    const std::string shortFile = dir.File("short.shp");
    // 20 zero bytes, fewer than the 56 of a header, give the "cut short" reason below.
    ASSERT_TRUE(WriteFileAtomic(shortFile, Bytes(20, 0)));
    struct Case {
        std::string Path;
        std::string Reason;
    };
    for (const Case& c :
         {Case{dir.File("none.shp"), "no such file or archive entry"},
          Case{shortFile, "The file is cut short (it holds 20 bytes, fewer than the 56 of an SHP header) (Error Reading Header)."},
          Case{"a", "Its path is too short to name a file (FileLength<=1)."}}) {
        Result r = RunCli(dir, {"info", c.Path});
        EXPECT_EQ(r.Status, 1) << c.Path;
        EXPECT_EQ(r.Out, "");
        // The whole of standard error is compared, so the reason must be the only line and carry
        // the program and path prefix.
        EXPECT_EQ(r.Err, "moldrake-cli: " + c.Path + ": " + c.Reason + "\n");
    }
    // A missing or extra argument is a usage error with status 2, apart from the status 1 of a
    // model that fails to load.
    EXPECT_EQ(RunCli(dir, {"info"}).Status, 2);
    EXPECT_EQ(RunCli(dir, {"info", "a.shp", "b.shp"}).Status, 2);
}

TEST(CliShp, ResaveWritesWhatTheWriterWrites) {
    test::TempFolder dir;
    const std::string path = dir.File("ship.shp"), out = dir.File("again.shp");
    ASSERT_TRUE(WriteFileAtomic(path, SampleModel()));

    Result r = RunCli(dir, {"resave", path, out});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ShpModel m;
    // The expected bytes come from the in-process writer, so the test follows whatever the writer
    // does rather than fixed bytes.
    ASSERT_TRUE(m.Load(path));
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(out, written));
    EXPECT_EQ(written, m.SaveToBytes());  // compact kinds now generic, index 65535 now 1, ...
    ShpModel back;
    ASSERT_TRUE(back.Load(out));
    EXPECT_EQ(back.Surfaces[1].Indices, (std::vector<uint16_t>{3, 2, 1}));

    // A model that cannot be loaded writes nothing; an output that cannot be written is reported.
    r = RunCli(dir, {"resave", dir.File("none.shp"), dir.File("never.shp")});
    EXPECT_EQ(r.Status, 1);
    // The reason for a missing file here differs from the one info gives, so only this substring
    // is checked.
    EXPECT_NE(r.Err.find("none.shp: It cannot be opened: there is no such file (Error Opening File)."), std::string::npos) << r.Err;
    EXPECT_FALSE(ReadWholeFile(dir.File("never.shp"), written));

    const std::string unwritable = dir.File("no/such/folder/out.shp");
    r = RunCli(dir, {"resave", path, unwritable});
    EXPECT_EQ(r.Status, 1);
    // rfind with position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(r.Err.rfind("moldrake-cli: " + unwritable + ": ", 0), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1);
}

}  // namespace
}  // namespace moldrake
