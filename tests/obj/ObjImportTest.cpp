// "Load Obj" conversion: ImportObj, the "Scale: " setting and LoadObjFile.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "obj/ObjTestSupport.h"

namespace moldrake::objtest {
namespace {

ShpModel Import(const std::string& text, float scale = 100) {
    ShpModel model;
    Diagnostics diag;
    EXPECT_TRUE(ImportObj(model, ParseObj(text), scale, diag)) << diag.Error;
    return model;
}

std::vector<int16_t> Xyz(const ShpModel& m, size_t i) {
    const int16_t* w = m.Vertex(i);
    return {w[0], w[1], w[2]};
}

std::string Name(const ShpMaterialRef& ref) { return ref.NameText(); }

TEST(ImportObj, HeaderVerticesScaleAxesAndRounding) {
    ShpModel m = Import(
        "v 1.5 2 -0.25\n"
        "v 0.025 -0.025 0.0049\n"  // 2.5 -> 3, -2.5 -> -3 (from -(y)), 0.49 -> 0
        "v 0 0 0\n",
        100);
    EXPECT_EQ(m.Header.Version, 16);
    EXPECT_EQ(m.Header.Unknown2, 1);
    EXPECT_EQ(m.Header.Unknown1, 0);
    EXPECT_EQ(m.Header.BoundingBoxMax[0], 0);
    EXPECT_EQ(m.LoadMarker, 0);
    EXPECT_EQ(m.ShpLoadError, "No Error");
    EXPECT_EQ(m.VertexStride, 6);
    ASSERT_EQ(m.NumVertices, 3);
    ASSERT_EQ(m.Vertices.size(), 18u);
    EXPECT_EQ(Xyz(m, 0), (std::vector<int16_t>{150, -25, -200}));
    EXPECT_EQ(Xyz(m, 1), (std::vector<int16_t>{3, 0, 3}));
    EXPECT_EQ(m.Vertices[3], 0);
    EXPECT_EQ(m.Vertices[4], 0);
    EXPECT_EQ(m.Vertices[5], 0);
    EXPECT_EQ(m.NumSurfaces, 0);
    EXPECT_EQ(m.NumMaterials, 0);  // no groups at all

    // The product is a 32-bit float before it is rounded: 0.035f * 100 is 3.5000002 -> 4,
    // and 0.045f * 100 rounds to 4.5 exactly -> 5; -0.045 -> -5.
    ShpModel f = Import("v 0.035 0.045 -0.045\n", 100);
    EXPECT_EQ(Xyz(f, 0), (std::vector<int16_t>{4, -5, -5}));
}

TEST(ImportObj, TextureMappingAndFlagsRule) {
    ShpModel m = Import(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
        "vt 0.5 0.25\nvt 0 1\nvt 1 0\nvt 0 0\n"
        "vn 0 0 1\n"
        "g A\n"
        "f 1/1/1 2/2/1 3/3/1\n"   // textured
        "f 1/4/1 2/4/1 3/4/1\n"   // all (0, 0): plain although it names texture coordinates
        "f 1/2/1 2/2/1 3/2/1\n"   // (0, 1) everywhere: textured, all (0, 0) in SHP form
        "f 1/1 2/4 3/4\n");       // position/texture form, no normals
    ASSERT_EQ(m.NumSurfaces, 4);
    const ShpSurface& t = m.Surfaces[0];
    EXPECT_EQ(t.Flags, kFlagsTextured);
    EXPECT_EQ(t.TextureCoords, (std::vector<int16_t>{8192, 12288, 0, 0, 16384, 16384}));
    EXPECT_EQ(t.Indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(t.NumPoints, 3);
    EXPECT_EQ(t.Unknown, 0);
    EXPECT_EQ(t.MaterialUnknown, 0);
    EXPECT_EQ(m.Surfaces[1].Flags, kFlagsPlain);
    EXPECT_TRUE(m.Surfaces[1].TextureCoords.empty());
    EXPECT_EQ(m.Surfaces[2].Flags, kFlagsTextured);
    EXPECT_EQ(m.Surfaces[2].TextureCoords, (std::vector<int16_t>(6, 0)));
    EXPECT_EQ(m.Surfaces[3].Flags, kFlagsTextured);
    EXPECT_EQ(m.Surfaces[3].TextureCoords, (std::vector<int16_t>{8192, 12288, 0, 16384, 0, 16384}));
}

TEST(ImportObj, CornerAndFaceNormals) {
    ShpModel m = Import(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\n"
        "vn 0 1 0\n"          // OBJ up -> SHP (0, 0, -1)
        "vn 3 4 0\n"          // (3, 0, -4) / 5
        "vn 0 0 0\n"          // zero stays zero
        "vn 0 -16384 0\n"     // already a scaled unit normal: kept
        "vn 9459 -9459 9459\n"
        "g A\n"
        "f 1/1/1 2/1/2 3/1/3\n"
        "f 1/1/4 2/1/5 3/1/4\n"
        "f 1 2 3\n"           // no normals: every corner takes the face normal
        "f 1 3 2\n"           // the other winding
        "f 1 2 4\n"
        "f 1 1 2\n");         // no area: zero
    ASSERT_EQ(m.NumSurfaces, 6);
    EXPECT_EQ(m.Surfaces[0].PointNormals, (std::vector<int16_t>{0, 0, -16384, 9830, 0, -13107, 0, 0, 0}));
    EXPECT_EQ(m.Surfaces[1].PointNormals, (std::vector<int16_t>{0, 0, 16384, 9459, 9459, 9459, 0, 0, 16384}));
    // The triangle in the OBJ x-y plane, counter-clockwise seen from +z: OBJ normal +z, SHP +y.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(m.Surfaces[s].Normal[0], 0);
        EXPECT_EQ(m.Surfaces[s].Normal[1], 16384);
        EXPECT_EQ(m.Surfaces[s].Normal[2], 0);
    }
    EXPECT_EQ(m.Surfaces[2].PointNormals, (std::vector<int16_t>{0, 16384, 0, 0, 16384, 0, 0, 16384, 0}));
    EXPECT_EQ(m.Surfaces[3].Normal[1], -16384);
    // Triangle in the OBJ x-z plane (0,0,0), (1,0,0), (0,0,1): OBJ normal -y, SHP +z.
    EXPECT_EQ(m.Surfaces[4].Normal[0], 0);
    EXPECT_EQ(m.Surfaces[4].Normal[1], 0);
    EXPECT_EQ(m.Surfaces[4].Normal[2], 16384);
    EXPECT_EQ(m.Surfaces[5].PointNormals, (std::vector<int16_t>(9, 0)));
}

TEST(ImportObj, MaterialTableFromGroups) {
    ShpModel m = Import(
        "v 0 0 0\n"
        "g G1\nusemtl A\nf 1 1 1\n"
        "g G2\nusemtl B\nf 1 1 1\n"
        "g G3\nusemtl a\nf 1 1 1\nf 1 1 1\n"
        "g G4\nusemtl Dark-Steel\n"          // no faces: still an entry
        "g G5\nusemtl DARK STEEL\nf 1 1 1\n"  // same entry as the hyphenated name
        "g G6\nf 1 1 1\n"                     // no usemtl: 15 spaces
        "g G7\nusemtl ABCDEFGHIJKLMNOPQ\nf 1 1 1\n"
        "g G8\nusemtl ABCDEFGHIJKLMNOzz\n");  // the same first 15 characters: kept apart
    ASSERT_EQ(m.NumMaterials, 6);
    ASSERT_EQ(m.Materials.size(), 6u);
    EXPECT_EQ(Name(m.Materials[0]), "A              ");
    EXPECT_EQ(Name(m.Materials[1]), "B              ");
    EXPECT_EQ(Name(m.Materials[2]), "Dark Steel     ");
    EXPECT_EQ(Name(m.Materials[3]), std::string(15, ' '));
    EXPECT_EQ(Name(m.Materials[4]), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Name(m.Materials[5]), "ABCDEFGHIJKLM~1");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.Materials[i].ID, i);
        EXPECT_EQ(m.Materials[i].Unknown, 0);
        EXPECT_EQ(m.Materials[i].Name[15], '\0');
    }
    ASSERT_EQ(m.NumSurfaces, 7);
    ASSERT_EQ(m.Surfaces.size(), 7u);
    std::vector<int> materials;
    for (const ShpSurface& s : m.Surfaces) materials.push_back(s.Material);
    EXPECT_EQ(materials, (std::vector<int>{0, 1, 0, 0, 2, 3, 4}));
}

