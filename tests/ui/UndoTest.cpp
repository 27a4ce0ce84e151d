// Undo and redo in the window: every kind of edit of the model and the libraries goes back and
// forth through the one undo list, across tabs, with the title's " *" following the save point.
#include <fxkeys.h>

#include <functional>

#include "common/FileUtil.h"
#include "resources/DemoData.h"
#include "ui/FileInfoFixture.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {
namespace {

const int kNameRow = 0;
const int kColourRow = 2;

class UndoTest : public ViewTest {
protected:
    // The demo set in the working folder: libraries loaded at start, DEMOSHIP.SHP opened.
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Window->LoadShpButton);
        ASSERT_EQ(Window->ModelPath, Path("DEMOSHIP.SHP"));
        Loaded = Window->Model.SaveToBytes();
    }

    void Undo() { Command(GLTestWindow::ID_UNDO, Window->UndoButton); }
    void Redo() { Command(GLTestWindow::ID_REDO, Window->RedoButton); }
    std::string Title() const { return Window->getTitle().text(); }
    bool Starred() const { return Title().size() > 2 && Title().compare(Title().size() - 2, 2, " *") == 0; }
    // Chooses the material selector's entry `position` (a library record, not a header) with "OK".
    void ChooseInSelector(int position) {
        AnswerModal([position](FXDialogBox& box) -> FXuint {
            auto& dialog = dynamic_cast<MaterialSelectorDialog&>(box);
            dialog.MaterialList->setCurrentItem(position);
            dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
            return 1;
        });
    }
    void SelectMaterialEntry(int position) {
        Window->MaterialList->setCurrentItem(position);
        Command(GLTestWindow::ID_INFO_LIST, Window->MaterialList);
    }

    Bytes Loaded;  // what the model saved as soon as it was loaded
};

}  // namespace

TEST_F(UndoTest, EveryKindOfModelEditGoesBackAndForth) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<void()> setup = [] {};
    } cases[] = {
        {"ID", [&] { SelectMaterialEntry(1); Type(Window->MaterialIdField, "77", true); }},
        {"Replace", [&] { SelectMaterialEntry(0); ChooseInSelector(2); Command(GLTestWindow::ID_MATERIAL_REPLACE); }},
        {"Add", [&] { ChooseInSelector(1); Command(GLTestWindow::ID_MATERIAL_ADD); }},
        {"Remove", [&] { SelectMaterialEntry(2); Command(GLTestWindow::ID_MATERIAL_REMOVE); }},
        {"surface material", [&] { Type(Window->SurfaceIndexField, "3"); Type(Window->SurfaceMaterialField, "200"); }},
        {"box field", [&] { Type(Window->BoundsMaxFields[1], "4321", true); }},
        {"Calculate", [&] { Command(GLTestWindow::ID_CALCULATE); },
         [&] { Window->Model.Header.BoundingBoxMin[0] = 5; }},  // a box the vertices do not give
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(Window->UndoList.canUndo());
        c.setup();
        const Bytes before = Window->Model.SaveToBytes();
        c.edit();
        ASSERT_TRUE(Window->UndoList.canUndo());
        const Bytes edited = Window->Model.SaveToBytes();
        EXPECT_NE(edited, before);
        EXPECT_TRUE(Starred()) << Title();
        Undo();
        EXPECT_EQ(Window->Model.SaveToBytes(), before);
        Redo();
        EXPECT_EQ(Window->Model.SaveToBytes(), edited);
        Undo();
        EXPECT_FALSE(Window->UndoList.canUndo());
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Window->LoadShpButton);  // a fresh model, no history
    }
}

TEST_F(UndoTest, PanelsShowWhatUndoBroughtBack) {
    SelectMaterialEntry(2);
    const std::string removed = Window->Model.Materials[2].NameText();
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Items(Window->MaterialList).size(), size_t(Window->Model.NumMaterials));
    Undo();
    ASSERT_EQ(Items(Window->MaterialList).size(), size_t(Window->Model.NumMaterials));
    EXPECT_EQ(Window->MaterialList->getItemText(2).text(), removed);
    EXPECT_EQ(Window->MaterialList->getCurrentItem(), 2) << "the entry brought back is the one shown";

    Type(Window->BoundsMaxFields[0], "999", true);
    Undo();
    EXPECT_EQ(Text(Window->BoundsMaxFields[0]), std::to_string(Window->Model.Header.BoundingBoxMax[0]));
}

