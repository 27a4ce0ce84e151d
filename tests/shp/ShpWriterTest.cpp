// The SHP writer: the fixed layout, the changes it makes to the model, round trips through the
// reader for every version, and saves that cannot be completed.
#include <gtest/gtest.h>

#include <cstring>

#include "common/Checked.h"
#include "common/FileUtil.h"
#include "shp/ShpBuilder.h"
#include "shp/ShpModel.h"
#include "shp/ShpTestUtil.h"

namespace moldrake {
namespace {

using test::MakeMaterialRef;
using test::MakeSurface;
using test::ShpBuilder;

uint16_t U16At(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
int16_t I16At(const Bytes& b, size_t at) { return int16_t(U16At(b, at)); }
int32_t I32At(const Bytes& b, size_t at) { return int32_t(U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16); }

// A model built in memory: surfaces, `numVertices` vertices of `stride` words with every word
// non-zero, and a material table.
ShpModel BuiltModel(uint16_t version, uint16_t stride, uint16_t numVertices) {
    ShpModel m;
    m.Header.Version = version;
    m.Header.Unknown1 = 11;
    m.Header.Unknown2 = stride > 6 ? stride : 0;
    m.Header.Unknown3 = 33;
    m.Header.Unknown4 = -44;
    m.Header.Unknown5 = 55;
    m.Header.FileSize = 123456;  // stale values: the writer recomputes them
    m.Header.PointsOffset = 9, m.Header.FacesOffset = 9, m.Header.MaterialOffset = 9;
    for (int a = 0; a < 3; ++a) m.Header.BoundingBoxMin[a] = -10 * (a + 1), m.Header.BoundingBoxMax[a] = 10 * (a + 1);
    m.VertexStride = stride;
    m.NumVertices = numVertices;
    for (size_t i = 0; i < size_t(numVertices) * stride; ++i) m.Vertices.push_back(int16_t(1000 + i));
    ShpSurface textured = MakeSurface(1, kFlagsTextured, {0, 1, 2, 3});
    for (size_t k = 0; k < textured.PointNormals.size(); ++k) textured.PointNormals[k] = int16_t(-100 - k);
    for (size_t k = 0; k < textured.TextureCoords.size(); ++k) textured.TextureCoords[k] = int16_t(16384 - k);
    textured.Normal[2] = 16384;
    textured.MaterialUnknown = 0x7F;
    ShpSurface plain = MakeSurface(2, kFlagsPlain, {3, 2, 1, 0});
    plain.Unknown = 0x4004;
    plain.PointNormals[0] = 77;
    m.Surfaces = {textured, plain};
    m.NumSurfaces = 2;
    m.Materials = {MakeMaterialRef("DUMMY", 1, 9), MakeMaterialRef("HULL", 2), MakeMaterialRef("GLASS", 3)};
    m.NumMaterials = 3;
    return m;
}

TEST(ShpWriter, WorkedExampleLayout) {
    ShpModel m = BuiltModel(16, 6, 10);
    Bytes file = m.SaveToBytes();

    // Surface block 2 + (12 + 4 * 12) + (12 + 4 * 8) bytes after 82.
    EXPECT_EQ(m.Header.FacesOffset, 82);
    EXPECT_EQ(m.Header.PointsOffset, 188);
    EXPECT_EQ(m.Header.MaterialOffset, 310);
    EXPECT_EQ(m.Header.FileSize, 366);
    ASSERT_EQ(file.size(), 366u);
    EXPECT_EQ(I32At(file, 8), 366);
    EXPECT_EQ(I32At(file, 16), 188);
    EXPECT_EQ(I32At(file, 20), 82);
    EXPECT_EQ(I32At(file, 24), 310);
    EXPECT_EQ(U16At(file, 0), 16);
    EXPECT_EQ(U16At(file, 2), 11);
    EXPECT_EQ(U16At(file, 6), 33);
    EXPECT_EQ(I32At(file, 12), -44);
    EXPECT_EQ(I32At(file, 28), 55);
    EXPECT_EQ(I32At(file, 56), 0);  // LoadMarker of a model built new
    for (size_t at = 60; at < 82; ++at) EXPECT_EQ(file[at], 0) << at;

    // The first record, spelled out: generic Version >= 14 head, two-byte indices, normals, texcoords.
    EXPECT_EQ(U16At(file, 82), 2);
    size_t r = 84;
    EXPECT_EQ(U16At(file, r), 0);         // kind word
    EXPECT_EQ(file[r + 2], 1);            // Material
    EXPECT_EQ(file[r + 3], 0x7F);         // MaterialUnknown
    EXPECT_EQ(I16At(file, r + 8), 16384);  // Normal z
    EXPECT_EQ(file[r + 10], 4);           // NumPoints
    EXPECT_EQ(file[r + 11], 0xC0);        // Flags
    for (int k = 0; k < 4; ++k) EXPECT_EQ(U16At(file, r + 12 + 2 * k), k);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(I16At(file, r + 20 + 2 * k), -100 - k);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(I16At(file, r + 44 + 2 * k), 16384 - k);
    // The second record has no texture coordinates and its kind word is cleared.
    r = 84 + 60;
    EXPECT_EQ(U16At(file, r), 0);
    EXPECT_EQ(file[r + 11], 0x40);
    EXPECT_EQ(I16At(file, r + 20), 77);
    EXPECT_EQ(m.Surfaces[1].Unknown, 0);

    // Vertex block and material table.
    EXPECT_EQ(U16At(file, 188), 10);
    EXPECT_EQ(I16At(file, 190), 1000);
    EXPECT_EQ(I16At(file, 190 + 2 * 6), 1006);
    EXPECT_EQ(U16At(file, 310), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[312]), 16), "DUMMY           ");
    EXPECT_EQ(file[312 + 16], 1);
    EXPECT_EQ(file[312 + 17], 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[312 + 36]), 16), "GLASS           ");
    EXPECT_EQ(m.Materials[0].Name[15], '\0');  // in memory byte 15 stays NUL
}

