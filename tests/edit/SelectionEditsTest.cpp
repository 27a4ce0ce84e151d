// Edits on a selection of surfaces, through the document: each is one undo step that gives back
// the model it started from, byte for byte.
#include "edit/SelectionEdits.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/Names.h"
#include "demo/GameFileBytes.h"
#include "edit/Document.h"

namespace moldrake {
namespace {

class SelectionEdits : public ::testing::Test {
protected:
    void SetUp() override {
        ShpModel model;
        model.VertexStride = 3;
        AddMaterial(model, "HULL", 0);
        AddMaterial(model, "GLASS", 1);
        // Five textured quads side by side; surface s has material s % 2.
        for (int s = 0; s < 5; ++s) {
            ShpSurface surface;
            surface.Unknown = 0x4001;
            surface.Material = uint8_t(s % 2);
            surface.Normal[2] = 16384;
            surface.NumPoints = 4;
            surface.Flags = kFlagsTextured;
            const int x = s * 100;
            for (auto [dx, dy] : {std::pair{0, 0}, {50, 0}, {50, 50}, {0, 50}}) {
                model.Vertices.insert(model.Vertices.end(), {int16_t(x + dx), int16_t(dy), 0});
                surface.Indices.push_back(model.NumVertices++);
                surface.PointNormals.insert(surface.PointNormals.end(), {int16_t(dx), int16_t(dy), 16000});
                surface.TextureCoords.insert(surface.TextureCoords.end(), {int16_t(dx * 100), int16_t(dy * 100)});
            }
            model.Surfaces.push_back(surface);
        }
        model.NumSurfaces = 5;
        Doc.ReplaceModel(std::move(model));
        Before = Bytes();
    }
    static void AddMaterial(ShpModel& model, const std::string& name, uint8_t id) {
        ShpMaterialRef ref;
        std::memcpy(ref.Name, PadMaterialName(name).data(), 15);
        ref.ID = id;
        model.Materials.push_back(ref);
        model.NumMaterials = uint16_t(model.Materials.size());
    }
    std::vector<uint8_t> Bytes() {
        ShpModel copy = Doc.Model();
        return copy.SaveToBytes();
    }
    // Applies the edit as one step, then checks that Undo gives back the model it started from
    // and Redo the edited one.
    void ApplyAndCheckUndo(const Edit& edit) {
        Diagnostics diag;
        ASSERT_TRUE(Doc.Apply(edit, diag)) << diag.Error;
        const std::vector<uint8_t> after = Bytes();
        ASSERT_TRUE(Doc.Undo());
        EXPECT_FALSE(Doc.CanUndo()) << "one step";
        EXPECT_EQ(Bytes(), Before);
        ASSERT_TRUE(Doc.Redo());
        EXPECT_EQ(Bytes(), after);
    }
    const ShpSurface& S(int i) { return Doc.Model().Surfaces[size_t(i)]; }

