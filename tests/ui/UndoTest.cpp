// Undo and redo in the window: every kind of edit of the model and the libraries goes back and
// forth through the one undo list, across tabs, with the title's " *" following the save point.
#include <fxkeys.h>

#include <functional>

#include "common/Checked.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "demo/DemoData.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/FileInfoFixture.h"
#include "ui/ViewTestFixture.h"
#include "ui/WindowMenus.h"

namespace moldrake::testing {
namespace {

using Row = MaterialsPanel::Row;

class UndoTest : public DemoWindowTest {
protected:
    // The demo set in the working folder: libraries loaded at start, DEMOSHIP.SHP opened.
    void SetUp() override {
        DemoWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
        ASSERT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
        Loaded = ModelBytes();
    }

    void Undo() { Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO)); }
    void Redo() { Command(GLTestWindow::ID_REDO, Button(GLTestWindow::ID_REDO)); }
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
        Info()->MaterialList()->setCurrentItem(position);
        CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Info()->MaterialList());
    }

    // Undoes every step; how many there were.
    int UndoSteps() {
        int steps = 0;
        for (; Doc().CanUndo(); ++steps) Undo();
        return steps;
    }
    std::vector<std::string> LibraryTabs() {
        std::vector<std::string> texts;
        for (int library = 0; library < 3; ++library) texts.push_back(Mats()->LibraryTab(library)->getText().text());
        return texts;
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
        {"ID", [&] { SelectMaterialEntry(1); Type(Info()->MaterialIdField(), "77", true); }},
        {"Replace", [&] { SelectMaterialEntry(0); ChooseInSelector(2); CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE); }},
        {"Add", [&] { ChooseInSelector(1); CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD); }},
        {"Remove", [&] { SelectMaterialEntry(2); Answer(true); CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE); }},
        {"surface material", [&] { Type(Info()->SurfaceIndexField(), "3"); Type(Info()->SurfaceMaterialField(), "4"); }},
        {"box field", [&] { Type(Info()->BoundsMaxField(1), "4321", true); }},
        {"Calculate", [&] { CommandTo(Info(), FileInfoPanel::ID_CALCULATE); },
         [&] {  // a box the vertices do not give
             ShpModel boxed = Model();
             boxed.Header.BoundingBoxMin[0] = 5;
             Doc().ReplaceModel(boxed, Doc().ModelPath());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(Doc().CanUndo());
        c.setup();
        const Bytes before = ModelBytes();
        c.edit();
        ASSERT_TRUE(Doc().CanUndo());
        const Bytes edited = ModelBytes();
        EXPECT_NE(edited, before);
        EXPECT_TRUE(Starred()) << Title();
        Undo();
        EXPECT_EQ(ModelBytes(), before);
        Redo();
        EXPECT_EQ(ModelBytes(), edited);
        Undo();
        EXPECT_FALSE(Doc().CanUndo());
        ChooseFile(Path("DEMOSHIP.SHP"));
        Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));  // a fresh model, no history
    }
}

TEST_F(UndoTest, PanelsShowWhatUndoBroughtBack) {
    SelectMaterialEntry(2);
    const std::string removed = Model().Materials[2].NameText();
    Answer(true);  // surfaces use it
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Items(Info()->MaterialList()).size(), size_t(Model().NumMaterials));
    Undo();
    ASSERT_EQ(Items(Info()->MaterialList()).size(), size_t(Model().NumMaterials));
    EXPECT_EQ(Info()->MaterialList()->getItemText(2).text(), removed);
    EXPECT_EQ(Info()->MaterialList()->getCurrentItem(), 2) << "the entry brought back is the one shown";

    Type(Info()->BoundsMaxField(0), "999", true);
    Undo();
    EXPECT_EQ(Text(Info()->BoundsMaxField(0)), std::to_string(Model().Header.BoundingBoxMax[0]));
}

