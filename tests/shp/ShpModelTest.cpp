// The model's own operations: Reset, the material-table lookups and ResizeMaterials.
#include <gtest/gtest.h>

#include <cstring>

#include "shp/ShpBuilder.h"
#include "shp/ShpModel.h"

namespace moldrake {
namespace {

using test::MakeMaterialRef;
using test::MakeSurface;

// Sets NumMaterials to the table's size so the count and the vector agree, as they do after a
// load; the lookups below are then tested on exactly the entries given.
ShpModel ModelWithMaterials(std::vector<ShpMaterialRef> table) {
    ShpModel m;
    m.Materials = std::move(table);
    m.NumMaterials = uint16_t(m.Materials.size());
    return m;
}

// A default-constructed model has zero counts, version 0, LoadMarker 0 and the "No Error" text,
// which is the same state Reset is checked to restore in the next test.
TEST(ShpModel, NewModelIsEmpty) {
    ShpModel m;
    EXPECT_EQ(m.NumVertices, 0);
    EXPECT_EQ(m.NumSurfaces, 0);
    EXPECT_EQ(m.NumMaterials, 0);
    EXPECT_EQ(m.LoadMarker, 0);
    EXPECT_EQ(m.Header.Version, 0);
    EXPECT_EQ(m.ShpLoadError, "No Error");
}

// Every field gets a non-default value first, so each expectation after Reset shows that the field
// was cleared and not merely left at its default. VertexStride is the one field that keeps its
// value (6).
TEST(ShpModel, ResetReleasesEverythingButTheStride) {
    ShpModel m;
    m.Vertices = {1, 2, 3, 4, 5, 6};
    m.NumVertices = 1;
    m.VertexStride = 6;
    m.Surfaces.push_back(MakeSurface(1, kFlagsTextured, {0, 0, 0}));
    m.NumSurfaces = 1;
    m.Materials.push_back(MakeMaterialRef("DUMMY", 1));
    m.NumMaterials = 1;
    m.Header.Version = 16;
    m.Header.FileSize = 99;
    m.Header.Unknown5 = 7;
    m.Header.BoundingBoxMin[1] = -3;
    m.Header.BoundingBoxMax[2] = 3;
    m.LoadMarker = -1;
    m.ShpLoadError = "Error Reading Footer";

    m.Reset();
    EXPECT_TRUE(m.Vertices.empty());
    EXPECT_TRUE(m.Surfaces.empty());
    EXPECT_TRUE(m.Materials.empty());
    EXPECT_EQ(m.NumVertices, 0);
    EXPECT_EQ(m.NumSurfaces, 0);
    EXPECT_EQ(m.NumMaterials, 0);
    EXPECT_EQ(m.Header.Version, 0);
    EXPECT_EQ(m.Header.FileSize, 0);
    EXPECT_EQ(m.Header.Unknown5, 0);
    EXPECT_EQ(m.Header.BoundingBoxMin[1], 0);
    EXPECT_EQ(m.Header.BoundingBoxMax[2], 0);
    EXPECT_EQ(m.LoadMarker, 0);
    EXPECT_EQ(m.ShpLoadError, "No Error");
    EXPECT_EQ(m.VertexStride, 6);  // every load and conversion sets it
}

// The result is the table index, not the ID, and -1 on an empty table. With IDs 4, 9, 9, 0, ID 9
// gives index 1 (the first of the two) and ID 0 gives index 3, so a zero ID is matched like any
// other.
TEST(ShpModel, FindMaterialByIdReturnsTheFirstMatch) {
    EXPECT_EQ(ShpModel().FindMaterialById(0), -1);
    ShpModel m = ModelWithMaterials(
        {MakeMaterialRef("A", 4), MakeMaterialRef("B", 9), MakeMaterialRef("C", 9), MakeMaterialRef("D", 0)});
    EXPECT_EQ(m.FindMaterialById(9), 1);
    EXPECT_EQ(m.FindMaterialById(0), 3);
    EXPECT_EQ(m.FindMaterialById(4), 0);
    EXPECT_EQ(m.FindMaterialById(5), -1);
}

// SurfacesUsingEntry(e) lists the surfaces whose Material ID resolves through the first-match rule
// to entry e. Surfaces 0, 2 and 5 carry ID 9, which stops at entry 1. Entry 2 also has ID 9 but is
// never reached. Surface 3 (ID 7) matches no entry and appears in no list.
TEST(ShpModel, SurfacesUsingAnEntryAreThoseThatFindIt) {
    ShpModel m = ModelWithMaterials(
        {MakeMaterialRef("A", 4), MakeMaterialRef("B", 9), MakeMaterialRef("C", 9), MakeMaterialRef("D", 0)});
    for (uint8_t material : {9, 4, 9, 7, 0, 9}) {
        ShpSurface surface;
        surface.Material = material;
        m.Surfaces.push_back(surface);
    }
    m.NumSurfaces = uint16_t(m.Surfaces.size());
    EXPECT_EQ(m.SurfacesUsingEntry(1), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(m.SurfacesUsingEntry(2), std::vector<int>{}) << "B hides C: same ID";
    EXPECT_EQ(m.SurfacesUsingEntry(0), std::vector<int>{1});
    EXPECT_EQ(m.SurfacesUsingEntry(3), std::vector<int>{4});
    EXPECT_EQ(m.SurfacesUsingEntry(4), std::vector<int>{}) << "no such entry";
    m.NumSurfaces = 3;  // only the surfaces the model counts
    // With NumSurfaces 3, only surfaces 0..2 are scanned, so surface 5 drops out even though the
    // vector still holds it.
    EXPECT_EQ(m.SurfacesUsingEntry(1), (std::vector<int>{0, 2}));
}

// The search ignores case and returns the ID, not the index. "hull" meets "HULL" (ID 7) before
// "Hull" (ID 8), so the first match wins. A prefix such as "hul" does not match. A non-space
// sixteenth character, the X, also defeats the match.
TEST(ShpModel, FindMaterialIdByNameIgnoresCaseAndPadding) {
    ShpModel m = ModelWithMaterials({MakeMaterialRef("DUMMY", 3), MakeMaterialRef("HULL", 7),
                                     MakeMaterialRef("Hull", 8)});
    // Names are held space-padded to 15 characters; trailing padding is not part of the name.
    EXPECT_EQ(m.FindMaterialIdByName("hull           "), 7);
    EXPECT_EQ(m.FindMaterialIdByName("dummy          "), 3);
    EXPECT_EQ(m.FindMaterialIdByName("hull"), 7);
    EXPECT_EQ(m.FindMaterialIdByName("hul"), -1);
    EXPECT_EQ(m.FindMaterialIdByName("HULL           X"), -1);
    EXPECT_EQ(m.FindMaterialIdByName("GLASS          "), -1);
    EXPECT_EQ(ShpModel().FindMaterialIdByName("DUMMY          "), -1);

    // The entry's name ends at its first NUL (a library renamed by an older build pads with NULs).
    ShpMaterialRef shortName{};
    // strcpy leaves the rest of the zero-initialised name as NULs, so the stored name is "Rock"
    // with no space padding. "ROCK" matches with or without trailing spaces, while "ROCKS" runs
    // past the NUL and fails.
    std::strcpy(shortName.Name, "Rock");
    shortName.ID = 12;
    ShpModel n = ModelWithMaterials({shortName});
    EXPECT_EQ(n.FindMaterialIdByName("ROCK"), 12);
    EXPECT_EQ(n.FindMaterialIdByName("ROCK           "), 12);
    EXPECT_EQ(n.FindMaterialIdByName("ROCKS"), -1);
}

// Growing from 2 to 4 entries keeps entries 0 and 1 whole, their Unknown bytes included. The new
// entries are all zero, name bytes too, not space-padded.
TEST(ShpModel, ResizeMaterialsKeepsTheFirstEntriesAndZeroesNewOnes) {
    ShpModel m = ModelWithMaterials({MakeMaterialRef("ONE", 1, 5), MakeMaterialRef("TWO", 2, 6)});
    m.ResizeMaterials(4);
    ASSERT_EQ(m.NumMaterials, 4);
    ASSERT_EQ(m.Materials.size(), 4u);
    EXPECT_EQ(m.Materials[0].NameText(), "ONE            ");
    EXPECT_EQ(m.Materials[1].ID, 2);
    EXPECT_EQ(m.Materials[1].Unknown, 6);
    for (int i = 2; i < 4; ++i) {
        const ShpMaterialRef& e = m.Materials[i];
        const char zero[16] = {};
        EXPECT_EQ(std::memcmp(e.Name, zero, 16), 0);
        EXPECT_EQ(e.ID, 0);
        EXPECT_EQ(e.Unknown, 0);
    }
    // Marks entry 3 so that regrowing after the shrink can show the dropped entry is not kept
    // anywhere.
    m.Materials[3].ID = 44;
    m.ResizeMaterials(2);
    ASSERT_EQ(m.NumMaterials, 2);
    ASSERT_EQ(m.Materials.size(), 2u);
    EXPECT_EQ(m.Materials[0].NameText(), "ONE            ");
    EXPECT_EQ(m.Materials[1].NameText(), "TWO            ");
    m.ResizeMaterials(3);
    EXPECT_EQ(m.Materials[2].ID, 0);  // the dropped entry does not come back
    // Resizing to zero empties both the table and the count, after which every ID lookup returns
    // -1.
    m.ResizeMaterials(0);
    EXPECT_TRUE(m.Materials.empty());
    EXPECT_EQ(m.FindMaterialById(1), -1);
}

// Flags are a byte shown unsigned: only 0xC0 is textured, whatever the other bits.
TEST(ShpModel, FlagsTextIsHexadecimalBesideItsMeaning) {
    // The text is the flags as two uppercase hex digits, then the meaning. Only exactly 0xC0 reads
    // as textured: 0xFF has both of its bits and more, and still counts as coloured.
    struct Case {
        uint8_t flags;
        const char* text;
    } cases[] = {{0xC0, "0xC0 (textured, coloured)"}, {0x40, "0x40 (coloured)"}, {0x80, "0x80 (coloured)"},
                 {0x00, "0x00 (coloured)"}, {0xFF, "0xFF (coloured)"}, {0x0A, "0x0A (coloured)"}};
    for (const Case& c : cases) EXPECT_EQ(FlagsText(c.flags), c.text);
}

// The kind word chooses a record layout only in Version 14 files; bit 2 marks z-fighting in all.
TEST(ShpModel, SurfaceKindTextSaysWhatTheKindWordMeans) {
    // For Versions 14 and 15 the text names a shape (quad, triangle or generic) and texturing. For
    // Version 12 only the z-fighting mark appears. 0x4004, 0xFFEE and 0x1234 all have bit 2 set,
    // 0x4001 and 0x0000 do not.
    struct Case {
        uint16_t kind;
        int32_t version;
        const char* text;
    } cases[] = {{0x8000, 14, "0x8000 (quad, textured)"},   {0x4001, 14, "0x4001 (quad, coloured)"},
                 {0x4004, 14, "0x4004 (quad, coloured, z-fighting)"}, {0xFFEE, 14, "0xFFEE (quad, coloured, z-fighting)"},
                 {0x0800, 15, "0x0800 (triangle, textured)"}, {0x0400, 14, "0x0400 (triangle, coloured)"},
                 {0x1234, 14, "0x1234 (generic, z-fighting)"}, {0x0000, 14, "0x0000 (generic)"},
                 {0x8000, 12, "0x8000"},                      {0x4004, 12, "0x4004 (z-fighting)"}};
    // Streaming the kind names the failing case, since several cases share the same version.
    for (const Case& c : cases) EXPECT_EQ(SurfaceKindText(c.kind, c.version), c.text) << c.kind;
}

}  // namespace
}  // namespace moldrake
