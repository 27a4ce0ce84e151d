// The SHP reader: every version and surface kind, blocks found through their offsets, the stride
// rule, material names, the failure texts, and files that are cut short or garbage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/stat.h>

#include "common/FileUtil.h"
#include "shp/ShpBuilder.h"
#include "shp/ShpModel.h"
#include "shp/ShpTestUtil.h"

namespace moldrake {
namespace {

using test::ShpBuilder;
using Block = ShpBuilder::Block;

// Consecutive words from `first`: Words(100, 4) is 100, 101, 102, 103. Every entry is distinct, so
// a word read from the wrong place shows up.
std::vector<int16_t> Words(int16_t first, size_t n) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = int16_t(first + i);
    return v;
}

// Reads a little-endian signed 32-bit value straight from the bytes, apart from the reader, to
// check the header layout the builder produced.
int32_t I32At(const Bytes& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

// ---------------------------------------------------------------- header, box order, stride

struct VersionCase {
    // Version and Unknown2 go into the header; Stride is both the stride the vertices are built
    // with and the stride the reader must choose.
    uint16_t Version;
    uint16_t Unknown2;
    uint16_t Stride;
};

class ShpReaderVersion : public ::testing::TestWithParam<VersionCase> {};

// All header fields get distinct values. The raw bounding box order is checked in the bytes, then
// every field is checked after loading.
TEST_P(ShpReaderVersion, ReadsHeaderBoxAndVerticesOfTheVersion) {
    const VersionCase& c = GetParam();
    ShpBuilder b(c.Version);
    b.Header.Unknown1 = 0xABCD;
    b.Header.Unknown2 = c.Unknown2;
    b.Header.Unknown3 = 3;
    b.Header.Unknown4 = -4;
    b.Header.Unknown5 = 0x55667788;
    // 70000 does not fit in 16 bits, so the box must be read as full 32-bit values.
    const int32_t mins[3] = {-100, -200, -300}, maxs[3] = {100, 200, 70000};
    for (int a = 0; a < 3; ++a) b.Header.BoundingBoxMin[a] = mins[a], b.Header.BoundingBoxMax[a] = maxs[a];
    b.AddVertices(3, c.Stride);
    // -32768 checks that vertex words are read as signed.
    b.Vertices[2][0] = -32768;
    Bytes file = b.Build();

    // The box order on file: Version 16 all minima first, the others min/max per axis.
    std::vector<int32_t> onFile;
    // Bytes 32..55 hold the six box values, four bytes each.
    for (size_t at = 32; at < 56; at += 4) onFile.push_back(I32At(file, at));
    if (c.Version == 16) EXPECT_EQ(onFile, (std::vector<int32_t>{-100, -200, -300, 100, 200, 70000}));
    else EXPECT_EQ(onFile, (std::vector<int32_t>{-100, 100, -200, 200, -300, 70000}));

    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(file)) << m.ShpLoadError;
    EXPECT_EQ(m.ShpLoadError, "No Error");
    EXPECT_EQ(m.Header.Version, c.Version);
    EXPECT_EQ(m.Header.Unknown1, 0xABCD);
    EXPECT_EQ(m.Header.Unknown2, c.Unknown2);
    EXPECT_EQ(m.Header.Unknown3, 3);
    EXPECT_EQ(m.Header.Unknown4, -4);
    EXPECT_EQ(m.Header.Unknown5, 0x55667788);
    EXPECT_EQ(m.Header.FileSize, int32_t(file.size()));
    EXPECT_EQ(m.Header.FacesOffset, b.BuiltFacesOffset);
    EXPECT_EQ(m.Header.PointsOffset, b.BuiltPointsOffset);
    EXPECT_EQ(m.Header.MaterialOffset, b.BuiltMaterialOffset);
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(m.Header.BoundingBoxMin[a], mins[a]);
        EXPECT_EQ(m.Header.BoundingBoxMax[a], maxs[a]);
    }
    // -1 is the builder's default MarkerBytes, written at byte 56 because the first block starts
    // at 82.
    EXPECT_EQ(m.LoadMarker, -1);
    EXPECT_EQ(m.VertexStride, c.Stride);
    ASSERT_EQ(m.NumVertices, 3);
    std::vector<int16_t> expected;
    for (const auto& v : b.Vertices) expected.insert(expected.end(), v.begin(), v.end());
    // The model holds the vertices flattened, NumVertices times the stride words, in file order.
    EXPECT_EQ(m.Vertices, expected);
    test::ExpectConsistent(m);
}

