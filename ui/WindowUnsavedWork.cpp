// The user's unsaved work: the question before it is dropped (and the saves its "Save" makes), the
// question before a file is replaced, the file a save command writes, and leaving the window.
#include <cctype>
#include <filesystem>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "ui/GLTestWindow.h"
#include "ui/MaterialsPanel.h"
#include "ui/UnsavedChangesDialog.h"

namespace moldrake {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(FsPath(a), FsPath(b), ec);
}

}  // namespace

std::string GLTestWindow::LowerExtension(const std::string& path) {
    std::string ext = FsPath(path).extension().string();
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext;
}

bool GLTestWindow::ConfirmDiscard(bool model, bool libraries, int archives) {
    std::vector<std::string> what;
    if (model && doc_.IsModified(DocumentFile::Model)) what.push_back("the model");
    for (int i = 0; i < 3; ++i)
        if (libraries && doc_.IsModified(i)) what.push_back(LibraryFileName(i));
    for (int i = 0; i < 2; ++i)
        if ((archives & (1 << i)) && doc_.IsModified(ArchiveFile(i))) what.push_back(ArchiveFileName(i));
    if (what.empty()) return true;
    std::string list;
    for (size_t i = 0; i < what.size(); ++i)
        list += (i == 0 ? "" : i + 1 == what.size() ? " and " : ", ") + what[i];
    UnsavedChangesDialog dialog(this, "There are unsaved changes to " + list + ".\nSave them first?");
    switch (DialogSeam::RunModal(dialog)) {
        case kUnsavedSave: return SaveUnsaved(model, libraries, archives);
        case kUnsavedDiscard: return true;
        default: return false;
    }
}

bool GLTestWindow::SaveUnsaved(bool model, bool libraries, int archives) {
    if (model && doc_.IsModified(DocumentFile::Model)) {
        // A model converted from OBJ or glTF (or never saved) has no SHP file of its own yet.
        std::string path = doc_.ModelPath();
        const std::string ext = LowerExtension(path);
        if (ext != ".shp" && ext != ".whp") path = ChooseSaveFile("Save As...", "*.SHP\nAll Files(*)", ".SHP");
        if (path.empty() || !SaveModelTo(path)) return false;
    }
    // Each library as its own "Save" saves it, which tells the user when it fails.
    for (int i = 0; i < 3; ++i)
        if (libraries && doc_.IsModified(i) && !saver_.SaveLibrary(i)) return false;
    // The archives as "Save Archives" saves them: every archive with pending changes.
    bool archivesPending = false;
    for (int i = 0; i < 2; ++i) archivesPending = archivesPending || ((archives & (1 << i)) && doc_.IsModified(ArchiveFile(i)));
    return !archivesPending || saver_.SaveArchives();
}

bool GLTestWindow::ConfirmOverwrite(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(FsPath(path), ec) || SameFile(path, doc_.ModelPath())) return true;
    return DialogSeam::AskBeforeLoss(this, "Replace File", path + " already exists.\nReplace it?");
}

std::string GLTestWindow::ChooseSaveFile(const char* title, const char* patterns, const char* extension) {
    const FileDialogResult chosen = DialogSeam::FileDialog(this, FileDialogRequest(title, patterns, false, modelFolder_));
    if (!chosen.Accepted) return "";
    std::string path = chosen.Path;
    if (FsPath(path).extension().empty()) path += extension;
    if (!ConfirmOverwrite(path)) return "";
    modelFolder_ = chosen.Folder;
    return path;
}

// ---- leaving ----

long GLTestWindow::onCmdExit(FXObject*, FXSelector, void*) {
    if (!ConfirmDiscard(true, true, 3)) return 1;
    materials_->DropMadeTextures();
    getApp()->handle(this, FXSEL(SEL_COMMAND, FXApp::ID_QUIT), nullptr);
    return 1;
}

// The toolkit asks the window's target before it closes the window: 1 keeps it open.
long GLTestWindow::onClose(FXObject*, FXSelector, void*) {
    if (!ConfirmDiscard(true, true, 3)) return 1;
    materials_->DropMadeTextures();
    return 0;
}

}  // namespace moldrake
