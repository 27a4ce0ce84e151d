// The harness of the window tests: one toolkit application per process, a fresh GLTestWindow per
// test, started in a temporary working directory, with the file-dialog, modal-dialog and
// message-box seams answered by the test.
#pragma once

#include <fx.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/Checked.h"
#include "ui/DialogSeam.h"
#include "ui/FileInfoPanel.h"
#include "ui/GLTestWindow.h"
#include "ui/MaterialsPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/UnsavedChangesDialog.h"
#include "ui/ViewPanel.h"

namespace moldrake::testing {

class GuiTest : public ::testing::Test {
protected:
    static FXApp* App();

    void SetUp() override;
    void TearDown() override;

    // Builds and creates the window in the test's working directory (as the program does at start).
    GLTestWindow* OpenWindow();
    // Destroys the window (its destructor writes the archive-path file).
    void CloseWindow();

    // Sends a message to the window as the widget `sender` would.
    long Send(FXObject* sender, FXSelector type, FXSelector id, void* data = nullptr);
    long Command(FXSelector id, FXObject* sender = nullptr) { return Send(sender, SEL_COMMAND, id); }
    // The same to another target, a panel of the window.
    long SendTo(FXObject* target, FXObject* sender, FXSelector type, FXSelector id, void* data = nullptr);
    long CommandTo(FXObject* target, FXSelector id, FXObject* sender = nullptr) {
        return SendTo(target, sender, SEL_COMMAND, id);
    }
    // A click on a button (or any widget that sends a command): its target gets its command.
    long Press(FXWindow* widget);

    // The window's parts.
    Document& Doc() { return Window->Doc(); }
    const ShpModel& Model() { return Window->Doc().Model(); }
    // The bytes the model saves to (saved from a copy: a save sets the header's offsets).
    Bytes ModelBytes() {
        ShpModel copy = Model();
        return copy.SaveToBytes();
    }
    GameResources& Resources() { return Window->Doc().Resources(); }
    ViewPanel* View() { return Window->View(); }
    FileInfoPanel* Info() { return Window->FileInfo(); }
    MaterialsPanel* Mats() { return Window->Materials(); }
    SettingsPanel* Settings() { return Window->Settings(); }
    FXButton* Button(FXSelector id) { return Window->CommandButton(id); }
    // A model put into the window as a load would put it there.
    void Show(ShpModel model) { Window->Doc().ReplaceModel(std::move(model)); }
    // Types text into a field: sets it and sends the change (and, when `enter`, the command)
    // message the field itself would send to its target.
    void Type(FXTextField* field, const std::string& text, bool enter = false);
    // The same for the text of an editable drop-down (its field sends through the drop-down).
    void Type(FXComboBox* box, const std::string& text, bool enter = false);
    // Chooses item `index` of a drop-down as a click in its list does (text, then SEL_COMMAND).
    void Choose(FXComboBox* box, int index);
    // A key typed in a widget, as the toolkit sends it (text, time in milliseconds).
    void Key(FXWindow* widget, FXuint code, const std::string& text, FXuint time);
    // Runs the toolkit's update pass and pending events (repaints, SEL_UPDATE).
    void Refresh();
    // Lays the whole window out now, top down, as the toolkit does when it is idle: widgets take
    // the sizes their texts set since the last pass need.
    void LayOut();

    // Answers for the next file dialogs, in order. An empty path cancels.
    void ChooseFile(const std::string& path);
    void CancelFileDialog() { ChooseFile(""); }
    // Drops the answers no file dialog took (a command that asks only now and then).
    void DropFileAnswers() { FileAnswers.clear(); }
    // Answers for the next yes/no questions, in order. A question with no answer queued is
    // answered "no" (keep the user's work) and recorded all the same.
    void Answer(bool yes) { AskAnswers.push_back(yes); }
    // Answers for the next questions with labelled answers, in order (the answer's index; -1
    // closes the box). A question with no answer queued is closed and recorded all the same.
    void Choose(int answer) { ChooseAnswers.push_back(answer); }
    // Called in place of the next modal dialog run; returns the run's result.
    void AnswerModal(std::function<FXuint(FXDialogBox&)> answer);
    // The next modal run is the "Unsaved Changes" question: its text goes to Questions and the
    // button of `choice` is pressed.
    void AnswerUnsaved(UnsavedChoice choice);

public:
    // Files in the test's working directory.
    std::string Path(const std::string& name) const { return WorkDir + "/" + name; }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& name, const std::string& text) const;
    std::string ReadText(const std::string& name) const;

protected:

    GLTestWindow* Window = nullptr;
    std::string WorkDir;
    std::vector<FileDialogRequest> FileDialogs;  // every file dialog the window asked for
    std::vector<std::string> Messages;           // every message box the window showed
    std::vector<MessageKind> MessageKinds;       // and whether it told of a failure or remarked on work done
    std::vector<std::string> Questions;          // every yes/no question the window asked
    std::vector<std::string> LossQuestions;      // those whose yes loses or overwrites work (in
                                                 // Questions too), asked with "No" as the default
    std::vector<std::string> Choices;            // every question with labelled answers: the title,
                                                 // ": ", the text, then " [answer]" per answer
    int ModalRuns = 0;

private:
    std::string OldDir;
    std::deque<std::string> FileAnswers;
    std::deque<bool> AskAnswers;
    std::deque<int> ChooseAnswers;
    std::deque<std::function<FXuint(FXDialogBox&)>> ModalAnswers;
};

}  // namespace moldrake::testing