// With Unknown2 of 2 or less, Versions 13 and 14 give stride 4, Versions 15 and 16 give stride 6,
// and other versions (12, 17) give 3. Unknown2 above 2 becomes the stride: 5 for Versions 13 and
// 16, 3 for Version 9, 8 for Version 14. {14, 2} stays at 4 because 2 is not above 2.
INSTANTIATE_TEST_SUITE_P(Versions, ShpReaderVersion,
                         ::testing::Values(VersionCase{13, 0, 4}, VersionCase{14, 2, 4}, VersionCase{15, 0, 6},
                                           VersionCase{16, 1, 6}, VersionCase{12, 0, 3}, VersionCase{17, 0, 3},
                                           // Unknown2 above 2 overrides the stride in any version.
                                           VersionCase{13, 5, 5}, VersionCase{16, 5, 5}, VersionCase{9, 3, 3},
                                           VersionCase{14, 8, 8}),
                         [](const auto& info) {
                             // Produces names such as "V16_Unknown2_5". Each pair is distinct, so
                             // every instance gets its own test name.
                             return "V" + std::to_string(info.param.Version) + "_Unknown2_" +
                                    std::to_string(info.param.Unknown2);
                         });

// ---------------------------------------------------------------- surface kinds

struct KindCase {
    // OnFile is the record the builder writes; Expected is the surface the reader must produce
    // from it.
    const char* Name;
    uint16_t Version;
    ShpBuilder::Surface OnFile;
    ShpSurface Expected;
};

// Material 7, MaterialUnknown 0x99 and the normal (-1, 2, -16384) are fixed. Only the kind, the
// counts and the lists vary between cases.
ShpBuilder::Surface FileSurface(uint16_t kind, uint8_t numPoints, uint8_t flags, std::vector<uint16_t> indices,
                                std::vector<int16_t> textures, std::vector<int16_t> normals) {
    ShpBuilder::Surface s;
    s.Kind = kind;
    s.Material = 7;
    s.MaterialUnknown = 0x99;
    s.Normal[0] = -1, s.Normal[1] = 2, s.Normal[2] = -16384;
    s.NumPoints = numPoints;
    s.Flags = flags;
    s.Indices = std::move(indices);
    s.TextureCoords = std::move(textures);
    s.PointNormals = std::move(normals);
    return s;
}

// Mirrors FileSurface for the in-memory form, where the kind word lands in Unknown.
ShpSurface Loaded(uint16_t kind, uint8_t numPoints, uint8_t flags, std::vector<uint16_t> indices,
                  std::vector<int16_t> textures, std::vector<int16_t> normals) {
    ShpSurface s;
    s.Unknown = kind;
    s.Material = 7;
    s.MaterialUnknown = 0x99;
    s.Normal[0] = -1, s.Normal[1] = 2, s.Normal[2] = -16384;
    s.NumPoints = numPoints;
    s.Flags = flags;
    s.Indices = std::move(indices);
    s.TextureCoords = std::move(textures);
    s.PointNormals = std::move(normals);
    return s;
}

// Extends a list with zeros to n words. For example, the 6 texture words of three points become
// the 8 of a quad.
std::vector<int16_t> Padded(std::vector<int16_t> v, size_t n) {
    v.resize(n, 0);
    return v;
}

