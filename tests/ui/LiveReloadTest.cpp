// Live reload in the real window: the opened OBJ written again on disk comes back converted anew
// with the camera as it was, asks first when the model holds unsaved edits, and does nothing when
// "Reload When the File Changes" is off or when the window saved the file itself.
#include <unistd.h>

#include <chrono>

#include "ui/GuiHarness.h"
#include "ui/LiveReload.h"

namespace moldrake::testing {
namespace {

const char kOneTriangle[] = "v 1 2 3\nv 0 0 0\nv 2 0 0\nvn 0 1 0\nf 1//1 2//1 3//1\n";
const char kTwoTriangles[] =
    "v 1 2 3\nv 0 0 0\nv 2 0 0\nv 0 3 0\nvn 0 1 0\nf 1//1 2//1 3//1\nf 2//1 3//1 4//1\n";

class LiveReloadTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow();
        WriteText("ship.obj", kOneTriangle);
        ASSERT_TRUE(Window->OpenModelFile(Path("ship.obj")));
        ASSERT_EQ(Model().NumSurfaces, 1);
        // A camera of the user's own.
        View()->ZoomSlider()->setValue(777);
        View()->PitchSlider()->setValue(-4200);
        View()->YawSlider()->setValue(3100);
    }

    // Runs the event loop until `done` or until the file has been checked four times (a second
    // of checks), never longer than ten seconds; true when `done`.
    bool PumpUntil(const std::function<bool()>& done) {
        const long last = Window->Reload()->Checks() + 1000 / LiveReload::kPollMilliseconds;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Window->Reload()->Checks() >= last || std::chrono::steady_clock::now() > limit) return done();
            App()->runWhileEvents();
            usleep(5000);
        }
        return true;
    }
    bool Reloaded() { return Model().NumSurfaces == 2; }
    void ExpectCameraKept() {
        EXPECT_EQ(View()->ZoomSlider()->getValue(), 777);
        EXPECT_EQ(View()->PitchSlider()->getValue(), -4200);
        EXPECT_EQ(View()->YawSlider()->getValue(), 3100);
    }
    // An unsaved edit of the model: a typed bounding box value.
    void EditModel() {
        Type(Info()->BoundsMinField(0), "-123", true);
        ASSERT_TRUE(Doc().IsModified(DocumentFile::Model));
    }
};

TEST_F(LiveReloadTest, TheOpenedObjWrittenAgainIsShownReloadedWithTheCameraKept) {
    EXPECT_EQ(Settings()->ReloadCheck()->getCheck(), TRUE) << "on by default";
    EXPECT_STREQ(Settings()->ReloadCheck()->getText().text(), "Reload When the File Changes");
    WriteText("ship.obj", kTwoTriangles);
    ASSERT_TRUE(PumpUntil([&] { return Reloaded(); })) << "not reloaded within a second of checks";
    EXPECT_EQ(Model().NumVertices, 4);
    EXPECT_EQ(Doc().ModelPath(), Path("ship.obj"));
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    ExpectCameraKept();
    EXPECT_TRUE(Questions.empty());
    EXPECT_STREQ(Window->StatusMessageLabel()->getText().text(), "Reloaded ship.obj: it changed on disk");
    // Drawn with the new model.
    Refresh();
    EXPECT_TRUE(View()->SceneValid());
}

TEST_F(LiveReloadTest, WithUnsavedEditsTheWindowAsksFirst) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "keep");
        EditModel();
        Answer(reload);
        Questions.clear();
        WriteText("ship.obj", reload ? kTwoTriangles : kOneTriangle + std::string("# again\n"));
        ASSERT_TRUE(PumpUntil([&] { return !Questions.empty(); })) << "no question within a second of checks";
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_NE(Questions[0].find("ship.obj has changed on disk"), std::string::npos) << Questions[0];
        EXPECT_EQ(Reloaded(), reload);
        EXPECT_EQ(Doc().IsModified(DocumentFile::Model), !reload) << "kept: the edits stay";
        ExpectCameraKept();
        // Asked once per change.
        PumpUntil([] { return false; });
        EXPECT_EQ(Questions.size(), 1u);
    }
}

// The button Enter presses in a question box: the one holding the focus, when it is a default button.
std::string EnterButton(FXDialogBox& box) {
    FXWindow* focused = &box;
    while (focused->getFocus()) focused = focused->getFocus();
    auto* button = dynamic_cast<FXButton*>(focused);
    if (!button || !(button->getButtonStyle() & BUTTON_DEFAULT)) return "";
    return button->getText().text();
}

