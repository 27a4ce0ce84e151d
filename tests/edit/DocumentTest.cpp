// The document's history without any window: every kind of edit undone and redone, which edits
// join one undo step, the save point of each file, and what the listeners are told.
#include "common/Checked.h"
#include "edit/Document.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/FileUtil.h"
#include "common/TempDir.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"

namespace moldrake {
namespace {

// Keeps every change it is told, in order; Kinds reduces them to their kinds so a whole sequence
// can be compared at once.
struct Recorder : DocumentListener {
    std::vector<DocumentChange> Changes;
    void DocumentChanged(const DocumentChange& change) override { Changes.push_back(change); }
    std::vector<DocumentChange::Kind> Kinds() const {
        std::vector<DocumentChange::Kind> kinds;
        for (const DocumentChange& c : Changes) kinds.push_back(c.What);
        return kinds;
    }
};

// Each test starts from the demo set in its own folder: both archives open through Resources, the
// three libraries loaded and DEMOSHIP.SHP as the model. Loaded holds that state as bytes. The
// listener is added last, so nothing from the setup is recorded.
class DocumentTest : public test::TempDir {
protected:
    // The demo set's archives and libraries, and DEMOSHIP.SHP opened.
    void SetUp() override {
        test::TempDir::SetUp();
        ASSERT_TRUE(WriteDemoData(Dir.string(), test::Checked()));
        ASSERT_TRUE(Doc.Resources().OpenArchives(P("HardWar.RES"), P("HardUp.RES"), test::Checked()));
        Doc.LoadLibraries();
        // Tests edit records 0 and 1 of library 1, so it needs more than one record.
        ASSERT_GT(Doc.Library(1).NumRecords, 1);
        ShpModel ship;
        ASSERT_TRUE(ship.Load(P("DEMOSHIP.SHP")));
        Doc.ReplaceModel(std::move(ship), P("DEMOSHIP.SHP"));
        // Every test relies on starting with no file modified.
        ASSERT_FALSE(Doc.AnyModified());
        Loaded = State();
        Doc.AddListener(&Heard);
    }
    void TearDown() override {
        // The listener is taken off while both the document and the recorder still exist.
        Doc.RemoveListener(&Heard);
        test::TempDir::TearDown();
    }

    // The model's and the three libraries' bytes.
    Bytes State() {
        // Works on a copy, so the document's model is left as it is.
        ShpModel copy = Doc.Model();
        Bytes bytes = copy.SaveToBytes();
        // Libraries 0, 1 and 2 are DOWNTOWN, MOTHS and MOTHS2. Two equal States mean the model and
        // all three libraries match byte for byte.
        for (int library = 0; library < 3; ++library) {
            const Bytes lib = Doc.Library(library).SaveToBytes();
            bytes.insert(bytes.end(), lib.begin(), lib.end());
        }
        return bytes;
    }
    int Steps() {
        int steps = 0;
        while (Doc.CanUndo()) Doc.Undo(), ++steps;
        return steps;
    }
    // Box edits as typed in one of its six fields (0..2 Min, 3..5 Max).
    Edit BoxField(int field, int32_t value) {
        // Copies the current box and changes one coordinate. For example, field 4 sets hi[1], Max
        // Y. The field number is also passed to BoundingBoxEdit; the typing tests rely on it to
        // tell fields apart.
        int32_t lo[3], hi[3];
        std::copy(Doc.Model().Header.BoundingBoxMin, Doc.Model().Header.BoundingBoxMin + 3, lo);
        std::copy(Doc.Model().Header.BoundingBoxMax, Doc.Model().Header.BoundingBoxMax + 3, hi);
        (field < 3 ? lo : hi)[field % 3] = value;
        return BoundingBoxEdit(lo, hi, field);
    }
    Edit Colour(int library, int record, uint8_t colour) {
        // at() throws for a record out of range. Every edit made here carries the same label,
        // "Material values", whatever the library, record or colour; later tests compare UndoLabel
        // against it.
        MatMaterial value = Doc.Library(library).Records.at(size_t(record));
        value.Colour = colour;
        return LibraryRecordEdit(library, record, value, "Material values");
    }

