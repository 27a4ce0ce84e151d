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
    if (!ConfirmDiscard(true, false)) return 1;  // before a file is chosen
    FileDialogResult chosen =
        DialogSeam::FileDialog(this, FileDialogRequest("Select glTF", kGltfPatterns, true, modelFolder_));
    if (!chosen.Accepted) return 1;
    LoadGltfModelFile(chosen.Path);
    return 1;
}

bool GLTestWindow::LoadGltfModelFile(const std::string& path) {
    Diagnostics diag;
    ShpModel model;
    std::vector<SourceMaterial> described;
    if (!LoadGltfFile(path, settings_->Read(), model, diag, &doc_.Resources(), &described)) {
        TellUser("Load glTF", diag, ConversionWords(path));
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as from-gltf makes it; the user may edit it.
    moldrake::CalculateBoundingBox(model);
    ShowOpenedModel(std::move(model), path, "Converted ");
    OfferNewMaterials(described, {}, diag);
    TellConversion("Load glTF", diag, path);
    return true;
}

long GLTestWindow::onCmdSaveGltf(FXObject*, FXSelector, void*) {
    // The binary file, with its textures inside, unless the name says ".gltf".
    const std::string path = ChooseSaveFile("Save glTF As...", kGltfPatterns, ".glb");
    if (path.empty()) return 1;

    Diagnostics diag;
    const bool saved = SaveGltfFiles(doc_.Model(), doc_.Resources(), settings_->Read(), path, diag);
    if (saved) reload_->FileWritten(path);  // an export over the opened glTF is no outside change
    ShowStatus((saved ? "Saved " : "Could not save ") + BaseName(path));
    TellUser("Save glTF", diag, {"", "Any file that was there is unchanged.", "What the export changed or left out:"});
    return 1;
}

}  // namespace moldrake
