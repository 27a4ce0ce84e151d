// The archive paths: read at start, the two "Set" commands, written back at exit.
#include <cstdio>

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

std::string NotOpened(int which, const std::string& path, const Diagnostics& diag) {
    return ArchiveNotOpened(ArchiveFileName(which), path, diag);
}

}  // namespace

void GLTestWindow::ReadArchivePathAtStart(int which) {
    // Both lines are read once, when the first button is made; each opens its archive after
    // its own button exists.
    if (which == 0) {
        settingsFile_ = FindSettingsFile(".");
        ReadArchivePaths(settingsFile_, settingsLines_[0], settingsLines_[1]);
    }
    // A failure paints the button's text red; a path that was set and no longer opens is said on
    // the status line too (no path yet, the first run, says nothing more).
    const std::string& path = settingsLines_[which];
    Diagnostics diag;
    if (ArchiveOf(doc_.Resources(), which).Open(path, diag)) {
        archivePaths_[which] = path;
        return;
    }
    CommandButton(SetCommandOf(which))->setTextColor(fxcolorfromname("red"));
    if (path.size() > 1) ShowStatus(NotOpened(which, path, diag));
}

void GLTestWindow::WriteArchivePathsAtExit() {
    // The window is going away: a failure is told where the program was started from.
    Diagnostics diag;
    if (!WriteArchivePaths(settingsFile_, archivePaths_[0], archivePaths_[1], diag))
        std::fprintf(stderr, "moldrake: %s: %s\n", settingsFile_.c_str(), Clause(diag.Error).c_str());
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
    Diagnostics diag;
    const bool opened = doc_.OpenArchive(which, path, diag);
    CommandButton(SetCommandOf(which))->setTextColor(fxcolorfromname(opened ? "black" : "red"));
    if (!opened) TellUser(std::string("Set ") + ArchiveFileName(which), NotOpened(which, path, diag));
    if (archivePaths_[0].size() > 1 && archivePaths_[1].size() > 1) doc_.LoadLibraries();
}

long GLTestWindow::onCmdSetArchive(FXObject*, FXSelector sel, void*) {
    SetArchive(FXSELID(sel) == ID_SET_HARDWAR_RES ? 0 : 1);
    return 1;
}

}  // namespace moldrake