    Document Doc;
    Recorder Heard;
    Bytes Loaded;
};

TEST_F(DocumentTest, EveryKindOfEditGoesBackAndForth) {
    // Each case names an edit, the file it must mark modified and the first change the listeners
    // must hear.
    struct Case {
        const char* what;
        std::function<Edit()> edit;
        DocumentFile file;
        DocumentChange::Kind told;
    } cases[] = {
        {"ID", [&] { return MaterialIdEdit(Doc.Model(), 1, 77); }, DocumentFile::Model, DocumentChange::MaterialTable},
        {"Replace", [&] { return ReplaceMaterialEdit(Doc.Model(), 0, "glass"); }, DocumentFile::Model,
         DocumentChange::MaterialTable},
        {"Add", [&] { return AddMaterialEdit(Doc.Model(), "rust"); }, DocumentFile::Model, DocumentChange::MaterialTable},
        {"Remove", [&] { return RemoveMaterialEdit(Doc.Model(), 1); }, DocumentFile::Model,
         DocumentChange::MaterialTable},
        {"surface", [&] { return SurfaceMaterialEdit(2, 200); }, DocumentFile::Model, DocumentChange::Surface},
        {"box", [&] { return BoxField(4, 4321); }, DocumentFile::Model, DocumentChange::BoundingBox},
        {"DOWNTOWN record", [&] { return Colour(0, 0, 99); }, DocumentFile::Downtown, DocumentChange::LibraryRecord},
        {"MOTHS2 record", [&] { return Colour(2, 0, 98); }, DocumentFile::Moths2, DocumentChange::LibraryRecord},
    };
    // Each case ends fully undone, so the next one starts from Loaded again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard.Changes.clear();
        ASSERT_TRUE(Doc.Apply(c.edit()));
        const Bytes edited = State();
        // The edit must change some byte; one that changed nothing would pass the undo checks
        // vacuously.
        EXPECT_NE(edited, Loaded);
        EXPECT_TRUE(Doc.IsModified(c.file));
        EXPECT_EQ(Doc.AnyModified(), true);
        ASSERT_FALSE(Heard.Changes.empty());
        EXPECT_EQ(Heard.Changes[0].What, c.told);
        // The undo label is the label of the first change the listeners heard.
        EXPECT_EQ(Doc.UndoLabel(), Heard.Changes[0].Label);

        EXPECT_TRUE(Doc.Undo());
        // Undo restores the loaded bytes exactly and leaves no file modified; Redo gives back the
        // same edited bytes.
        EXPECT_EQ(State(), Loaded);
        EXPECT_FALSE(Doc.AnyModified());
        EXPECT_TRUE(Doc.CanRedo());
        EXPECT_TRUE(Doc.Redo());
        EXPECT_EQ(State(), edited);
        EXPECT_TRUE(Doc.Undo());
        EXPECT_FALSE(Doc.CanUndo());
        // Undo on an empty history returns false.
        EXPECT_FALSE(Doc.Undo()) << "nothing left to undo";
    }
}

// One committed value is one step: a run of typing in one field until it is committed, never
// two fields, never across an undo, a save or another step.
TEST_F(DocumentTest, EditsJoinOneStepOnlyWhileTypingInTheSameField) {
    // Each case runs a sequence of edits and gives the number of undo steps it must leave.
    struct Case {
        const char* what;
        std::function<void()> run;
        int steps;
    } cases[] = {
        {"one field typed", [&] { for (int v : {1, 12, 123}) Doc.ApplyTyping(BoxField(0, v)); }, 1},
        {"Min X then Min Y", [&] { Doc.ApplyTyping(BoxField(0, 5)); Doc.ApplyTyping(BoxField(1, 6)); }, 2},
        {"1 -> 2, focus away, -> 4",
         [&] {
             // CloseStep ends the run, as focus leaving the field would, so typing 4 afterwards
             // starts a second step.
             Doc.ApplyTyping(SurfaceMaterialEdit(2, 2));
             Doc.CloseStep();
             Doc.ApplyTyping(SurfaceMaterialEdit(2, 4));
         },
         2},
        {"the same field of two surfaces",
         [&] { Doc.ApplyTyping(SurfaceMaterialEdit(2, 7)); Doc.ApplyTyping(SurfaceMaterialEdit(3, 7)); }, 2},
        {"the same row of two records",
         [&] { Doc.ApplyTyping(Colour(1, 0, 5)); Doc.ApplyTyping(Colour(1, 1, 5)); }, 2},
        {"a step between two runs of the same field",
         [&] {
             // A committed edit in between ends the run, so the two runs in field 3 stay separate
             // steps: three in all.
             Doc.ApplyTyping(BoxField(3, 9));
             Doc.Apply(Colour(0, 0, 1));
             Doc.ApplyTyping(BoxField(3, 99));
         },
         3},
        {"committed values: two colour picks", [&] { Doc.Apply(Colour(0, 1, 1)); Doc.Apply(Colour(0, 1, 2)); }, 2},
        {"a save between", [&] {
             Doc.ApplyTyping(BoxField(5, 1));
             // A save ends the run, so the edits before and after it are separate steps.
             ASSERT_TRUE(Doc.SaveModel(P("saved.shp"), test::Checked()));
             Doc.ApplyTyping(BoxField(5, 2));
         },
         2},
    };
    // After its steps are undone, each case replaces the model with a copy of itself at the same
    // path, which clears the history and the save state for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(State(), Loaded) << "every step undone";
        Doc.ReplaceModel(ShpModel(Doc.Model()), Doc.ModelPath());  // no history, nothing modified
    }

