// Edits as values: each applied edit returns its inverse, and undoing a whole sequence gives back
// a model that saves to the bytes it was loaded from.
#include "common/Checked.h"
#include "edit/Edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/TempDir.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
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
        // Later checks compare against Saved, not Loaded, so that a save is never flagged only for
        // the load marker bytes.
        ASSERT_EQ(Saved.size(), Loaded.size());
        for (size_t i = 0; i < Saved.size(); ++i) {
            if (i < 56 || i > 59) {
                ASSERT_EQ(Saved[i], Loaded[i]) << "byte " << i;
            }
        }
        // Record 1 is CANOPY with sprite GLASS.SPR. The library tests rely on that index and that
        // sprite name. NumRecords is set by hand to match Records.size().
        Library.Records = {MakeMatMaterial("HULL", 3), MakeMatMaterial("CANOPY", 7, "GLASS.SPR")};
        Library.NumRecords = 2;
        Library.FormatVersion = 2;
        Target.Model = &Model;
        // Only slot 1 is filled. Tests expect edits naming document 0 (not loaded) or document 3
        // to fail.
        Target.Libraries[1] = &Library;
    }

    // Applies the edit, keeping its inverse for the undo.
    void Do(const Edit& edit) {
        // A gtest fatal assertion in this helper returns from Do only, so a failed edit pushes no
        // inverse.
        Edit inverse;
        Diagnostics diag;
        ASSERT_TRUE(ApplyEdit(Target, edit, inverse, diag)) << edit.Label << ": " << diag.Error;
        Undo.push_back(inverse);
    }
    void UndoAll() {
        while (!Undo.empty()) {
            Edit redo;
            // Inverses must run newest first: a later edit may point at an entry that an earlier
            // one made, such as an ID edit on the just-added last material. The redo each inverse
            // yields is dropped.
            ASSERT_TRUE(ApplyEdit(Target, Undo.back(), redo, test::Checked()));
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
    // The box edit should land lo as the header minimum and hi as the maximum; the check reads Min
    // z = -3 and Max x = 4.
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
             // An added entry is upper-cased, goes at the end, and gets ID 0. The replace case
             // likewise expects the name upper-cased and cut to 15 characters:
             // glass_panel_long_name becomes GLASS_PANEL_LON.
             return m.NumMaterials == n + 1 && m.Materials.back().NameText() == "RUST" && m.Materials.back().ID == 0;
         }},
        {"remove", RemoveMaterialEdit(Model, 0),
         [n = Model.NumMaterials, second = Model.Materials[1].NameText()](const ShpModel& m) {
             // Every case edit is built before anything runs, so each captures the unedited model.
             // Removing entry 0 moves the former entry 1 down into its place.
             return m.NumMaterials == n - 1 && m.Materials[0].NameText() == second;
         }},
        {"surface", SurfaceMaterialEdit(2, 200), [](const ShpModel& m) { return m.Surfaces[2].Material == 200; }},
        {"box", BoundingBoxEdit(lo, hi),
         [](const ShpModel& m) { return m.Header.BoundingBoxMin[2] == -3 && m.Header.BoundingBoxMax[0] == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is undone before the next one, so every case starts from the loaded model.
        Do(c.edit);
        EXPECT_TRUE(c.changed(Model));
        // The change must reach the saved bytes, not only the in-memory field.
        EXPECT_NE(Model.SaveToBytes(), Saved);
        UndoAll();
        EXPECT_EQ(Model.SaveToBytes(), Saved);
    }
}

// Each edit is built from the model as the previous ones left it. The ID edit uses the new last
// index, which points at EXTRA. Surface 0 then points at ID 9 before entry 0 is removed. The
// calculated box is taken after the box was zeroed.
TEST_F(EditsTest, ASequenceUndoneSavesTheLoadedBytes) {
    Do(AddMaterialEdit(Model, "EXTRA"));
    Do(MaterialIdEdit(Model, int(Model.NumMaterials) - 1, 9));
    Do(SurfaceMaterialEdit(0, 9));
    Do(RemoveMaterialEdit(Model, 0));
    const int32_t zero[3] = {0, 0, 0};
    Do(BoundingBoxEdit(zero, zero));
    Do(CalculatedBoundingBoxEdit(Model));
    Do(ReplaceMaterialEdit(Model, 1, "HULL"));
    // One inverse per Do, so undoing seven steps must get all the way back to Saved.
    ASSERT_EQ(Undo.size(), 7u);
    EXPECT_NE(Model.SaveToBytes(), Saved);
    UndoAll();
    EXPECT_EQ(Model.SaveToBytes(), Saved);
}

