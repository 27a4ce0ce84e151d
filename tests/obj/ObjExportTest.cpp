// "Save Obj": ExportObj, WriteMtl and SaveObjFiles, the round trip back through "Load Obj", and
// an exported pair read by a real OBJ reader (assimp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/FileUtil.h"
#include "obj/ObjStandardReader.h"
#include "obj/ObjTestSupport.h"

namespace moldrake::objtest {
namespace {

std::string ExportText(const ShpModel& model, float scale = 100) {
    ObjModel obj;
    ExportObj(model, obj, scale);
    ObjFile::LastMaterial.clear();
    return ObjFile().WriteText(obj);
}

TEST(ExportObj, WorkedExamples) {
    ModelBuilder b;
    b.Vertex(150, -25, -200).Vertex(0, 0, 0).Vertex(1, 2, 3);
    b.Material("A", 7).Material("b", 8).Material("DARK STEEL", 9);
    b.Surface(7, {0, 1, 2}, {0, 0, 16384, 1, 2, 3, -4, -5, -6}, {8192, 12288, 0, 0, 16384, 16384});
    b.Surface(7, {2, 1, 0}, {});                      // same material: no name of its own
    b.Surface(9, {0, 2, 1}, {});
    ShpModel model = b.Model;
    ObjModel obj;
    ExportObj(model, obj, 100);
    EXPECT_EQ(obj.ObjectName, "SHPObject");
    EXPECT_EQ(obj.MaterialLibrary, "new.mtl");
    EXPECT_EQ(obj.Positions, (std::vector<float>{1.5f, 2, -0.25f, 0, 0, 0, 0.01f, -0.03f, 0.02f}));
    ASSERT_EQ(obj.Groups.size(), 3u);
    EXPECT_EQ(obj.Groups[0].MaterialName, "A");
    EXPECT_EQ(obj.Groups[1].MaterialName, "");
    EXPECT_EQ(obj.Groups[2].MaterialName, "DARK-STEEL");

    const std::string expected =
        "mtllib new.mtl\n"
        "o SHPObject\n"
        "v 1.5 2 -0.25\n"
        "v 0 0 0\n"
        "v 0.01 -0.03 0.02\n"
        "\n"
        "vt 0.5 0.25\n"
        "vt 0 1\n"
        "vt 1 0\n"
        "vt 0 0\nvt 0 0\nvt 0 0\nvt 0 0\nvt 0 0\nvt 0 0\n"
        "\n"
        "vn 0 -16384 0\n"
        "vn 1 -3 2\n"
        "vn -4 6 -5\n"
        "vn 0 0 0\nvn 0 0 0\nvn 0 0 0\nvn 0 0 0\nvn 0 0 0\nvn 0 0 0\n"
        "\n"
        "g Surface0\nusemtl A\nf 1/1/1 2/2/2 3/3/3 \n"
        "g Surface1\nusemtl A\nf 3/4/4 2/5/5 1/6/6 \n"
        "g Surface2\nusemtl DARK-STEEL\nf 1/7/7 3/8/8 2/9/9 \n";
    EXPECT_EQ(ExportText(model), expected);
}

TEST(ExportObj, MaterialChangesMissingMaterialsAndWideIndices) {
    ModelBuilder b;
    b.Vertex(0, 0, 0);
    b.Material("Steel", 1).Material("STEEL", 2).Material("X", 3);
    b.Model.Materials[2].Name[1] = '\0';  // a one-character name: no OBJ name
    b.Surface(1, {0, 0, 0}, {});
    b.Surface(2, {0, 0, 0}, {});  // same name in other letters: no change
    b.Surface(5, {0, 0, 0}, {});  // no table entry
    b.Surface(6, {0, 0, 0}, {});  // none either: no change
    b.Surface(3, {40000, 65535, 0}, {});
    ObjModel obj;
    ExportObj(b.Model, obj, 1);
    std::vector<std::string> names;
    for (const ObjGroup& g : obj.Groups) names.push_back(g.MaterialName);
    EXPECT_EQ(names, (std::vector<std::string>{"Steel", "", "NoMaterial", "", ""}));
    EXPECT_EQ(obj.Groups[4].Faces[0].Vertices[0].PositionIndex, 40001);
    EXPECT_EQ(obj.Groups[4].Faces[0].Vertices[1].PositionIndex, 65536);
}

// Vertices that no surface uses are written as lines from the vertex to itself: Blender keeps
// such a vertex (and so the numbers of the ones after it), where it drops one that nothing uses.
TEST(ExportObj, VerticesNoSurfaceUsesAreKeptAsLines) {
    ModelBuilder b;
    b.Vertex(0, 0, 0).Vertex(5, 5, 5).Vertex(100, 0, 0).Vertex(0, 100, 0).Vertex(9, 9, 9);
    b.Material("HULL", 1);
    b.Surface(1, {0, 2, 3}, {});
    const std::string text = ExportText(b.Model);
    EXPECT_NE(text.find("\nf 1/1/1 3/2/2 4/3/3 \nl 2 2\nl 5 5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("l 1 1"), std::string::npos);
    // Both readers pass over the lines and keep every position.
    for (ObjDialect dialect : {ObjDialect::Standard, ObjDialect::Narrow}) {
        ObjModel obj;
        if (dialect == ObjDialect::Standard) {
            Diagnostics diag;
            ASSERT_TRUE(ReadStandardObj(obj, text.data(), text.size(), diag)) << diag.Error;
        } else {
            ObjFile().ReadText(obj, text);
        }
        ShpModel back;
        Diagnostics diag;
        ASSERT_TRUE(ImportObj(back, obj, 100, diag)) << diag.Error;
        EXPECT_EQ(back.NumVertices, 5);
        EXPECT_EQ(back.Vertex(4)[0], 9);
        EXPECT_EQ(back.Surfaces[0].Indices, (std::vector<uint16_t>{0, 2, 3}));
    }
}

TEST(ExportObj, ObjMaterialNames) {
    EXPECT_EQ(ObjMaterialName("DARK STEEL     "), "DARK-STEEL");
    EXPECT_EQ(ObjMaterialName("A              "), "A");
    EXPECT_EQ(ObjMaterialName(" A B           "), "-A-B");
    EXPECT_EQ(ObjMaterialName("               "), "");
    EXPECT_EQ(ObjMaterialName("A"), "");
    EXPECT_EQ(ObjMaterialName(""), "");
}

TEST(ExportObj, EmptyModel) {
    EXPECT_EQ(ExportText(ShpModel()), "mtllib new.mtl\no SHPObject\n\n\n\n");
}

// Resources for the MTL tests: MOTHS.MAT and DOWNTOWN.MAT in memory and a small palette.
GameResources MtlResources() {
    GameResources res;
    MatMaterial hull = MakeMatMaterial("HULL", 1, "Hull.SPR");
    hull.AmbientColour = 32;
    hull.Shinniness = 64;
    MatMaterial steel = MakeMatMaterial("DARK STEEL", 2);
    steel.HasTransparency = 1;
    steel.Padding2 = 16;
    steel.Transparency = 40;  // not the byte the "d" line uses
    MatMaterial shortSpr = MakeMatMaterial("SHORT", 3, "A.SP");
    MatMaterial beyond = MakeMatMaterial("BEYOND", 200);  // no such palette colour: black
    MatMaterial gone = MakeMatMaterial("GONE", 1, "GONE.SPR");
    MatMaterial noDot = MakeMatMaterial("NODOT", 1, "NODOTSPR");
    res.MothsLibrary = Library({hull, steel});
    res.DowntownLibrary = Library({shortSpr, beyond, gone, noDot, MakeMatMaterial("HULL", 2)});
    res.GamePalette.NumColours = 4;
    res.GamePalette.Colours = {0, 0, 0, 63, 0, 32, 16, 32, 48, 8, 8, 8};
    return res;
}

class Mtl : public ObjTempDir {};

TEST_F(Mtl, GoldenTextForEachOption) {
    ModelBuilder b;
    b.Material("Hull", 0).Material("DARK STEEL", 1).Material("GHOST", 2).Material("SHORT", 3).Material("BEYOND", 4);
    GameResources res = MtlResources();
    Diagnostics diag;
    ASSERT_TRUE(WriteMtl(P("a.mtl"), b.Model, res, false, 0.5, false, diag)) << diag.Error;
    const std::string expected =
        "\n"
        "newmtl Hull\n"
        "Ka 0.250000 0.250000 0.250000\n"
        "Kd 1.000000 1.000000 1.000000\n"
        "Ks 1.000000 1.000000 1.000000\n"
        "Ns 10.000000\n"
        "map_Kd ./Hull.BMP\n"
        "\n"
        "newmtl DARK-STEEL\n"
        "Ka 0.000000 0.000000 0.000000\n"
        "Kd 0.250000 0.500000 0.750000\n"
        "Ks 0.000000 0.000000 0.000000\n"
        "Ns 10.000000\n"
        "d 0.750000\n"
        "\n"
        "newmtl GHOST\n"  // in no library: neutral
        "Ka 0.000000 0.000000 0.000000\n"
        "Kd 0.800000 0.800000 0.800000\n"
        "Ks 0.000000 0.000000 0.000000\n"
        "Ns 10.000000\n"
        "\n"
        "newmtl SHORT\n"  // textured, but no texture line for four characters
        "Ka 0.000000 0.000000 0.000000\n"
        "Kd 1.000000 1.000000 1.000000\n"
        "Ks 0.000000 0.000000 0.000000\n"
        "Ns 10.000000\n"
        "\n"
        "newmtl BEYOND\n"
        "Ka 0.000000 0.000000 0.000000\n"
        "Kd 0.000000 0.000000 0.000000\n"
        "Ks 0.000000 0.000000 0.000000\n"
        "Ns 10.000000\n"
        "\n";
    EXPECT_EQ(ReadText(P("a.mtl")), expected);

    // Textured materials keep their palette colour when asked; the ambient factor scales "Ka".
    ASSERT_TRUE(WriteMtl(P("b.mtl"), b.Model, res, true, 2, false, diag));
    std::string text = ReadText(P("b.mtl"));
    EXPECT_EQ(LinesStarting(text, "Kd")[0], "Kd 0.984375 0.000000 0.500000");
    EXPECT_EQ(LinesStarting(text, "Ka")[0], "Ka 1.000000 1.000000 1.000000");
    EXPECT_EQ(LinesStarting(text, "Kd")[3], "Kd 0.125000 0.125000 0.125000");  // SHORT, colour 3
    EXPECT_FALSE(Exists("Hull.BMP"));
}

TEST_F(Mtl, EmptyTableAndNoMaterialBlock) {
    GameResources res;
    ASSERT_TRUE(WriteMtl(P("empty.mtl"), ShpModel(), res, false, 0.5, false, test::Checked()));
    EXPECT_EQ(ReadText(P("empty.mtl")), "\n");

    ModelBuilder b;
    b.Vertex(0, 0, 0).Material("A", 1).Surface(1, {0, 0, 0}, {}).Surface(4, {0, 0, 0}, {});
    ASSERT_TRUE(WriteMtl(P("no.mtl"), b.Model, res, false, 0.5, false, test::Checked()));
    EXPECT_EQ(ReadText(P("no.mtl")),
              "\nnewmtl A\nKa 0.000000 0.000000 0.000000\nKd 0.800000 0.800000 0.800000\n"
              "Ks 0.000000 0.000000 0.000000\nNs 10.000000\n\n"
              "newmtl NoMaterial\nKa 0.000000 0.000000 0.000000\nKd 0.800000 0.800000 0.800000\n"
              "Ks 0.000000 0.000000 0.000000\nNs 10.000000\n\n");
}

TEST_F(Mtl, ConvertsTexturesBesideTheMtlAndReportsWhatItCouldNot) {
    // The texture is a loose file in the working directory, found as the loader finds resources.
    WriteBytes(P("Hull.SPR"), BuildSpr(6, 2, Bytes(12, 1)));
    std::filesystem::create_directory(Dir / "out");
    ModelBuilder b;
    b.Material("HULL", 0).Material("GONE", 1).Material("NODOT", 2);
    GameResources res = MtlResources();
    Diagnostics diag;
    ASSERT_TRUE(WriteMtl(P("out/ship.mtl"), b.Model, res, false, 0.5, true, diag)) << diag.Error;
    std::vector<std::string> warnings;
    for (const Warning& w : diag.List) {
        EXPECT_EQ(w.Kind, WarningKind::NotWritten);
        warnings.push_back(FormatWarning(w));
    }
    Bytes bmp;
    ASSERT_TRUE(ReadWholeFile(P("out/Hull.BMP"), bmp));
    ASSERT_GT(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    std::string text = ReadText(P("out/ship.mtl"));
    EXPECT_EQ(LinesStarting(text, "map_Kd"),
              (std::vector<std::string>{"map_Kd ./Hull.BMP", "map_Kd ./GONE.BMP", "map_Kd ./.BMP"}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("GONE.SPR"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("NODOTSPR"), std::string::npos) << warnings[1];
}

class SaveObj : public ObjTempDir {};

ShpModel TexturedModel() {
    ModelBuilder b;
    b.Vertex(0, 0, 0).Vertex(100, 0, 0).Vertex(100, 100, 0).Vertex(0, 100, 0).Vertex(0, 0, 100);
    b.Material("HULL", 0).Material("DARK STEEL", 1);
    b.Surface(0, {0, 1, 2, 3}, {0, 0, -16384, 0, 0, -16384, 0, 0, -16384, 0, 0, -16384},
              {0, 0, 16384, 0, 16384, 16384, 0, 16384});
    b.Surface(1, {0, 1, 4}, {0, -16384, 0, 0, -16384, 0, 0, -16384, 0});
    b.Surface(0, {1, 2, 4}, {16384, 0, 0, 16384, 0, 0, 16384, 0, 0}, {0, 0, 8192, 0, 0, 8192});
    return b.Model;
}

TEST_F(SaveObj, WritesObjAndMtlUnderTheChosenName) {
    GameResources res = MtlResources();
    ImportExportSettings options;
    Diagnostics diag;
    ASSERT_TRUE(SaveObjFiles(TexturedModel(), res, options, P("ship"), diag)) << diag.Error;
    EXPECT_EQ(Files(), (std::vector<std::string>{"ship", "ship.mtl"}));
    std::string obj = ReadText(P("ship"));
    EXPECT_EQ(obj.substr(0, obj.find('\n')), "mtllib ship.mtl");
    EXPECT_EQ(LinesStarting(obj, "usemtl"),
              (std::vector<std::string>{"usemtl HULL", "usemtl DARK-STEEL", "usemtl HULL"}));
    EXPECT_EQ(LinesStarting(ReadText(P("ship.mtl")), "newmtl"),
              (std::vector<std::string>{"newmtl HULL", "newmtl DARK-STEEL"}));

    options.ScaleText = "abc";
    Diagnostics scale;
    EXPECT_FALSE(SaveObjFiles(TexturedModel(), res, options, P("other.obj"), scale));
    EXPECT_NE(scale.Error.find("not a number"), std::string::npos);
    EXPECT_FALSE(Exists("other.obj"));
    EXPECT_FALSE(Exists("other.obj.mtl"));
}

TEST_F(SaveObj, FailuresAreReportedAndLeaveNoHalfWrittenFile) {
    GameResources res = MtlResources();
    Diagnostics diag;
    EXPECT_FALSE(SaveObjFiles(TexturedModel(), res, ImportExportSettings(), P("missing/ship.obj"), diag));
    EXPECT_NE(diag.Error.find("ship.obj.mtl"), std::string::npos) << diag.Error;
    EXPECT_NE(diag.Error.find("missing/ship.obj could not"), std::string::npos) << diag.Error;

    // The MTL write stops half way: the old MTL stays, the OBJ is still written, the failure is reported.
    WriteText(P("ship.obj.mtl"), "old\n");
    FailNextWriteAfterBytes = 5;
    Diagnostics stopped;
    EXPECT_FALSE(SaveObjFiles(TexturedModel(), res, ImportExportSettings(), P("ship.obj"), stopped));
    EXPECT_EQ(stopped.Error, "The file " + P("ship.obj.mtl") + " could not be written: simulated write failure.");
    EXPECT_EQ(ReadText(P("ship.obj.mtl")), "old\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"ship.obj", "ship.obj.mtl"}));
}

// A model exported and imported again has the same vertices, surfaces and material names.
TEST_F(SaveObj, RoundTripThroughLoadObj) {
    ModelBuilder b;
    b.Vertex(0, 0, 0).Vertex(32767, -32768, 5).Vertex(-1234, 4321, 999).Vertex(7, -8, 9).Vertex(1, 1, 1);
    b.Material("HULL", 4).Material("DARK STEEL", 9).Material("unused", 11);
    // Point normals: unit normals scaled by 16384 and rounded, also ones that normalising again
    // would move by one.
    b.Surface(4, {0, 1, 2, 3}, {0, 0, 16384, 9830, 0, -13107, 0, 11585, 11585, 9459, 9459, 9459},
              {0, 0, 16384, 1, -300, 32767, 12345, -32768});
    b.Surface(9, {3, 2, 1}, {-1910, -16099, -2372, -8745, 1161, 13807, 2570, 16179, -232});
    b.Surface(9, {4, 0, 1, 2, 3}, {});
    b.Surface(4, {1, 4, 3}, {7094, 14768, 0, 0, 7094, -14768, 14768, 0, 7094}, {1, 2, 3, 4, 5, 6});
    const ShpModel& original = b.Model;
    GameResources res;
    for (const char* scale : {"100", "3", "0.5"}) {
        SCOPED_TRACE(scale);
        ImportExportSettings options;
        options.ScaleText = scale;
        Diagnostics diag;
        ASSERT_TRUE(SaveObjFiles(original, res, options, P("rt.obj"), diag)) << diag.Error;
        ShpModel back;
        ASSERT_TRUE(LoadObjFile(P("rt.obj"), options, back, "", diag)) << diag.Error;

        ASSERT_EQ(back.NumVertices, original.NumVertices);
        for (size_t i = 0; i < original.NumVertices; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(back.Vertex(i)[k], original.Vertex(i)[k]) << i << "," << k;
        ASSERT_EQ(back.NumSurfaces, original.NumSurfaces);
        for (size_t j = 0; j < original.NumSurfaces; ++j) {
            SCOPED_TRACE(j);
            const ShpSurface &a = original.Surfaces[j], &z = back.Surfaces[j];
            EXPECT_EQ(z.NumPoints, a.NumPoints);
            EXPECT_EQ(z.Indices, a.Indices);
            EXPECT_EQ(z.Flags, a.Flags);
            EXPECT_EQ(z.TextureCoords, a.TextureCoords);
            EXPECT_EQ(z.PointNormals, a.PointNormals);
            int ma = original.FindMaterialById(a.Material), mz = back.FindMaterialById(z.Material);
            ASSERT_GE(mz, 0);
            EXPECT_EQ(back.Materials[mz].NameText(), original.Materials[ma].NameText());
        }
    }
}

// A real OBJ reader finds the meshes, the materials and every texture of an exported pair.
TEST_F(SaveObj, AssimpReadsTheExportedPair) {
    if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "assimp is not installed";
    WriteBytes(P("HULL.SPR"), BuildSpr(4, 4, Bytes(16, 2)));
    WriteBytes(P("STEEL.SPR"), BuildSpr(8, 2, Bytes(16, 3), std::vector<uint8_t>(3 * 4, 20)));
    GameResources res;
    res.MothsLibrary = Library({MakeMatMaterial("HULL", 1, "HULL.SPR"), MakeMatMaterial("DARK STEEL", 2, "STEEL.SPR")});
    res.GamePalette.NumColours = 4;
    res.GamePalette.Colours = std::vector<uint8_t>(12, 30);
    std::filesystem::create_directory(Dir / "export");
    ImportExportSettings options;
    options.ConvertSprs = true;
    Diagnostics diag;
    ASSERT_TRUE(SaveObjFiles(TexturedModel(), res, options, P("export/ship.obj"), diag)) << diag.Error;
    EXPECT_FALSE(diag.HasWarnings());

    std::string command = "cd '" + P("export") + "' && assimp info ship.obj 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << output;

    auto count = [&](const std::string& key) {
        size_t at = output.find("\n" + key);
        if (at == std::string::npos) return -1;
        return std::atoi(output.c_str() + output.find_first_of("0123456789", at));
    };
    EXPECT_EQ(count("Meshes:"), 3) << output;
    EXPECT_EQ(count("Vertices:"), 10) << output;  // 4 + 3 + 3 corners
    EXPECT_EQ(count("Faces:"), 4) << output;  // assimp triangulates: the quad gives two
    EXPECT_EQ(count("Materials:"), 2) << output;
    // Every texture reference resolves, relative to the MTL file's folder, to a BMP file.
    std::vector<std::string> refs;
    size_t at = output.find("Texture Refs:");
    ASSERT_NE(at, std::string::npos) << output;
    for (size_t q = output.find('\'', at); q != std::string::npos && q < output.find("Node hierarchy", at);
         q = output.find('\'', q)) {
        size_t end = output.find('\'', q + 1);
        refs.push_back(output.substr(q + 1, end - q - 1));
        q = end + 1;
    }
    EXPECT_EQ(refs, (std::vector<std::string>{"./HULL.BMP", "./STEEL.BMP"})) << output;
    for (const std::string& ref : refs) {
        Bytes bmp;
        EXPECT_TRUE(ReadWholeFile(P("export/" + ref), bmp)) << ref;
        EXPECT_TRUE(bmp.size() > 2 && bmp[0] == 'B' && bmp[1] == 'M') << ref;
    }
}

}  // namespace
}  // namespace moldrake::objtest