    // After an undo the run is over: typing again makes a new step and drops the redo list.
    Doc.ApplyTyping(BoxField(0, 1));
    // Typing 1 then 2 is one step. After the undo, typing 3 in the same field starts a new step
    // and drops the redo list, so one more undo reaches the loaded state.
    Doc.ApplyTyping(BoxField(0, 2));
    Doc.Undo();
    Doc.ApplyTyping(BoxField(0, 3));
    EXPECT_FALSE(Doc.CanRedo());
    EXPECT_EQ(Doc.Model().Header.BoundingBoxMin[0], 3);
    Doc.Undo();
    EXPECT_EQ(State(), Loaded);
    EXPECT_FALSE(Doc.CanUndo());
}

// A refused value takes back what its run of typing did, and leaves no step behind.
TEST_F(DocumentTest, RevertTypingTakesBackTheRunOfTheFieldOnly) {
    // The surface's material before the run, to check that a revert restores it.
    const uint8_t before = Doc.Model().Surfaces[2].Material;
    Doc.Apply(BoxField(0, 77));
    Doc.ApplyTyping(SurfaceMaterialEdit(2, 1));
    Doc.ApplyTyping(SurfaceMaterialEdit(2, 3));
    Heard.Changes.clear();
    // RevertTyping only takes an edit of the field whose run is open. Another surface, or another
    // kind of edit, returns false and changes nothing.
    EXPECT_FALSE(Doc.RevertTyping(SurfaceMaterialEdit(3, 0))) << "another surface";
    EXPECT_FALSE(Doc.RevertTyping(BoxField(0, 0))) << "another kind of edit";
    EXPECT_EQ(Doc.Model().Surfaces[2].Material, 3);
    // The revert undoes the whole run, both 1 and 3, back to the material before it. It leaves no
    // redo step, and the box edit is again the last step.
    EXPECT_TRUE(Doc.RevertTyping(SurfaceMaterialEdit(2, 0)));
    EXPECT_EQ(Doc.Model().Surfaces[2].Material, before);
    EXPECT_FALSE(Doc.CanRedo());
    EXPECT_EQ(Doc.UndoLabel(), BoxField(0, 77).Label);
    ASSERT_FALSE(Heard.Changes.empty());
    EXPECT_EQ(Heard.Changes[0].What, DocumentChange::Surface);
    // Listeners hear the revert as a Surface change for surface 2.
    EXPECT_EQ(Heard.Changes[0].Index, 2);
    EXPECT_FALSE(Doc.RevertTyping(SurfaceMaterialEdit(2, 0))) << "nothing left to take back";
    Doc.Undo();
    EXPECT_EQ(State(), Loaded);
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));

    // A committed run is a step like any other: a later refusal does not reach it.
    Doc.ApplyTyping(SurfaceMaterialEdit(2, 1));
    // After CloseStep the run is an ordinary step, out of RevertTyping's reach.
    Doc.CloseStep();
    EXPECT_FALSE(Doc.RevertTyping(SurfaceMaterialEdit(2, 0)));
    EXPECT_EQ(Doc.Model().Surfaces[2].Material, 1);
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
}

// Three edits over two files. Saving the model moves only the model's save point; MOTHS keeps its
// own.
TEST_F(DocumentTest, EachFileHasItsOwnSavePoint) {
    Doc.Apply(SurfaceMaterialEdit(0, 9));
    Doc.Apply(Colour(1, 0, 50));
    Doc.Apply(BoxField(1, -30000));
    ASSERT_TRUE(Doc.SaveModel(P("ship.shp"), test::Checked()));
    EXPECT_EQ(Doc.ModelPath(), P("ship.shp"));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Moths)) << "the library was not saved";
    // Undoing the box moves the model away from its saved file. Undoing the record returns MOTHS
    // to its loaded state, so it is no longer modified.
    Doc.Undo();  // the box: the model is no longer what was saved
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Moths));
    Doc.Undo();  // the library record: back at its loaded state
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Moths));
    Doc.Redo();
    Doc.Redo();
    // Redoing both steps reaches the model's save point again.
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model)) << "redone up to the save point";

    // SaveLibrary(1) writes MOTHS.MAT into the test folder; reading it back shows the colour 50.
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Moths));
    MatLibrary saved;
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(P("MOTHS.MAT"), bytes));
    ASSERT_TRUE(saved.Parse(bytes, test::Checked()));
    EXPECT_EQ(saved.Records[0].Colour, 50);

    // Undone past the save point, then a new edit: the saved state is out of reach for good.
    Doc.Undo();
    Doc.Undo();
    // The new step drops the redo list, which held the step at the model's save point, so no undo
    // or redo can bring the model back to its file. Downtown was never edited and stays unmodified
    // throughout.
    Doc.Apply(SurfaceMaterialEdit(1, 3));
    EXPECT_FALSE(Doc.CanRedo());
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    Doc.Undo();
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model)) << "the file holds the box, the model does not";
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Downtown));
}

