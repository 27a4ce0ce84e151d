// The standard OBJ reader: face forms, runs of materials, relative indices, the text around
// them, refusals, and the same model as the narrow reader on everything "Save Obj" writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "demo/DemoData.h"
#include "obj/ObjTestSupport.h"

namespace moldrake::objtest {
namespace {

using Corner = std::array<int32_t, 3>;

// Flattens a face into (position, texture coordinate, normal) triples so that one EXPECT_EQ
// compares a whole face and prints it on failure; as the cases below show, -1 marks an index the
// corner does not give.
std::vector<Corner> Corners(const ObjFace& face) {
    std::vector<Corner> out;
    for (const ObjFaceVertex& v : face.Vertices) out.push_back({v.PositionIndex, v.TexCoordIndex, v.NormalIndex});
    return out;
}

// Enough entries for the indices of the cases below.
const std::string kLists =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";

// Relative indices count back from the lists read so far: kLists gives 5 positions, 4 texture
// coordinates and 3 normals, so in "-4/-1/-1" the position is 5-4+1 = 2, the texture coordinate is
// 4 and the normal is 3, and a leading "+" reads as the plain number.
TEST(ObjStandardReader, EveryFaceFormPerCornerAnyNumberOfCorners) {
    struct Case {
        const char* Line;
        std::vector<Corner> Expected;
    };
    const Case cases[] = {
        {"f 1 2 3", {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}}},
        {"f 1 2 3 4", {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}, {4, -1, -1}}},
        {"f 1/1 2/2 3/3 4/4", {{1, 1, -1}, {2, 2, -1}, {3, 3, -1}, {4, 4, -1}}},
        {"f 1//1 2//2 3//3", {{1, -1, 1}, {2, -1, 2}, {3, -1, 3}}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/1", {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 1}}},
        {"f 1/1/1 2//2 3/3 4", {{1, 1, 1}, {2, -1, 2}, {3, 3, -1}, {4, -1, -1}}},  // mixed forms
        {"f 1 2 3 4 5 1 2 3 4 5", {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}, {4, -1, -1}, {5, -1, -1},
                                    {1, -1, -1}, {2, -1, -1}, {3, -1, -1}, {4, -1, -1}, {5, -1, -1}}},
        {"f -1 -2 -3", {{5, -1, -1}, {4, -1, -1}, {3, -1, -1}}},              // relative: from the end
        {"f -5/-4/-3 -4/-1/-1 2/+3/1", {{1, 1, 1}, {2, 4, 3}, {2, 3, 1}}},    // relative and "+"
        {"f\t1  2\t3  # a/b/c/d", {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}}},  // tabs, a comment
        {"f 1 2", {{1, -1, -1}, {2, -1, -1}}},                                // kept; the conversion skips it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        ObjModel m = ParseStandard(kLists + c.Line + "\n");
        ASSERT_EQ(m.Groups.size(), 1u);
        ASSERT_EQ(m.Groups[0].Faces.size(), 1u);
        EXPECT_EQ(Corners(m.Groups[0].Faces[0]), c.Expected);
        EXPECT_EQ(m.Groups[0].Faces[0].Line, 13);
    }
}

// A new group starts whenever the material, the "g" name or the "o" name changes, even when the
// material returns to one used before. So the second "usemtl Material" opens a third Cube group
// instead of joining the first, and a bare "g" gives a group with an empty name.
TEST(ObjStandardReader, EachRunOfOneMaterialIsAGroupNamedAfterGOrO) {
    // Blender's default export: one object, two materials, no "g" lines.
    ObjModel m = ParseStandard(kLists +
                               "o Cube\n"
                               "s 0\n"
                               "usemtl Material\n"
                               "f 1 2 3\nf 1 3 4\n"
                               "usemtl Red\n"
                               "f 2 3 4\n"
                               "usemtl Material\n"
                               "f 3 4 5\n"
                               "g Lid\n"              // the material carries over "g"
                               "f 1 2 5\n"
                               "usemtl Red\n"
                               "usemtl Blue\n"        // the last one before the faces counts
                               "f 1 2 4\n"
                               "o Second\n"           // and over "o"
                               "f 2 3 5\n"
                               "g\n"
                               "f 1 4 5\n");
    struct Expected {
        const char* Name;
        const char* Material;
        size_t Faces;
    };
    const Expected expected[] = {{"Cube", "Material", 2}, {"Cube", "Red", 1},    {"Cube", "Material", 1},
                                 {"Lid", "Material", 1},  {"Lid", "Blue", 1},    {"Second", "Blue", 1},
                                 {"", "Blue", 1}};
    ASSERT_EQ(m.Groups.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Groups[i].Name, expected[i].Name);
        EXPECT_EQ(m.Groups[i].MaterialName, expected[i].Material);
        EXPECT_EQ(m.Groups[i].Faces.size(), expected[i].Faces);
    }
    // The model keeps only the last "o" name read, while each group keeps the name that was
    // current when its faces came.
    EXPECT_EQ(m.ObjectName, "Second");

    // Converted, every face keeps its own material.
    ShpModel shp;
    Diagnostics diag;
    // The conversion numbers the materials by first appearance, Material 0, Red 1 and Blue 2, so
    // the eight faces in group order give 0,0 then 1, 0, 0, 2, 2, 2, and NumMaterials counts the
    // three distinct names.
    ASSERT_TRUE(ImportObj(shp, m, 100, diag)) << diag.Error;
    ASSERT_EQ(shp.NumMaterials, 3);
    std::vector<int> materials;
    for (const ShpSurface& s : shp.Surfaces) materials.push_back(s.Material);
    EXPECT_EQ(materials, (std::vector<int>{0, 0, 1, 0, 0, 2, 2, 2}));
}