std::vector<KindCase> KindCases() {
    const std::vector<uint16_t> four = {1, 2, 3, 200};
    // tc4 is 8 texture words (4 points times 2) and pn4 is 12 normal words (4 points times 3). tc3
    // and pn3 are the same for three points.
    const auto tc4 = Words(100, 8), pn4 = Words(-50, 12), tc3 = Words(100, 6), pn3 = Words(-50, 9);
    const std::vector<int16_t> none;
    std::vector<KindCase> cases;
    for (uint16_t version : {14, 15, 16}) {
        // Compact kinds: no NumPoints/Flags bytes, four one-byte indices.
        cases.push_back({"0x8000", version, FileSurface(0x8000, 0, 0, four, tc4, pn4),
                         Loaded(0x8000, 4, 0xC0, four, tc4, pn4)});
        // These compact kinds carry no texture list. They load as NumPoints 4 with flags 0x40,
        // even though the record has no such bytes.
        for (uint16_t kind : {0x4000, 0x4001, 0x4004, 0xFFEE})
            cases.push_back({"plain compact", version, FileSurface(kind, 0, 0, four, none, pn4),
                             Loaded(kind, 4, 0x40, four, none, pn4)});
        // On file, 0x0800 has four one-byte indices but only three points of textures and normals.
        // It loads as NumPoints 3 and flags 0xC0, keeps all four indices, and has its lists
        // zero-padded to quad size (8 and 12 words).
        cases.push_back({"0x0800", version, FileSurface(0x0800, 0, 0, four, tc3, pn3),
                         Loaded(0x0800, 3, 0xC0, four, Padded(tc3, 8), Padded(pn3, 12))});
        // The builder writes 18 fill bytes after the indices and no lists. The loaded surface has
        // NumPoints 3, no textures and 12 zero normal words.
        cases.push_back({"0x0400", version, FileSurface(0x0400, 0, 0, four, none, none),
                         Loaded(0x0400, 3, 0x40, four, none, std::vector<int16_t>(12, 0))});
        // Generic kinds: NumPoints and Flags from the record, two-byte indices, normals first.
        cases.push_back({"generic 0x1234", version,
                         FileSurface(0x1234, 5, 0xC0, {1, 300, 65535, 4, 5}, Words(100, 10), Words(-50, 15)),
                         Loaded(0x1234, 5, 0xC0, {1, 300, 65535, 4, 5}, Words(100, 10), Words(-50, 15))});
        // Flags 0x80 is not textured, so neither side has a texture list.
        cases.push_back({"generic flags 0x80", version, FileSurface(0, 3, 0x80, {7, 8, 9}, none, pn3),
                         Loaded(0, 3, 0x80, {7, 8, 9}, none, pn3)});
        // NumPoints 0 means no indices and no lists, even with flags 0xC0.
        cases.push_back({"generic no points", version, FileSurface(0x0001, 0, 0xC0, {}, none, none),
                         Loaded(0x0001, 0, 0xC0, {}, none, none)});
    }
    // Version 0 falls under the same pre-14 layout as Versions 12 and 13.
    for (uint16_t version : {13, 12, 0}) {
        // Below 14 every head has NumPoints and Flags; indices are two bytes.
        cases.push_back({"old 0x0400 textured", version, FileSurface(0x0400, 4, 0xC0, four, none, none),
                         Loaded(0x0400, 3, 0xC0, four, std::vector<int16_t>(8, 0), std::vector<int16_t>(12, 0))});
        // With two points on file, the indices load padded to three with a zero, along with 9 zero
        // normal words. The textured case above instead gets 8 texture and 12 normal words, all
        // zero.
        cases.push_back({"old 0x0400 two points", version, FileSurface(0x0400, 2, 0x40, {5, 6}, none, none),
                         Loaded(0x0400, 3, 0x40, {5, 6, 0}, none, std::vector<int16_t>(9, 0))});
        // The builder writes textures first for 0x8000 below Version 14 as well, and the reader
        // must keep that order there too.
        cases.push_back({"old 0x8000 textures first", version, FileSurface(0x8000, 4, 0xC0, four, tc4, pn4),
                         Loaded(0x8000, 4, 0xC0, four, tc4, pn4)});
        cases.push_back({"old 0xFFEE plain", version, FileSurface(0xFFEE, 3, 0x40, {1, 2, 3}, none, pn3),
                         Loaded(0xFFEE, 3, 0x40, {1, 2, 3}, none, pn3)});
        // Below 14, 0x0800 stores four points of lists. These load whole, while NumPoints still
        // comes out as 3.
        cases.push_back({"old 0x0800", version, FileSurface(0x0800, 4, 0xC0, four, tc4, pn4),
                         Loaded(0x0800, 3, 0xC0, four, tc4, pn4)});
        // 0x4004 is not in the textures-first set, so its normals come first even with flags 0xC0.
        cases.push_back({"old 0x4004 normals first", version, FileSurface(0x4004, 4, 0xC0, four, tc4, pn4),
                         Loaded(0x4004, 4, 0xC0, four, tc4, pn4)});
        cases.push_back({"old generic 0x80", version, FileSurface(0x1234, 3, 0x80, {1, 2, 3}, none, pn3),
                         Loaded(0x1234, 3, 0x80, {1, 2, 3}, none, pn3)});
    }
    return cases;
}

TEST(ShpReaderKinds, EveryKindReadsIntoTheOneInMemoryForm) {
    // Each case is followed by a known generic surface: reading it right proves the record length.
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(std::string(c.Name) + ", Version " + std::to_string(c.Version));
        ShpBuilder b(c.Version);
        b.AddSurface(c.OnFile);
        ShpBuilder::Surface after = FileSurface(0x0002, 3, 0xC0, {9, 8, 7}, Words(1000, 6), Words(2000, 9));
        b.AddSurface(after);
        // Four vertices and a material with ID 7 give the file its other two blocks, which are not
        // what this test checks.
        b.AddVertices(4, 4);
        b.AddMaterial("DUMMY", 7);
        ShpModel m;
        ASSERT_TRUE(m.LoadFromBytes(b.Build())) << m.ShpLoadError;
        ASSERT_EQ(m.NumSurfaces, 2);
        test::ExpectSameSurface(m.Surfaces[0], c.Expected, "the surface");
        test::ExpectSameSurface(m.Surfaces[1], Loaded(0x0002, 3, 0xC0, {9, 8, 7}, Words(1000, 6), Words(2000, 9)),
                                "the surface after it");
        test::ExpectConsistent(m);
    }
}