TEST_F(DocumentTest, AFailedSaveKeepsTheEditsUnsaved) {
    Doc.Apply(SurfaceMaterialEdit(0, 9));
    Doc.Apply(Colour(0, 0, 1));
    Diagnostics missing;
    // There is no folder "missing", so the save fails; the error starts with the path, and both
    // the model's path and its modified state stay unchanged.
    EXPECT_FALSE(Doc.SaveModel(P("missing/ship.shp"), missing));
    EXPECT_EQ(missing.Error.rfind("The file " + P("missing/ship.shp") + " could not be written: ", 0), 0u)
        << missing.Error;
    EXPECT_EQ(Doc.ModelPath(), P("DEMOSHIP.SHP"));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    // A folder named DOWNTOWN.MAT stands where the library's file would be written.
    ASSERT_TRUE(std::filesystem::create_directory(P("DOWNTOWN.MAT")));  // in the way of the file
    Diagnostics inTheWay, noLibrary;
    EXPECT_FALSE(Doc.SaveLibrary(0, inTheWay));
    EXPECT_NE(inTheWay.Error.find("DOWNTOWN.MAT could not be written"), std::string::npos) << inTheWay.Error;
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Downtown));
    // Libraries are numbered 0 to 2; 3 is refused with its own message.
    EXPECT_FALSE(Doc.SaveLibrary(3, noLibrary)) << "no such library";
    EXPECT_EQ(noLibrary.Error, "There is no library 3 to save.");
}

// Replacing the model drops only the model's steps. The MOTHS2 step stays undoable and redoable;
// the surface step from before the load is gone.
TEST_F(DocumentTest, ALoadDropsOnlyTheModelsStepsAndLeavesTheOtherFilesUnsaved) {
    const uint8_t colour = Doc.Library(2).Records[0].Colour;
    Doc.Apply(Colour(2, 0, uint8_t(colour + 1)));
    Doc.Apply(SurfaceMaterialEdit(0, 1));
    ShpModel cube;
    ASSERT_TRUE(cube.Load(P("DEMOCUBE.SHP")));
    Doc.ReplaceModel(std::move(cube), P("DEMOCUBE.SHP"));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Moths2));
    ASSERT_TRUE(Doc.CanUndo()) << "the library's step stays";
    EXPECT_EQ(Doc.UndoLabel(), Colour(2, 0, 0).Label);
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(Doc.Library(2).Records[0].Colour, colour);
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Moths2));
    EXPECT_FALSE(Doc.CanUndo()) << "the old model's step left with it";
    ASSERT_TRUE(Doc.Redo());

    Doc.Apply(SurfaceMaterialEdit(0, 1));
    // Reading the libraries again clears the whole history, the model's step included, but the
    // model keeps its edit and stays modified.
    Doc.LoadLibraries();
    EXPECT_FALSE(Doc.CanUndo());
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Moths2)) << "read again from the archive";
    EXPECT_EQ(Doc.Library(2).Records[0].Colour, colour);
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
}

// ReloadModel is itself one step, and the model counts as its file after it. Undo first brings
// back the edited model, then the loaded ship; two redos return to the cube with nothing modified.
TEST_F(DocumentTest, AReloadIsOneStepThatUndoTakesBack) {
    const Bytes loaded = ShpModel(Doc.Model()).SaveToBytes();
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(0, 1)));
    ShpModel cube;
    ASSERT_TRUE(cube.Load(P("DEMOCUBE.SHP")));
    const Bytes cubeBytes = ShpModel(cube).SaveToBytes();
    ASSERT_TRUE(Doc.ReloadModel(std::move(cube), test::Checked()));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model)) << "the model is as its file is";
    EXPECT_EQ(ShpModel(Doc.Model()).SaveToBytes(), cubeBytes);
    ASSERT_TRUE(Doc.Undo());
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    EXPECT_EQ(Doc.Model().Surfaces[0].Material, 1) << "the edit before the reload is back";
    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(ShpModel(Doc.Model()).SaveToBytes(), loaded);
    ASSERT_TRUE(Doc.Redo());
    ASSERT_TRUE(Doc.Redo());
    EXPECT_EQ(ShpModel(Doc.Model()).SaveToBytes(), cubeBytes);
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));
}