struct Refusal {
    const char* Text;
    std::vector<std::string> MessageParts;
};

TEST(ImportObj, RefusesFilesItCannotUseAndKeepsTheModel) {
    const std::string v3 = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    const std::vector<Refusal> cases = {
        {"f 1 2 4\n", {"line 6", "corner 3", "position index 4", "the file has 3"}},
        {"f 1 0 2\n", {"line 6", "corner 2", "position index 0", "count from 1"}},
        {"f -1 -2 -3\n", {"line 6", "corner 1", "relative"}},
        {"f 1 -2 -3\n", {"line 6", "corner 2", "relative", "-2", "not supported"}},
        {"f 1 2\n", {"line 6", "corner 3", "no position index"}},
        {"g A\nf 1/1/1 2/2/1 3/1/1\n", {"line 7", "corner 2", "texture coordinate index 2", "the file has 1"}},
        {"f 1/1/1 2/1/0 3/1/1\n", {"line 6", "corner 2", "normal index 0"}},
        {"f 1/1/1 2/1/1 3/1/-4\n", {"line 6", "corner 3", "relative"}},
        {"vn nan 0 0\nf 1/1/2 2/1/1 3/1/1\n", {"line 7", "normal 2", "not a finite"}},
        {"v 400 0 0\nf 1 2 3\n", {"Position 4", "-32768 to 32767", "smaller \"Scale: \""}},
        {"v 0 0 -328\n", {"Position 4", "smaller \"Scale: \""}},
        {"vt 3 0\nf 1/2/1 2/2/1 3/2/1\n", {"line 7", "texture coordinate 2", "-32768 to 32767"}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.Text);
        ShpModel model;
        model.Header.Version = 14;
        model.FileName = "kept.shp";
        model.Vertices = {1, 2, 3, 4};
        model.NumVertices = 1;
        model.VertexStride = 4;
        Diagnostics diag;
        EXPECT_FALSE(ImportObj(model, ParseObj(v3 + c.Text), 100, diag));
        for (const std::string& part : c.MessageParts) EXPECT_NE(diag.Error.find(part), std::string::npos) << diag.Error;
        EXPECT_EQ(model.Header.Version, 14);
        EXPECT_EQ(model.Vertices, (std::vector<int16_t>{1, 2, 3, 4}));
        EXPECT_EQ(model.VertexStride, 4);
    }
}

