// The archive paths: read at start, the two "Set" commands, written back at exit.
#include "common/Platform.h"
#include "resources/ArchivePaths.h"
#include "ui/GLTestWindow.h"

namespace moldrake {

namespace {

bool IsDirectory(const std::string& path) { return InfoOfPath(path).Directory; }

ResArchive& ArchiveOf(GameResources& resources, int which) {
    return which == 0 ? resources.HardWarRes : resources.HardUpRes;
}

FXSelector SetCommandOf(int which) { return which == 0 ? GLTestWindow::ID_SET_HARDWAR_RES : GLTestWindow::ID_SET_HARDUP_RES; }

}  // namespace

void GLTestWindow::ReadArchivePathAtStart(int which) {
    // Both lines are read once, when the first button is made; each opens its archive after
    // its own button exists.
    if (which == 0) {
        settingsFile_ = FindSettingsFile(".");
        ReadArchivePaths(settingsFile_, settingsLines_[0], settingsLines_[1]);
    }
    Diagnostics unused;  // the red button is all that is shown of a failure at start
    if (ArchiveOf(doc_.Resources(), which).Open(settingsLines_[which], unused))
        archivePaths_[which] = settingsLines_[which];
    else
        CommandButton(SetCommandOf(which))->setTextColor(fxcolorfromname("red"));
}

void GLTestWindow::WriteArchivePathsAtExit() {
    // A failure here has nobody left to tell: the window is going away.
    Diagnostics unused;
    WriteArchivePaths(settingsFile_, archivePaths_[0], archivePaths_[1], unused);
}

void GLTestWindow::SetArchive(int which) {
    // With both archives known the libraries are read again: edits not saved would be gone, and
    // so would the changes waiting to be written into the archive replaced. Asked before the file
    // is chosen.
    const bool reload = (which == 0 || archivePaths_[0].size() > 1) && (which == 1 || archivePaths_[1].size() > 1);
    if (!ConfirmDiscard(false, reload, 1 << which)) return;
    std::string startFolder;
    if (resourceFolder_.size() > 1) {
        startFolder = resourceFolder_;
    } else {
        for (const std::string& folder : DefaultArchiveFolders()) {
            if (IsDirectory(folder)) {
                startFolder = folder;
                break;
            }
        }
    }
    FileDialogRequest request(which == 0 ? "Select HardWar.RES File" : "Select HardUp.RES File",
                              "*.RES\nAll Files(*)", true, startFolder);
    std::string& path = archivePaths_[which];
    if (path.size() > 1) request.Preselect = path;

    FileDialogResult chosen = DialogSeam::FileDialog(this, request);
    if (!chosen.Accepted) return;
    path = chosen.Path;
    resourceFolder_ = chosen.Folder;
    Diagnostics unused;  // the button's colour tells whether it opened
    if (doc_.OpenArchive(which, path, unused))
        CommandButton(SetCommandOf(which))->setTextColor(fxcolorfromname("black"));
    if (archivePaths_[0].size() > 1 && archivePaths_[1].size() > 1) doc_.LoadLibraries();
}

long GLTestWindow::onCmdSetArchive(FXObject*, FXSelector sel, void*) {
    SetArchive(FXSELID(sel) == ID_SET_HARDWAR_RES ? 0 : 1);
    return 1;
}

}  // namespace moldrake