TEST_F(DocumentTest, ListenersAreToldWhatChanged) {
    using C = DocumentChange;
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(3, 1)));
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(4, 1)));  // the model stays modified: no new save state
    // SaveState is told only when a file's modified state flips. The first edit gives Surface then
    // SaveState; the second gives only Surface.
    EXPECT_EQ(Heard.Kinds(), (std::vector<C::Kind>{C::Surface, C::SaveState, C::Surface}));
    EXPECT_EQ(Heard.Changes[0].Index, 3);
    EXPECT_EQ(Heard.Changes[0].Label, "Material of surface 3");

    Heard.Changes.clear();
    Doc.Undo();
    Doc.Undo();
    // On undo, SaveState follows the change that brings the model back to its file, that is the
    // second undo's Surface. Undo labels gain the "Undo " prefix.
    EXPECT_EQ(Heard.Kinds(), (std::vector<C::Kind>{C::Surface, C::Surface, C::SaveState}));
    EXPECT_EQ(Heard.Changes[1].Index, 3);
    EXPECT_EQ(Heard.Changes[1].Label, "Undo Material of surface 3");

    Heard.Changes.clear();
    // A refused edit tells no listener anything.
    EXPECT_FALSE(Doc.Apply(SurfaceMaterialEdit(9999, 1))) << "no such surface";
    EXPECT_TRUE(Heard.Changes.empty());
    Doc.Apply(Colour(1, 1, 3));
    // Editing a clean MOTHS gives LibraryRecord, carrying its library and record index, followed
    // by SaveState.
    ASSERT_EQ(Heard.Changes.size(), 2u);
    EXPECT_EQ(Heard.Changes[0].What, C::LibraryRecord);
    EXPECT_EQ(Heard.Changes[0].Library, 1);
    EXPECT_EQ(Heard.Changes[0].Index, 1);
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    EXPECT_EQ(Heard.Changes.back().What, C::SaveState);

    // A listener that goes while it is told is not told again; the others still are.
    struct Leaver : DocumentListener {
        // Takes itself off the listener list while it is being told.
        Document* From = nullptr;
        int Told = 0;
        void DocumentChanged(const DocumentChange&) override {
            ++Told;
            From->RemoveListener(this);
        }
    } leaver;
    leaver.From = &Doc;
    Doc.AddListener(&leaver);
    Heard.Changes.clear();
    Doc.Apply(SurfaceMaterialEdit(0, 5));
    Doc.Apply(SurfaceMaterialEdit(0, 6));
    // It leaves during the first change, so it misses the rest. Heard still gets all three:
    // Surface, SaveState and Surface.
    EXPECT_EQ(leaver.Told, 1);
    EXPECT_EQ(Heard.Changes.size(), 3u);

    Heard.Changes.clear();
    Doc.ReplaceModel(ShpModel());
    Doc.LoadLibraries();
    // An empty model with no path gives ModelReplaced and SaveState; reading the libraries then
    // gives ResourcesReloaded.
    EXPECT_EQ(Heard.Kinds(), (std::vector<C::Kind>{C::ModelReplaced, C::SaveState, C::ResourcesReloaded}));
    EXPECT_TRUE(Doc.ModelPath().empty());

}


// A put into an archive: a file's bytes under an archive name.
ResChange Put(const std::string& name, Bytes data) {
    // Kind stays at its default, which these tests use to add or replace an entry.
    ResChange change;
    change.Name = name;
    change.Data = std::move(data);
    return change;
}

ResChange Remove(const std::string& name) {
    // A removal carries a name and no data.
    ResChange change;
    change.Kind = ResChangeKind::Remove;
    change.Name = name;
    return change;
}

