#include "ui/Seams.h"

namespace moldrake {

namespace {

FileDialogResult ToolkitFileDialog(FXWindow* owner, const FileDialogRequest& request) {
    FXFileDialog dialog(owner, request.Title.c_str(), 0, 0, 0, 500, 300);
    dialog.setSelectMode(request.ExistingOnly ? SELECTFILE_EXISTING : SELECTFILE_ANY);
    dialog.setPatternList(request.Patterns.c_str());
    if (!request.StartFolder.empty()) dialog.setDirectory(request.StartFolder.c_str());
    if (!request.Preselect.empty()) dialog.setFilename(request.Preselect.c_str());
    FileDialogResult result;
    if (!dialog.execute(PLACEMENT_CURSOR)) return result;
    result.Accepted = true;
    result.Path = dialog.getFilename().text();
    result.Folder = dialog.getDirectory().text();
    return result;
}

FXuint ToolkitRunModal(FXDialogBox& dialog) { return dialog.execute(PLACEMENT_CURSOR); }

void ToolkitMessage(FXWindow* owner, const std::string& title, const std::string& text) {
    FXMessageBox::error(owner, MBOX_OK, title.c_str(), "%s", text.c_str());
}

}  // namespace

std::function<FileDialogResult(FXWindow*, const FileDialogRequest&)> Seams::FileDialog = ToolkitFileDialog;
std::function<FXuint(FXDialogBox&)> Seams::RunModal = ToolkitRunModal;
std::function<void(FXWindow*, const std::string&, const std::string&)> Seams::Message = ToolkitMessage;

void Seams::UseToolkit() {
    FileDialog = ToolkitFileDialog;
    RunModal = ToolkitRunModal;
    Message = ToolkitMessage;
}

}  // namespace moldrake