TEST_F(UndoTest, OneHistoryAcrossTabsAndLibraries) {
    const Bytes library = Resources().MothsLibrary.SaveToBytes();
    // A model edit on "File Information", then a library edit and a rename on "Materials".
    Window->TabBook()->setCurrent(1);
    Type(Info()->SurfaceIndexField(), "0");
    Type(Info()->SurfaceMaterialField(), "3");
    Window->TabBook()->setCurrent(2);
    Mats()->LibraryTabBook()->setCurrent(1);  // MOTHS.MAT
    Mats()->LibraryList(1)->setCurrentItem(0);
    CommandTo(Mats()->Browser(), LibraryBrowser::ID_LIST_MOTHS, Mats()->LibraryList(1));
    Type(Mats()->Field(Row::Colour), "250", true);
    Choose(1);  // the ship takes this HULL: "Rename the material only"
    Type(Mats()->Field(Row::Name), "RENAMED", true);
    EXPECT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Resources().MothsLibrary.Records[0].NameText().substr(0, 7), "RENAMED");
    EXPECT_TRUE(Doc().IsModified(1));

    // Undone from the 3d view, newest first.
    Window->TabBook()->setCurrent(0);
    Undo();
    EXPECT_NE(Resources().MothsLibrary.Records[0].NameText().substr(0, 7), "RENAMED");
    EXPECT_EQ(Resources().MothsLibrary.Records[0].Colour, 250);
    Undo();
    EXPECT_EQ(Resources().MothsLibrary.SaveToBytes(), library);
    EXPECT_FALSE(Doc().IsModified(1)) << "back at the loaded library";
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    Undo();
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    EXPECT_EQ(ModelBytes(), Loaded);
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(UndoTest, KeysAndButtonsFollowTheHistory) {
    Refresh();
    EXPECT_FALSE(Button(GLTestWindow::ID_UNDO)->isEnabled());
    EXPECT_FALSE(Button(GLTestWindow::ID_REDO)->isEnabled());
    Type(Info()->BoundsMaxField(2), "1234", true);
    Refresh();
    EXPECT_TRUE(Button(GLTestWindow::ID_UNDO)->isEnabled());

    FXEvent key;
    key.code = KEY_z;
    key.state = CONTROLMASK;
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_EQ(ModelBytes(), Loaded) << "Ctrl+Z undid the edit";
    Refresh();
    EXPECT_TRUE(Button(GLTestWindow::ID_REDO)->isEnabled());
    key.code = KEY_y;
    Window->getAccelTable()->handle(Window, FXSEL(SEL_KEYPRESS, 0), &key);
    EXPECT_EQ(Model().Header.BoundingBoxMax[2], 1234) << "Ctrl+Y redid it";
}