// Archive changes carry whole files: past its limit the history lets its oldest steps go, but
// none since the last save of a file with unsaved edits, and says so once.
TEST_F(DocumentTest, PastItsLimitTheHistoryDropsTheOldestSavedStepsAndKeepsTheUnsaved) {
    // The limit is 300000 bytes. The two model steps before the save can go. The unsaved surface
    // edit, the record edit and every step after them must stay, even though the three 100000-byte
    // additions push the total past the limit.
    constexpr size_t kFile = 100000;
    Doc.SetHistoryLimit(3 * kFile);
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(0, 1)));
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(1, 1)));
    ASSERT_TRUE(Doc.SaveModel(P("saved.shp"), test::Checked()));
    const Bytes saved = ShpModel(Doc.Model()).SaveToBytes();
    ASSERT_TRUE(Doc.Apply(SurfaceMaterialEdit(2, 1)));  // unsaved: it and every step after it stay
    ASSERT_TRUE(Doc.Apply(Colour(1, 0, 7)));
    Heard.Changes.clear();
    for (const char* name : {"BIG1.SPR", "BIG2.SPR", "BIG3.SPR"})
        ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, Put(name, Bytes(kFile, 1)), std::string("Add ") + name)));
    // The notice comes once, with the third addition, the first to go past 300000.
    EXPECT_GT(Doc.HistoryBytes(), Doc.HistoryLimit()) << "what is unsaved stays, limit or not";
    EXPECT_EQ(Doc.Steps(), 5u) << "the two steps before the model's save went, the rest stayed";
    std::vector<std::string> notices;
    for (const DocumentChange& change : Heard.Changes)
        if (!change.Notice.empty()) notices.push_back(change.Label + ": " + change.Notice);
    ASSERT_EQ(notices.size(), 1u) << "told once";
    EXPECT_NE(notices[0].find("Add BIG3.SPR: The history keeps at most"), std::string::npos) << notices[0];

    // Every step left goes back to the saved model, the loaded libraries and the archives.
    EXPECT_EQ(Steps(), 5);
    // Undoing the five steps left reaches the saved model, the loaded libraries and no pending
    // archive changes, so no file counts as modified.
    EXPECT_EQ(ShpModel(Doc.Model()).SaveToBytes(), saved);
    EXPECT_FALSE(Doc.AnyModified()) << "the save point is still reached";
    EXPECT_TRUE(Doc.ArchiveChanges(0).empty());

    // Once the model and the library are saved, their steps may go too; the archive's stay.
    while (Doc.CanRedo()) Doc.Redo();
    // With everything redone and the model and MOTHS saved, their steps are no longer needed.
    // Adding BIG4 drops them; the three steps of archive 0, still unsaved, stay. No second notice
    // is given.
    ASSERT_TRUE(Doc.SaveModel(P("saved.shp"), test::Checked()));
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    Heard.Changes.clear();
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(1, Put("BIG4.SPR", Bytes(kFile, 2)), "Add BIG4.SPR")));
    EXPECT_EQ(Doc.Steps(), 4u) << "the three archive steps and the new one";
    for (const DocumentChange& change : Heard.Changes) EXPECT_TRUE(change.Notice.empty()) << "said once already";
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));
    // IsModified with an int takes a library index: 1 is MOTHS.
    EXPECT_FALSE(Doc.IsModified(1));
    EXPECT_EQ(Steps(), 4);
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model)) << "no model step is left to undo";
    EXPECT_FALSE(Doc.AnyModified());
}