TEST(ShpWriter, ExtraWordsOfStride6AreClearedAndVertex25CarriesTheMark) {
    for (uint16_t count : {30, 26, 25, 3}) {
        SCOPED_TRACE(std::to_string(count) + " vertices");
        ShpModel m = BuiltModel(15, 6, count);
        Bytes file = m.SaveToBytes();
        const size_t block = size_t(m.Header.PointsOffset) + 2;
        for (size_t v = 0; v < count; ++v) {
            for (size_t w = 0; w < 6; ++w) {
                int16_t inFile = I16At(file, block + (v * 6 + w) * 2), inMemory = m.Vertices[v * 6 + w];
                EXPECT_EQ(inFile, inMemory) << "vertex " << v << " word " << w;
                if (w < 3) EXPECT_EQ(inMemory, int16_t(1000 + v * 6 + w));
                else if (v == 25 && w >= 4) continue;
                else EXPECT_EQ(inMemory, 0) << "vertex " << v << " word " << w;
            }
        }
        if (count > 25) {
            std::string mark(reinterpret_cast<const char*>(&file[block + (25 * 6 + 4) * 2]), 4);
            EXPECT_EQ(mark, std::string(kWriterMark, 4));
            EXPECT_EQ(std::memcmp(&m.Vertices[25 * 6 + 4], kWriterMark, 4), 0);  // same bytes in memory
            for (char c : mark) EXPECT_TRUE(c >= 'A' && c <= 'Z');
        }
    }
}

TEST(ShpWriter, OtherStridesAreWrittenUnchanged) {
    for (uint16_t stride : {4, 3, 5, 7}) {
        ShpModel m = BuiltModel(stride == 4 ? 14 : 9, stride, 30);
        m.Header.Unknown2 = stride == 4 || stride == 3 ? 0 : stride;
        const std::vector<int16_t> before = m.Vertices;
        Bytes file = m.SaveToBytes();
        EXPECT_EQ(m.Vertices, before) << "stride " << stride;
        const size_t block = size_t(m.Header.PointsOffset) + 2;
        for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(I16At(file, block + 2 * i), before[i]) << i;
    }
}

