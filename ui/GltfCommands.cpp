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

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

}  // namespace

long GLTestWindow::onCmdLoadGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Select glTF", kGltfPatterns, true, modelFolder_));
    if (!chosen.Accepted || !ConfirmDiscard(true, false)) return 1;
    LoadGltfModelFile(chosen.Path);
    return 1;
}

bool GLTestWindow::LoadGltfModelFile(const std::string& path) {
    std::string error;
    std::vector<std::string> warnings;
    ShpModel model;
    if (!LoadGltfFile(path, settings_->Read(), model, &error, &warnings, &doc_.Resources())) {
        TellUser("Load glTF", path + " was not converted.\n" + error + "\nThe model is unchanged.");
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as from-gltf makes it; the user may edit it.
    moldrake::CalculateBoundingBox(model);
    ShowOpenedModel(std::move(model), path, "Converted ");
    if (!warnings.empty())
        TellUser("Load glTF", path + " was converted; some parts were left out:" + Lines(warnings),
                 MessageKind::Remark);
    return true;
}

long GLTestWindow::onCmdSaveGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save glTF As...", kGltfPatterns, false, modelFolder_));
    if (!chosen.Accepted || !ConfirmOverwrite(chosen.Path)) return 1;
    modelFolder_ = chosen.Folder;

    std::string error;
    std::vector<std::string> warnings;
    const bool saved = SaveGltfFiles(doc_.Model(), doc_.Resources(), settings_->Read(), chosen.Path, &error, &warnings);
    if (saved) reload_->FileWritten(chosen.Path);  // an export over the opened glTF is no outside change
    std::string text;
    if (!saved) text = error + "\nAny file that was there is unchanged.";
    if (!warnings.empty()) text += std::string(text.empty() ? "" : "\n\n") + "Some parts were left out:" + Lines(warnings);
    ShowStatus((saved ? "Saved " : "Could not save ") + BaseName(chosen.Path));
    if (!text.empty()) TellUser("Save glTF", text, saved ? MessageKind::Remark : MessageKind::Failure);
    return 1;
}

}  // namespace moldrake
