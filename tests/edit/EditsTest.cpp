// Edits as values: each applied edit returns its inverse, and undoing a whole sequence gives back
// a model that saves to the bytes it was loaded from.
#include "common/Checked.h"
#include "edit/Edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/FileUtil.h"
#include "common/TempDir.h"
#include "resources/Builders.h"
#include "resources/DemoData.h"
#include "shp/ShpBounds.h"

namespace moldrake {
namespace {

class EditsTest : public test::TempDir {
protected:
    void SetUp() override {
        test::TempDir::SetUp();
        ASSERT_TRUE(WriteDemoData(Dir.string(), test::Checked()));
        ASSERT_TRUE(ReadWholeFile(P("DEMOSHIP.SHP"), Loaded));
        ASSERT_TRUE(Model.LoadFromBytes(Loaded)) << Model.ShpLoadError;
        // What the unedited model saves: the loaded bytes but for the load marker (bytes 56 to 59).
        Saved = Model.SaveToBytes();
        ASSERT_EQ(Saved.size(), Loaded.size());
        for (size_t i = 0; i < Saved.size(); ++i) {
            if (i < 56 || i > 59) {
                ASSERT_EQ(Saved[i], Loaded[i]) << "byte " << i;
            }
        }
        Library.Records = {MakeMatMaterial("HULL", 3), MakeMatMaterial("CANOPY", 7, "GLASS.SPR")};
        Library.NumRecords = 2;
        Library.FormatVersion = 2;
        Target.Model = &Model;
        Target.Libraries[1] = &Library;
    }

    // Applies the edit, keeping its inverse for the undo.
    void Do(const Edit& edit) {
        Edit inverse;
        std::string error;
        ASSERT_TRUE(ApplyEdit(Target, edit, inverse, &error)) << edit.Label << ": " << error;
        Undo.push_back(inverse);
    }
    void UndoAll() {
        while (!Undo.empty()) {
            Edit redo;
            ASSERT_TRUE(ApplyEdit(Target, Undo.back(), redo));
            Undo.pop_back();
        }
    }

    Bytes Loaded, Saved;
    ShpModel Model;
    MatLibrary Library;
    EditTarget Target;
    std::vector<Edit> Undo;
};

TEST_F(EditsTest, EachKindChangesTheModelAndItsInverseRestoresIt) {
    const int32_t lo[3] = {-1, -2, -3}, hi[3] = {4, 5, 6};
    struct Case {
        const char* what;
        Edit edit;
        std::function<bool(const ShpModel&)> changed;
    } cases[] = {
        {"id", MaterialIdEdit(Model, 1, 77), [](const ShpModel& m) { return m.Materials[1].ID == 77; }},
        {"replace", ReplaceMaterialEdit(Model, 0, "glass_panel_long_name"),
         [](const ShpModel& m) { return m.Materials[0].NameText() == "GLASS_PANEL_LON"; }},
        {"add", AddMaterialEdit(Model, "rust"),
         [n = Model.NumMaterials](const ShpModel& m) {
             return m.NumMaterials == n + 1 && m.Materials.back().NameText() == "RUST" && m.Materials.back().ID == 0;
         }},
        {"remove", RemoveMaterialEdit(Model, 0),
         [n = Model.NumMaterials, second = Model.Materials[1].NameText()](const ShpModel& m) {
             return m.NumMaterials == n - 1 && m.Materials[0].NameText() == second;
         }},
        {"surface", SurfaceMaterialEdit(2, 200), [](const ShpModel& m) { return m.Surfaces[2].Material == 200; }},
        {"box", BoundingBoxEdit(lo, hi),
         [](const ShpModel& m) { return m.Header.BoundingBoxMin[2] == -3 && m.Header.BoundingBoxMax[0] == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(c.edit);
        EXPECT_TRUE(c.changed(Model));
        EXPECT_NE(Model.SaveToBytes(), Saved);
        UndoAll();
        EXPECT_EQ(Model.SaveToBytes(), Saved);
    }
}

TEST_F(EditsTest, ASequenceUndoneSavesTheLoadedBytes) {
    Do(AddMaterialEdit(Model, "EXTRA"));
    Do(MaterialIdEdit(Model, int(Model.NumMaterials) - 1, 9));
    Do(SurfaceMaterialEdit(0, 9));
    Do(RemoveMaterialEdit(Model, 0));
    const int32_t zero[3] = {0, 0, 0};
    Do(BoundingBoxEdit(zero, zero));
    Do(CalculatedBoundingBoxEdit(Model));
    Do(ReplaceMaterialEdit(Model, 1, "HULL"));
    ASSERT_EQ(Undo.size(), 7u);
    EXPECT_NE(Model.SaveToBytes(), Saved);
    UndoAll();
    EXPECT_EQ(Model.SaveToBytes(), Saved);
}

TEST_F(EditsTest, CalculatedBoxComesFromTheVerticesWithoutChangingTheModel) {
    ShpModel before = Model;
    Edit edit = CalculatedBoundingBoxEdit(Model);
    EXPECT_EQ(Model.SaveToBytes(), before.SaveToBytes()) << "building an edit changes nothing";
    ShpModel calculated = Model;
    ASSERT_TRUE(CalculateBoundingBox(calculated));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(edit.BoxMin[axis], calculated.Header.BoundingBoxMin[axis]);
        EXPECT_EQ(edit.BoxMax[axis], calculated.Header.BoundingBoxMax[axis]);
    }
}

TEST_F(EditsTest, LibraryRecordEditsUndoToo) {
    MatMaterial renamed = Library.Records[1];
    std::memcpy(renamed.Name, "GLASS\0\0\0\0\0\0\0\0\0\0", 16);
    renamed.Transparency = 40;
    Do(LibraryRecordEdit(1, 1, renamed, "Rename material"));
    EXPECT_EQ(Library.Records[1].NameText(), "GLASS");
    EXPECT_EQ(Library.Records[1].Transparency, 40);
    EXPECT_EQ(Undo.back().Document(), 1);
    UndoAll();
    EXPECT_EQ(Library.Records[1].NameText(), "CANOPY         ");
    EXPECT_EQ(Library.Records[1].Transparency, 0);
}

TEST_F(EditsTest, EditsOfWhatIsNotThereChangeNothing) {
    const Bytes before = Model.SaveToBytes();
    Edit inverse;
    std::string error;
    EXPECT_FALSE(ApplyEdit(Target, SurfaceMaterialEdit(Model.NumSurfaces, 1), inverse, &error));
    EXPECT_NE(error.find("surface"), std::string::npos) << error;
    EXPECT_FALSE(ApplyEdit(Target, SurfaceMaterialEdit(-1, 1), inverse, &error));
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(1, 2, MatMaterial(), "x"), inverse, &error));
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(0, 0, MatMaterial(), "x"), inverse, &error)) << "not loaded";
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(3, 0, MatMaterial(), "x"), inverse, &error));
    EXPECT_EQ(Model.SaveToBytes(), before);
    // Table edits of an entry that is not there leave the table as it is.
    Do(RemoveMaterialEdit(Model, 500));
    Do(MaterialIdEdit(Model, -1, 3));
    EXPECT_EQ(Model.SaveToBytes(), before);
}

}  // namespace
}  // namespace moldrake
