// The archive paths: read at start, the two "Set" commands, written back at exit.
#include <sys/stat.h>

#include "resources/ArchivePaths.h"
#include "ui/GLTestWindow.h"
#include "ui/Seams.h"

namespace moldrake {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void GLTestWindow::ReadArchivePathsAtStart(int line) {
    // Both lines are read once, when the first button is made; each opens its archive after
    // its own button exists.
    std::string* lines = SettingsLines;
    if (line == 0) {
        SettingsFileName = FindSettingsFile(".");
        ReadArchivePaths(SettingsFileName, lines[0], lines[1]);
    }
    ResArchive& archive = line == 0 ? Resources.HardWarRes : Resources.HardUpRes;
    std::string& path = line == 0 ? HardWarResPath : HardUpResPath;
    FXButton* button = line == 0 ? SetHardWarButton : SetHardUpButton;
    Diagnostics unused;  // the red button is all that is shown of a failure at start
    if (archive.Open(lines[line], unused)) {
        path = lines[line];
    } else {
        button->setTextColor(fxcolorfromname("red"));
    }
}

void GLTestWindow::WriteArchivePathsAtExit() {
    // A failure here has nobody left to tell: the window is going away.
    Diagnostics unused;
    WriteArchivePaths(SettingsFileName, HardWarResPath, HardUpResPath, unused);
}

void GLTestWindow::SetArchive(int which, FXButton* button) {
    std::string& path = which == 0 ? HardWarResPath : HardUpResPath;
    ResArchive& archive = which == 0 ? Resources.HardWarRes : Resources.HardUpRes;

    std::string startFolder;
    if (ResourceFolder.size() > 1) {
        startFolder = ResourceFolder;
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
    if (path.size() > 1) request.Preselect = path;

    FileDialogResult chosen = Seams::FileDialog(this, request);
    if (!chosen.Accepted) return;
    // With both archives known the libraries are read again: edits not saved would be gone.
    const bool reload = (which == 0 || HardWarResPath.size() > 1) && (which == 1 || HardUpResPath.size() > 1);
    if (reload && !ConfirmDiscard(false, true)) return;
    path = chosen.Path;
    ResourceFolder = chosen.Folder;
    Diagnostics unused;  // the button's colour tells whether it opened
    if (archive.Open(path, unused)) button->setTextColor(fxcolorfromname("black"));
    if (HardWarResPath.size() > 1 && HardUpResPath.size() > 1) LoadLibraries();
}

long GLTestWindow::onCmdSetHardWarRes(FXObject* sender, FXSelector, void*) {
    auto* button = dynamic_cast<FXButton*>(sender);
    SetArchive(0, button ? button : SetHardWarButton);
    return 1;
}

long GLTestWindow::onCmdSetHardUpRes(FXObject* sender, FXSelector, void*) {
    auto* button = dynamic_cast<FXButton*>(sender);
    SetArchive(1, button ? button : SetHardUpButton);
    return 1;
}

void GLTestWindow::LoadLibraries() {
    Resources.LoadLibraries();
    for (int i = 0; i < 3; ++i) LibraryModified[i] = false;
    ClearEditHistory();
    UpdateTitle();
    if (MaterialsTab) MaterialsTab->enable();
    FillLibraryLists();
    if (LoadShpButton) LoadShpButton->enable();
}

}  // namespace moldrake
