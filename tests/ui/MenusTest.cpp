// The menu bar: every entry reaches the handler its button or key reaches, the keys shown are the
// window's own, entries follow their widgets' state, and Help > About tells the version and the
// libraries.
#include "demo/DemoData.h"
#include "ui/AboutDialog.h"
#include "ui/ArchivesPanel.h"
#include "ui/GuiHarness.h"
#include "ui/SharedLetterKeys.h"
#include "ui/WindowMenus.h"

namespace moldrake::testing {
namespace {

class MenusTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) OpenInDemoSet();
    }
    // The window in the demo set: the libraries load at start.
    void OpenInDemoSet() {
        ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
        OpenWindow();
    }

    FXMenuCommand* Entry(const std::string& menu, const std::string& label) {
        FXMenuCommand* entry = Window->Menus()->Entry(menu, label);
        EXPECT_NE(entry, nullptr) << menu << " > " << label;
        return entry;
    }
    // Chooses an entry as a click or its key would: after an update pass, an enabled entry sends
    // its message (a check entry toggles first).
    void Choose(const std::string& menu, const std::string& label) {
        Refresh();
        if (FXMenuCommand* entry = Entry(menu, label))
            entry->handle(entry, FXSEL(SEL_COMMAND, FXWindow::ID_ACCEL), nullptr);
    }
    bool Checked(const std::string& menu, const std::string& label) {
        Refresh();
        auto* check = dynamic_cast<FXMenuCheck*>(Entry(menu, label));
        return check && check->getCheck() == TRUE;
    }
    void OpenDemoShip() {
        ChooseFile(Path("DEMOSHIP.SHP"));
        Choose("File", "Load SHP...");
        ASSERT_EQ(Doc().ModelPath(), Path("DEMOSHIP.SHP"));
    }
};

TEST_F(MenusTest, TheBarHasFileEditViewAndHelpAboveTheCommandPanel) {
    std::vector<std::string> titles;
    for (FXWindow* child = Window->Menus()->Bar()->getFirst(); child; child = child->getNext())
        if (auto* title = dynamic_cast<FXMenuTitle*>(child)) titles.push_back(title->getText().text());
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Help"}));
    // At the top of the window, above the tab book and the command panel, which stays.
    FXint x = 0, barBottom = 0, bookTop = 0, panelTop = 0;
    Window->Menus()->Bar()->translateCoordinatesTo(x, barBottom, Window, 0, Window->Menus()->Bar()->getHeight());
    Window->TabBook()->translateCoordinatesTo(x, bookTop, Window, 0, 0);
    Button(GLTestWindow::ID_LOAD_SHP)->getParent()->translateCoordinatesTo(x, panelTop, Window, 0, 0);
    EXPECT_LE(barBottom, bookTop);
    EXPECT_LE(barBottom, panelTop);
    EXPECT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->shown());
}

// Each key shown beside an entry is in the window's table and reaches what the entry reaches:
// the widget it presses, or its own target and message.
TEST_F(MenusTest, EveryKeyShownIsTheWindowsOwnKeyForTheSameCommand) {
    const std::vector<FXMenuCommand*> entries = Window->Menus()->EntriesWithKeys();
    ASSERT_GE(entries.size(), 17u);
    FXAccelTable* keys = Window->getAccelTable();
    for (FXMenuCommand* entry : entries) {
        const std::string name = entry->getText().text();
        const FXHotKey key = parseAccel(entry->getAccelText());
        ASSERT_TRUE(keys->hasAccel(key)) << name << ": " << entry->getAccelText().text();
        FXObject* reached = keys->targetOfAccel(key);
        // Letters the Archives page's buttons share with other pages go to its SharedLetterKeys,
        // which pass each to the label with that letter on the page in front (its own tests show that).
        if (reached && reached->isMemberOf(FXMETACLASS(SharedLetterKeys))) continue;
        if (FXWindow* pressed = Window->Menus()->PressedWidget(entry)) {
            EXPECT_EQ(reached, pressed) << name;
        } else if (reached != entry->getTarget()) {
            // A button's Alt+letter: the button sends the entry's message to the entry's target.
            auto* button = dynamic_cast<FXWindow*>(reached);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->getTarget(), entry->getTarget()) << name;
            EXPECT_EQ(button->getSelector(), entry->getSelector()) << name;
        }
    }
    // The entries keep the keys out of the table (the window's own are not replaced by them).
    EXPECT_EQ(keys->targetOfAccel(parseAccel("Ctrl+Z")), Window);
    EXPECT_EQ(keys->targetOfAccel(parseAccel("Ctrl+O")), Button(GLTestWindow::ID_LOAD_SHP));
}