TEST_F(EditsTest, CalculatedBoxComesFromTheVerticesWithoutChangingTheModel) {
    // The copy lets the test show that building the edit leaves Model untouched.
    ShpModel before = Model;
    Edit edit = CalculatedBoundingBoxEdit(Model);
    EXPECT_EQ(Model.SaveToBytes(), before.SaveToBytes()) << "building an edit changes nothing";
    ShpModel calculated = Model;
    // CalculateBoundingBox writes into the copy's header, and the edit's BoundingBoxChange must
    // hold the same Min and Max on all three axes.
    ASSERT_TRUE(CalculateBoundingBox(calculated));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(edit.As<BoundingBoxChange>()->Min[axis], calculated.Header.BoundingBoxMin[axis]);
        EXPECT_EQ(edit.As<BoundingBoxChange>()->Max[axis], calculated.Header.BoundingBoxMax[axis]);
    }
}

TEST_F(EditsTest, LibraryRecordEditsUndoToo) {
    MatMaterial renamed = Library.Records[1];
    // The name field is 16 bytes, filled here with NULs after GLASS.
    std::memcpy(renamed.Name, "GLASS\0\0\0\0\0\0\0\0\0\0", 16);
    renamed.Transparency = 40;
    Do(LibraryRecordEdit(1, 1, renamed, "Rename material"));
    EXPECT_EQ(Library.Records[1].NameText(), "GLASS");
    EXPECT_EQ(Library.Records[1].Transparency, 40);
    // The inverse targets the same document as the edit, so undo reaches the same library.
    EXPECT_EQ(Undo.back().Document(), 1);
    UndoAll();
    // MakeMatMaterial's names come back padded with spaces to 15 characters, and the undo restores
    // that padding exactly.
    EXPECT_EQ(Library.Records[1].NameText(), "CANOPY         ");
    EXPECT_EQ(Library.Records[1].Transparency, 0);
}

TEST_F(EditsTest, EditsOfWhatIsNotThereChangeNothing) {
    const Bytes before = Model.SaveToBytes();
    Edit inverse;
    Diagnostics diag;
    // Index NumSurfaces is one past the last surface. Record 2 is past the end of the two-record
    // library. The error text names Surface.
    EXPECT_FALSE(ApplyEdit(Target, SurfaceMaterialEdit(Model.NumSurfaces, 1), inverse, diag));
    EXPECT_NE(diag.Error.find("Surface"), std::string::npos) << diag.Error;
    EXPECT_FALSE(ApplyEdit(Target, SurfaceMaterialEdit(-1, 1), inverse, diag));
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(1, 2, MatMaterial(), "x"), inverse, diag));
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(0, 0, MatMaterial(), "x"), inverse, diag)) << "not loaded";
    EXPECT_FALSE(ApplyEdit(Target, LibraryRecordEdit(3, 0, MatMaterial(), "x"), inverse, diag));
    EXPECT_EQ(Model.SaveToBytes(), before);
    // Table edits of an entry that is not there leave the table as it is.
    Do(RemoveMaterialEdit(Model, 500));
    Do(MaterialIdEdit(Model, -1, 3));
    EXPECT_EQ(Model.SaveToBytes(), before);
}

