// The dialog seam: the places where the window meets a person (file dialogs, modal dialogs,
// message boxes and questions), each a replaceable function. The program uses the real toolkit
// dialogs; tests replace them (tests/ui/GuiHarness.cpp), so that no test waits for a person.
#pragma once

#include <fx.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace moldrake {

struct FileDialogRequest {
    FileDialogRequest() = default;
    FileDialogRequest(std::string title, std::string patterns, bool existingOnly, std::string startFolder = "")
        : Title(std::move(title)),
          Patterns(std::move(patterns)),
          ExistingOnly(existingOnly),
          StartFolder(std::move(startFolder)) {}

    std::string Title;
    std::string Patterns;
    bool ExistingOnly = true;  // SELECTFILE_EXISTING, else SELECTFILE_ANY
    std::string StartFolder;   // empty: none set
    std::string Preselect;     // file name to preselect, empty: none
};

struct FileDialogResult {
    bool Accepted = false;
    std::string Path;
    std::string Folder;
};

// A message about something that failed, or a remark on work that was done all the same.
enum class MessageKind { Failure, Remark };

struct DialogSeam {
    static std::function<FileDialogResult(FXWindow* owner, const FileDialogRequest&)> FileDialog;
    static std::function<FXuint(FXDialogBox& dialog)> RunModal;
    static std::function<void(FXWindow* owner, MessageKind kind, const std::string& title, const std::string& text)>
        Message;
    // A yes/no question; true for yes.
    static std::function<bool(FXWindow* owner, const std::string& title, const std::string& text)> Ask;
    // A yes/no question whose yes loses or overwrites work (a reload over unsaved edits, a file
    // replaced): the toolkit's box has "No" focused and default, so that Enter keeps the work.
    static std::function<bool(FXWindow* owner, const std::string& title, const std::string& text)> AskBeforeLoss;
    // The toolkit's box for AskBeforeLoss, run through RunModal.
    static bool ToolkitAskBeforeLoss(FXWindow* owner, const std::string& title, const std::string& text);
    // A question with labelled answers (one button each, in order): the index of the answer taken,
    // -1 when the question was closed without one.
    static std::function<int(FXWindow* owner, const std::string& title, const std::string& text,
                             const std::vector<std::string>& answers)>
        Choose;
    static void UseToolkit();  // restores the real dialogs
};

// The toolkit file dialog set up for a request: title, mode, patterns (matched without regard to
// letter case, the patterns' text kept), folder, preselected name, and the keyboard focus in the
// file name field.
void ConfigureFileDialog(FXFileDialog& dialog, const FileDialogRequest& request);

}  // namespace moldrake
