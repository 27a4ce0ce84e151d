// "Load Obj" and "Save Obj": the window's two OBJ commands. The work itself is done by the
// library (obj/ObjInterchange.h); these handlers ask for the file, read the options of the
// "&Import/Export Settings" tab, and tell the user what went wrong.
#include "common/FileUtil.h"
#include "ui/FileInfoPanel.h"
#include "ui/GLTestWindow.h"
#include "ui/LiveReload.h"
#include "ui/SettingsPanel.h"

namespace moldrake {

long GLTestWindow::onCmdLoadObj(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Select OBJ", "*.OBJ\nAll Files(*)", true, modelFolder_));
    if (!chosen.Accepted) return 1;
    // modelFolder_ stays as it was; a refused file is reported and leaves the model as it was.
    if (!ConfirmDiscard(true, false)) return 1;
    LoadObjModelFile(chosen.Path);
    return 1;
}

long GLTestWindow::onCmdSaveObj(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save As...", "*.OBJ\nAll Files(*)", false, modelFolder_));
    if (!chosen.Accepted || !ConfirmOverwrite(chosen.Path)) return 1;
    modelFolder_ = chosen.Folder;

    ImportExportSettings options = settings_->Read();
    Diagnostics diag;
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) {
        TellUser("Save Obj", diag, {"", "Nothing was written.", ""});
        return 1;
    }

    fileInfo_->CommitBoundingBox();
    int textures = 0;
    const bool saved = SaveObjFiles(doc_.Model(), doc_.Resources(), options, chosen.Path, diag, &textures);
    if (saved) reload_->FileWritten(chosen.Path);  // an export over the opened OBJ is no outside change
    if (saved) {
        const std::string name = BaseName(chosen.Path);
        ShowStatus("Saved " + name + ", " + name + ".mtl and " + std::to_string(textures) +
                   (textures == 1 ? " texture" : " textures"));
    } else {
        ShowStatus("Could not save " + BaseName(chosen.Path));
    }

    // Its only warnings are the textures that were not converted.
    TellUser("Save Obj", diag,
             {"", "Any file that was there is unchanged.", "Some textures were not converted to BMP files:"});
    return 1;
}

}  // namespace moldrake
