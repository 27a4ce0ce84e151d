/*
 * Sets up the window tests: one toolkit application per process, and per test a temporary working
 * folder, a window and dialog seams that record what the window asks and answer from queues the
 * test filled beforehand. SetUp swaps the seams and moves the process into the folder; TearDown
 * undoes both in reverse and fails the test when any queued answer went unused. Widgets are driven
 * by handing their targets the same messages the toolkit would send, so the window's own handlers
 * run. Tests skip when no display can be opened.
 */
#include "ui/GuiHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Platform.h"
#include "common/TempDir.h"

namespace moldrake::testing {

namespace {
// Created on the first App() call and kept for the whole process; tests never delete it.
FXApp* TheApp = nullptr;
// Whether the display opened, fixed by that first call; every later call returns the same answer.
bool HaveDisplay = false;
}  // namespace

FXApp* GuiTest::App() {
    if (!TheApp) {
        // Static so the arguments handed to init stay valid after this call returns.
        static int argc = 1;
        static char arg0[] = "gui_tests";
        static char* argv[] = {arg0, nullptr};
        TheApp = new FXApp("Moldrake", "Moldrake");
        // The toolkit's settings in files under the tests' own home (on Windows it would use the
        // user's registry otherwise).
        TheApp->reg().setAsciiMode(true);
        // Passing false defers the display connection to openDisplay below, whose result can then
        // be checked.
        TheApp->init(argc, argv, false);
        HaveDisplay = TheApp->openDisplay();
        if (HaveDisplay) TheApp->create();
    }
    return HaveDisplay ? TheApp : nullptr;
}

void GuiTest::SetUp() {
    if (!App()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const std::filesystem::path dir = test::MakeTempDirectory("moldrake-gui");
    ASSERT_FALSE(dir.empty()) << "no temporary folder for the test";
    WorkDir = PathText(dir);
    // Remembered so TearDown can return the process to it before the folder is removed.
    OldDir = std::filesystem::current_path().string();
    std::filesystem::current_path(WorkDir);

    // Each dialog takes the oldest queued path: an empty one cancels, leaving Accepted false. The
    // folder is the path's parent, e.g. WorkDir/out/ship.glb gives WorkDir/out, which the window
    // then keeps as its model folder.
    DialogSeam::FileDialog = [this](FXWindow*, const FileDialogRequest& request) {
        FileDialogs.push_back(request);
        FileDialogResult result;
        if (FileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog \"" << request.Title << "\"";
            return result;
        }
        std::string path = FileAnswers.front();
        FileAnswers.pop_front();
        if (path.empty()) return result;
        result.Accepted = true;
        result.Path = path;
        result.Folder = std::filesystem::path(path).parent_path().string();
        return result;
    };
    // The dialog is created on the display when it has no id yet, so an answer can read its focus
    // and widgets as a real run would see them.
    DialogSeam::RunModal = [this](FXDialogBox& dialog) -> FXuint {
        ++ModalRuns;
        if (ModalAnswers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog \"" << dialog.getTitle().text() << "\"";
            return 0;
        }
        auto answer = ModalAnswers.front();
        ModalAnswers.pop_front();
        if (!dialog.id()) dialog.create();
        return answer(dialog);
    };
    // Stored as "title: text", with the kind at the same index in MessageKinds.
    DialogSeam::Message = [this](FXWindow*, MessageKind kind, const std::string& title, const std::string& text) {
        Messages.push_back(title + ": " + text);
        MessageKinds.push_back(kind);
    };
    // With nothing queued the answer is no, and the question is still recorded.
    DialogSeam::Ask = [this](FXWindow*, const std::string& title, const std::string& text) {
        Questions.push_back(title + ": " + text);
        if (AskAnswers.empty()) return false;
        const bool yes = AskAnswers.front();
        AskAnswers.pop_front();
        return yes;
    };
    // Recorded in both lists, so tests can tell which questions risk losing work.
    DialogSeam::AskBeforeLoss = [this](FXWindow*, const std::string& title, const std::string& text) {
        Questions.push_back(title + ": " + text);
        LossQuestions.push_back(title + ": " + text);
        if (AskAnswers.empty()) return false;
        const bool yes = AskAnswers.front();
        AskAnswers.pop_front();
        return yes;
    };
    // With nothing queued the result is -1, as when the box is closed without an answer.
    DialogSeam::Choose = [this](FXWindow*, const std::string& title, const std::string& text,
                           const std::vector<std::string>& answers) {
        std::string asked = title + ": " + text;
        for (const std::string& answer : answers) asked += " [" + answer + "]";
        Choices.push_back(asked);
        if (ChooseAnswers.empty()) return -1;
        const int answer = ChooseAnswers.front();
        ChooseAnswers.pop_front();
        return answer;
    };
}

void GuiTest::TearDown() {
    // Closed first: the window's destructor writes into the working folder, which must still exist
    // and still be current.
    CloseWindow();
    DialogSeam::UseToolkit();
    if (!OldDir.empty()) std::filesystem::current_path(OldDir);
    if (!WorkDir.empty()) {
        std::error_code ec;
        // Owner permissions are added back so remove_all can delete folders a test made
        // unwritable; errors go into ec and are ignored.
        std::filesystem::permissions(WorkDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(WorkDir, ec);
    }
    // Checked after cleanup, so a test that queued too many answers fails but still leaves nothing
    // behind.
    EXPECT_TRUE(FileAnswers.empty()) << "file dialog answers left unused";
    EXPECT_TRUE(ModalAnswers.empty()) << "modal dialog answers left unused";
    EXPECT_TRUE(AskAnswers.empty()) << "answers to questions left unused";
    EXPECT_TRUE(ChooseAnswers.empty()) << "answers to choices left unused";
}

GLTestWindow* GuiTest::OpenWindow() {
    // Any earlier window is destroyed first, so at most one window exists at a time.
    CloseWindow();
    Window = new GLTestWindow(App());
    Window->create();
    Refresh();
    return Window;
}

void GuiTest::CloseWindow() {
    if (!Window) return;
    delete Window;
    Window = nullptr;
    // Handles the events the deletion left queued before the next window is built.
    App()->runWhileEvents();
}

long GuiTest::Send(FXObject* sender, FXSelector type, FXSelector id, void* data) {
    return Window->handle(sender, FXSEL(type, id), data);
}

long GuiTest::SendTo(FXObject* target, FXObject* sender, FXSelector type, FXSelector id, void* data) {
    return target->handle(sender, FXSEL(type, id), data);
}

long GuiTest::Press(FXWindow* widget) {
    FXObject* target = widget->getTarget();
    // A widget without a target does nothing, and the call returns 0.
    return target ? target->handle(widget, FXSEL(SEL_COMMAND, widget->getSelector()), nullptr) : 0;
}

namespace {

// What a text field (or the field of a drop-down) sends while typed in: the text, a change
// message, and on Enter a command message.
template <class Field>
void TypeInto(Field* field, const std::string& text, bool enter) {
    field->setText(text.c_str());
    FXObject* target = field->getTarget();
    if (!target) return;
    // The text is read back from the field so handlers get what the field actually holds, kept
    // alive in value while they run.
    FXString value = field->getText();
    target->handle(field, FXSEL(SEL_CHANGED, field->getSelector()), (void*)value.text());
    if (enter) target->handle(field, FXSEL(SEL_COMMAND, field->getSelector()), (void*)value.text());
}

}  // namespace

void GuiTest::Type(FXTextField* field, const std::string& text, bool enter) { TypeInto(field, text, enter); }

void GuiTest::Type(FXComboBox* box, const std::string& text, bool enter) { TypeInto(box, text, enter); }


void GuiTest::Choose(FXComboBox* box, int index) {
    // The item is selected before the command goes out, so a handler reading the box sees the new
    // choice.
    box->setCurrentItem(index);
    FXObject* target = box->getTarget();
    if (!target) return;
    FXString value = box->getText();
    target->handle(box, FXSEL(SEL_COMMAND, box->getSelector()), (void*)value.text());
}

void GuiTest::Key(FXWindow* widget, FXuint code, const std::string& text, FXuint time) {
    FXEvent event{};  // the toolkit's event has no constructor: every field starts at zero
    event.type = SEL_KEYPRESS;
    event.code = code;
    event.text = text.c_str();
    event.time = time;
    widget->handle(widget, FXSEL(SEL_KEYPRESS, 0), &event);
}

void GuiTest::Refresh() {
    // A second update pass lets widgets catch up with state changed by the events the first run
    // handled.
    App()->forceRefresh();
    App()->runWhileEvents();
    App()->forceRefresh();
}

void GuiTest::LayOut() {
    Window->layout();
    // Depth first: a shown composite is laid out before its children, so each child gets its final
    // size before it lays out its own children.
    std::function<void(FXWindow*)> layOut = [&](FXWindow* parent) {
        for (FXWindow* w = parent->getFirst(); w; w = w->getNext()) {
            if (w->isComposite() && w->shown()) w->layout();
            layOut(w);
        }
    };
    layOut(Window);
}

void GuiTest::ChooseFile(const std::string& path) { FileAnswers.push_back(path); }

void GuiTest::AnswerModal(std::function<FXuint(FXDialogBox&)> answer) { ModalAnswers.push_back(std::move(answer)); }

void GuiTest::AnswerUnsaved(UnsavedChoice choice) {
    // Fails the test and returns 0 when the modal is another dialog; otherwise returns the choice
    // the dialog recorded for the pressed button.
    AnswerModal([this, choice](FXDialogBox& box) -> FXuint {
        auto* dialog = dynamic_cast<UnsavedChangesDialog*>(&box);
        if (!dialog) {
            ADD_FAILURE() << "\"" << box.getTitle().text() << "\" is not the unsaved-changes question";
            return 0;
        }
        Questions.push_back(std::string(dialog->getTitle().text()) + ": " + dialog->TextLabel()->getText().text());
        FXButton* button = choice == kUnsavedSave      ? dialog->SaveButton()
                           : choice == kUnsavedDiscard ? dialog->DiscardButton()
                                                       : dialog->CancelButton();
        Press(button);
        return dialog->Choice();
    });
}

void GuiTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // Binary mode writes the bytes unchanged, with no line-ending translation.
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void GuiTest::WriteText(const std::string& name, const std::string& text) const {
    std::ofstream out(Path(name), std::ios::binary);
    out << text;
}

std::string GuiTest::ReadText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace moldrake::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