// The surface record is written by hand, not by the builder, so the Version 13 head order is
// checked against a layout not taken from WriteSurfaces.
TEST(ShpReaderKinds, Version13HeadOrder) {
    // NumPoints, Flags, Normal, Material, MaterialUnknown, Unknown — spelled out byte by byte.
    ShpBuilder b(13);
    b.AddVertices(3, 4);
    Bytes file = b.Build();
    ByteWriter record;
    record.U16(1);                                        // NumSurfaces
    record.U8(3);                                         // NumPoints
    record.U8(0x40);                                      // Flags
    record.I16(10), record.I16(-20), record.I16(16384);  // Normal
    record.U8(5);                                         // Material
    record.U8(6);                                         // MaterialUnknown
    record.U16(0x4321);                                   // Unknown
    record.U16(2), record.U16(1), record.U16(0);          // indices
    for (int16_t n : Words(30, 9)) record.I16(n);           // point normals
    // The record is appended after the builder's own (empty) surface block. That block stays in
    // the file but is no longer pointed at.
    const size_t at = file.size();
    file.insert(file.end(), record.Out.begin(), record.Out.end());
    ByteWriter offset;
    offset.I32(int32_t(at));
    // Byte 20 is FacesOffset: version and three unknown words take bytes 0..7, then FileSize at 8,
    // Unknown4 at 12 and PointsOffset at 16. FileSize keeps the old length and the load still
    // succeeds.
    std::copy(offset.Out.begin(), offset.Out.end(), file.begin() + 20);  // FacesOffset

    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(file));
    ASSERT_EQ(m.NumSurfaces, 1);
    test::ExpectSameSurface(m.Surfaces[0], [] {
        ShpSurface s;
        s.NumPoints = 3, s.Flags = 0x40, s.Normal[0] = 10, s.Normal[1] = -20, s.Normal[2] = 16384;
        s.Material = 5, s.MaterialUnknown = 6, s.Unknown = 0x4321;
        s.Indices = {2, 1, 0};
        s.PointNormals = Words(30, 9);
        return s;
    }(), "hand-made Version 13 record");
    // Stride 4 follows from Version 13 with Unknown2 0.
    EXPECT_EQ(m.VertexStride, 4);
}

// ---------------------------------------------------------------- blocks and materials

ShpBuilder RichModel(uint16_t version) {
    // Four surfaces cover a textured quad, a textured triangle, a plain quad with z-fighting and
    // 0x0400, with five vertices and two materials, laid out as the version requires.
    ShpBuilder b(version);
    // From Version 14 the compact kinds fix their own point count and list sizes. Below 14, every
    // record's lists follow its NumPoints.
    const bool compact = version >= 14;
    b.AddSurface(FileSurface(compact ? 0x8000 : 0, 4, 0xC0, {0, 1, 2, 3}, Words(10, 8), Words(20, 12)));
    // Compact 0x0800 stores three points of lists (6 and 9 words), while the older layout stores
    // four (8 and 12).
    b.AddSurface(FileSurface(compact ? 0x0800 : 0x0800, 4, 0xC0, {3, 2, 1, 0}, compact ? Words(30, 6) : Words(30, 8),
                             compact ? Words(40, 9) : Words(40, 12)));
    b.AddSurface(FileSurface(0x4004, 3, 0x40, {0, 2, 4}, {}, Words(50, compact ? 12 : 9)));
    // Compact 0x4004 always has four one-byte indices and 12 normal words, so a fourth index is
    // added.
    if (compact) b.Surfaces.back().Indices = {0, 2, 4, 1};
    b.AddSurface(FileSurface(0x0400, 4, 0x40, {4, 3, 2, 1}, {}, {}));
    // Stride 6 from Version 15 and 4 below, matching the stride rule with Unknown2 0.
    b.AddVertices(5, version >= 15 ? 6 : 4);
    // The distinct Unknown bytes (1 and 2) show that each entry's second byte is kept.
    b.AddMaterial("DUMMY", 7, 1);
    b.AddMaterial("HULL", 8, 2);
    return b;
}