TEST(ImportObj, LimitsOfTheModelsFields) {
    ShpModel model;
    // The reason ImportObj refuses `obj` for ("" when it converts it).
    auto refusal = [&model](const ObjModel& obj) {
        Diagnostics diag;
        return ImportObj(model, obj, 100, diag) ? std::string() : diag.Error;
    };

    ObjModel many;
    many.Positions.assign(65536 * 3, 0.0f);
    const std::string tooMany = refusal(many);
    EXPECT_NE(tooMany.find("65536 positions"), std::string::npos) << tooMany;
    EXPECT_NE(tooMany.find("65535"), std::string::npos) << tooMany;
    many.Positions.resize(65535 * 3);
    EXPECT_EQ(refusal(many), "");
    EXPECT_EQ(model.NumVertices, 65535);

    ObjModel faces;
    faces.Positions = {0, 0, 0};
    faces.Groups.resize(1);
    ObjFace f;
    f.Vertices.assign(3, ObjFaceVertex{1, -1, -1});
    faces.Groups[0].Faces.assign(65536, f);
    EXPECT_NE(refusal(faces).find("65536 faces"), std::string::npos) << refusal(faces);

    ObjModel materials;
    for (int i = 0; i < 257; ++i) {
        ObjGroup g;
        g.MaterialName = "M" + std::to_string(i);
        materials.Groups.push_back(g);
    }
    EXPECT_NE(refusal(materials).find("256 materials"), std::string::npos) << refusal(materials);
    materials.Groups.pop_back();
    ASSERT_EQ(refusal(materials), "");
    EXPECT_EQ(model.NumMaterials, 256);
    EXPECT_EQ(model.Materials[255].ID, 255);

    // A face of fewer than 3 corners makes no surface and is counted (built in memory: no line).
    ObjModel two;
    two.Positions = {0, 0, 0};
    two.Groups.resize(1);
    ObjFace small;
    small.Vertices.assign(2, ObjFaceVertex{1, -1, -1});
    two.Groups[0].Faces.push_back(small);
    Diagnostics diag;
    ASSERT_TRUE(ImportObj(model, two, 100, diag)) << diag.Error;
    EXPECT_EQ(model.NumSurfaces, 0);
    ASSERT_EQ(diag.List.size(), 1u);
    EXPECT_EQ(FormatWarning(diag.List[0]), "1 face with fewer than 3 corners was skipped.");
}