TEST_F(DocumentTest, ArchiveChangesWaitInTheHistoryUntilTheArchiveIsSaved) {
    using C = DocumentChange;
    const Bytes archiveBefore = [&] {
        Bytes b;
        ReadWholeFile(P("HardWar.RES"), b);
        return b;
    }();
    // Archive changes wait in the history per archive. The lower-case "grille.spr" later matches
    // HardUp.RES's GRILLE.SPR and replaces it.
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, Put("NOTES.TXT", Bytes{'h', 'i'}), "Add NOTES.TXT")));
    ASSERT_TRUE(Doc.Apply(Colour(1, 0, 7)));
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, Remove("CHECKER.SPR"), "Remove CHECKER.SPR")));
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(1, Put("grille.spr", Bytes(10, 1)), "Replace GRILLE.SPR")));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::HardWarRes));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::HardUpRes));
    EXPECT_EQ(Doc.ArchiveChanges(0).size(), 2u);
    EXPECT_EQ(Heard.Changes.back().What, C::SaveState);
    // The change before the final SaveState is an Archive change whose Index is the archive, 1 for
    // HardUp.RES.
    EXPECT_EQ(Heard.Changes[Heard.Changes.size() - 2].What, C::Archive);
    EXPECT_EQ(Heard.Changes[Heard.Changes.size() - 2].Index, 1);

    // Refused as the writer would refuse them: nothing changes, no step is made.
    Diagnostics diag;
    // Each of these is refused as the writer would refuse it: removing a name the archive lacks, a
    // name too long for 8.3, and removing from HardUp.RES an entry only HardWar.RES holds. The
    // pending lists are unchanged.
    EXPECT_FALSE(Doc.Apply(ArchiveChangeEdit(0, Remove("NONE.SPR"), "Remove"), diag));
    EXPECT_NE(diag.Error.find("NONE.SPR"), std::string::npos) << diag.Error;
    EXPECT_FALSE(Doc.Apply(ArchiveChangeEdit(0, Put("TOOLONGNAME.SPR", Bytes(1)), "Add"), diag));
    EXPECT_FALSE(Doc.Apply(ArchiveChangeEdit(1, Remove("CHECKER.SPR"), "Remove"), diag)) << "not in HardUp.RES";
    EXPECT_EQ(Doc.ArchiveChanges(0).size(), 2u);
    EXPECT_EQ(Doc.UndoLabel(), "Replace GRILLE.SPR");

    // Undo takes them off the end, redo puts them back with their data.
    Doc.Undo();
    // Undo takes changes off the end of their archive's list; once HardUp.RES's list is empty, it
    // is no longer modified.
    EXPECT_TRUE(Doc.ArchiveChanges(1).empty());
    EXPECT_FALSE(Doc.IsModified(DocumentFile::HardUpRes));
    Doc.Undo();
    ASSERT_EQ(Doc.ArchiveChanges(0).size(), 1u);
    Doc.Redo();
    Doc.Redo();
    ASSERT_EQ(Doc.ArchiveChanges(1).size(), 1u);
    EXPECT_EQ(Doc.ArchiveChanges(1)[0].Data, Bytes(10, 1));
    // The plan has one outcome per pending change of archive 0: the addition, then the removal.
    const ResPlan plan = Doc.ArchivePlan(0);
    ASSERT_EQ(plan.Outcomes.size(), 2u);
    EXPECT_EQ(plan.Outcomes[1].Kind, ResOutcomeKind::Removed);

    // Saving HardWar.RES writes it in place, keeps the original, reads it again, and its steps
    // leave the history; the others stay undoable.
    ResWriteReport report;
    diag = Diagnostics();
    // SaveArchive writes HardWar.RES in place, keeps the previous bytes as HardWar.RES.orig and
    // reads the archive again, with names stored padded. Its steps leave the history; the GRILLE
    // replacement and the record edit stay undoable.
    ASSERT_TRUE(Doc.SaveArchive(0, report, diag)) << diag.Error;
    EXPECT_TRUE(report.KeptOriginal);
    Bytes orig;
    ASSERT_TRUE(ReadWholeFile(P("HardWar.RES.orig"), orig));
    EXPECT_EQ(orig, archiveBefore);
    EXPECT_FALSE(Doc.IsModified(DocumentFile::HardWarRes));
    EXPECT_TRUE(Doc.ArchiveChanges(0).empty());
    EXPECT_GT(Doc.Archive(0).Find("NOTES   .TXT"), 0);
    EXPECT_LT(Doc.Archive(0).Find("CHECKER .SPR"), 0);
    ResArchive reread;
    ASSERT_TRUE(reread.Open(P("HardWar.RES"), test::Checked()));
    EXPECT_EQ(reread.NumEntries, Doc.Archive(0).NumEntries);
    EXPECT_EQ(Doc.UndoLabel(), "Replace GRILLE.SPR");
    Doc.Undo();
    EXPECT_EQ(Doc.UndoLabel(), "Material values");
    Doc.Undo();
    EXPECT_FALSE(Doc.CanUndo());
    EXPECT_FALSE(Doc.AnyModified());
    // Undoing the remaining steps does not touch archive 0: a saved change cannot be undone.
    EXPECT_EQ(Doc.Archive(0).NumEntries, reread.NumEntries) << "a saved change is not undone";
    Doc.Redo();
    Doc.Redo();
    EXPECT_FALSE(Doc.CanRedo());
    EXPECT_TRUE(Doc.IsModified(DocumentFile::HardUpRes));

    // Opening the archive again drops its pending changes with their steps.
    EXPECT_TRUE(Doc.OpenArchive(1, P("HardUp.RES"), test::Checked()));
    // Opening HardUp.RES again drops its pending change along with that change's step; the record
    // edit is again the last step.
    EXPECT_TRUE(Doc.ArchiveChanges(1).empty());
    EXPECT_FALSE(Doc.IsModified(DocumentFile::HardUpRes));
    EXPECT_EQ(Doc.UndoLabel(), "Material values");
}

TEST_F(DocumentTest, AFailedArchiveSaveKeepsTheChangesPending) {
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(1, Put("NEW.SPR", Bytes(4, 2)), "Add NEW.SPR")));
    // The archive changed on disk since it was opened: the writer refuses it.
    Bytes other;
    // HardUp.RES is overwritten with HardWar.RES's bytes, so the file no longer matches what was
    // opened. The save is refused, the change stays pending and undoable, and no .orig copy is
    // made.
    ASSERT_TRUE(ReadWholeFile(P("HardWar.RES"), other));
    ASSERT_TRUE(WriteFileAtomic(P("HardUp.RES"), other));
    ResWriteReport report;
    Diagnostics diag;
    EXPECT_FALSE(Doc.SaveArchive(1, report, diag));
    EXPECT_FALSE(diag.Error.empty());
    EXPECT_TRUE(Doc.IsModified(DocumentFile::HardUpRes));
    EXPECT_EQ(Doc.ArchiveChanges(1).size(), 1u);
    EXPECT_TRUE(Doc.CanUndo());
    EXPECT_FALSE(Exists("HardUp.RES.orig"));
}