// One load in the default order is the reference. Each of the six block orders, with gaps and a
// moved first block, must give the same content. next_permutation starts from the sorted order, so
// all six are visited.
TEST(ShpReaderBlocks, AnyBlockOrderLoadsTheSame) {
    for (uint16_t version : {13, 14, 16}) {
        ShpBuilder reference = RichModel(version);
        ShpModel expected;
        ASSERT_TRUE(expected.LoadFromBytes(reference.Build()));
        std::vector<Block> order = {Block::Surfaces, Block::Vertices, Block::Materials};
        do {
            SCOPED_TRACE("Version " + std::to_string(version) + " order " + std::to_string(int(order[0])) +
                         std::to_string(int(order[1])) + std::to_string(int(order[2])));
            ShpBuilder b = RichModel(version);
            b.Order = order;
            b.GapBetweenBlocks = 7;
            b.GapFill = 0xEE;
            // Bytes 60..99 and the 7-byte gaps are 0xEE filler, so the reader must find each block
            // through its offset and not by assuming it follows the previous one.
            b.FirstBlockAt = 100;
            ShpModel m;
            ASSERT_TRUE(m.LoadFromBytes(b.Build())) << m.ShpLoadError;
            test::ExpectSameContent(m, expected);
            EXPECT_EQ(m.Header.PointsOffset, b.BuiltPointsOffset);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// An empty builder still writes all three blocks, each a lone zero count word.
TEST(ShpReaderBlocks, ZeroCountsGiveEmptyBlocks) {
    ShpBuilder b(16);
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(b.Build()));
    EXPECT_EQ(m.NumSurfaces, 0);
    EXPECT_EQ(m.NumVertices, 0);
    EXPECT_EQ(m.NumMaterials, 0);
    test::ExpectConsistent(m);
}

// MakeMaterial puts byte15 in the sixteenth name byte. IDs come out as 0x21, 0x59, 1 and 0 (0xFF
// plus one wraps as uint8_t), which keeps them distinct.
TEST(ShpReaderBlocks, MaterialNameByte15IsAlwaysNul) {
    ShpBuilder b(15);
    for (char byte15 : {' ', 'X', '\0', '\xFF'})
        b.Materials.push_back(ShpBuilder::MakeMaterial("CANOPYGLASS", uint8_t(byte15 + 1), 0x33, byte15));
    // The 17-letter name is cut to 15 by MakeMaterial and 'Q' takes byte 15, so the loaded name is
    // the first fifteen letters.
    b.Materials.push_back(ShpBuilder::MakeMaterial("ABCDEFGHIJKLMNOPQ", 200, 0, 'Q'));
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(b.Build()));
    ASSERT_EQ(m.NumMaterials, 5);
    for (const ShpMaterialRef& e : m.Materials) {
        EXPECT_EQ(e.Name[15], '\0');
        // Only the long-named entry (ID 200) was made with Unknown 0; the other four have 0x33.
        EXPECT_EQ(e.Unknown, e.ID == 200 ? 0 : 0x33);
    }
    EXPECT_EQ(m.Materials[0].NameText(), "CANOPYGLASS    ");
    EXPECT_EQ(m.Materials[1].ID, uint8_t('X' + 1));
    EXPECT_EQ(m.Materials[4].NameText(), "ABCDEFGHIJKLMNO");
}

// A smaller Version 13 file loaded over a Version 16 model must match a fresh model loaded from
// the same bytes, so nothing of the first load remains.
TEST(ShpReaderBlocks, SecondLoadLeavesNothingOfTheFirst) {
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(RichModel(16).Build()));
    ASSERT_EQ(m.NumSurfaces, 4);
    ShpBuilder small(13);
    small.AddSurface(FileSurface(0, 3, 0x40, {0, 0, 0}, {}, Words(0, 9)));
    small.AddVertices(1, 4);
    small.AddMaterial("ONE", 1);
    ASSERT_TRUE(m.LoadFromBytes(small.Build()));
    ShpModel fresh;
    ASSERT_TRUE(fresh.LoadFromBytes(small.Build()));
    test::ExpectSameContent(m, fresh);
    test::ExpectConsistent(m);
}

// ---------------------------------------------------------------- failures

TEST(ShpReaderFailures, PathsThatCannotBeLoaded) {
    test::TempFolder dir;
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(RichModel(16).Build()));
    m.FileName = "before.shp";
    // A copy of the loaded model, for checking that every failed Load leaves the content as it
    // was.
    const ShpModel before = m;

    // Paths shorter than two characters fail before any file access with "FileLength<=1", and
    // FileName keeps its old value.
    for (const char* path : {"", "a"}) {
        EXPECT_FALSE(m.Load(path));
        EXPECT_EQ(m.ShpLoadError, "FileLength<=1");
        EXPECT_EQ(m.FileName, "before.shp");
        test::ExpectSameContent(m, before);
    }
    // A missing file, a missing folder and a directory all fail with "Error Opening File".
    // FileName takes the path, but the content and FileSize stay.
    for (const std::string& path : {dir.File("missing.shp"), dir.File("no/such/folder.shp"), dir.Path}) {
        EXPECT_FALSE(m.Load(path)) << path;
        EXPECT_EQ(m.ShpLoadError, "Error Opening File") << path;
        EXPECT_EQ(m.FileName, path);
        test::ExpectSameContent(m, before);
        EXPECT_EQ(m.Header.FileSize, before.Header.FileSize);
    }
}