TEST(ReadObjScale, AcceptsPositiveNumbersOnly) {
    struct Case {
        const char* Text;
        bool Ok;
        float Value;
        const char* Why;
    };
    const std::vector<Case> cases = {
        {"100", true, 100, ""},   {" 2.5", true, 2.5f, ""},          {"50abc", true, 50, ""},
        {"1e1", true, 10, ""},    {"0", false, 0, "greater than 0"}, {"-3", false, 0, "greater than 0"},
        {"abc", false, 0, "not a number"}, {"", false, 0, "not a number"}, {"1e999", false, 0, "too large"},
        {"1e-50", false, 0, "greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        float scale = -1;
        Diagnostics diag;
        EXPECT_EQ(ReadObjScale(c.Text, scale, diag), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(scale, c.Value);
        } else {
            EXPECT_NE(diag.Error.find(c.Why), std::string::npos) << diag.Error;
            EXPECT_NE(diag.Error.find("\"Scale: \""), std::string::npos) << diag.Error;
            EXPECT_EQ(scale, -1);
        }
    }
}

class LoadObj : public ObjTempDir {};

TEST_F(LoadObj, WritesTempObjAndConverts) {
    WriteText(P("in.obj"), "v 1 2 3\nusemtl Steel\nf 1/1/1 1/1/1 1/1/1 # x/\n");
    ImportExportSettings options;
    options.ScaleText = "50";
    options.Dialect = ObjDialect::Narrow;
    ShpModel model;
    Diagnostics diag;
    ASSERT_TRUE(LoadObjFile(P("in.obj"), options, model, P("temp.obj"), diag)) << diag.Error;
    EXPECT_EQ(Xyz(model, 0), (std::vector<int16_t>{50, 150, -100}));
    // The parsed model as the writer writes it: the face was skipped (7 slashes).
    EXPECT_EQ(ReadText(P("temp.obj")), "mtllib \no \nv 1 2 3\n\n\n\ng \nusemtl Steel\n");
    ASSERT_EQ(model.NumMaterials, 1);
    EXPECT_EQ(model.NumSurfaces, 0);
}

TEST_F(LoadObj, UnreadableFileGivesAnEmptyModelAndARefusedOneKeepsIt) {
    ShpModel model;
    model.Header.Version = 13;
    Diagnostics diag;
    ASSERT_TRUE(LoadObjFile(P("missing.obj"), ImportExportSettings(), model, P("temp.obj"), diag));
    EXPECT_EQ(model.Header.Version, 16);
    EXPECT_EQ(model.NumVertices, 0);
    EXPECT_EQ(ReadText(P("temp.obj")), "mtllib \no \n\n\n\n");

    WriteText(P("bad.obj"), "v 0 0 0\nf 1 2 3\n");
    model.Header.Version = 13;
    Diagnostics bad;
    EXPECT_FALSE(LoadObjFile(P("bad.obj"), ImportExportSettings(), model, "", bad));
    EXPECT_NE(bad.Error.find("line 2"), std::string::npos) << bad.Error;
    EXPECT_EQ(model.Header.Version, 13);

    ImportExportSettings zero;
    zero.ScaleText = "0";
    Diagnostics scale;
    EXPECT_FALSE(LoadObjFile(P("missing.obj"), zero, model, "", scale));
    EXPECT_NE(scale.Error.find("Scale"), std::string::npos);
    EXPECT_EQ(model.Header.Version, 13);
}

}  // namespace
}  // namespace moldrake::objtest