TEST_F(UndoTest, OneHistoryAcrossTabsAndLibraries) {
    const Bytes library = Window->Resources.MothsLibrary.SaveToBytes();
    // A model edit on "File Information", then a library edit and a rename on "Materials".
    Window->TabBook->setCurrent(1);
    Type(Window->SurfaceIndexField, "0");
    Type(Window->SurfaceMaterialField, "9");
    Window->TabBook->setCurrent(2);
    Window->LibraryTabBook->setCurrent(1);  // MOTHS.MAT
    Window->LibraryLists[1]->setCurrentItem(0);
    Command(GLTestWindow::ID_LIBRARY_LIST_MOTHS, Window->LibraryLists[1]);
    Type(Window->MaterialFields[kColourRow], "250", true);
    Type(Window->MaterialFields[kNameRow], "RENAMED", true);
    EXPECT_EQ(Window->Resources.MothsLibrary.Records[0].NameText().substr(0, 7), "RENAMED");
    EXPECT_TRUE(Window->LibraryModified[1]);

    // Undone from the 3d view, newest first.
    Window->TabBook->setCurrent(0);
    Undo();
    EXPECT_NE(Window->Resources.MothsLibrary.Records[0].NameText().substr(0, 7), "RENAMED");
    EXPECT_EQ(Window->Resources.MothsLibrary.Records[0].Colour, 250);
    Undo();
    EXPECT_EQ(Window->Resources.MothsLibrary.SaveToBytes(), library);
    EXPECT_FALSE(Window->LibraryModified[1]) << "back at the loaded library";
    EXPECT_TRUE(Window->ModelModified);
    Undo();
    EXPECT_FALSE(Window->ModelModified);
    EXPECT_EQ(Window->Model.SaveToBytes(), Loaded);
    EXPECT_FALSE(Window->UndoList.canUndo());
}

TEST_F(UndoTest, KeysAndButtonsFollowTheHistory) {
    Refresh();
    EXPECT_FALSE(Window->UndoButton->isEnabled());
    EXPECT_FALSE(Window->RedoButton->isEnabled());
    Type(Window->BoundsMaxFields[2], "1234", true);
    Refresh();
    EXPECT_TRUE(Window->UndoButton->isEnabled());

    FXEvent key;
    key.code = KEY_z;
    key.state = CONTROLMASK;
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_EQ(Window->Model.SaveToBytes(), Loaded) << "Ctrl+Z undid the edit";
    Refresh();
    EXPECT_TRUE(Window->RedoButton->isEnabled());
    key.code = KEY_y;
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[2], 1234) << "Ctrl+Y redid it";
}

TEST_F(UndoTest, EditsUndoneSaveTheLoadedFileAndTheStarFollowsTheSavePoint) {
    SelectMaterialEntry(0);
    Type(Window->MaterialIdField, "99", true);
    ChooseInSelector(3);
    Command(GLTestWindow::ID_MATERIAL_ADD);
    Type(Window->SurfaceIndexField, "5");
    Type(Window->SurfaceMaterialField, "1");
    Command(GLTestWindow::ID_CALCULATE);
    Type(Window->BoundsMinFields[1], "-30000", true);
    SelectMaterialEntry(1);
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    EXPECT_TRUE(Starred());

    // Saved in the middle of the history: the star goes, and comes back on either side.
    ChooseFile(Path("DEMOSHIP.SHP"));  // the model's own file: no question asked
    Command(GLTestWindow::ID_SAVE_SHP, Window->SaveShpButton);
    EXPECT_FALSE(Starred()) << Title();
    Undo();
    EXPECT_TRUE(Starred());
    Redo();
    EXPECT_FALSE(Starred());

    while (Window->UndoList.canUndo()) Undo();
    EXPECT_TRUE(Starred()) << "the saved file holds the edits";
    ChooseFile(Path("again.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP, Window->SaveShpButton);
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(Path("again.SHP"), saved));
    EXPECT_EQ(saved, Loaded) << "every edit undone: the bytes the loaded model saved";

    // A new edit after undoing past the save point: that saved state cannot come back.
    Type(Window->BoundsMaxFields[0], "1", true);
    while (Window->UndoList.canRedo()) Redo();
    EXPECT_TRUE(Starred());
}

}  // namespace moldrake::testing