TEST_F(LiveReloadTest, EnterKeepsTheEditsAndTheReloadIsOneStepThatUndoTakesBack) {
    const int32_t opened = Model().Header.BoundingBoxMin[0];
    EditModel();
    const int32_t edited = Model().Header.BoundingBoxMin[0];
    // The toolkit's own question box: Enter presses its "No".
    std::string pressed;
    DialogSeam::AskBeforeLoss = DialogSeam::ToolkitAskBeforeLoss;
    AnswerModal([&](FXDialogBox& box) -> FXuint {
        pressed = EnterButton(box);
        return pressed == "No" ? 2 : pressed == "Yes" ? 1 : 0;
    });
    WriteText("ship.obj", kTwoTriangles);
    ASSERT_TRUE(PumpUntil([&] { return ModalRuns > 0; })) << "no question within a second of checks";
    EXPECT_EQ(pressed, "No");
    EXPECT_FALSE(Reloaded());
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));

    // Answered yes: reloaded, and Undo brings the edited model back.
    Questions.clear();
    DialogSeam::AskBeforeLoss = [&](FXWindow*, const std::string& title, const std::string& text) {
        Questions.push_back(title + ": " + text);
        return true;
    };
    WriteText("ship.obj", kTwoTriangles + std::string("# again\n"));
    ASSERT_TRUE(PumpUntil([&] { return Reloaded(); }));
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    ExpectCameraKept();
    ASSERT_TRUE(Doc().CanUndo()) << "the history is kept";
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_EQ(Model().NumSurfaces, 1);
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], edited);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    Command(GLTestWindow::ID_UNDO, Button(GLTestWindow::ID_UNDO));
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], opened) << "the model as first opened";
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model)) << "the file on disk is the one reloaded";
    Command(GLTestWindow::ID_REDO, Button(GLTestWindow::ID_REDO));
    Command(GLTestWindow::ID_REDO, Button(GLTestWindow::ID_REDO));
    EXPECT_TRUE(Reloaded());
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
}

TEST_F(LiveReloadTest, TheConversionsRemarksAreToldOnceNotOnEveryReload) {
    const std::string remarked = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3 4\n";
    WriteText("ship.obj", remarked);
    Messages.clear();
    ASSERT_TRUE(Window->OpenModelFile(Path("ship.obj")));
    ASSERT_EQ(Messages.size(), 1u) << "a remark on the conversion";
    WriteText("ship.obj", remarked + "# again\n");
    // Up to two seconds of checks: the write must hold still between two of them.
    PumpUntil([&] { return Window->StatusMessageLabel()->getText().find("Reloaded") >= 0; });
    ASSERT_TRUE(PumpUntil([&] { return Window->StatusMessageLabel()->getText().find("Reloaded") >= 0; }));
    EXPECT_EQ(Messages.size(), 1u) << Messages.back();
    // Opened again by the user, the file's remarks are told again.
    ASSERT_TRUE(Window->OpenModelFile(Path("ship.obj")));
    EXPECT_EQ(Messages.size(), 2u);
}

TEST_F(LiveReloadTest, NothingHappensWhenTurnedOffOrWhenTheWindowSavedTheFile) {
    Settings()->ReloadCheck()->setCheck(FALSE);
    WriteText("ship.obj", kTwoTriangles);
    EXPECT_FALSE(PumpUntil([&] { return Reloaded(); }));
    EXPECT_TRUE(Questions.empty());
    // Turned on again: the change made while it was off is not brought back.
    Settings()->ReloadCheck()->setCheck(TRUE);
    EXPECT_FALSE(PumpUntil([&] { return Reloaded(); }));

    // The model saved as SHP by the window is now the file watched; the save itself is no change.
    EditModel();
    ChooseFile(Path("ship.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    ASSERT_EQ(Doc().ModelPath(), Path("ship.shp"));
    EXPECT_EQ(Window->Reload()->Watch().Path(), Path("ship.shp"));
    ChooseFile(Path("ship.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_FALSE(PumpUntil([&] { return Window->StatusMessageLabel()->getText().find("Reloaded") >= 0; }));
    EXPECT_TRUE(Questions.empty());
}

TEST_F(LiveReloadTest, AnExportOverTheOpenedFileIsNoChange) {
    EditModel();
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ, Button(GLTestWindow::ID_SAVE_OBJ));
    ASSERT_NE(ReadText("ship.obj"), kOneTriangle) << "written by the export";
    EXPECT_FALSE(PumpUntil([&] { return !Questions.empty(); })) << Questions[0];
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    // A change after the export is one.
    Answer(false);
    WriteText("ship.obj", kTwoTriangles);
    EXPECT_TRUE(PumpUntil([&] { return !Questions.empty(); }));
}

}  // namespace
}  // namespace moldrake::testing