TEST(ShpWriter, IndicesThatNameNoVertexBecome1) {
    ShpModel m = BuiltModel(16, 6, 10);
    m.Surfaces[0].Indices = {9, 10, 65535, 0};
    Bytes file = m.SaveToBytes();
    EXPECT_EQ(m.Surfaces[0].Indices, (std::vector<uint16_t>{9, 1, 1, 0}));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(U16At(file, 84 + 12 + 2 * k), m.Surfaces[0].Indices[k]);
}

TEST(ShpWriter, BoxOrderFollowsTheVersion) {
    for (uint16_t version : {13, 14, 15, 16, 17}) {
        ShpModel m = BuiltModel(version, 4, 1);
        Bytes file = m.SaveToBytes();
        std::vector<int32_t> box;
        for (size_t at = 32; at < 56; at += 4) box.push_back(I32At(file, at));
        if (version == 16) EXPECT_EQ(box, (std::vector<int32_t>{-10, -20, -30, 10, 20, 30}));
        else EXPECT_EQ(box, (std::vector<int32_t>{-10, 10, -20, 20, -30, 30})) << version;
    }
}

TEST(ShpWriter, LoadMarkerBytes) {
    ShpModel built = BuiltModel(14, 4, 3);
    EXPECT_EQ(I32At(built.SaveToBytes(), 56), 0);
    ShpModel loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(built.SaveToBytes()));
    EXPECT_EQ(loaded.LoadMarker, -1);
    EXPECT_EQ(I32At(loaded.SaveToBytes(), 56), -1);
}

TEST(ShpWriter, CompactKindsAreWrittenInTheGenericForm) {
    ShpBuilder b(14);
    auto compact = [](uint16_t kind, std::vector<int16_t> tc, std::vector<int16_t> pn) {
        ShpBuilder::Surface s;
        s.Kind = kind;
        s.Material = 3;
        s.Indices = {4, 3, 2, 1};
        s.TextureCoords = std::move(tc);
        s.PointNormals = std::move(pn);
        return s;
    };
    b.AddSurface(compact(0x8000, std::vector<int16_t>(8, 5), std::vector<int16_t>(12, 6)));
    b.AddSurface(compact(0x0800, std::vector<int16_t>(6, 5), std::vector<int16_t>(9, 6)));
    b.AddSurface(compact(0x4004, {}, std::vector<int16_t>(12, 6)));
    b.AddSurface(compact(0x0400, {}, {}));
    b.AddVertices(5, 4);
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(b.Build()));
    Bytes file = m.SaveToBytes();
    const uint8_t numPoints[] = {4, 3, 4, 3}, flags[] = {0xC0, 0xC0, 0x40, 0x40};
    size_t r = 84;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("surface " + std::to_string(i));
        EXPECT_EQ(m.Surfaces[i].Unknown, 0);
        EXPECT_EQ(U16At(file, r), 0);
        EXPECT_EQ(file[r + 2], 3);
        EXPECT_EQ(file[r + 10], numPoints[i]);
        EXPECT_EQ(file[r + 11], flags[i]);
        for (int k = 0; k < numPoints[i]; ++k) EXPECT_EQ(U16At(file, r + 12 + 2 * k), 4 - k);
        r += 12 + numPoints[i] * (flags[i] == 0xC0 ? 12 : 8);
    }
    EXPECT_EQ(int32_t(r), m.Header.PointsOffset);
}

TEST(ShpWriter, Version13HeadOrder) {
    ShpModel m = BuiltModel(13, 4, 4);
    m.Surfaces[0].Unknown = 0x8000;
    Bytes file = m.SaveToBytes();
    const size_t r = 84;
    EXPECT_EQ(file[r], 4);                    // NumPoints
    EXPECT_EQ(file[r + 1], 0xC0);             // Flags
    EXPECT_EQ(I16At(file, r + 6), 16384);     // Normal z
    EXPECT_EQ(file[r + 8], 1);                // Material
    EXPECT_EQ(file[r + 9], 0x7F);             // MaterialUnknown
    EXPECT_EQ(U16At(file, r + 10), 0);        // kind word, cleared
    EXPECT_EQ(I16At(file, r + 12 + 8), -100);  // normals follow the indices
}

