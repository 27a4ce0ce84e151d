// "Load glTF" and "Save glTF": the window's two glTF commands. The work is the library's
// (gltf/Gltf.h); these handlers ask for the file, read the "Scale: " option of the
// "&Import/Export Settings" tab, and tell the user what went wrong or was left out.

#include "common/FileUtil.h"
#include "gltf/Gltf.h"
#include "shp/ShpBounds.h"
#include "ui/GLTestWindow.h"
#include "ui/LiveReload.h"
#include "ui/SettingsPanel.h"

namespace moldrake {

namespace {

const char kGltfPatterns[] = "glTF (*.glb,*.gltf)\nAll Files(*)";

}  // namespace

long GLTestWindow::onCmdLoadGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Select glTF", kGltfPatterns, true, modelFolder_));
    if (!chosen.Accepted || !ConfirmDiscard(true, false)) return 1;
    LoadGltfModelFile(chosen.Path);
    return 1;
}

bool GLTestWindow::LoadGltfModelFile(const std::string& path) {
    Diagnostics diag;
    ShpModel model;
    if (!LoadGltfFile(path, settings_->Read(), model, diag, &doc_.Resources())) {
        TellUser("Load glTF", diag, ConversionWords(path));
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as from-gltf makes it; the user may edit it.
    moldrake::CalculateBoundingBox(model);
    ShowOpenedModel(std::move(model), path, "Converted ");
    TellUser("Load glTF", diag, ConversionWords(path));
    return true;
}

long GLTestWindow::onCmdSaveGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save glTF As...", kGltfPatterns, false, modelFolder_));
    if (!chosen.Accepted || !ConfirmOverwrite(chosen.Path)) return 1;
    modelFolder_ = chosen.Folder;

    Diagnostics diag;
    const bool saved = SaveGltfFiles(doc_.Model(), doc_.Resources(), settings_->Read(), chosen.Path, diag);
    if (saved) reload_->FileWritten(chosen.Path);  // an export over the opened glTF is no outside change
    ShowStatus((saved ? "Saved " : "Could not save ") + BaseName(chosen.Path));
    TellUser("Save glTF", diag, {"", "Any file that was there is unchanged.", "What the export changed or left out:"});
    return 1;
}

}  // namespace moldrake