    Document Doc;
    std::vector<uint8_t> Before;
};

TEST_F(SelectionEdits, SelectionsStayRisingAndFollowTheSurfaces) {
    EXPECT_EQ(SortedSelection({4, 1, 9, 1, -1, 3}, Doc.Model()), (std::vector<int>{1, 3, 4}));
    std::vector<int> selection = {1, 3};
    EXPECT_TRUE(ToggleSurface(selection, 2));
    EXPECT_FALSE(ToggleSurface(selection, 1));
    EXPECT_EQ(selection, (std::vector<int>{2, 3}));
    EXPECT_TRUE(IsSelected(selection, 3));
    EXPECT_FALSE(IsSelected(selection, 1));

    struct Case {
        int First, Removed, Inserted;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {2, 1, 1, {0, 2, 4}},     // replaced in place: kept
        {2, 1, 0, {0, 3}},        // taken out: gone, those after move down
        {2, 1, 3, {0, 6}},        // split in three: gone, those after move up
        {1, 0, 2, {0, 4, 6}},     // two put in before surface 1
    };
    for (const Case& c : cases) {
        std::vector<int> s = {0, 2, 4};
        FollowSurfaces(s, c.First, c.Removed, c.Inserted);
        EXPECT_EQ(s, c.Expected) << c.First << " " << c.Removed << " " << c.Inserted;
    }
}

TEST_F(SelectionEdits, FlipReversesThePointsKeepsTheFirstAndNegatesTheNormals) {
    const ShpSurface original = S(3);
    ApplyAndCheckUndo(FlipSurfacesEdit(Doc.Model(), {1, 3, 2}));
    const ShpSurface& flipped = S(3);
    const size_t order[4] = {0, 3, 2, 1};  // the point now at position k was at order[k]
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(flipped.Indices[k], original.Indices[order[k]]);
        for (size_t a = 0; a < 3; ++a) EXPECT_EQ(flipped.PointNormals[3 * k + a], -original.PointNormals[3 * order[k] + a]);
        for (size_t a = 0; a < 2; ++a) EXPECT_EQ(flipped.TextureCoords[2 * k + a], original.TextureCoords[2 * order[k] + a]);
    }
    EXPECT_EQ(flipped.Normal[2], -16384);
    EXPECT_EQ(S(0).Normal[2], 16384) << "not selected";
    EXPECT_EQ(S(4).Normal[2], 16384) << "not selected";
    // Flipped twice: as it was.
    ASSERT_TRUE(Doc.Apply(FlipSurfacesEdit(Doc.Model(), {3})));
    EXPECT_TRUE(S(3).Indices == original.Indices && S(3).PointNormals == original.PointNormals &&
                S(3).TextureCoords == original.TextureCoords);
}

TEST_F(SelectionEdits, DeleteTakesOutTheSelectedSurfacesAndLeavesTheVertices) {
    const uint16_t third = S(3).Indices[0];
    ApplyAndCheckUndo(DeleteSurfacesEdit(Doc.Model(), {0, 1, 2, 4}));
    ASSERT_EQ(Doc.Model().NumSurfaces, 1);
    ASSERT_EQ(Doc.Model().Surfaces.size(), 1u);
    EXPECT_EQ(S(0).Indices[0], third);
    EXPECT_EQ(Doc.Model().NumVertices, 20);
}

TEST_F(SelectionEdits, ReplacingMakesPiecesAndTellsWhereTheyWent) {
    // Surfaces 1 and 3 each become two triangles, surface 2 goes.
    std::vector<int> after;
    const Edit edit = ReplaceSurfacesEdit(
        Doc.Model(), {1, 2, 3},
        [](int index, const ShpSurface& s) {
            std::vector<ShpSurface> pieces;
            if (index == 2) return pieces;
            for (int half = 0; half < 2; ++half) {
                ShpSurface piece = s;
                piece.NumPoints = 3;
                piece.Indices = {s.Indices[0], s.Indices[size_t(1 + half)], s.Indices[size_t(2 + half)]};
                piece.PointNormals.resize(9);
                piece.TextureCoords.resize(6);
                pieces.push_back(piece);
            }
            return pieces;
        },
        "Split", &after);
    EXPECT_EQ(after, (std::vector<int>{1, 2, 3, 4}));
    ApplyAndCheckUndo(edit);
    EXPECT_EQ(Doc.Model().NumSurfaces, 6);
    EXPECT_EQ(S(1).NumPoints, 3);
    EXPECT_TRUE(S(3).Indices == (SmallVector<uint16_t, 4>{12, 13, 14}));
    EXPECT_TRUE(S(4).Indices == (SmallVector<uint16_t, 4>{12, 14, 15}));
    EXPECT_EQ(S(5).Indices[0], 16) << "surface 4 follows the pieces";
}

TEST_F(SelectionEdits, AssignMaterialAddsALibraryMaterialTheTableLacks) {
    Edit edit;
    Diagnostics diag;
    // GLASS is in the table (ID 1): only the surfaces change.
    ASSERT_TRUE(AssignMaterialEdit(Doc.Model(), {0, 1, 2}, "glass", edit, diag)) << diag.Error;
    ApplyAndCheckUndo(edit);
    EXPECT_EQ(Doc.Model().NumMaterials, 2);
    for (int s : {0, 1, 2}) EXPECT_EQ(S(s).Material, 1);
    EXPECT_EQ(S(4).Material, 0);

    // CANOPY is not: it comes in with the lowest free ID, in the same step.
    ShpModel assigned = Doc.Model();
    Doc.ReplaceModel(std::move(assigned));  // a fresh history
    Before = Bytes();
    ASSERT_TRUE(AssignMaterialEdit(Doc.Model(), {3, 4}, "CANOPY", edit, diag)) << diag.Error;
    ApplyAndCheckUndo(edit);
    ASSERT_EQ(Doc.Model().NumMaterials, 3);
    EXPECT_EQ(TrimName(Doc.Model().Materials[2].NameText()), "CANOPY");
    EXPECT_EQ(Doc.Model().Materials[2].ID, 2);
    EXPECT_EQ(S(3).Material, 2);
    EXPECT_EQ(S(4).Material, 2);
    EXPECT_EQ(Doc.UndoLabel(), "Assign CANOPY to 2 surfaces");

    EXPECT_FALSE(AssignMaterialEdit(Doc.Model(), {}, "HULL", edit, diag));
    // Every ID taken: refused with the reason.
    ShpModel full = Doc.Model();
    full.Materials.clear();
    for (int id = 0; id < 256; ++id) AddMaterial(full, "M" + std::to_string(id), uint8_t(id));
    diag = Diagnostics();
    EXPECT_FALSE(AssignMaterialEdit(full, {0}, "CANOPY", edit, diag));
    EXPECT_EQ(diag.Error, "Every material ID of the table is taken.");
}

// An operation done on a copy of the model becomes one step holding only what changed: surfaces
// taken out, changed and appended, the vertices, the table and the box.
TEST_F(SelectionEdits, AModelChangedOnACopyBecomesOneStep) {
    ShpModel after = Doc.Model();
    after.Surfaces.erase(after.Surfaces.begin() + 1);
    after.Surfaces[2].Normal[2] = -16384;  // once surface 3
    after.Surfaces.push_back(after.Surfaces[0]);
    after.Surfaces.back().Material = 1;
    after.NumSurfaces = uint16_t(after.Surfaces.size());
    after.Vertices.insert(after.Vertices.end(), {7, 8, 9});
    after.NumVertices++;
    AddMaterial(after, "CANOPY", 2);
    after.Header.BoundingBoxMax[0] = 999;
    const std::vector<int> map = {0, -1, 1, 2, 3};
    ShpModel expected = after;
    const std::vector<uint8_t> afterBytes = expected.SaveToBytes();

    const Edit edit = ModelChangeEdit(Doc.Model(), after, map, "Fix");
    ASSERT_TRUE(edit.Is<EditGroup>());
    size_t surfacesHeld = 0;
    for (const Edit& part : edit.As<EditGroup>()->Parts)
        if (const auto* run = part.As<SurfaceRunChange>()) surfacesHeld += run->Surfaces.size();
    EXPECT_EQ(surfacesHeld, 2u) << "the changed surface and the one appended";
    ApplyAndCheckUndo(edit);
    EXPECT_EQ(Bytes(), afterBytes);

    // A map that does not keep the order: the surfaces are replaced whole, all the same right.
    Doc.Undo();
    ShpModel swapped = Doc.Model();
    std::swap(swapped.Surfaces[0], swapped.Surfaces[1]);
    ShpModel swappedCopy = swapped;
    const std::vector<uint8_t> swappedBytes = swappedCopy.SaveToBytes();
    ApplyAndCheckUndo(ModelChangeEdit(Doc.Model(), swapped, {1, 0, 2, 3, 4}, "Swap"));
    EXPECT_EQ(Bytes(), swappedBytes);
    // Nothing changed: an empty step.
    EXPECT_TRUE(ModelChangeEdit(Doc.Model(), Doc.Model(), {}, "None").Empty());
}

// A splice names surfaces of the model or is refused, changing nothing.
TEST_F(SelectionEdits, ASpliceOutsideTheModelIsRefused) {
    Diagnostics diag;
    EXPECT_FALSE(Doc.Apply(SurfacesEdit(4, 2, {}, "Out"), diag));
    EXPECT_EQ(diag.Error, "Surfaces 4 to 5 are not in the model.");
    diag = Diagnostics();
    EXPECT_FALSE(Doc.Apply(SurfacesEdit(0, 1, std::vector<ShpSurface>(65535), "Too many"), diag));
    EXPECT_EQ(diag.Error, "The model would hold more than 65535 surfaces.");
    EXPECT_EQ(Bytes(), Before);
    EXPECT_FALSE(Doc.CanUndo());
}

}  // namespace
}  // namespace moldrake
