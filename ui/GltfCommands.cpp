// "Load glTF" and "Save glTF": the window's two glTF commands. The work is the library's
// (gltf/Gltf.h); these handlers ask for the file, read the "Scale: " option of the
// "&Import/Export Settings" tab, and tell the user what went wrong or was left out.

#include "common/FileUtil.h"
#include "gltf/Gltf.h"
#include "shp/ShpBounds.h"
#include "ui/GLTestWindow.h"
#include "ui/Seams.h"

namespace moldrake {

namespace {

const char kGltfPatterns[] = "glTF (*.glb,*.gltf)\nAll Files(*)";

}  // namespace

long GLTestWindow::onCmdLoadGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Select glTF", kGltfPatterns, true, ModelFolder));
    if (!chosen.Accepted || !ConfirmDiscard(true, false)) return 1;
    LoadGltfModelFile(chosen.Path);
    return 1;
}

bool GLTestWindow::LoadGltfModelFile(const std::string& path) {
    Diagnostics diag;
    if (!LoadGltfFile(path, ReadImportExportSettings(), Model, diag, &Resources)) {
        TellUser("Load glTF", diag, ConversionWords(path));
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as from-gltf makes it; the user may edit it.
    moldrake::CalculateBoundingBox(Model);
    ShowOpenedModel(path, "Converted ");
    TellUser("Load glTF", diag, ConversionWords(path));
    return true;
}

long GLTestWindow::onCmdSaveGltf(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save glTF As...", kGltfPatterns, false, ModelFolder));
    if (!chosen.Accepted || !ConfirmOverwrite(chosen.Path)) return 1;
    ModelFolder = chosen.Folder;

    Diagnostics diag;
    const bool saved = SaveGltfFiles(Model, Resources, ReadImportExportSettings(), chosen.Path, diag);
    ShowStatus((saved ? "Saved " : "Could not save ") + BaseName(chosen.Path));
    TellUser("Save glTF", diag,
             {"", "Any file that was there is unchanged.", "What the export changed or left out:"});
    return 1;
}

}  // namespace moldrake