// Counting lines for the expected numbers: the BOM line is 1, the continued "v 4 5" is 4 with "6"
// as 5, the blank lines are 18 and 19, the continued face starts on 20 and the unterminated last
// face is 22.
TEST(ObjStandardReader, TextAroundTheData) {
    // A byte order mark, CR LF line ends, tabs, "\" continuations (the line keeps the number of
    // its first part), keywords without use, comments and blank lines.
    const std::string text =
        "\xEF\xBB\xBF# exported\r\n"
        "mtllib  ship.mtl \r\n"
        "v\t1 2 3\r\n"
        "v 4 5 \\\r\n"
        "6\r\n"
        "v 7 8 9 1.0\r\n"            // a weight after the coordinates
        "v 0.5 0.5 0.5 0.1 0.2 0.3\n"  // a vertex colour
        "vt 0.25\n"                  // v defaults to 0
        "vt 0.5 0.75 0\n"
        "vn 0 0 1\n"
        "vp 0.5\nmg 1 2\nl 1 2\np 1\ns off\ncstype bezier\nnonsense words here\n"
        "\n   \n"
        "f 1/1/1 2/2/1 \\\n"
        "  3/1/1\n"
        "f 1 2 3";  // no line end at the end
    ObjModel m = ParseStandard(text);
    // The spaces after the library name are not part of it.
    EXPECT_EQ(m.MaterialLibrary, "ship.mtl");
    // Only three coordinates are kept per position, so the weight 1.0 and the colour 0.1 0.2 0.3
    // leave no trace in the list.
    EXPECT_EQ(m.Positions, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0.5f, 0.5f, 0.5f}));
    // Two values per texture coordinate: "vt 0.25" is padded with 0, and the third value of "vt
    // 0.5 0.75 0" is dropped.
    EXPECT_EQ(m.TexCoords, (std::vector<float>{0.25f, 0, 0.5f, 0.75f}));
    EXPECT_EQ(m.Normals, (std::vector<float>{0, 0, 1}));
    ASSERT_EQ(m.Groups.size(), 1u);
    ASSERT_EQ(m.Groups[0].Faces.size(), 2u);
    EXPECT_EQ(Corners(m.Groups[0].Faces[0]), (std::vector<Corner>{{1, 1, 1}, {2, 2, 1}, {3, 1, 1}}));
    // The continued face takes the number of its first part (20), not of the line where it ends
    // (21).
    EXPECT_EQ(m.Groups[0].Faces[0].Line, 20);
    EXPECT_EQ(m.Groups[0].Faces[1].Line, 22);
}

