/*
 * Each of the file dialog, modal run, message box and yes/no question is held in a static
 * std::function of Seams, set at start to a function that uses the FOX toolkit. Any code may
 * assign another function to one of them, and UseToolkit puts all four toolkit functions back.
 * ConfigureFileDialog prepares an FXFileDialog from a FileDialogRequest and is also reachable
 * outside this file.
 */
#include "ui/Seams.h"

namespace moldrake {

namespace {

// The search is depth-first: each child's whole subtree is searched before its next sibling, so
// the first field in that order is returned.
FXTextField* FirstTextField(FXWindow* window) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (auto* field = dynamic_cast<FXTextField*>(child)) return field;
        if (FXTextField* found = FirstTextField(child)) return found;
    }
    return nullptr;
}

FileDialogResult ToolkitFileDialog(FXWindow* owner, const FileDialogRequest& request) {
    FXFileDialog dialog(owner, request.Title.c_str(), 0, 0, 0, 500, 300);
    ConfigureFileDialog(dialog, request);
    FileDialogResult result;
    // On cancel, execute returns 0 and the result is returned as constructed, without Accepted
    // set.
    if (!dialog.execute(PLACEMENT_CURSOR)) return result;
    result.Accepted = true;
    result.Path = dialog.getFilename().text();
    result.Folder = dialog.getDirectory().text();
    return result;
}

FXuint ToolkitRunModal(FXDialogBox& dialog) { return dialog.execute(PLACEMENT_CURSOR); }

void ToolkitMessage(FXWindow* owner, MessageKind kind, const std::string& title, const std::string& text) {
    // The text goes in through "%s", so a '%' in it is printed as is instead of being read as a
    // format. A Remark shows a warning box, and every other kind shows an error box.
    if (kind == MessageKind::Remark)
        FXMessageBox::warning(owner, MBOX_OK, title.c_str(), "%s", text.c_str());
    else
        FXMessageBox::error(owner, MBOX_OK, title.c_str(), "%s", text.c_str());
}

bool ToolkitAsk(FXWindow* owner, const std::string& title, const std::string& text) {
    // Only Yes gives true; any other answer gives false.
    return FXMessageBox::question(owner, MBOX_YES_NO, title.c_str(), "%s", text.c_str()) == MBOX_CLICKED_YES;
}

}  // namespace

void ConfigureFileDialog(FXFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setSelectMode(request.ExistingOnly ? SELECTFILE_EXISTING : SELECTFILE_ANY);
    // FILEMATCH_CASEFOLD is added to the current mode, so a pattern like "*.shp" also matches
    // "TANK.SHP".
    dialog.setMatchMode(dialog.getMatchMode() | FILEMATCH_CASEFOLD);
    dialog.setPatternList(request.Patterns.c_str());
    // The folder is set before the name, and empty strings leave the dialog's own values in place.
    if (!request.StartFolder.empty()) dialog.setDirectory(request.StartFolder.c_str());
    if (!request.Preselect.empty()) dialog.setFilename(request.Preselect.c_str());
    // The selector's first text field is its file name field; a field takes the focus only
    // once it exists on the display.
    if (!dialog.id()) dialog.create();
    if (FXTextField* name = FirstTextField(&dialog)) name->setFocus();
}

std::function<FileDialogResult(FXWindow*, const FileDialogRequest&)> Seams::FileDialog = ToolkitFileDialog;
std::function<FXuint(FXDialogBox&)> Seams::RunModal = ToolkitRunModal;
std::function<void(FXWindow*, MessageKind, const std::string&, const std::string&)> Seams::Message = ToolkitMessage;
std::function<bool(FXWindow*, const std::string&, const std::string&)> Seams::Ask = ToolkitAsk;

void Seams::UseToolkit() {
    FileDialog = ToolkitFileDialog;
    RunModal = ToolkitRunModal;
    Message = ToolkitMessage;
    Ask = ToolkitAsk;
}

}  // namespace moldrake
