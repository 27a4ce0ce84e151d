// moldrake-cli `to-obj`, `from-obj` and `obj-normalize`, run as the built program.
#include <gtest/gtest.h>

#include "cli/CliRunner.h"
#include "common/FileUtil.h"
#include "obj/ObjTestSupport.h"
#include "shp/ShpModel.h"

namespace moldrake::objtest {
namespace {

using CliRun = test::CliResult;

// This fixture serves the OBJ commands; each test works in its own temporary folder, Dir.
class CliObj : public ObjTempDir {
protected:
    // Runs the program in the test's directory (no settings.txt there unless a test writes one).
    CliRun Cli(const std::vector<std::string>& words) { return test::RunCliIn(Dir.string(), words, Dir); }
};

// A small model for to-obj: three vertices, two materials, and two triangles over the same
// vertices in opposite order with opposite normals.
ShpModel SampleShp() {
    ModelBuilder b;
    b.Vertex(0, 0, 0).Vertex(100, 0, 0).Vertex(0, 100, -50);
    b.Material("HULL", 0).Material("PLAIN", 1);
    b.Surface(0, {0, 1, 2}, {0, 0, 16384, 0, 0, 16384, 0, 0, 16384}, {0, 0, 16384, 0, 0, 16384});
    b.Surface(1, {2, 1, 0}, {0, 0, -16384, 0, 0, -16384, 0, 0, -16384});
    return b.Model;
}

TEST_F(CliObj, ToObjIsSaveObjWithTheGivenSettings) {
    MatMaterial hull = MakeMatMaterial("HULL", 1, "HULL.SPR");
    hull.AmbientColour = 64;
    // The archive passed with --res holds the material library, a palette and the sprite HULL.SPR
    // that the HULL record names.
    Bytes archive = BuildResArchive({{"MOTHS.MAT", BuildMatCompact({hull, MakeMatMaterial("PLAIN", 2)})},
                                     {"HARDWAR.PAL", BuildPalette({0, 0, 0, 32, 16, 8, 4, 4, 4})},
                                     {"HULL.SPR", BuildSpr(2, 2, Bytes{0, 1, 2, 1})}});
    WriteBytes(P("game.res"), archive);
    ShpModel model = SampleShp();
    ASSERT_TRUE(model.Save(P("model.shp"), test::Checked()));
    std::filesystem::create_directory(Dir / "out");

    // The vertices are divided by the scale: 100 / 50 gives the 2 of the second vertex.
    CliRun r = Cli({"to-obj", "model.shp", "out/ship.obj", "--scale", "50", "--ambient", "1", "--colour-textured",
                 "--convert-sprs", "--res", "game.res"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The material file is named by appending .mtl to the full OBJ name. The OBJ's mtllib line
    // names it without the folder.
    EXPECT_TRUE(Exists("out/ship.obj.mtl"));
    Bytes bmp;
    ASSERT_TRUE(ReadWholeFile(P("out/HULL.BMP"), bmp));
    // --convert-sprs wrote HULL.SPR as HULL.BMP next to the OBJ. Only the first byte of the BMP
    // signature is checked.
    EXPECT_EQ(bmp[0], 'B');
    const std::string obj = ReadText(P("out/ship.obj"));
    EXPECT_EQ(obj.substr(0, obj.find('\n')), "mtllib ship.obj.mtl");
    // The axes are reordered as well as scaled. SHP (0, 100, -50) becomes OBJ x 0, y = 50 / 50 =
    // 1, z = 100 / 50 = 2. from-obj below does the reverse.
    EXPECT_EQ(LinesStarting(obj, "v "), (std::vector<std::string>{"v 0 0 0", "v 2 0 0", "v 0 1 2"}));
    const std::string mtl = ReadText(P("out/ship.obj.mtl"));
    // With --ambient 1, the HULL record, whose AmbientColour is 64, gets a full Ka, and PLAIN gets
    // zero.
    EXPECT_EQ(LinesStarting(mtl, "Ka"), (std::vector<std::string>{"Ka 1.000000 1.000000 1.000000",
                                                                  "Ka 0.000000 0.000000 0.000000"}));
    // --colour-textured gives the textured HULL a Kd from the palette: the entry 32, 16, 8 becomes
    // 0.5, 0.25, 0.125, each value divided by 64.
    EXPECT_EQ(LinesStarting(mtl, "Kd")[0], "Kd 0.500000 0.250000 0.125000");
    EXPECT_EQ(LinesStarting(mtl, "map_Kd"), (std::vector<std::string>{"map_Kd ./HULL.BMP"}));

    // Defaults: scale 100, no colour for textured materials, no BMP files; missing libraries give
    // neutral blocks.
    CliRun plain = Cli({"to-obj", "model.shp", "plain.obj"});
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    // At the default scale of 100, the vertex (100, 0, 0) is written as 1 0 0.
    EXPECT_EQ(LinesStarting(ReadText(P("plain.obj")), "v ")[1], "v 1 0 0");
    // Without --res no library is loaded, so each material gets the neutral Kd of 0.8.
    EXPECT_EQ(LinesStarting(ReadText(P("plain.obj.mtl")), "Kd")[0], "Kd 0.800000 0.800000 0.800000");
}

TEST_F(CliObj, ToObjFailures) {
    ShpModel model = SampleShp();
    ASSERT_TRUE(model.Save(P("model.shp"), test::Checked()));
    // A negative scale is refused with status 1 and a message that quotes the Scale field.
    CliRun bad = Cli({"to-obj", "model.shp", "x.obj", "--scale", "-2"});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("\"Scale: \""), std::string::npos) << bad.Err;
    CliRun missing = Cli({"to-obj", "nothing.shp", "x.obj"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("nothing.shp"), std::string::npos) << missing.Err;
    // An output folder that does not exist fails with status 1, and neither the OBJ nor the MTL is
    // left in the working folder.
    CliRun unwritable = Cli({"to-obj", "model.shp", "no/such/dir/x.obj"});
    EXPECT_EQ(unwritable.Status, 1);
    EXPECT_NE(unwritable.Err.find("x.obj"), std::string::npos);
    EXPECT_FALSE(Exists("x.obj"));
    EXPECT_FALSE(Exists("x.obj.mtl"));
    // A missing output name or an unknown option is a usage error, status 2.
    EXPECT_EQ(Cli({"to-obj", "model.shp"}).Status, 2);
    EXPECT_EQ(Cli({"to-obj", "model.shp", "x.obj", "--bogus"}).Status, 2);
}

TEST_F(CliObj, FromObjConvertsCalculatesBoundsAndSaves) {
    // The input has three vertices and one material, Steel, with texture and normal indices on
    // each corner.
    WriteText(P("in.obj"), "v 1 2 3\nv -1 0.5 0\nv 0 0 -2\nvt 0 0\nvn 0 0 1\ng A\nusemtl Steel\nf 1/1/1 2/1/1 3/1/1\n");
    CliRun r = Cli({"from-obj", "in.obj", "out.shp", "--scale", "10"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The conversion leaves no temp.obj behind in the working folder.
    EXPECT_FALSE(Exists("temp.obj"));
    ShpModel model;
    ASSERT_TRUE(model.Load(P("out.shp"))) << model.ShpLoadError;
    EXPECT_EQ(model.Header.Version, 16);
    ASSERT_EQ(model.NumVertices, 3);
    // OBJ (1, 2, 3) at scale 10 becomes SHP (10, 30, -20): x stays, SHP y is OBJ z, and SHP z is
    // minus OBJ y.
    EXPECT_EQ(model.Vertex(0)[0], 10);
    EXPECT_EQ(model.Vertex(0)[1], 30);
    EXPECT_EQ(model.Vertex(0)[2], -20);
    // The bounds come from the three converted vertices, (10, 30, -20), (-10, 0, -5) and (0, -20,
    // 0): min (-10, -20, -20), max (10, 30, 0).
    EXPECT_EQ(std::vector<int>(model.Header.BoundingBoxMin, model.Header.BoundingBoxMin + 3),
              (std::vector<int>{-10, -20, -20}));
    EXPECT_EQ(std::vector<int>(model.Header.BoundingBoxMax, model.Header.BoundingBoxMax + 3),
              (std::vector<int>{10, 30, 0}));
    ASSERT_EQ(model.NumMaterials, 1);
    // Material names are padded with spaces to 15 characters.
    EXPECT_EQ(model.Materials[0].NameText(), "Steel          ");

    // --keep-zero-bounds leaves the box at zero. Without --scale the factor is 100, so x = 1
    // becomes 100.
    ASSERT_EQ(Cli({"from-obj", "in.obj", "zero.shp", "--keep-zero-bounds"}).Status, 0);
    ShpModel zero;
    ASSERT_TRUE(zero.Load(P("zero.shp")));
    EXPECT_EQ(zero.Vertex(0)[0], 100);
    EXPECT_EQ(std::vector<int>(zero.Header.BoundingBoxMax, zero.Header.BoundingBoxMax + 3),
              (std::vector<int>{0, 0, 0}));
}

TEST_F(CliObj, FromObjRefusals) {
    // The face's corners 2 and 3 refer to vertices that the file never defines.
    WriteText(P("bad.obj"), "v 0 0 0\nf 1 2 3\n");
    CliRun r = Cli({"from-obj", "bad.obj", "out.shp"});
    EXPECT_EQ(r.Status, 1);
    // The refusal is one line naming the file, the face's line and the first bad corner, and no
    // out.shp is written.
    EXPECT_NE(r.Err.find("moldrake-cli: bad.obj: The face on line 2, corner 2"), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << "one line";
    EXPECT_FALSE(Exists("out.shp"));

    CliRun missing = Cli({"from-obj", "none.obj", "out.shp"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Err.find("none.obj"), std::string::npos);
    CliRun scale = Cli({"from-obj", "bad.obj", "out.shp", "--scale", "zero"});
    EXPECT_EQ(scale.Status, 1);
    EXPECT_NE(scale.Err.find("not a number"), std::string::npos);
    EXPECT_FALSE(Exists("out.shp"));
}

// The case modders meet first: Blender's default export of one object with two materials.
TEST_F(CliObj, FromObjKeepsEveryMaterialAndSaysWhatItChanged) {
    // The faces are written with vertex//normal corners. The last face has nine corners, and two
    // material names longer than 15 characters share their first 15.
    WriteText(P("blender.obj"),
              "# Blender 3.4.1\nmtllib blender.mtl\no Cube\n"
              "v 1 1 -1\nv 1 -1 -1\nv 1 1 1\nv 1 -1 1\nv -1 1 -1\nv -1 -1 -1\nv -1 1 1\nv -1 -1 1\n"
              "vn 0 1 0\nvn 0 -1 0\ns 0\n"
              "usemtl Material\nf 1//1 5//1 7//1 3//1\n"
              "usemtl Spaceship_Hull_Light\nf 6//2 2//2 4//2 8//2\n"
              "usemtl Spaceship_Hull_Dark\nf 1 2 3 4 5 6 7 8 1\n");
    CliRun r = Cli({"from-obj", "blender.obj", "out.shp", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ShpModel model;
    ASSERT_TRUE(model.Load(P("out.shp"))) << model.ShpLoadError;
    std::vector<std::string> names;
    for (const ShpMaterialRef& m : model.Materials) names.push_back(m.NameText());
    // Names are cut to 15 characters. Spaceship_Hull_Dark would then equal Spaceship_Hull_, so it
    // is renamed Spaceship_Hul~1.
    EXPECT_EQ(names, (std::vector<std::string>{"Material       ", "Spaceship_Hull_", "Spaceship_Hul~1"}));
    ASSERT_GE(model.NumSurfaces, 3);
    EXPECT_EQ(model.Surfaces[0].Material, 0);
    EXPECT_EQ(model.Surfaces[1].Material, 1);
    EXPECT_EQ(model.Surfaces[2].Material, 2);
    EXPECT_NE(r.Err.find("moldrake-cli: blender.obj: warning: 1 face with more than 8 corners was split into "),
              std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("moldrake-cli: blender.obj: warning: 1 cut material name met another name and was made "
                         "unique: Spaceship_Hull_Dark -> Spaceship_Hul~1."),
              std::string::npos) << r.Err;
    EXPECT_NE(r.Out.find("{\n  \"Warnings\": [\n    {\n      \"Kind\": \"FacesSplit\",\n      \"Count\": 1,\n"
                         "      \"Lines\": [\n        20\n      ],\n      \"Text\": \"1 face with more than 8"),
              std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("\"Kind\": \"NamesCut\""), std::string::npos) << r.Out;

    // Without --json nothing goes to standard output. The narrow dialect reads the same file as
    // it always did: the faces without texture fields are refused.
    CliRun plain = Cli({"from-obj", "blender.obj", "out.shp"});
    EXPECT_EQ(plain.Status, 0);
    EXPECT_EQ(plain.Out, "");
    // The narrow dialect refuses the faces without texture fields, and an unknown dialect is a
    // usage error.
    CliRun narrow = Cli({"from-obj", "blender.obj", "narrow.shp", "--dialect", "narrow"});
    EXPECT_EQ(narrow.Status, 1);
    EXPECT_FALSE(Exists("narrow.shp"));
    EXPECT_EQ(Cli({"from-obj", "blender.obj", "x.shp", "--dialect", "wide"}).Status, 2);
}

TEST_F(CliObj, ObjNormalizeWritesWhatTempObjHolds) {
    // The input has a CRLF line ending, a number with a trailing zero, a three-value vt, and faces
    // that repeat vertex 1.
    WriteText(P("in.obj"), "# comment\r\nv 1.50 2 3\nvt 0.5 0.5 0\no Thing\nusemtl M\nf 1/1 1/1 1/1\ng G\nf 1 1 1 1\n");
    // The narrow dialect: the material stays with the unnamed group, four plain numbers make a
    // triangle. Indices the faces do not give are left out of the written corners.
    CliRun r = Cli({"obj-normalize", "in.obj", "out.obj", "--dialect", "narrow"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Numbers are rewritten in short form, so 1.50 becomes 1.5, and vt keeps only two values.
    EXPECT_EQ(ReadText(P("out.obj")),
              "mtllib \no Thing\nv 1.5 2 3\n\nvt 0.5 0.5\n\n\n"
              "g \nusemtl M\nf 1/1 1/1 1/1 \n"
              "g G\nusemtl M\nf 1 1 1 \n");
    // The standard dialect (the default): groups named after "o" and "g", the material carried
    // over "g", every corner kept.
    ObjFile::LastMaterial.clear();
    // The default run names the first group Thing, from the o line, and keeps all four corners of
    // the last face.
    r = Cli({"obj-normalize", "in.obj", "out.obj"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadText(P("out.obj")),
              "mtllib \no Thing\nv 1.5 2 3\n\nvt 0.5 0.5\n\n\n"
              "g Thing\nusemtl M\nf 1/1 1/1 1/1 \n"
              "g G\nusemtl M\nf 1 1 1 1 \n");
    // An unknown dialect is a usage error, status 2. A missing input is a failure, status 1, and
    // writes no output.
    EXPECT_EQ(Cli({"obj-normalize", "in.obj", "out.obj", "--dialect", "wide"}).Status, 2);
    EXPECT_EQ(Cli({"obj-normalize", "missing.obj", "out2.obj"}).Status, 1);
    EXPECT_FALSE(Exists("out2.obj"));
}

}  // namespace
}  // namespace moldrake::objtest