// Undo and Redo say what they would take back or do again: the button as much as its width holds
// (the command panel keeps its width) with the whole in its tip, the Edit menu's entry all of it.
TEST_F(UndoTest, UndoAndRedoNameTheirStep) {
    Refresh();
    FXButton* undo = Button(GLTestWindow::ID_UNDO);
    FXButton* redo = Button(GLTestWindow::ID_REDO);
    const FXint panelWidth = undo->getParent()->getWidth();
    EXPECT_STREQ(undo->getText().text(), "Undo");
    EXPECT_STREQ(redo->getText().text(), "Redo");

    Window->TabBook()->setCurrent(2);
    const std::string name = TrimName(Doc().Library(0).Records[0].NameText());
    FXSlider* slider = Mats()->Slider(Row::AmbientLight);
    slider->setValue(10);
    SendTo(slider->getTarget(), slider, SEL_COMMAND, slider->getSelector(), (void*)(FXival)10);  // released
    const std::string step = "AmbientLight of " + name;
    EXPECT_EQ(Doc().UndoLabel(), step);
    Refresh();
    const std::string shown = undo->getText().text();
    const std::string whole = "Undo " + step;
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string kept =
        shown.size() > ellipsis.size() && shown.compare(shown.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0
            ? shown.substr(0, shown.size() - ellipsis.size())
            : shown;
    EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << shown << " is not the start of " << whole;
    EXPECT_GT(kept.size(), std::string("Undo").size()) << "the button names the step: " << shown;
    EXPECT_EQ(undo->getTipText().text(), whole + " (Ctrl+Z)");
    EXPECT_EQ(Window->Menus()->Entry("Edit", "Undo")->getText().text(), whole);
    EXPECT_EQ(undo->getParent()->getWidth(), panelWidth) << "the panel keeps its width";

    Undo();
    Refresh();
    EXPECT_STREQ(undo->getText().text(), "Undo");
    EXPECT_EQ(redo->getTipText().text(), "Redo " + step + " (Ctrl+Y or Ctrl+Shift+Z)");
    EXPECT_EQ(Window->Menus()->Entry("Edit", "Redo")->getText().text(), "Redo " + step);
    EXPECT_EQ(undo->getParent()->getWidth(), panelWidth);
}

// Past the history's limit the status line says, once, that the oldest steps went.
TEST_F(UndoTest, TheStatusLineSaysOnceThatTheOldestStepsWent) {
    Type(Info()->BoundsMaxField(2), "1234", true);
    ASSERT_TRUE(Doc().SaveModel(Path("saved.shp"), test::Checked()));
    Doc().SetHistoryLimit(0);
    Type(Info()->BoundsMaxField(1), "4321", true);
    const std::string status = Window->StatusMessageLabel()->getText().text();
    EXPECT_NE(status.find("The history keeps at most"), std::string::npos) << status;
    EXPECT_EQ(Doc().Steps(), 1u) << "the step before the save went, the unsaved one stayed";
}

TEST_F(UndoTest, EditsUndoneSaveTheLoadedFileAndTheStarFollowsTheSavePoint) {
    SelectMaterialEntry(0);
    Type(Info()->MaterialIdField(), "99", true);
    ChooseInSelector(3);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
    Type(Info()->SurfaceIndexField(), "5");
    Type(Info()->SurfaceMaterialField(), "1");
    CommandTo(Info(), FileInfoPanel::ID_CALCULATE);
    Type(Info()->BoundsMinField(1), "-30000", true);
    SelectMaterialEntry(1);
    Answer(true);  // surfaces use it
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_TRUE(Starred());

    // Saved in the middle of the history: the star goes, and comes back on either side.
    ChooseFile(Path("DEMOSHIP.SHP"));  // the model's own file: no question asked
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_FALSE(Starred()) << Title();
    Undo();
    EXPECT_TRUE(Starred());
    Redo();
    EXPECT_FALSE(Starred());

    while (Doc().CanUndo()) Undo();
    EXPECT_TRUE(Starred()) << "the saved file holds the edits";
    ChooseFile(Path("again.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(Path("again.SHP"), saved));
    EXPECT_EQ(saved, Loaded) << "every edit undone: the bytes the loaded model saved";

    // A new edit after undoing past the save point: that saved state cannot come back.
    Type(Info()->BoundsMaxField(0), "1", true);
    while (Doc().CanRedo()) Redo();
    EXPECT_TRUE(Starred());
}

// One committed value is one step: a slider drag from press to release, a value entered in a
// field, a colour pick; two fields are never one step, nor two runs of typing in one field.
TEST_F(UndoTest, EachCommittedValueIsOneStep) {
    Window->TabBook()->setCurrent(2);
    auto drag = [&](Row row, int value) {
        FXSlider* slider = Mats()->Slider(row);
        slider->setValue(value);
        SendTo(Mats()->Editor(), slider, SEL_CHANGED, RecordEditor::ID_SLIDER, (void*)(FXival)value);
        SendTo(Mats()->Editor(), slider, SEL_COMMAND, RecordEditor::ID_SLIDER, (void*)(FXival)value);  // released
    };
    const MatMaterial record = Doc().Library(0).Records[0];
    const Bytes downtown = Doc().Library(0).SaveToBytes();
    drag(Row::AmbientLight, 10);
    drag(Row::Transparency, 20);
    Type(Mats()->Field(Row::Unknown), "9", true);
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<ColourSelectorDialog&>(box);
        dialog.Selected = 7;
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, ColourSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    CommandTo(Mats()->Editor(), RecordEditor::ID_PICK_COLOUR);
    const MatMaterial& edited = Doc().Library(0).Records[0];
    EXPECT_EQ(edited.AmbientLight, 10);
    EXPECT_EQ(edited.Transparency, 20);
    EXPECT_EQ(edited.Unknown, 9);
    EXPECT_EQ(edited.Colour, 7);
    Undo();
    EXPECT_EQ(Doc().Library(0).Records[0].Colour, record.Colour) << "the colour pick alone";
    EXPECT_EQ(Doc().Library(0).Records[0].Unknown, 9);
    EXPECT_EQ(Text(Mats()->Field(Row::Colour)), std::to_string(record.Colour)) << "the editor shows what came back";
    EXPECT_EQ(UndoSteps(), 3) << "the value entered and the two drags";
    EXPECT_EQ(Doc().Library(0).SaveToBytes(), downtown);
    EXPECT_FALSE(Doc().IsModified(0));

    Window->TabBook()->setCurrent(1);
    Type(Info()->BoundsMinField(0), "-5");
    Type(Info()->BoundsMinField(0), "-50");  // one run of typing in Min X
    Type(Info()->BoundsMinField(1), "6");
    EXPECT_EQ(UndoSteps(), 2) << "Min X, Min Y";

    Type(Info()->SurfaceIndexField(), "3");
    Type(Info()->SurfaceMaterialField(), "2");
    SendTo(Info(), Info()->SurfaceMaterialField(), SEL_COMMAND, FileInfoPanel::ID_SURFACE_MATERIAL);  // focus away
    Type(Info()->SurfaceMaterialField(), "4");
    EXPECT_EQ(UndoSteps(), 2) << "1 -> 2, focus away, -> 4";
    EXPECT_EQ(ModelBytes(), Loaded);
}

// A library with unsaved edits is marked on its tab and in the title, as the model is.
TEST_F(UndoTest, UnsavedLibrariesAreMarkedOnTheirTabAndInTheTitle) {
    Window->TabBook()->setCurrent(2);
    Mats()->LibraryTabBook()->setCurrent(1);  // MOTHS.MAT
    CommandTo(Mats()->Browser(), LibraryBrowser::ID_TABBOOK, Mats()->LibraryTabBook());
    Type(Mats()->Field(Row::Colour), "77", true);
    EXPECT_EQ(LibraryTabs(), (std::vector<std::string>{"DOWNTOWN.MAT", "MOTHS.MAT *", "MOTHS2.MAT"}));
    EXPECT_EQ(Title(), "Moldrake v0.04 - DEMOSHIP.SHP - MOTHS.MAT *");
    Type(Info()->BoundsMaxField(0), "1", true);
    EXPECT_EQ(Title(), "Moldrake v0.04 - DEMOSHIP.SHP * - MOTHS.MAT *");

    Undo();
    Undo();
    EXPECT_EQ(LibraryTabs(), (std::vector<std::string>{"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"}));
    EXPECT_EQ(Title(), "Moldrake v0.04 - DEMOSHIP.SHP");
    Redo();
    EXPECT_EQ(LibraryTabs()[1], "MOTHS.MAT *");
    Press(Mats()->LibrarySaveButton(1));
    EXPECT_EQ(LibraryTabs()[1], "MOTHS.MAT");
    EXPECT_EQ(Title(), "Moldrake v0.04 - DEMOSHIP.SHP");
}

}  // namespace moldrake::testing