// Arrays shorter than their counts (a model edited or built in memory) are never read beyond:
// the missing entries are written as zeros (an index of 0 that names no vertex as 1).
TEST(ShpWriter, ShortArraysAreWrittenAsZeros) {
    ShpModel m = BuiltModel(16, 6, 10);
    m.Surfaces[0].Indices = {5, 6};
    m.Surfaces[0].PointNormals.clear();
    m.Surfaces[0].TextureCoords = {1, 2, 3};
    m.Surfaces[1].NumPoints = 6;
    m.NumSurfaces = 3;       // one surface more than the array holds
    m.Vertices.resize(7);    // one vertex and a word for the ten the count names
    m.NumMaterials = 4;      // one entry more than the table holds
    Bytes file = m.SaveToBytes();
    ASSERT_EQ(size_t(m.Header.FileSize), file.size());

    ShpModel back;
    ASSERT_TRUE(back.LoadFromBytes(file));
    ASSERT_EQ(back.NumSurfaces, 3);
    EXPECT_EQ(back.Surfaces[0].Indices, (std::vector<uint16_t>{5, 6, 0, 0}));
    EXPECT_EQ(back.Surfaces[0].PointNormals, std::vector<int16_t>(12, 0));
    EXPECT_EQ(back.Surfaces[0].TextureCoords, (std::vector<int16_t>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back.Surfaces[1].NumPoints, 6);
    EXPECT_EQ(back.Surfaces[1].Indices, (std::vector<uint16_t>{3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(back.Surfaces[2].NumPoints, 0);
    ASSERT_EQ(back.NumVertices, 10);
    EXPECT_EQ(back.Vertices[6], 1006);
    EXPECT_EQ(back.Vertices[7], 0);
    EXPECT_EQ(back.NumMaterials, 4);
    EXPECT_EQ(back.Materials[3].ID, 0);

    // With no vertices at all, a missing index (0) names no vertex either.
    ShpModel empty = BuiltModel(14, 4, 0);
    empty.Surfaces[0].Indices.clear();
    Bytes f2 = empty.SaveToBytes();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(U16At(f2, 84 + 12 + 2 * k), 1);
}

// ---------------------------------------------------------------- round trips

class ShpRoundTrip : public ::testing::TestWithParam<uint16_t> {};

TEST_P(ShpRoundTrip, WrittenFileLoadsBackToTheSameModel) {
    const uint16_t version = GetParam();
    const uint16_t stride = version >= 15 ? 6 : 4;
    ShpModel m = BuiltModel(version, stride, 30);
    ShpSurface odd = MakeSurface(3, 0x80, {29, 0, 15, 7, 3});  // 0x80 has no texture coordinates
    odd.Normal[0] = -16384;
    m.Surfaces.push_back(odd);
    m.Surfaces.push_back(MakeSurface(1, kFlagsTextured, {}));
    m.NumSurfaces = uint16_t(m.Surfaces.size());
    m.LoadMarker = -1;

    test::TempFolder dir;
    const std::string path = dir.File("model.shp");
    ASSERT_TRUE(m.Save(path, test::Checked()));
    ShpModel back;
    ASSERT_TRUE(back.Load(path)) << back.ShpLoadError;
    test::ExpectSameContent(back, m);  // the saved model, as the writer changed it
    EXPECT_EQ(back.Header.FileSize, m.Header.FileSize);
    EXPECT_EQ(back.Header.PointsOffset, m.Header.PointsOffset);
    EXPECT_EQ(back.Header.FacesOffset, 82);
    EXPECT_EQ(back.Header.MaterialOffset, m.Header.MaterialOffset);

    // Loading and saving again gives the same bytes.
    Bytes first;
    ASSERT_TRUE(ReadWholeFile(path, first));
    EXPECT_EQ(back.SaveToBytes(), first);
}

// A model loaded, edited surface by surface (points added, removed, a surface split off and one
// deleted) and saved gives the bytes the same edits give on the model in memory it was saved from.
TEST_P(ShpRoundTrip, LoadedEditedAndSavedGivesTheBytesOfTheSameEditsInMemory) {
    const uint16_t version = GetParam();
    const uint16_t stride = version >= 15 ? 6 : 4;
    ShpModel m = BuiltModel(version, stride, 30);
    m.Surfaces.push_back(MakeSurface(3, kFlagsTextured, {4, 5, 6}));
    m.NumSurfaces = uint16_t(m.Surfaces.size());
    m.LoadMarker = -1;  // as the reader sets it
    ShpModel loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(m.SaveToBytes())) << loaded.ShpLoadError;
    ShpModel& saved = m;  // as the writer left it
    ASSERT_EQ(loaded.SaveToBytes(), saved.SaveToBytes());

    auto edit = [](ShpModel& model) {
        ShpSurface& grown = model.Surfaces[0];  // four points become six
        for (uint16_t index : {uint16_t(9), uint16_t(10)}) {
            grown.Indices.push_back(index);
            grown.PointNormals.insert(grown.PointNormals.end(), {1, 2, int16_t(index)});
            grown.TextureCoords.insert(grown.TextureCoords.end(), {int16_t(index), 7});
        }
        grown.NumPoints = 6;
        ShpSurface split = model.Surfaces[1];  // a copy split off, then the original cut to three
        split.Indices.resize(3);
        split.PointNormals.resize(9);
        split.NumPoints = 3;
        model.Surfaces[1].Indices.erase(model.Surfaces[1].Indices.begin());
        model.Surfaces[1].PointNormals.resize(9);
        model.Surfaces[1].NumPoints = 3;
        model.Surfaces.push_back(split);
        model.Surfaces.erase(model.Surfaces.begin() + 2);  // the triangle deleted
        model.NumSurfaces = uint16_t(model.Surfaces.size());
    };
    edit(loaded);
    edit(saved);
    EXPECT_EQ(loaded.SaveToBytes(), saved.SaveToBytes());
    ShpModel back;
    ASSERT_TRUE(back.LoadFromBytes(loaded.SaveToBytes()));
    ASSERT_EQ(back.NumSurfaces, 3);
    EXPECT_EQ(back.Surfaces[0].Indices, (std::vector<uint16_t>{0, 1, 2, 3, 9, 10}));
    EXPECT_EQ(back.Surfaces[1].Indices, (std::vector<uint16_t>{2, 1, 0}));
    EXPECT_EQ(back.Surfaces[2].Indices, (std::vector<uint16_t>{3, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(Versions, ShpRoundTrip, ::testing::Values(13, 14, 15, 16),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

// ---------------------------------------------------------------- saves that fail

TEST(ShpWriterSave, FailedSaveReportsAndLeavesTheOldFile) {
    test::TempFolder dir;
    ShpModel m = BuiltModel(16, 6, 30);
    Diagnostics diag;
    EXPECT_FALSE(m.Save(dir.File("missing/folder/model.shp"), diag));
    EXPECT_EQ(diag.Error, "The file " + dir.File("missing/folder/model.shp") +
                              " could not be written: No such file or directory.");
    EXPECT_EQ(m.Header.FileSize, 82 + 2 + 60 + 44 + 2 + 30 * 12 + 2 + 3 * 18);  // the changes still happen
    EXPECT_EQ(m.Surfaces[1].Unknown, 0);

    const std::string path = dir.File("model.shp");
    const Bytes old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteFileAtomic(path, old));
    FailNextWriteAfterBytes = 100;  // the writer stops half way
    Diagnostics stopped;
    EXPECT_FALSE(m.Save(path, stopped));
    EXPECT_EQ(stopped.Error, "The file " + path + " could not be written: simulated write failure.");
    Bytes now;
    ASSERT_TRUE(ReadWholeFile(path, now));
    EXPECT_EQ(now, old);

    ASSERT_TRUE(m.Save(path, test::Checked()));
    ASSERT_TRUE(ReadWholeFile(path, now));
    EXPECT_EQ(now, m.SaveToBytes());
}

}  // namespace
}  // namespace moldrake