TEST(ShpReaderFailures, UnusableFilesFailWithTheStepTextAndLeaveTheModel) {
    struct Case {
        const char* Name;
        Bytes File;
        const char* Error;
    };
    // The model starts from a good Version 16 file, while the forged files are built from the
    // Version 14 RichModel.
    Bytes good = RichModel(16).Build();
    auto forged = [](auto change) {
        ShpBuilder b = RichModel(14);
        change(b);
        return b.Build();
    };
    const Case cases[] = {
        {"empty file", {}, "Error Reading Header"},
        {"55 bytes", Bytes(good.begin(), good.begin() + 55), "Error Reading Header"},
        {"negative PointsOffset", forged([](ShpBuilder& b) { b.PointsOffset = -1; }), "Error Reading VertexData"},
        {"PointsOffset past the end", forged([](ShpBuilder& b) { b.Order = {Block::Surfaces, Block::Materials, Block::Vertices}; b.PointsOffset = 0x7FFFFFFF; }),
         "Error Reading VertexData"},
        {"negative MaterialOffset", forged([](ShpBuilder& b) { b.MaterialOffset = INT32_MIN; }), "Error Reading Footer"},
        {"MaterialOffset one byte before the end",
         [] {
             ShpBuilder b = RichModel(14);
             Bytes f = b.Build();
             // The first Build only measures the file. Forging the offset does not change the
             // length, so the second Build leaves one byte where the two-byte material count must
             // stand.
             b.MaterialOffset = int32_t(f.size() - 1);
             return b.Build();
         }(),
         "Error Reading Footer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempFolder dir;
        std::string path = dir.File("bad.shp");
        ASSERT_TRUE(WriteFileAtomic(path, c.File));
        ShpModel m;
        // The model holds a good load before each bad one, so the checks below show that a failure
        // leaves it untouched.
        ASSERT_TRUE(m.LoadFromBytes(good));
        const ShpModel before = m;
        EXPECT_FALSE(m.Load(path));
        EXPECT_EQ(m.ShpLoadError, c.Error);
        EXPECT_EQ(m.FileName, path);
        test::ExpectSameContent(m, before);
        // The header offsets are compared too: a failed load must not replace the header either.
        EXPECT_EQ(m.Header.PointsOffset, before.Header.PointsOffset);
        // The same model loads again afterwards, and the text is back to "No Error".
        ASSERT_TRUE(WriteFileAtomic(path, good));
        EXPECT_TRUE(m.Load(path));
        EXPECT_EQ(m.ShpLoadError, "No Error");
    }
}

// The reason a person reads: a file that ends before its header or a block the header points at is
// said to be cut short first; the reader's own words follow.
TEST(ShpReaderFailures, AFileThatEndsEarlyIsSaidToBeCutShort) {
    Bytes good = RichModel(16).Build();
    ShpBuilder late = RichModel(14);
    const Bytes lateFile = late.Build();
    // Same measure-then-forge step as above: the material count would start at the file's last
    // byte.
    late.MaterialOffset = int32_t(lateFile.size() - 1);
    ShpBuilder negative = RichModel(14);
    negative.PointsOffset = -1;
    const struct {
        const char* Name;
        Bytes File;
        std::string Error;
    } cases[] = {
        {"55 bytes", Bytes(good.begin(), good.begin() + 55),
         "The file is cut short (it holds 55 bytes, fewer than the 56 of an SHP header) (Error Reading Header)."},
        {"material table past the end", late.Build(),
         "The file is cut short (it ends at byte " + std::to_string(lateFile.size()) +
             ", before the material table that MaterialOffset puts at byte " + std::to_string(lateFile.size() - 1) +
             ") (Error Reading Footer)."},
        {"negative PointsOffset", negative.Build(),
         "Its vertex block cannot be read: PointsOffset is negative (Error Reading VertexData)."},
    };
    // With a Diagnostics, the expected text combines a cut-short explanation with the step text in
    // parentheses. The negative offset is not a short file, so its message names the bad field
    // instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempFolder dir;
        ASSERT_TRUE(WriteFileAtomic(dir.File("bad.shp"), c.File));
        ShpModel m;
        Diagnostics diag;
        EXPECT_FALSE(m.Load(dir.File("bad.shp"), diag));
        EXPECT_EQ(diag.Error, c.Error);
    }
}

// Load and LoadFromBytes must give the same content, and only Load records the path in FileName.
TEST(ShpReaderFailures, LoadFromFileMatchesLoadFromBytes) {
    test::TempFolder dir;
    Bytes file = RichModel(13).Build();
    ASSERT_TRUE(WriteFileAtomic(dir.File("m.shp"), file));
    ShpModel fromFile, fromBytes;
    ASSERT_TRUE(fromFile.Load(dir.File("m.shp")));
    ASSERT_TRUE(fromBytes.LoadFromBytes(file));
    test::ExpectSameContent(fromFile, fromBytes);
    EXPECT_EQ(fromFile.FileName, dir.File("m.shp"));
    EXPECT_EQ(fromFile.ShpLoadError, "No Error");
}

// ---------------------------------------------------------------- untrusted files

TEST(ShpReaderUntrusted, SurfaceBlockEndingEarlyStillReadsTheOtherBlocks) {
    // With the surface block last and a count of 500, the reader stops after the four real records
    // when the bytes run out, and still reads the other blocks.
    ShpBuilder b = RichModel(14);
    b.Order = {Block::Vertices, Block::Materials, Block::Surfaces};
    b.NumSurfaces = 500;  // far more than the block holds; the block runs to the end of the file
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(b.Build())) << m.ShpLoadError;
    EXPECT_EQ(m.NumSurfaces, 4);  // records are made only while the file has bytes for them
    EXPECT_EQ(m.NumVertices, 5);
    EXPECT_EQ(m.NumMaterials, 2);
    test::ExpectConsistent(m);

    // A FacesOffset outside the file reads as no surfaces.
    for (int32_t faces : {-5, 1 << 30}) {
        // Offsets of -5 and 1 << 30 both lie outside the file. No surfaces load, while the vertex
        // block is read as usual.
        ShpBuilder far = RichModel(16);
        far.FacesOffset = faces;
        ASSERT_TRUE(m.LoadFromBytes(far.Build())) << faces;
        EXPECT_EQ(m.NumSurfaces, 0);
        EXPECT_EQ(m.NumVertices, 5);
    }
}

