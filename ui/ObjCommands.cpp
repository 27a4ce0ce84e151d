// "Load Obj" and "Save Obj": the window's two OBJ commands. The work itself is done by the
// library (obj/ObjInterchange.h); these handlers ask for the file, read the options of the
// "&Import/Export Settings" tab, and tell the user what went wrong.
#include "ui/GLTestWindow.h"
#include "ui/Seams.h"

namespace moldrake {

long GLTestWindow::onCmdLoadObj(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Select OBJ", "*.OBJ\nAll Files(*)", true, ModelFolder));
    if (!chosen.Accepted) return 1;
    // ModelFolder stays as it was.

    // The parsed file goes to temp.obj in the working directory; a refused file leaves the
    // model, the view and the panels as they were. What the conversion changed or left out is
    // told in one message once the new model shows.
    std::string error;
    ImportWarnings warnings;
    if (!LoadObjFile(chosen.Path, ReadImportExportSettings(), Model, "temp.obj", &error, &warnings, &Resources)) {
        TellUser("Load Obj", chosen.Path + " was not converted.\n" + error + "\nThe model is unchanged.");
        return 1;
    }
    RefreshAfterModelChange();
    if (!warnings.empty()) {
        std::string text = chosen.Path + " was converted with these changes:";
        for (const ImportWarning& w : warnings) text += "\n- " + FormatImportWarning(w);
        TellUser("Load Obj", text);
    }
    return 1;
}

long GLTestWindow::onCmdSaveObj(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save As...", "*.OBJ\nAll Files(*)", false, ModelFolder));
    if (!chosen.Accepted) return 1;
    ModelFolder = chosen.Folder;

    ImportExportSettings options = ReadImportExportSettings();
    std::string error;
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, &error)) {
        TellUser("Save Obj", error + "\nNothing was written.");
        return 1;
    }

    StoreBoundingBox();
    std::vector<std::string> warnings;
    bool saved = SaveObjFiles(Model, Resources, options, chosen.Path, &error, &warnings);

    std::string text;
    if (!saved) text = error + "\nAny file that was there is unchanged.";
    if (!warnings.empty()) {
        if (!text.empty()) text += "\n\n";
        text += "Some textures were not converted to BMP files:";
        for (const std::string& w : warnings) text += "\n" + w;
    }
    if (!text.empty()) TellUser("Save Obj", text);
    return 1;
}

}  // namespace moldrake