TEST_F(MenusTest, FileEntriesPressTheCommandButtons) {
    OpenDemoShip();
    EXPECT_NE(Window->getTitle().find("DEMOSHIP.SHP"), -1);
    // "Save SHP As..." asks for a file as the button does.
    CancelFileDialog();
    Choose("File", "Save SHP As...");
    ASSERT_EQ(FileDialogs.size(), 2u);
    EXPECT_EQ(FileDialogs[1].Title, "Save As...");
    // The recent files cascade is the command panel's list.
    Refresh();
    FXMenuCommand* first = Window->Menus()->Pane("Recent Files")
                               ? dynamic_cast<FXMenuCommand*>(Window->Menus()->Pane("Recent Files")->getFirst())
                               : nullptr;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->shown());
    EXPECT_NE(std::string(first->getText().text()).find("DEMOSHIP.SHP"), std::string::npos);
}

TEST_F(MenusTest, EditUndoAndRedoGoThroughTheHistory) {
    OpenDemoShip();
    Refresh();
    EXPECT_FALSE(Entry("Edit", "Undo")->isEnabled()) << "follows the history as the button does";
    // A box that is not the vertices' own, then Edit > Calculate Bounding Box: one step.
    ShpModel moved = Model();
    moved.Header.BoundingBoxMin[0] -= 50;
    const int16_t wrong = moved.Header.BoundingBoxMin[0];
    Show(moved);
    Choose("Edit", "Calculate Bounding Box");
    ASSERT_NE(Model().Header.BoundingBoxMin[0], wrong);
    const int16_t calculated = Model().Header.BoundingBoxMin[0];
    Refresh();
    EXPECT_TRUE(Entry("Edit", "Undo")->isEnabled());
    Choose("Edit", "Undo");
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], wrong);
    Choose("Edit", "Redo");
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], calculated);
}

TEST_F(MenusTest, ViewEntriesToggleTheChecksAndTurnTheTabs) {
    OpenDemoShip();
    // The check entries show and toggle the view's check buttons; the view draws what they say.
    EXPECT_FALSE(Checked("View", "WireFrame"));
    EXPECT_TRUE(Checked("View", "Textured"));
    Choose("View", "WireFrame");
    EXPECT_EQ(View()->WireFrameCheck()->getCheck(), TRUE);
    EXPECT_TRUE(View()->CurrentViewParams().WireFrame);
    EXPECT_TRUE(Checked("View", "WireFrame"));
    View()->TexturedCheck()->setCheck(FALSE);
    EXPECT_FALSE(Checked("View", "Textured")) << "follows the check button however it changed";

    Choose("View", "Materials");
    EXPECT_EQ(Window->TabBook()->getCurrent(), 2);
    Choose("View", "3d View");
    EXPECT_EQ(Window->TabBook()->getCurrent(), 0);

    View()->ZoomSlider()->setValue(0);
    Choose("View", "Frame the Model");
    EXPECT_NE(View()->ZoomSlider()->getValue(), 0);

    Choose("View", "Spin or Stop");
    EXPECT_TRUE(View()->Spinning());
    Refresh();  // the button becomes "Stop"
    Choose("View", "Spin or Stop");
    EXPECT_FALSE(View()->Spinning());
}

TEST_F(MenusTest, ExitAsksAsTheButtonDoesWithUnsavedEdits) {
    OpenDemoShip();
    ShpModel moved = Model();
    moved.Header.BoundingBoxMin[0] -= 50;
    Show(moved);
    Choose("Edit", "Calculate Bounding Box");
    AnswerUnsaved(kUnsavedCancel);
    Choose("File", "Exit");
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find("Unsaved Changes"), std::string::npos);
}

TEST_F(MenusTest, HelpAboutShowsTheVersionAndTheLibraries) {
    std::string text;
    AnswerModal([&text](FXDialogBox& dialog) -> FXuint {
        text = dynamic_cast<AboutDialog&>(dialog).Text();
        return 1;
    });
    Choose("Help", "About Moldrake...");
    ASSERT_EQ(ModalRuns, 1);
    EXPECT_STREQ(ProgramVersion(), MOLDRAKE_PROJECT_VERSION);
    EXPECT_NE(text.find(std::string("Moldrake ") + MOLDRAKE_PROJECT_VERSION + "\n"), std::string::npos) << text;
    for (const char* library : {"FOX Toolkit 1.6.", "Mesa (OpenGL)", "GLU", "libpng", "libjpeg-turbo", "stb_image",
                                "nlohmann/json", "TinyGLTF", "LGPL", "MIT licence"})
        EXPECT_NE(text.find(library), std::string::npos) << library;
}

using MenusWithoutDataTest = GuiTest;

TEST_F(MenusWithoutDataTest, EntriesFollowTheirButtonsEnabling) {
    OpenWindow();
    Refresh();
    EXPECT_FALSE(Window->Menus()->Entry("File", "Load SHP...")->isEnabled()) << "no libraries yet";
    EXPECT_FALSE(Window->Menus()->Entry("View", "Materials")->isEnabled());
    EXPECT_TRUE(Window->Menus()->Entry("File", "Load Obj...")->isEnabled());
    // A disabled entry sends nothing (an unexpected file dialog would fail the test).
    Window->Menus()->Entry("File", "Load SHP...")->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_ACCEL), nullptr);
    EXPECT_TRUE(FileDialogs.empty());
}

}  // namespace
}  // namespace moldrake::testing