// The list of fixed numbers is followed by 20000 random decimals, and each one goes into its own
// "v" line as the first coordinate.
TEST(ObjStandardReader, NumbersReadAsTheNearestFloat) {
    // Every number is the float nearest to its decimal value, as strtof rounds it, whichever
    // way the reader takes it: short decimals, long ones, exponents, signs, the limits.
    std::vector<std::string> numbers = {
        "0", "-0", "-0.000000", "1.", "+2.5", "0.1", "0.3", "16777215", "16777216", "16777217", "1.4", "-12.345678",
        "123.456789", "0.0000001", "9999999.9", "0.33333334", "3.4028235e38", "1e-45", "1.17549435e-38",
        "2.5E3", "00001.5000", "0.000000001", "4294967295", "1234567890123.5"};
    // A fixed seed gives the same 20000 numbers on every run, so a failure can be repeated.
    std::mt19937 random(20261214);
    for (int i = 0; i < 20000; ++i) {
        // A sign, up to 5 whole digits and 1 to 10 decimals.
        std::string text = (random() % 2 ? "-" : "") + std::to_string(random() % 100000) + ".";
        // Between 1 and 10 decimals follow the point.
        for (unsigned decimals = 1 + unsigned(random() % 10); decimals > 0; --decimals)
            text += char('0' + random() % 10);
        numbers.push_back(text);
    }
    std::string text;
    for (const std::string& n : numbers) text += "v " + n + " 0 0\n";
    ObjModel m = ParseStandard(text);
    // One position per "v" line, so the number at index i is Positions[i * 3].
    ASSERT_EQ(m.NumPositions(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        const float expected = std::strtof(numbers[i].c_str(), nullptr);
        // Compared byte for byte instead of as floats, so "-0" read as +0 would fail here even
        // though the two compare equal as floats.
        EXPECT_EQ(std::memcmp(&m.Positions[i * 3], &expected, sizeof expected), 0)
            << numbers[i] << " read as " << m.Positions[i * 3] << ", not " << expected;
    }
}

// Indices must fit a signed 32-bit integer: 2147483647 is kept as written, "+2" reads as 2 and
// "-1" is the fifth position. One past either limit, an overflowing texture index, or a sign with
// no digits makes the reader fail with an error that quotes the corner.
TEST(ObjStandardReader, IndicesUpToThirtyTwoBits) {
    ObjModel m = ParseStandard(kLists + "f 2147483647 +2 -1\n");
    ASSERT_EQ(m.Groups.size(), 1u);
    EXPECT_EQ(Corners(m.Groups[0].Faces[0]), (std::vector<Corner>{{2147483647, -1, -1}, {2, -1, -1}, {5, -1, -1}}));
    for (const char* corner : {"2147483648", "-2147483649", "1/2147483648", "-", "+"}) {
        const std::string line = kLists + "f 1 2 " + corner + "\n";
        ObjModel refused;
        Diagnostics diag;
        EXPECT_FALSE(ReadStandardObj(refused, line.data(), line.size(), diag)) << corner;
        EXPECT_NE(diag.Error.find(std::string("the face corner \"") + corner + "\""), std::string::npos) << diag.Error;
    }
}

// Each message names the line, and for index errors the corner counted from 1. A relative index
// that reaches before the first entry is refused here by the reader, along with how many entries
// had been read by then.
TEST(ObjStandardReader, RefusesWhatItCannotReadWithTheLineAndTheReason) {
    struct Case {
        std::string Text;
        const char* Why;
    };
    const Case cases[] = {
        {"v 1 2\n", "Line 1: a \"v\" line needs 3 numbers"},
        {"v 1 2 x\n", "Line 1: \"x\" on a \"v\" line is not a number"},
        {"vn 1,0,0\n", "Line 1: \"1,0,0\" on a \"vn\" line is not a number"},
        {"vt\n", "Line 1: a \"vt\" line needs 1 numbers"},
        {"v 0 0 0\nv 1 0 0\nf 1 2 -3\n",
         "Line 3: corner 3: the relative position index -3 names no position; 2 had been read before this line"},
        {"v 0 0 0\nf 1/-1 1/1 1/1\n",
         "Line 2: corner 1: the relative texture coordinate index -1 names no texture coordinate; 0 had been read"},
        {"v 0 0 0\nf 1//-1 1 1\n", "the relative normal index -1 names no normal"},
        {"f 1/2/3/4 1 1\n", "the face corner \"1/2/3/4\" is not of the form v, v/vt, v//vn or v/vt/vn"},
        {"f /1/1 1 1\n", "the face corner \"/1/1\""},
        {"f 1 2 99999999999\n", "the face corner \"99999999999\""},
        {"f 1 2 a\n", "the face corner \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ObjModel m;
        Diagnostics diag;
        EXPECT_FALSE(ReadStandardObj(m, c.Text.data(), c.Text.size(), diag));
        EXPECT_NE(diag.Error.find(c.Why), std::string::npos) << diag.Error;
    }

    // An index beyond the lists is the conversion's to refuse: it says which list and how long.
    ShpModel shp;
    Diagnostics diag;
    EXPECT_FALSE(ImportObj(shp, ParseStandard("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//2\n"), 100, diag));
    EXPECT_EQ(diag.Error, "The face on line 5, corner 3: normal index 2 names no normal; the file has 1.");
}

// Models that cover every surface form "Save Obj" meets: 3 to 8 corners, textured and plain,
// every kind word, normals in every direction, materials changing and repeating.
ShpModel EverySurfaceKind() {
    // Eight vertices so that every index from 0 to 7 built below has a vertex.
    ModelBuilder b;
    for (int i = 0; i < 8; ++i) b.Vertex(int16_t(100 * i), int16_t(-37 * i), int16_t(i * i));
    b.Material("HULL", 1).Material("DARK STEEL", 2).Material("X", 3);
    const uint16_t kinds[] = {0, 0x8000, 0x4000, 0x0800, 0x0400, 0x4004, 0xFFEE, 0x1234};
    int k = 0;
    // Corner counts 3 to 8, each once plain and once textured, give 12 surfaces. So k runs from 0
    // to 11: the materials cycle 1, 2, 3 four times, and the kinds go through all eight values and
    // then the first four again.
    for (uint8_t corners = 3; corners <= 8; ++corners) {
        for (bool textured : {false, true}) {
            std::vector<uint16_t> indices;
            std::vector<int16_t> normals, uv;
            for (uint16_t c = 0; c < corners; ++c) {
                // Because 3 and 8 share no factor, (c*3 + corners) % 8 never repeats a vertex
                // within one surface. With 8 corners it visits 0,3,6,1,4,7,2,5.
                indices.push_back(uint16_t((c * 3 + corners) % 8));
                // Each corner gets its own normal, so the normals differ in direction from corner
                // to corner and surface to surface.
                normals.insert(normals.end(), {int16_t(16384 - c), int16_t(-c * 7), int16_t(c * 911)});
                if (textured) uv.insert(uv.end(), {int16_t(c * 2048), int16_t(16384 - c * 1000)});
            }
            b.Surface(uint8_t(1 + k % 3), indices, normals, uv);
            b.Model.Surfaces.back().Unknown = kinds[k % 8];
            ++k;
        }
    }
    return b.Model;
}

// Covers every field both readers fill that the conversion uses, including each face's line
// number, which appears in conversion errors.
void ExpectSameModel(const ObjModel& a, const ObjModel& b) {
    EXPECT_EQ(a.ObjectName, b.ObjectName);
    EXPECT_EQ(a.MaterialLibrary, b.MaterialLibrary);
    EXPECT_EQ(a.Positions, b.Positions);
    EXPECT_EQ(a.TexCoords, b.TexCoords);
    EXPECT_EQ(a.Normals, b.Normals);
    ASSERT_EQ(a.Groups.size(), b.Groups.size());
    for (size_t g = 0; g < a.Groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        EXPECT_EQ(a.Groups[g].Name, b.Groups[g].Name);
        EXPECT_EQ(a.Groups[g].MaterialName, b.Groups[g].MaterialName);
        ASSERT_EQ(a.Groups[g].Faces.size(), b.Groups[g].Faces.size());
        for (size_t f = 0; f < a.Groups[g].Faces.size(); ++f) {
            EXPECT_EQ(Corners(a.Groups[g].Faces[f]), Corners(b.Groups[g].Faces[f]));
            EXPECT_EQ(a.Groups[g].Faces[f].Line, b.Groups[g].Faces[f].Line);
        }
    }
}

class ReadersAgree : public ObjTempDir {};

// Each model is exported and written to text once, then read by both readers. Agreement is checked
// twice, on the parsed models and again on the converted bytes.
TEST_F(ReadersAgree, OnEverythingSaveObjWrites) {
    Diagnostics diag;
    ASSERT_TRUE(WriteDemoData(P("demo"), diag)) << diag.Error;
    std::vector<std::pair<std::string, ShpModel>> models = {{"every surface kind", EverySurfaceKind()}};
    for (const std::string& name : DemoFileNames()) {
        // The size test comes first because substr with a start past the end would throw for names
        // shorter than four characters.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".SHP") continue;
        ShpModel m;
        ASSERT_TRUE(m.Load(P("demo/" + name))) << m.ShpLoadError;
        models.emplace_back(name, m);
    }
    // The built model plus the four .SHP files among the demo data.
    ASSERT_EQ(models.size(), 5u);
    for (const auto& [name, shp] : models) {
        SCOPED_TRACE(name);
        ObjModel exported;
        ExportObj(shp, exported, 100);
        // LastMaterial is a static member shared by every ObjFile. It is cleared so each text is
        // written from the same starting state whatever model was written before it.
        ObjFile::LastMaterial.clear();
        const std::string text = ObjFile().WriteText(exported);

        const ObjModel narrow = ParseObj(text), standard = ParseStandard(text);
        ExpectSameModel(narrow, standard);
        ShpModel fromNarrow, fromStandard;
        ASSERT_TRUE(ImportObj(fromNarrow, narrow, 100, diag)) << diag.Error;
        ASSERT_TRUE(ImportObj(fromStandard, standard, 100, diag)) << diag.Error;
        // Matching bytes show that the two readers lead to identical converted models. The surface
        // count, checked against the original, shows that no surface was lost on the way out and
        // back.
        EXPECT_EQ(fromNarrow.SaveToBytes(), fromStandard.SaveToBytes());
        EXPECT_EQ(fromStandard.NumSurfaces, shp.NumSurfaces);
    }
}

}  // namespace
}  // namespace moldrake::objtest
