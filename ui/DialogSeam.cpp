/*
 * Holds the toolkit functions behind DialogSeam's replaceable std::function members and the
 * file-dialog setup they share. Each static member starts out pointing at its toolkit function,
 * and UseToolkit points all six back after a test has swapped them. ToolkitAskBeforeLoss builds a
 * two-answer ChoiceBox but runs it through DialogSeam::RunModal, so a replaced RunModal also
 * answers that question.
 */
#include "ui/DialogSeam.h"

namespace moldrake {

namespace {

// Searches the widget tree depth first, in child order, and returns the first FXTextField found,
// or null when the subtree holds none.
FXTextField* FirstTextField(FXWindow* window) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (auto* field = dynamic_cast<FXTextField*>(child)) return field;
        if (FXTextField* found = FirstTextField(child)) return found;
    }
    return nullptr;
}

// Opens a stack dialog of 500 by 300. On cancel it returns the default result: Accepted false,
// with an empty path and folder.
FileDialogResult ToolkitFileDialog(FXWindow* owner, const FileDialogRequest& request) {
    FXFileDialog dialog(owner, request.Title.c_str(), 0, 0, 0, 500, 300);
    ConfigureFileDialog(dialog, request);
    FileDialogResult result;
    if (!dialog.execute(PLACEMENT_CURSOR)) return result;
    result.Accepted = true;
    result.Path = dialog.getFilename().text();
    result.Folder = dialog.getDirectory().text();
    return result;
}

FXuint ToolkitRunModal(FXDialogBox& dialog) { return dialog.execute(PLACEMENT_CURSOR); }

void ToolkitMessage(FXWindow* owner, MessageKind kind, const std::string& title, const std::string& text) {
    // Remarks use the toolkit's warning box and failures its error box. The text goes through
    // "%s", so any percent signs in it print as they stand.
    if (kind == MessageKind::Remark)
        FXMessageBox::warning(owner, MBOX_OK, title.c_str(), "%s", text.c_str());
    else
        FXMessageBox::error(owner, MBOX_OK, title.c_str(), "%s", text.c_str());
}

bool ToolkitAsk(FXWindow* owner, const std::string& title, const std::string& text) {
    return FXMessageBox::question(owner, MBOX_YES_NO, title.c_str(), "%s", text.c_str()) == MBOX_CLICKED_YES;
}

// A question with a button per answer; the modal run ends with the answer's number + 1, or 0 when
// the box is closed.
class ChoiceBox : public FXDialogBox {
    FXDECLARE(ChoiceBox)

public:
    // The answer buttons take the sixteen ids from ID_ANSWER up, and ID_LAST ends that range.
    enum { ID_ANSWER = FXDialogBox::ID_LAST, ID_LAST = ID_ANSWER + 16 };

    ChoiceBox(FXWindow* owner, const std::string& title, const std::string& text,
              const std::vector<std::string>& answers, size_t initial = 0)
        : FXDialogBox(owner, title.c_str(), DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
        auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10);
        new FXLabel(frame, text.c_str(), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
        new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
        auto* buttons = new FXHorizontalFrame(frame, LAYOUT_RIGHT | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6);
        // Answers past the sixteenth get no button, because their ids would fall outside the
        // mapped range.
        for (size_t i = 0; i < answers.size() && i < 16; ++i) {
            auto* button = new FXButton(buttons, answers[i].c_str(), nullptr, this, FXSelector(ID_ANSWER + i),
                                        FRAME_RAISED | FRAME_THICK | BUTTON_DEFAULT |
                                            (i == initial ? FXuint(BUTTON_INITIAL) : 0u),
                                        0, 0, 0, 0, 10, 10, 3, 3);
            if (i == initial) button->setFocus();
        }
    }

    long onAnswer(FXObject*, FXSelector sel, void*) {
        // The modal result is the answer's index plus one, so the first button yields 1. A box
        // closed without an answer ends with 0, which ToolkitChoose turns into -1.
        getApp()->stopModal(this, FXSELID(sel) - ID_ANSWER + 1);
        hide();
        return 1;
    }

protected:
    ChoiceBox() {}
};

FXDEFMAP(ChoiceBox) ChoiceBoxMap[] = {
    FXMAPFUNCS(SEL_COMMAND, ChoiceBox::ID_ANSWER, ChoiceBox::ID_LAST - 1, ChoiceBox::onAnswer),
};
FXIMPLEMENT(ChoiceBox, FXDialogBox, ChoiceBoxMap, ARRAYNUMBER(ChoiceBoxMap))

int ToolkitChoose(FXWindow* owner, const std::string& title, const std::string& text,
                  const std::vector<std::string>& answers) {
    ChoiceBox box(owner, title, text, answers);
    return int(box.execute(PLACEMENT_OWNER)) - 1;
}

}  // namespace

bool DialogSeam::ToolkitAskBeforeLoss(FXWindow* owner, const std::string& title, const std::string& text) {
    // Initial index 1 makes "&No" the focused default button. RunModal then gives 1 for Yes, 2 for
    // No and 0 when closed, so only Yes returns true.
    ChoiceBox box(owner, title, text, {"&Yes", "&No"}, 1);
    return DialogSeam::RunModal(box) == 1;
}

void ConfigureFileDialog(FXFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setSelectMode(request.ExistingOnly ? SELECTFILE_EXISTING : SELECTFILE_ANY);
    // Adds case folding to the dialog's existing match mode instead of replacing it.
    dialog.setMatchMode(dialog.getMatchMode() | FILEMATCH_CASEFOLD);
    dialog.setPatternList(request.Patterns.c_str());
    if (!request.StartFolder.empty()) dialog.setDirectory(request.StartFolder.c_str());
    if (!request.Preselect.empty()) dialog.setFilename(request.Preselect.c_str());
    // The selector's first text field is its file name field; a field takes the focus only
    // once it exists on the display.
    if (!dialog.id()) dialog.create();
    if (FXTextField* name = FirstTextField(&dialog)) name->setFocus();
}

std::function<FileDialogResult(FXWindow*, const FileDialogRequest&)> DialogSeam::FileDialog = ToolkitFileDialog;
std::function<FXuint(FXDialogBox&)> DialogSeam::RunModal = ToolkitRunModal;
std::function<void(FXWindow*, MessageKind, const std::string&, const std::string&)> DialogSeam::Message = ToolkitMessage;
std::function<bool(FXWindow*, const std::string&, const std::string&)> DialogSeam::Ask = ToolkitAsk;
std::function<bool(FXWindow*, const std::string&, const std::string&)> DialogSeam::AskBeforeLoss =
    DialogSeam::ToolkitAskBeforeLoss;
std::function<int(FXWindow*, const std::string&, const std::string&, const std::vector<std::string>&)> DialogSeam::Choose =
    ToolkitChoose;

void DialogSeam::UseToolkit() {
    FileDialog = ToolkitFileDialog;
    RunModal = ToolkitRunModal;
    Message = ToolkitMessage;
    Ask = ToolkitAsk;
    AskBeforeLoss = ToolkitAskBeforeLoss;
    Choose = ToolkitChoose;
}

}  // namespace moldrake