TEST(ShpReaderUntrusted, ForgedCountsCostNothing) {
    // The largest stride and counts with only a few bytes behind them.
    ShpBuilder b(16);
    // An Unknown2 above 2 becomes the stride, so 65535 words per vertex.
    b.Header.Unknown2 = 65535;
    // With vertices last, only three words of vertex data follow their count word.
    b.Order = {Block::Surfaces, Block::Materials, Block::Vertices};
    b.NumSurfaces = 65535;
    b.NumMaterials = 65535;
    b.NumVertices = 65535;
    b.AddVertex({1, 2, 3});
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(b.Build())) << m.ShpLoadError;
    EXPECT_EQ(m.VertexStride, 65535);
    // The one vertex is allocated at the full stride. Words past the three given are zero, up to
    // index 65534, the last word of vertex 0.
    ASSERT_EQ(m.NumVertices, 1);  // the one vertex the bytes can start
    EXPECT_EQ(m.Vertices[0], 1);
    EXPECT_EQ(m.Vertices[2], 3);
    EXPECT_EQ(m.Vertices[3], 0);
    EXPECT_EQ(m.Vertices[65534], 0);
    // Only limits are checked, since the forged surface and material records are parsed out of
    // whatever bytes follow their counts.
    EXPECT_LE(m.NumSurfaces, 2);
    EXPECT_LE(m.NumMaterials, 1);
    test::ExpectConsistent(m);
}

TEST(ShpReaderUntrusted, CountsTheFileCanHoldAreReadExactlyWithMissingBytesAsZero) {
    // The last vertex and the last material lose their final bytes.
    ShpBuilder b(15);
    // Stride 6 makes each vertex 12 bytes, with words i*10 + w.
    b.AddVertices(3, 6);
    b.Vertices[2][4] = 0x1234;
    b.AddMaterial("GLASS", 4, 9);
    b.AddMaterial("METAL", 5, 9);
    b.Order = {Block::Surfaces, Block::Materials, Block::Vertices};
    Bytes file = b.Build();
    // Cutting 3 bytes removes word 5 and the high byte of word 4 from vertex 2.
    file.resize(file.size() - 3);  // vertex 2 keeps words 0..3 and half of word 4
    ShpModel m;
    ASSERT_TRUE(m.LoadFromBytes(file));
    ASSERT_EQ(m.NumVertices, 3);
    // Index 12 is vertex 2, word 0, which is 2*10 + 0 = 20. Index 15 is word 3, which is 23.
    EXPECT_EQ(m.Vertices[12], 20);
    EXPECT_EQ(m.Vertices[15], 23);
    // 0x1234 is stored low byte first, so its 0x34 survives the cut.
    EXPECT_EQ(m.Vertices[16], 0x34);  // the high byte is missing
    EXPECT_EQ(m.Vertices[17], 0);

    // With materials last, cutting 2 bytes removes only the last entry's ID and Unknown; its 16
    // name bytes are intact.
    b.Order = {Block::Surfaces, Block::Vertices, Block::Materials};
    file = b.Build();
    file.resize(file.size() - 2);  // the last entry loses ID and Unknown
    ASSERT_TRUE(m.LoadFromBytes(file));
    ASSERT_EQ(m.NumMaterials, 2);
    EXPECT_EQ(m.Materials[1].NameText(), "METAL          ");
    EXPECT_EQ(m.Materials[1].ID, 0);
    EXPECT_EQ(m.Materials[1].Unknown, 0);
}