TEST_F(DocumentTest, AModelReadFromElsewhereIsNamedAndHasNoPath) {
    ShpModel cube;
    ASSERT_TRUE(cube.Load(P("DEMOCUBE.SHP")));
    // A model read from an archive has a name but no path. Saving gives it a path, and its name
    // becomes that file's name without the folder.
    Doc.ReplaceModel(std::move(cube), "", "HardWar.RES: DEMOCUBE.SHP");
    EXPECT_TRUE(Doc.ModelPath().empty());
    EXPECT_EQ(Doc.ModelName(), "HardWar.RES: DEMOCUBE.SHP");
    ASSERT_TRUE(Doc.SaveModel(P("cube.shp"), test::Checked()));
    EXPECT_EQ(Doc.ModelName(), "cube.shp");
    Doc.ReplaceModel(ShpModel(), P("x/ship.shp"));
    EXPECT_EQ(Doc.ModelName(), "ship.shp");
}

// New, Duplicate and Delete are one step each; a record renamed with the model's entries that
// name it is one step over two files, told part by part.
TEST_F(DocumentTest, RecordsPutInTakenOutAndGroupsAreOneStepEach) {
    using C = DocumentChange;
    const int count = Doc.Library(1).NumRecords;
    // Inserting at index count adds the record at the end. Removing record 0 then brings the count
    // back to count.
    ASSERT_TRUE(Doc.Apply(InsertRecordEdit(1, count, MakeMatMaterial("NEW", 3), "New material")));
    EXPECT_EQ(Heard.Changes[0].What, C::LibraryRecord);
    EXPECT_EQ(Heard.Changes[0].Record, C::Inserted);
    EXPECT_EQ(Heard.Changes[0].Index, count);
    Heard.Changes.clear();
    ASSERT_TRUE(Doc.Apply(RemoveRecordEdit(1, 0, "Delete material")));
    EXPECT_EQ(Heard.Changes[0].Record, C::Removed);
    EXPECT_EQ(Doc.Library(1).NumRecords, count);
    EXPECT_TRUE(Doc.IsModified(1));
    Heard.Changes.clear();
    Doc.Undo();
    // The undo of a removal is told as an insertion with the "Undo " label. One step, the
    // insertion, remains, and undoing it restores the loaded bytes.
    EXPECT_EQ(Heard.Changes[0].Record, C::Inserted) << "the undo of a removal puts the record back";
    EXPECT_EQ(Heard.Changes[0].Label, "Undo Delete material");
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(State(), Loaded);

    // Renaming HULL to HULLX together with the model's entries that name it. The group is one step
    // over two files and is told part by part, with a single SaveState.
    const int hull = Doc.Library(1).FindByName("HULL");
    const Edit rename =
        LibraryRecordEdit(1, hull, Doc.Library(1).Renamed(size_t(hull), "HULLX"), "Rename material");
    const Edit entries =
        RenameEntriesEdit(Doc.Model(), Doc.Resources(), 1, hull, std::get<RecordChange>(rename.What).Value.Name);
    Heard.Changes.clear();
    ASSERT_TRUE(Doc.Apply(GroupEdit({rename, entries}, "Rename material")));
    EXPECT_EQ(Heard.Kinds(), (std::vector<C::Kind>{C::LibraryRecord, C::MaterialTable, C::SaveState}));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Moths));
    // Focus is the model table entry the rename reached; it now holds the library record's new
    // name.
    EXPECT_EQ(Doc.Model().Materials[size_t(entries.As<MaterialTableChange>()->Focus)].NameText(), Doc.Library(1).Records[size_t(hull)].NameText());
    const Bytes renamed = State();
    Heard.Changes.clear();
    ASSERT_TRUE(Doc.Undo());
    // Undo tells the parts in reverse order: the table first, then the record.
    EXPECT_EQ(Heard.Kinds(), (std::vector<C::Kind>{C::MaterialTable, C::LibraryRecord, C::SaveState}));
    EXPECT_EQ(State(), Loaded);
    EXPECT_FALSE(Doc.AnyModified());
    ASSERT_TRUE(Doc.Redo());
    EXPECT_EQ(State(), renamed);
    // Saving one of the two files: the step still leaves the other modified, and its undo both.
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    // Only MOTHS was saved, so the model stays modified. Undoing the group moves MOTHS away from
    // its saved file and brings the model back to its own.
    EXPECT_FALSE(Doc.IsModified(1));
    EXPECT_TRUE(Doc.IsModified(DocumentFile::Model));
    Doc.Undo();
    EXPECT_TRUE(Doc.IsModified(1));
    EXPECT_FALSE(Doc.IsModified(DocumentFile::Model));
}

}  // namespace
}  // namespace moldrake
