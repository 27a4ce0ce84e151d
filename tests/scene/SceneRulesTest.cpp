// The viewer's decisions without OpenGL: colours of library records, hidden surfaces, the pass of
// a surface and the points of a surface that can be drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "common/Checked.h"
#include "demo/GameFileBytes.h"
#include "scene/SceneRules.h"

namespace moldrake {
namespace {

// Parses a two-colour palette, 63,32,0 then 16,48,8, so every index from 2 on lies beyond it; the
// expected colours divide these 0..63 values by 64.
Palette TwoColourPalette() {
    Palette p;
    EXPECT_TRUE(p.Parse(BuildPalette({63, 32, 0, /* colour 1: */ 16, 48, 8}), test::Checked()));
    return p;
}

// The cases fit these rules: diffuse RGB is palette colour `colour` over 64, alpha is 1 minus
// Transparency/64, ambient is palette colour `unknown` scaled by AmbientColour/64, and specular is
// Shinniness/64. In case two, colour 0 (63,32,0) at 32/64 gives 63/128, 32/128, 0.
TEST(SceneRulesTest, ColoursOfALibraryRecord) {
    const Palette palette = TwoColourPalette();
    struct Case {
        uint8_t colour, unknown, transparency, ambientColour, shinniness;
        float diffuse[4], ambient[3], specular;
    };
    const Case cases[] = {
        // Colour 0 opaque, ambient from colour 1 at full strength, full shine.
        {0, 1, 0, 64, 64, {63 / 64.f, 32 / 64.f, 0, 1}, {16 / 64.f, 48 / 64.f, 8 / 64.f}, 1},
        // Half transparent, ambient colour 0 at half strength, half shine.
        {1, 0, 32, 32, 32, {16 / 64.f, 48 / 64.f, 8 / 64.f, 0.5f}, {63 / 128.f, 32 / 128.f, 0}, 0.5f},
        // Fully transparent; indices beyond the palette are black.
        {2, 255, 64, 64, 0, {0, 0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        MatMaterial record = MakeMatMaterial("M", c.colour);
        record.Unknown = c.unknown;
        record.Transparency = c.transparency;
        record.AmbientColour = c.ambientColour;
        record.Shinniness = c.shinniness;
        GlColours g = ComputeGlColours(record, palette);
        SCOPED_TRACE(int(c.colour));
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(g.diffuse[i], c.diffuse[i]) << i;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(g.ambient[i], c.ambient[i]) << i;
        EXPECT_FLOAT_EQ(g.ambient[3], 0.0f);
        EXPECT_FLOAT_EQ(g.specularLevel, c.specular);
    }
}

// The cases fit a match that ignores letter case and padding but needs the whole name: DUMMY and
// AIRLOCKDOOR are hidden, while DUMMY2, DUMM, AIRLOCKDOORS and the empty name are not.
TEST(SceneRulesTest, HiddenMaterialNames) {
    const std::pair<std::string, bool> cases[] = {
        {PadMaterialName("DUMMY"), true},        {PadMaterialName("dummy"), true},
        {"DUMMY", true},                         {PadMaterialName("AirlockDoor"), true},
        {PadMaterialName("DUMMY2"), false},      {PadMaterialName("DUMM"), false},
        {PadMaterialName("AIRLOCKDOORS"), false}, {"", false},
        {PadMaterialName("HULL"), false},
    };
    for (const auto& [name, hidden] : cases) EXPECT_EQ(IsHiddenMaterialName(name), hidden) << '"' << name << '"';
}

// Each name is padded and copied into its entry's 15-byte Name, with the given ID beside it.
ShpModel ModelWithMaterials(const std::vector<std::pair<std::string, uint8_t>>& materials) {
    ShpModel m;
    m.ResizeMaterials(uint16_t(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i) {
        std::string padded = PadMaterialName(materials[i].first);
        std::memcpy(m.Materials[i].Name, padded.data(), 15);
        m.Materials[i].ID = materials[i].second;
    }
    return m;
}

// The lookup goes by material ID, not table position: ID 3 finds HULL at position 0, and ID 4,
// which no entry carries, gives no entry.
TEST(SceneRulesTest, ResolvesTheMaterialEntryOfASurface) {
    ShpModel model = ModelWithMaterials({{"HULL", 3}, {"dummy", 7}, {"AIRLOCKDOOR", 8}});
    SurfaceMaterial hull = ResolveSurfaceMaterial(model, 3);
    EXPECT_TRUE(hull.HasEntry);
    EXPECT_FALSE(hull.Hidden);
    EXPECT_EQ(hull.Name, PadMaterialName("HULL"));
    EXPECT_TRUE(ResolveSurfaceMaterial(model, 7).Hidden);
    EXPECT_TRUE(ResolveSurfaceMaterial(model, 8).Hidden);
    EXPECT_FALSE(ResolveSurfaceMaterial(model, 4).HasEntry);
}

// Each case runs once per pass. A library alpha of 1 or 0 belongs to the opaque pass and 0.5 to
// the translucent one; without a library record the surface keeps its own material in both passes;
// a hidden entry is skipped in both; kind 0x4004 is skipped in both unless showZFighting is set.
TEST(SceneRulesTest, ChoosesWhatEachPassDoesWithASurface) {
    GlColours opaque, translucent, invisible;
    translucent.diffuse[3] = 0.5f;
    invisible.diffuse[3] = 0.0f;  // alpha 0 belongs to the opaque pass
    SurfaceMaterial plainEntry{true, false, "HULL"}, hiddenEntry{true, true, "DUMMY"}, noEntry;

    using A = SurfaceAction;
    struct Case {
        uint16_t kind;
        const SurfaceMaterial* entry;
        const GlColours* library;
        bool showZFighting;
        A opaquePass, translucentPass;
    };
    const Case cases[] = {
        {0x4001, &plainEntry, &opaque, true, A::DrawWithMaterial, A::Skip},
        {0x4001, &plainEntry, &translucent, true, A::Skip, A::DrawWithMaterial},
        {0x4001, &plainEntry, &invisible, true, A::DrawWithMaterial, A::Skip},
        {0x4001, &plainEntry, nullptr, true, A::DrawKeepMaterial, A::DrawKeepMaterial},
        {0x4001, &noEntry, nullptr, true, A::DrawKeepMaterial, A::DrawKeepMaterial},
        {0x4001, &hiddenEntry, &opaque, true, A::Skip, A::Skip},
        {0x4004, &plainEntry, &opaque, true, A::DrawWithMaterial, A::Skip},
        {0x4004, &plainEntry, &opaque, false, A::Skip, A::Skip},
        {0x4004, &noEntry, nullptr, false, A::Skip, A::Skip},
        {0x4001, &plainEntry, &opaque, false, A::DrawWithMaterial, A::Skip},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ShpSurface s;
        s.Unknown = c.kind;
        EXPECT_EQ(ChooseSurfaceAction(s, *c.entry, c.library, false, c.showZFighting), c.opaquePass) << "case " << i;
        EXPECT_EQ(ChooseSurfaceAction(s, *c.entry, c.library, true, c.showZFighting), c.translucentPass)
            << "case " << i;
    }
}

// Every vertex word is 1, so only the count and the array length matter.
ShpModel ModelWithVertices(uint16_t count) {
    ShpModel m;
    m.VertexStride = 3;
    m.NumVertices = count;
    m.Vertices.assign(size_t(count) * 3, 1);
    return m;
}

// Each point gets three zero normal words, so NumPoints, Indices and PointNormals agree until a
// test changes one.
ShpSurface Surface(std::vector<uint16_t> indices) {
    ShpSurface s;
    s.NumPoints = uint8_t(indices.size());
    s.Indices = std::move(indices);
    s.PointNormals.assign(size_t(s.NumPoints) * 3, 0);
    return s;
}

// The result lists positions in the surface's point list, not vertex indices: {0, 9, 2, 3} gives
// {0, 2, 3}, and fewer than three drawable points give an empty list.
TEST(SceneRulesTest, DrawablePointsLeaveOutIndicesBeyondTheVertices) {
    const ShpModel model = ModelWithVertices(4);
    EXPECT_EQ(DrawablePoints(model, Surface({0, 1, 2, 3})), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(DrawablePoints(model, Surface({0, 9, 2, 3})), (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(DrawablePoints(model, Surface({0, 4, 2, 65535})).empty());  // two left: not drawn

    ShpSurface longerThanItsIndices = Surface({0, 1, 2});
    longerThanItsIndices.NumPoints = 200;
    EXPECT_EQ(DrawablePoints(model, longerThanItsIndices), (std::vector<int>{0, 1, 2}));

    // Index 3 needs words 9 to 11, which the nine-word array lacks, leaving two points and so
    // nothing.
    ShpModel shortVertices = ModelWithVertices(4);
    shortVertices.Vertices.resize(9);  // NumVertices says 4, only 3 are there
    EXPECT_TRUE(DrawablePoints(shortVertices, Surface({0, 1, 3})).empty());

    // Six words a vertex make 18 words hold three vertices, so all indices are in range and the
    // positions come back in point order.
    ShpModel stride6 = ModelWithVertices(0);
    stride6.VertexStride = 6;
    stride6.NumVertices = 3;
    stride6.Vertices.assign(18, 0);
    EXPECT_EQ(DrawablePoints(stride6, Surface({2, 1, 0})), (std::vector<int>{0, 1, 2}));
}

// A point without its three normal words takes the surface Normal; one without two texture words
// gets (0, 0).
TEST(SceneRulesTest, PointNormalsAndTextureCoordinatesNeverReadPastTheirArrays) {
    ShpSurface s = Surface({0, 1, 2});
    s.Normal[0] = 7;
    s.Normal[1] = 8;
    s.Normal[2] = 9;
    s.PointNormals = {1, 2, 3, 4, 5, 6};  // point 2 has none
    s.TextureCoords = {16384, 8192, 0, -16384};
    int16_t n[3];
    PointNormal(s, 1, n);
    EXPECT_EQ(n[0], 4);
    EXPECT_EQ(n[2], 6);
    PointNormal(s, 2, n);
    EXPECT_EQ(n[0], 7);
    EXPECT_EQ(n[2], 9);

    // Texture words are divided by 16384: 16384 gives 1.0, 8192 gives 0.5, -16384 gives -1.0.
    float uv[2];
    PointTexCoord(s, 0, uv);
    EXPECT_FLOAT_EQ(uv[0], 1.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    PointTexCoord(s, 1, uv);
    EXPECT_FLOAT_EQ(uv[1], -1.0f);
    PointTexCoord(s, 2, uv);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
}

}  // namespace
}  // namespace moldrake