namespace moldrake::objtest {
namespace {

// Seeded random files built from the dialect's pieces, read by either reader: the reader or
// the conversion refuses with a reason, or the model's every surface names existing vertices.
TEST(ImportObj, RandomFilesAreRefusedOrWhole) {
    const std::vector<std::string> pieces = {"v ", "vt ", "vn ", "f ", "g ", "usemtl ", "o ", "1", "2", "3", "-1",
                                             "0", "010", "0x", "/", "//", " ", "  ", "1e9", "nan", "0.5", "#"};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int converted = 0, refused = 0;
    for (int file = 0; file < 300; ++file) {
        std::string text;
        for (int line = 0; line < 30; ++line) {
            int n = 1 + int(next() >> 28);
            for (int k = 0; k < n; ++k) text += pieces[(next() >> 8) % pieces.size()];
            text += "\n";
        }
        ShpModel model;
        Diagnostics diag;
        ObjModel standard;
        const bool ok = file % 2 ? ImportObj(model, ParseObj(text), 100, diag)
                                 : ReadStandardObj(standard, text.data(), text.size(), diag) &&
                                       ImportObj(model, standard, 100, diag);
        if (ok) {
            ++converted;
            for (const ShpSurface& s : model.Surfaces) {
                ASSERT_EQ(s.Indices.size(), s.NumPoints);
                for (uint16_t i : s.Indices) ASSERT_LT(i, model.NumVertices) << text;
            }
        } else {
            ++refused;
            EXPECT_FALSE(diag.Error.empty());
        }
    }
    EXPECT_GT(converted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace moldrake::objtest

namespace moldrake::objtest {
namespace {

// An OBJ text of one polygon in the plane z = 0.5 (OBJ axes), corner c at `points[c]`, with its
// own texture coordinate and normal per corner (vt c, vn c).
std::string PolygonObj(const std::vector<std::array<double, 2>>& points) {
    std::string text, face = "f";
    for (size_t c = 0; c < points.size(); ++c) {
        text += "v " + std::to_string(points[c][0]) + " " + std::to_string(points[c][1]) + " 0.5\n";
        text += "vt " + std::to_string(0.01 * double(c + 1)) + " 0.5\n";
        text += "vn 0 0." + std::to_string(c + 1) + " 1\n";
        face += " " + std::to_string(c + 1) + "/" + std::to_string(c + 1) + "/" + std::to_string(c + 1);
    }
    return text + "usemtl M\n" + face + "\n";
}

TEST(ImportObj, PolygonsWithMoreThanEightCornersAreSplitInsideThemselves) {
    for (size_t n = 9; n <= 40; ++n) {
        for (bool convex : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (convex ? " corners, convex" : " corners, a star"));
            // A regular polygon, or a star whose every other corner is pulled in (not convex).
            std::vector<std::array<double, 2>> points;
            for (size_t c = 0; c < n; ++c) {
                const double a = 2 * M_PI * double(c) / double(n);
                const double r = convex || c % 2 == 0 ? 100 : 45;
                points.push_back({r * std::cos(a), r * std::sin(a)});
            }
            ObjModel obj = ParseStandard(PolygonObj(points));
            ShpModel m;
            Diagnostics diag;
            ASSERT_TRUE(ImportObj(m, obj, 100, diag)) << diag.Error;
            const Warnings& warnings = diag.List;

            double original = 0, pieces = 0;
            for (size_t c = 0; c < n; ++c)
                original += points[c][0] * -points[(c + 1) % n][1] - points[(c + 1) % n][0] * -points[c][1];
            original *= 100 * 100 / 2.0;  // OBJ (x, y) is SHP (x, -z): the area as seen in SHP x and -z
            for (const ShpSurface& s : m.Surfaces) {
                ASSERT_GE(s.NumPoints, 3);
                ASSERT_LE(s.NumPoints, 8);
                if (!convex) {
                    EXPECT_EQ(s.NumPoints, 3);
                }
                // Every piece winds as the polygon does and lies inside it: no piece has negative
                // area, and the areas add up to the polygon's.
                double twice = 0;
                for (size_t c = 0; c < s.NumPoints; ++c) {
                    const int16_t* a = m.Vertex(s.Indices[c]);
                    const int16_t* b = m.Vertex(s.Indices[(c + 1) % s.NumPoints]);
                    twice += double(a[0]) * b[2] - double(b[0]) * a[2];
                }
                EXPECT_GT(twice / 2 * (original > 0 ? 1 : -1), 0);
                pieces += twice / 2;
                // The corners keep their own texture coordinates and normals.
                for (size_t c = 0; c < s.NumPoints; ++c) {
                    const size_t corner = s.Indices[c];
                    EXPECT_EQ(s.TextureCoords[c * 2], int16_t(std::lround(16384 * 0.01 * double(corner + 1))));
                    const double ny = std::stod("0." + std::to_string(corner + 1));
                    EXPECT_NEAR(s.PointNormals[c * 3 + 2], -16384 * ny / std::sqrt(1 + ny * ny), 1);
                }
            }
            EXPECT_NEAR(std::fabs(pieces), std::fabs(original), std::fabs(original) * 0.001);
            // Fans of up to 8 corners, or triangles.
            EXPECT_EQ(m.NumSurfaces, convex ? (n - 2 + 5) / 6 : n - 2);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].Kind, WarningKind::FacesSplit);
            EXPECT_EQ(warnings[0].Count, 1u);
            EXPECT_EQ(warnings[0].Surfaces, m.NumSurfaces);
            EXPECT_EQ(warnings[0].Lines, (std::vector<int>{int(3 * n + 2)}));
        }
    }
}

TEST(ImportObj, LongMaterialNamesAreCutAndKeptApart) {
    ObjModel obj = ParseStandard(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
        "usemtl Spaceship_Hull_Dark\nf 1 2 3\n"
        "usemtl Spaceship_Hull_Light\nf 1 2 3\n"
        "usemtl SPACESHIP_HULL_DARK\nf 1 2 3\n"     // the same name as the first one
        "usemtl Spaceship_Hul~1\nf 1 2 3\n"          // a name that fits and is taken first
        "usemtl Spaceship_Hull_Lighter\nf 1 2 3\n"
        "usemtl Glass\nf 1 2 3\n");
    ShpModel m;
    Diagnostics diag;
    ASSERT_TRUE(ImportObj(m, obj, 1, diag)) << diag.Error;
    const Warnings& warnings = diag.List;
    std::vector<std::string> names;
    for (const ShpMaterialRef& ref : m.Materials) names.push_back(ref.NameText());
    EXPECT_EQ(names, (std::vector<std::string>{"Spaceship_Hull_", "Spaceship_Hul~2", "Spaceship_Hul~1",
                                               "Spaceship_Hul~3", "Glass          "}));
    std::vector<int> materials;
    for (const ShpSurface& s : m.Surfaces) materials.push_back(s.Material);
    EXPECT_EQ(materials, (std::vector<int>{0, 1, 0, 2, 3, 4}));

    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(FormatWarning(warnings[0]),
              "3 material names longer than 15 characters were cut: Spaceship_Hull_Dark -> Spaceship_Hull_, "
              "Spaceship_Hull_Light -> Spaceship_Hul~2, Spaceship_Hull_Lighter -> Spaceship_Hul~3.");
    EXPECT_EQ(warnings[0].Lines, (std::vector<int>{5, 7, 13}));
    EXPECT_EQ(FormatWarning(warnings[1]),
              "2 cut material names met other names and were made unique: Spaceship_Hull_Light -> "
              "Spaceship_Hul~2, Spaceship_Hull_Lighter -> Spaceship_Hul~3.");
}

TEST(ImportObj, WarningsSayWhatWasChangedOrLeftOut) {
    GameResources res;
    MatMaterial known = MakeMatMaterial("HULL", 5, "");
    res.MothsLibrary = Library({known});
    const std::string text =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 2 2 0\n"
        "f 1 2 3\n"                    // 5: no material
        "f 1 2\n"                      // 6: skipped
        "usemtl hull\nf 1 2 3\n"       // 8: known, in another letter case
        "usemtl Red\nf 1 1 2\n"        // 10: unknown, degenerate (two distinct positions)
        "f 1 2 3 4 1 2 3 4 1\n"        // 11: split (it overlaps itself: into triangles)
        "usemtl Green\n"               // 12: no faces: not reported
        "usemtl Blue\nf 2 3 4\nf 1 2 2 2\n";  // 14, 15: unknown, degenerate
    ShpModel m;
    Diagnostics diag;
    ASSERT_TRUE(ImportObj(m, ParseStandard(text), 1, diag, &res)) << diag.Error;
    std::vector<std::string> said;
    for (const Warning& w : diag.List) said.push_back(std::string(WarningKindName(w.Kind)) + ": " + FormatWarning(w));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "FacesSplit: 1 face with more than 8 corners was split into 7 surfaces (line 11).",
                        "FacesSkipped: 1 face with fewer than 3 corners was skipped (line 6).",
                        "DegenerateFaces: 2 faces have fewer than 3 distinct corners and were converted as they "
                        "stand (lines 10, 15).",
                        "FacesWithoutMaterial: 1 face has no material (line 5); its surface uses the material "
                        "entry without a name.",
                        "UnknownMaterials: 2 materials are in no loaded library and will show in the default "
                        "blue: Red, Blue (lines 10, 14).",
                    }));
    EXPECT_EQ(m.NumSurfaces, 12);

    // Without libraries nothing is said about them; a clean file gives no warnings at all.
    Diagnostics withoutLibraries, clean;
    ASSERT_TRUE(ImportObj(m, ParseStandard(text), 1, withoutLibraries));
    EXPECT_EQ(withoutLibraries.List.size(), 4u);
    ASSERT_TRUE(ImportObj(m, ParseStandard("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl HULL\nf 1 2 3\n"), 1, clean, &res));
    EXPECT_FALSE(clean.HasWarnings());

    // Many cases: the first lines, then "...".
    std::string many = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < 7; ++i) many += "f 1 2\n";
    Diagnostics skipped;
    ASSERT_TRUE(ImportObj(m, ParseStandard(many), 1, skipped));
    const Warnings& warnings = skipped.List;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(FormatWarning(warnings[0]),
              "7 faces with fewer than 3 corners were skipped (lines 4, 5, 6, 7, 8, ...).");
}

}  // namespace
}  // namespace moldrake::objtest