TEST_F(EditsTest, RecordsPutInAndTakenOutUndoToo) {
    const Bytes before = Library.SaveToBytes();
    struct Case {
        const char* what;
        Edit edit;
        std::vector<std::string> names;
    } cases[] = {
        {"insert first", InsertRecordEdit(1, 0, MakeMatMaterial("RUST", 9), "New material"), {"RUST", "HULL", "CANOPY"}},
        {"insert last", InsertRecordEdit(1, 2, MakeMatMaterial("RUST", 9), "New material"), {"HULL", "CANOPY", "RUST"}},
        {"remove", RemoveRecordEdit(1, 0, "Delete material"), {"CANOPY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(c.edit);
        ASSERT_EQ(Library.NumRecords, c.names.size());
        // TrimName strips the padding, so the names compare without it.
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(TrimName(Library.Records[i].NameText()), c.names[i]);
        EXPECT_EQ(Undo.back().Document(), 1);
        UndoAll();
        EXPECT_EQ(Library.SaveToBytes(), before);
    }
    // The undo of a removal puts back the whole record, not only its name.
    Do(RemoveRecordEdit(1, 1, "Delete material"));
    // The inverse of a removal is a RecordInsert carrying the full record, sprite name included.
    ASSERT_TRUE(Undo.back().Is<RecordInsert>());
    EXPECT_EQ(Undo.back().As<RecordInsert>()->Record.SprText(), "GLASS.SPR");

    Edit inverse;
    Diagnostics diag;
    // With one record left, position 3 and record 1 are both out of range. Neither failure may
    // change NumRecords.
    EXPECT_FALSE(ApplyEdit(Target, InsertRecordEdit(1, 3, MatMaterial(), "x"), inverse, diag)) << "past the end";
    EXPECT_FALSE(ApplyEdit(Target, RemoveRecordEdit(1, 1, "x"), inverse, diag)) << "one record left";
    EXPECT_FALSE(ApplyEdit(Target, RemoveRecordEdit(0, 0, "x"), inverse, diag)) << "not loaded";
    EXPECT_EQ(Library.NumRecords, 1);
}

TEST_F(EditsTest, AGroupIsDoneInOrderAndUndoneWholeOrNotAtAll) {
    const Bytes model = Model.SaveToBytes(), library = Library.SaveToBytes();
    // The second part names the record the first put in: the order matters.
    MatMaterial rust = MakeMatMaterial("RUST", 9);
    MatMaterial red = rust;
    red.Colour = 40;
    // The second part edits position 2, which exists only after the first part has inserted it. A
    // run out of order would fail.
    Do(GroupEdit({InsertRecordEdit(1, 2, rust, "New"), LibraryRecordEdit(1, 2, red, "Colour"),
                  SurfaceMaterialEdit(0, 42)},
                 "Three"));
    EXPECT_EQ(Library.Records.at(2).Colour, 40);
    EXPECT_EQ(Model.Surfaces[0].Material, 42);
    // The whole group comes back as one EditGroup inverse under the same label, so a single undo
    // step takes back all three parts.
    EXPECT_TRUE(Undo.back().Is<EditGroup>());
    EXPECT_EQ(Undo.back().Label, "Three");
    UndoAll();
    EXPECT_EQ(Model.SaveToBytes(), model);
    EXPECT_EQ(Library.SaveToBytes(), library);

    // A part that fails takes back the parts done before it.
    Edit inverse;
    Diagnostics diag;
    // The first two parts succeed and the third names a surface past the end. The call fails with
    // that part's error, and both snapshots still match, so the earlier parts were taken back.
    EXPECT_FALSE(ApplyEdit(Target,
                           GroupEdit({SurfaceMaterialEdit(0, 42), RemoveRecordEdit(1, 0, "x"),
                                      SurfaceMaterialEdit(Model.NumSurfaces, 1)},
                                     "Fails"),
                           inverse, diag));
    EXPECT_NE(diag.Error.find("Surface"), std::string::npos) << diag.Error;
    EXPECT_EQ(Model.SaveToBytes(), model);
    EXPECT_EQ(Library.SaveToBytes(), library);
}

TEST_F(EditsTest, NewRecordsGetFreeNamesPaddedAsTheLibraryPadsThem) {
    EXPECT_EQ(UniqueRecordName(Library, "NEW"), "NEW");
    // Names clash regardless of letter case, and the caller's spelling is kept with a number
    // appended.
    EXPECT_EQ(UniqueRecordName(Library, "hull"), "hull1");
    // NumRecords is set by hand after the pushes, to four.
    Library.Records.push_back(MakeMatMaterial("HULL1", 1));
    Library.Records.push_back(MakeMatMaterial("ABCDEFGHIJKLMNO", 1));
    Library.NumRecords = 4;
    // Trailing pad spaces are ignored, and HULL1 is taken, so the next free number is 2.
    EXPECT_EQ(UniqueRecordName(Library, "HULL           "), "HULL2");
    // A full 15-character name loses its last letter to make room for the number.
    EXPECT_EQ(UniqueRecordName(Library, "ABCDEFGHIJKLMNO"), "ABCDEFGHIJKLMN1") << "cut to stay within 15";

    Edit edit;
    Diagnostics diag;
    ASSERT_TRUE(AddRecordEdit(Library, 1, "NEW", NewMatMaterial(5), "New material", edit, diag)) << diag.Error;
    const RecordInsert* insert = edit.As<RecordInsert>();
    ASSERT_NE(insert, nullptr);
    // The new record goes at the end, position 4. Its name is padded with spaces to 15 and ends
    // with a NUL as byte 16. Its colour comes from NewMatMaterial(5), and the label gets the name
    // appended.
    EXPECT_EQ(insert->Position, 4);
    EXPECT_EQ(std::string(insert->Record.Name, 16), std::string("NEW            \0", 16));
    EXPECT_EQ(insert->Record.Colour, 5);
    EXPECT_EQ(edit.Label, "New material NEW");
    EXPECT_EQ(Library.NumRecords, 4) << "making the edit changes nothing";
    // canopy clashes with CANOPY, so no edit is built and the error says the library already holds
    // it.
    EXPECT_FALSE(AddRecordEdit(Library, 1, "canopy", MatMaterial(), "New material", edit, diag));
    EXPECT_NE(diag.Error.find("already holds"), std::string::npos) << diag.Error;
}

// The demo set: HULL is in MOTHS.MAT (searched first, steel) and in DOWNTOWN.MAT (red).
class RelinksTest : public EditsTest {
protected:
    void SetUp() override {
        EditsTest::SetUp();
        ASSERT_TRUE(Res.HardWarRes.Open(P("HardWar.RES"), test::Checked()));
        ASSERT_TRUE(Res.HardUpRes.Open(P("HardUp.RES"), test::Checked()));
        Res.LoadLibraries();
        // Ship is loaded apart from Model, so these tests read it without any of the fixture's
        // edits.
        ASSERT_TRUE(Ship.Load(P("DEMOSHIP.SHP")));
        Hull = Res.MothsLibrary.FindByName("HULL");
        ASSERT_GE(Hull, 0);
        // A surface counts as HULL when the model entry found by its material ID has a name that
        // starts with HULL; rfind at 0 is a prefix test.
        for (size_t s = 0; s < Ship.Surfaces.size(); ++s)
            if (Ship.Materials[size_t(Ship.FindMaterialById(Ship.Surfaces[s].Material))].NameText().rfind("HULL", 0) == 0)
                HullSurfaces.push_back(int(s));
        ASSERT_FALSE(HullSurfaces.empty());
    }
    Edit RenameHull(const std::string& name) {
        // Here document 1 is the MOTHS library, the one in Res, and record Hull keeps all its
        // fields but the name.
        return LibraryRecordEdit(1, Hull, Res.MothsLibrary.Renamed(size_t(Hull), name), "Rename material");
    }
    GameResources Res;
    ShpModel Ship;
    int Hull = -1;
    std::vector<int> HullSurfaces;
};

TEST_F(RelinksTest, RenamingOrDeletingARecordTheModelUsesRelinksItsSurfaces) {
    const RecordRef downtownHull{0, Res.DowntownLibrary.FindByName("HULL")};
    // The lookup ignores case and finds the MOTHS record first.
    EXPECT_EQ(FindRecord(Res, "hull"), (RecordRef{1, Hull}));
    struct Case {
        const char* what;
        Edit edit;
        RecordRef after;
        std::string afterName;
    } cases[] = {
        {"rename", RenameHull("HULLX"), downtownHull, "HULL"},
        {"delete", RemoveRecordEdit(1, Hull, "Delete material"), downtownHull, "HULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Renaming or deleting the MOTHS HULL leaves the DOWNTOWN HULL as what the entry finds.
        // One relink is expected, listing every HULL surface.
        const std::vector<Relink> relinks = RelinksOf(Ship, Res, c.edit);
        ASSERT_EQ(relinks.size(), 1u);
        EXPECT_EQ(relinks[0].Entry, "HULL");
        EXPECT_EQ(relinks[0].Before, (RecordRef{1, Hull}));
        EXPECT_EQ(relinks[0].After, c.after);
        EXPECT_EQ(relinks[0].AfterName, c.afterName);
        EXPECT_EQ(relinks[0].Surfaces, HullSurfaces);
    }
    EXPECT_EQ(Res.MothsLibrary.Records[size_t(Hull)].NameText().substr(0, 4), "HULL") << "nothing was changed";

    // Deleting the red HULL too leaves those surfaces without a record.
    const std::vector<Relink> none = RelinksOf(
        Ship, Res,
        GroupEdit({RemoveRecordEdit(1, Hull, "x"), RemoveRecordEdit(0, downtownHull.Record, "x")}, "Both"));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].After, RecordRef());
    EXPECT_EQ(none[0].Surfaces, HullSurfaces);
}

TEST_F(RelinksTest, EditsThatKeepEachSurfacesRecordRelinkNothing) {
    // The model's entry renamed with the record; a letter-case change; a record the model does not
    // use; a record put in that no entry names, before HULL (which only moves).
    ASSERT_EQ(Hull, 0);
    MatMaterial wall = Res.DowntownLibrary.Records[1];
    wall.Colour = 1;
    const Edit rename = RenameHull("HULLX");
    const MatMaterial& renamed = rename.As<RecordChange>()->Value;
    // RenameEntriesEdit gives the whole material table, with Focus at the entry renamed to match
    // the record. The entry keeps its ID.
    const Edit entries = RenameEntriesEdit(Ship, Res, 1, Hull, renamed.Name);
    const MaterialTableChange& table = *entries.As<MaterialTableChange>();
    const size_t entry = size_t(table.Focus);
    ASSERT_GE(table.Focus, 0);
    EXPECT_EQ(Ship.Materials[entry].NameText().substr(0, 4), "HULL");
    EXPECT_EQ(table.Table[entry].NameText(), renamed.NameText());
    EXPECT_EQ(table.Table[entry].ID, Ship.Materials[entry].ID);
    const Edit cases[] = {
        GroupEdit({rename, entries}, "Rename material and model entry"),
        RenameHull("hull"),
        LibraryRecordEdit(0, 1, wall, "x"),
        InsertRecordEdit(1, 0, MakeMatMaterial("NEW", 1), "x"),
    };
    int i = 0;
    for (const Edit& edit : cases) {
        SCOPED_TRACE(i++);
        const std::vector<Relink> relinks = RelinksOf(Ship, Res, edit);
        // Each unexpected relink is reported with its entry and surface count.
        for (const Relink& r : relinks) ADD_FAILURE() << r.Entry << ": " << r.Surfaces.size() << " surfaces";
    }

    // A record put in before HULL under its name is found first: a record the edit made.
    const std::vector<Relink> caught = RelinksOf(Ship, Res, InsertRecordEdit(1, 0, MakeMatMaterial("HULL", 1), "x"));
    ASSERT_EQ(caught.size(), 1u);
    // Before and After are the same reference, yet the relink is reported, because a different
    // record now sits at index 0.
    EXPECT_EQ(caught[0].Before, (RecordRef{1, 0}));
    EXPECT_EQ(caught[0].After, (RecordRef{1, 0}));
    EXPECT_EQ(caught[0].Surfaces, HullSurfaces);
}

}  // namespace
}  // namespace moldrake