// Loading every prefix of a file: a clean failure, or the lenient result. The oracle for the
// lenient result is the same prefix padded with zeros to the full length: the cut file must give
// the first records of that padded file, with only the records wholly beyond the cut missing.
void CheckEveryTruncation(const ShpBuilder& builder) {
    // A copy is needed because Build records the block offsets in the builder, and the argument is
    // const.
    ShpBuilder b = builder;
    const Bytes full = b.Build();
    ShpModel whole;
    ASSERT_TRUE(whole.LoadFromBytes(full));
    for (size_t len = 0; len <= full.size(); ++len) {
        SCOPED_TRACE("length " + std::to_string(len));
        Bytes cut(full.begin(), full.begin() + len);
        ShpModel m;
        bool ok = m.LoadFromBytes(cut);
        if (len < 56) {
            ASSERT_FALSE(ok);
            EXPECT_EQ(m.ShpLoadError, "Error Reading Header");
            continue;
        }
        // The count words are checked in a fixed order. If the vertex count word at PointsOffset
        // is not wholly in the file, the load fails with VertexData, even when the material count
        // is also missing. The surface block never causes a failure.
        if (len < size_t(b.BuiltPointsOffset) + 2) {
            ASSERT_FALSE(ok);
            EXPECT_EQ(m.ShpLoadError, "Error Reading VertexData");
            continue;
        }
        if (len < size_t(b.BuiltMaterialOffset) + 2) {
            ASSERT_FALSE(ok);
            EXPECT_EQ(m.ShpLoadError, "Error Reading Footer");
            continue;
        }
        ASSERT_TRUE(ok) << m.ShpLoadError;
        test::ExpectConsistent(m);
        // The oracle: the same prefix zero-padded to full length loads leniently. The cut file
        // must agree with it on every record it has.
        Bytes padded = cut;
        padded.resize(full.size(), 0);
        ShpModel p;
        ASSERT_TRUE(p.LoadFromBytes(padded));
        ASSERT_LE(m.NumSurfaces, p.NumSurfaces);
        for (size_t i = 0; i < m.NumSurfaces; ++i)
            test::ExpectSameSurface(m.Surfaces[i], p.Surfaces[i], "surface " + std::to_string(i));
        ASSERT_LE(m.Vertices.size(), p.Vertices.size());
        EXPECT_TRUE(std::equal(m.Vertices.begin(), m.Vertices.end(), p.Vertices.begin()));
        ASSERT_LE(m.NumMaterials, p.NumMaterials);
        for (size_t i = 0; i < m.NumMaterials; ++i)
            test::ExpectSameMaterial(m.Materials[i], p.Materials[i], "material " + std::to_string(i));
        // Vertices and materials: exactly the records that start before the cut.
        auto started = [&](int32_t offset, size_t count, size_t bytes) {
            size_t left = len - size_t(offset) - 2;
            return std::min(count, (left + bytes - 1) / bytes);
        };
        EXPECT_EQ(m.NumVertices, started(b.BuiltPointsOffset, whole.NumVertices, whole.VertexStride * 2u));
        EXPECT_EQ(m.NumMaterials, started(b.BuiltMaterialOffset, whole.NumMaterials, 18));
        // Only the uncut file must match the whole load exactly.
        if (len == full.size()) test::ExpectSameContent(m, whole);
    }
}

// Each of the three orders puts a different block last, so each block in turn is the one that gets
// cut.
TEST(ShpReaderUntrusted, EveryTruncationGivesACleanFailureOrTheLenientResult) {
    for (uint16_t version : {13, 14, 16}) {
        for (auto order : {std::vector<Block>{Block::Surfaces, Block::Vertices, Block::Materials},
                           std::vector<Block>{Block::Materials, Block::Surfaces, Block::Vertices},
                           std::vector<Block>{Block::Vertices, Block::Materials, Block::Surfaces}}) {
            SCOPED_TRACE("Version " + std::to_string(version) + ", last block " + std::to_string(int(order[2])));
            ShpBuilder b = RichModel(version);
            b.Order = order;
            CheckEveryTruncation(b);
        }
    }
}

TEST(ShpReaderUntrusted, RandomGarbageNeverCrashesAndStaysBounded) {
    // A fixed seed makes every round repeatable.
    std::mt19937 random(20240611);
    const Bytes good = RichModel(14).Build();
    // Record counts may exceed what the bytes hold by at most one. 10 bytes is the shortest
    // surface head the builder writes (a compact kind from Version 14).
    auto bounded = [](const ShpModel& m, size_t len) {
        // Memory in proportion to the bytes: at most one record beyond what the bytes hold.
        EXPECT_LE(m.NumVertices, len / (2u * m.VertexStride) + 1);
        EXPECT_LE(m.NumMaterials, len / 18 + 1);
        EXPECT_LE(m.NumSurfaces, len / 10 + 1);
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes file;
        if (round % 2 == 0) {
            // Pure garbage with small offsets now and then, so the blocks land inside the file.
            file.resize(random() % 400);
            for (uint8_t& byte : file) byte = uint8_t(random());
            // In every fourth round, PointsOffset, FacesOffset and MaterialOffset (bytes 16, 20,
            // 24) get random in-file values, written little-endian.
            if (file.size() >= 56 && round % 4 == 0) {
                for (size_t field : {16u, 20u, 24u}) {
                    uint32_t offset = random() % file.size();
                    for (int k = 0; k < 4; ++k) file[field + k] = uint8_t(offset >> (8 * k));
                }
            }
        } else {
            // A good file with a few bytes changed and perhaps cut short.
            file = good;
            // One to six random bytes are changed, and a third of these files are also cut at a
            // random length.
            for (int flips = 1 + random() % 6; flips > 0; --flips) file[random() % file.size()] = uint8_t(random());
            if (random() % 3 == 0) file.resize(random() % file.size());
        }
        ShpModel m;
        if (m.LoadFromBytes(file)) {
            EXPECT_EQ(m.ShpLoadError, "No Error");
            test::ExpectConsistent(m);
            bounded(m, file.size());
        } else {
            EXPECT_TRUE(m.ShpLoadError == "Error Reading Header" || m.ShpLoadError == "Error Reading VertexData" ||
                        m.ShpLoadError == "Error Reading Footer")
                << m.ShpLoadError;
            // A fresh model whose load fails must hold no surfaces.
            EXPECT_EQ(m.NumSurfaces, 0);
        }
        // Stops at the first failing round and names it, so one bad round does not repeat its
        // failures across 3000 rounds.
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            break;
        }
    }
}

}  // namespace
}  // namespace moldrake
