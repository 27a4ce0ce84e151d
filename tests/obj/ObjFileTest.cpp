// The OBJ reader's narrow dialect and the writer's exact text.
#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "obj/ObjTestSupport.h"

namespace moldrake::objtest {
namespace {

struct Corner {
    int32_t P, T, N;
};

std::vector<Corner> Corners(const ObjFace& face) {
    std::vector<Corner> out;
    for (const ObjFaceVertex& v : face.Vertices) out.push_back({v.PositionIndex, v.TexCoordIndex, v.NormalIndex});
    return out;
}

bool operator==(const Corner& a, const Corner& b) { return a.P == b.P && a.T == b.T && a.N == b.N; }
std::ostream& operator<<(std::ostream& os, const Corner& c) {
    return os << "(" << c.P << "," << c.T << "," << c.N << ")";
}

struct FaceCase {
    const char* Line;
    std::vector<Corner> Expected;  // empty: no face is made
};

TEST(ObjReaderFaces, FormIsChosenBySlashCountAndScannedLikeScanf) {
    const Corner X{-1, -1, -1};
    const std::vector<FaceCase> cases = {
        {"f 3 1 2", {{3, -1, -1}, {1, -1, -1}, {2, -1, -1}}},
        {"f 4/2 5/3 6/1", {{4, 2, -1}, {5, 3, -1}, {6, 1, -1}}},
        {"f 1/2/3 4/5/6 7/8/9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/4", {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5 6/6/6 7/7/7 8/8/8",
         {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5 6/6/6 7/7/7 8/8/8 9/9/9", {}},  // 18 slashes
        {"f 1 2 3 4", {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}}},            // the first three only
        {"f 1/1 2/2 3/3 4/4", {}},                                         // four slashes
        {"f 1//1 2//2 3//3", {{1, -1, -1}, X, X}},                         // stops at the empty field
        {"f 010 0x1A -2", {{8, -1, -1}, {26, -1, -1}, {-2, -1, -1}}},      // octal, hexadecimal, sign
        {"f 1 2 3 # see a/b/c/d", {{1, -1, -1}, X, X}},                    // slashes in a comment count
        {"f 1 x 3", {{1, -1, -1}, X, X}},                                  // a field that does not match
        {"f", {X, X, X}},                                                  // too short: nothing read
        {"f  1 / 2   3/4 5/6", {{1, -1, -1}, X, X}},                       // "/" must follow the number
        {"f 1/ 2 3/\t4 5/6", {{1, 2, -1}, {3, 4, -1}, {5, 6, -1}}},        // "%i" skips white space
        {"f 99999999999 1 2", {{2147483647, -1, -1}, {1, -1, -1}, {2, -1, -1}}},  // saturates
        {"f 09 1 2", {{0, -1, -1}, {9, -1, -1}, {1, -1, -1}}},             // "0" octal, then "9" as scanf
        {"f 0x 1 2", {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}},             // a bare "0x" reads as 0
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.Line);
        ObjModel model = ParseObj(std::string(c.Line) + "\n");
        ASSERT_EQ(model.Groups.size(), 1u) << "a face line always makes the unnamed group";
        EXPECT_EQ(model.Groups[0].Name, "");
        if (c.Expected.empty()) {
            EXPECT_TRUE(model.Groups[0].Faces.empty());
        } else {
            ASSERT_EQ(model.Groups[0].Faces.size(), 1u);
            EXPECT_EQ(Corners(model.Groups[0].Faces[0]), c.Expected);
            EXPECT_EQ(model.Groups[0].Faces[0].Line, 1);
        }
    }
}

TEST(ObjReaderLines, GroupsMaterialsObjectAndLibrary) {
    ObjModel model = ParseObj(
        "# comment\n"
        "usemtl Early\n"        // before any g: the unnamed group
        "f 1 2 3\n"
        "o Ship Body\n"         // no group
        "mtllib  ship.mtl\n"
        "g Hull\n"
        "f 1 2 3\n"
        "usemtl First\n"
        "f 2 3 4\n"
        "usemtl Second\n"
        "s 1\n"
        "g\n"                   // too short for a name
        "u\n"                   // any line starting with u: empty material
        "mX\n"                  // any line starting with m
        "g Empty One\n"
        "usemtl Mat With Spaces  \n");
    EXPECT_EQ(model.ObjectName, "Ship Body");
    EXPECT_EQ(model.MaterialLibrary, "");
    ASSERT_EQ(model.Groups.size(), 4u);
    EXPECT_EQ(model.Groups[0].Name, "");
    EXPECT_EQ(model.Groups[0].MaterialName, "Early");
    EXPECT_EQ(model.Groups[0].Faces.size(), 1u);
    EXPECT_EQ(model.Groups[1].Name, "Hull");
    EXPECT_EQ(model.Groups[1].MaterialName, "Second");
    ASSERT_EQ(model.Groups[1].Faces.size(), 2u);
    EXPECT_EQ(model.Groups[1].Faces[0].Line, 7);
    EXPECT_EQ(model.Groups[1].Faces[1].Line, 9);
    EXPECT_EQ(model.Groups[2].Name, "");
    EXPECT_EQ(model.Groups[2].MaterialName, "");
    EXPECT_EQ(model.Groups[3].Name, "Empty One");
    EXPECT_EQ(model.Groups[3].MaterialName, "Mat With Spaces  ");
    EXPECT_TRUE(model.Groups[3].Faces.empty());

    EXPECT_EQ(ParseObj("mtllib  ship.mtl\n").MaterialLibrary, " ship.mtl");
    EXPECT_EQ(ParseObj("o Ship\ng Body\n").Groups.size(), 1u);
}

TEST(ObjReaderLines, VertexLines) {
    ObjModel model = ParseObj(
        "v 1.5 -2 3e2\n"
        "v 4 5\n"          // z missing: 0
        "v\t7 8 9\n"       // tab: skipped
        "vp 1 2 3\n"       // skipped
        "v x 1 2\n"        // nothing readable: zeros
        "vt 0.25 0.75 0.5\n"
        "vn 0 1 -0\n"
        "vn\n"             // too short: zeros
        "v 0.1 0.2 0.3");  // last line without a line feed
    EXPECT_EQ(model.Positions, (std::vector<float>{1.5f, -2, 300, 4, 5, 0, 0, 0, 0, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(model.TexCoords, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(model.Normals, (std::vector<float>{0, 1, 0, 0, 0, 0}));
}

TEST(ObjReaderLines, LongLinesKeep255CharactersAndSkipTheRest) {
    // The tail of a long line would be a vertex line if it were taken as a line of its own.
    std::string name(300, 'A');
    std::string longComment = "# " + std::string(253, 'x') + "v 5 5 5";
    ObjModel model = ParseObj("g " + name + "\n" + longComment + "\nf 1 2 3\n");
    ASSERT_EQ(model.Groups.size(), 1u);
    EXPECT_EQ(model.Groups[0].Name, std::string(253, 'A'));
    EXPECT_TRUE(model.Positions.empty());
    ASSERT_EQ(model.Groups[0].Faces.size(), 1u);
    EXPECT_EQ(model.Groups[0].Faces[0].Line, 3);

    // Exactly 255 characters is read whole.
    ObjModel exact = ParseObj("g " + std::string(253, 'B') + "\ng C\n");
    ASSERT_EQ(exact.Groups.size(), 2u);
    EXPECT_EQ(exact.Groups[0].Name, std::string(253, 'B'));
    EXPECT_EQ(exact.Groups[1].Name, "C");
}

TEST(ObjReaderLines, CarriageReturnLineEndsAndNulBytes) {
    ObjModel model = ParseObj(std::string("g Hull\r\nusemtl Steel\r\nv 1 2 3\r\ng A\0B\n", 37));
    ASSERT_EQ(model.Groups.size(), 2u);
    EXPECT_EQ(model.Groups[0].MaterialName, "Steel");
    EXPECT_EQ(model.Groups[1].Name, "A");
    EXPECT_EQ(model.Positions, (std::vector<float>{1, 2, 3}));
}

class ObjFileIo : public ObjTempDir {};

TEST_F(ObjFileIo, ReadAddsToTheModelAndRefusesMissingFiles) {
    WriteText(P("a.obj"), "v 1 2 3\ng G\nf 1 1 1\n");
    ObjModel model;
    ObjFile file;
    EXPECT_TRUE(file.Read(model, P("a.obj"), test::Checked()));
    EXPECT_TRUE(file.Read(model, P("a.obj"), test::Checked()));  // the same object serves again, adding to the model
    EXPECT_EQ(model.NumPositions(), 2u);
    EXPECT_EQ(model.Groups.size(), 2u);

    ObjModel untouched;
    for (const std::string& path : {P("missing.obj"), std::string(), Dir.string() /* a directory */}) {
        Diagnostics diag;
        EXPECT_FALSE(file.Read(untouched, path, diag)) << path;
        EXPECT_FALSE(diag.Ok()) << path;
    }
    EXPECT_TRUE(untouched.Groups.empty());
}

ObjModel SampleModel() {
    ObjModel m;
    m.MaterialLibrary = "ship.mtl";
    m.ObjectName = "SHPObject";
    m.Positions = {1.5f, -0.25f, 100, 1.0f / 3, 1e6f, 0.00001f};
    m.TexCoords = {0.5f, 0.25f};
    m.Normals = {0, -16384, 0};
    ObjGroup a;
    a.Name = "Surface0";
    a.MaterialName = "DARK-STEEL";
    ObjFace f;
    f.Vertices = {{1, 1, 1}, {2, 1, 1}, {1, 1, 1}};
    a.Faces.push_back(f);
    ObjGroup b;
    b.Name = "Surface1";
    b.Faces.push_back(f);
    m.Groups = {a, b};
    return m;
}

// The writer's text is a contract (other tools and temp.obj readers rely on it). When a change
// to it is intended, update this expected text together with the writer.
TEST_F(ObjFileIo, WriterGoldenText) {
    const std::string expected =
        "mtllib ship.mtl\n"
        "o SHPObject\n"
        "v 1.5 -0.25 100\n"
        "v 0.333333 1e+06 1e-05\n"
        "\n"
        "vt 0.5 0.25\n"
        "\n"
        "vn 0 -16384 0\n"
        "\n"
        "g Surface0\n"
        "usemtl DARK-STEEL\n"
        "f 1/1/1 2/1/1 1/1/1 \n"
        "g Surface1\n"
        "usemtl DARK-STEEL\n"
        "f 1/1/1 2/1/1 1/1/1 \n";
    ObjFile file;
    ASSERT_TRUE(file.Write(SampleModel(), P("out.obj"), test::Checked()));
    EXPECT_EQ(ReadText(P("out.obj")), expected);
    EXPECT_EQ(ObjFile::LastMaterial, "DARK-STEEL");
}

TEST_F(ObjFileIo, EmptyModelAndTheProcessWideLastMaterial) {
    ObjFile file;
    EXPECT_EQ(file.WriteText(ObjModel()), "mtllib \no \n\n\n\n");

    ObjModel onlyEmpty;
    onlyEmpty.Groups.resize(1);
    onlyEmpty.Groups[0].Name = "G";
    // Nothing written yet in this run: "usemtl " with nothing after it.
    EXPECT_EQ(file.WriteText(onlyEmpty), "mtllib \no \n\n\n\ng G\nusemtl \n");
    ASSERT_TRUE(file.Write(SampleModel(), P("first.obj"), test::Checked()));
    // Another ObjFile, another file: the last material carries over.
    ObjFile other;
    ASSERT_TRUE(other.Write(onlyEmpty, P("second.obj"), test::Checked()));
    EXPECT_EQ(ReadText(P("second.obj")), "mtllib \no \n\n\n\ng G\nusemtl DARK-STEEL\n");
}

TEST_F(ObjFileIo, FailedWriteLeavesOldFileAndLastMaterial) {
    WriteText(P("old.obj"), "old content\n");
    ObjFile file;
    Diagnostics diag;
    FailNextWriteAfterBytes = 10;
    EXPECT_FALSE(file.Write(SampleModel(), P("old.obj"), diag));
    EXPECT_EQ(diag.Error, "The file " + P("old.obj") + " could not be written: simulated write failure.");
    EXPECT_EQ(ReadText(P("old.obj")), "old content\n");
    EXPECT_EQ(ObjFile::LastMaterial, "");
    EXPECT_EQ(Files(), (std::vector<std::string>{"old.obj"}));

    Diagnostics noFolder, noName;
    EXPECT_FALSE(file.Write(SampleModel(), P("no/such/dir/x.obj"), noFolder));
    EXPECT_FALSE(noFolder.Ok());
    EXPECT_FALSE(file.Write(SampleModel(), "", noName));
    EXPECT_EQ(noName.Error, "No file name was given to write to.");
}

TEST_F(ObjFileIo, WrittenTextReadsBackToTheSameModel) {
    ObjModel original = SampleModel();
    ObjFile file;
    ASSERT_TRUE(file.Write(original, P("a.obj"), test::Checked()));
    ObjModel back;
    ASSERT_TRUE(file.Read(back, P("a.obj"), test::Checked()));
    EXPECT_EQ(back.MaterialLibrary, original.MaterialLibrary);
    EXPECT_EQ(back.ObjectName, original.ObjectName);
    EXPECT_EQ(back.TexCoords, original.TexCoords);
    EXPECT_EQ(back.Normals, original.Normals);
    ASSERT_EQ(back.Groups.size(), 2u);
    EXPECT_EQ(back.Groups[1].MaterialName, "DARK-STEEL");  // the repeated line
    EXPECT_EQ(Corners(back.Groups[0].Faces[0]), Corners(original.Groups[0].Faces[0]));
}

}  // namespace
}  // namespace moldrake::objtest
