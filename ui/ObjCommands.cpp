// "Load Obj" and "Save Obj": the window's two OBJ commands. The work itself is done by the
// library (obj/ObjInterchange.h); these handlers ask for the file, read the options of the
// "&Import/Export Settings" tab, and tell the user what went wrong.
#include "common/FileUtil.h"
#include "ui/FileInfoPanel.h"
#include "ui/GLTestWindow.h"
#include "ui/LiveReload.h"
#include "ui/SettingsPanel.h"

namespace moldrake {

namespace {

std::string CountOf(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "ship.obj.mtl names 2 BMP textures that were not written: HULL.BMP and WING.BMP. ..."
std::string UnwrittenTexturesText(const std::string& mtlName, const std::vector<std::string>& files) {
    std::string list;
    for (size_t i = 0; i < files.size(); ++i)
        list += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i];
    return mtlName + " names " + CountOf(files.size(), "BMP texture that was", "BMP textures that were") +
           " not written: " + list +
           ".\nTo write them beside it, check \"Convert SPRs to BMPs automaticallyy\" on the "
           "\"Import/Export Settings\" tab and save again.";
}

}  // namespace

long GLTestWindow::onCmdLoadObj(FXObject*, FXSelector, void*) {
    if (!ConfirmDiscard(true, false)) return 1;  // before a file is chosen
    FileDialogResult chosen =
        DialogSeam::FileDialog(this, FileDialogRequest("Select OBJ", "*.OBJ\nAll Files(*)", true, modelFolder_));
    if (!chosen.Accepted) return 1;
    // modelFolder_ stays as it was; a refused file is reported and leaves the model as it was.
    LoadObjModelFile(chosen.Path);
    return 1;
}

long GLTestWindow::onCmdSaveObj(FXObject*, FXSelector, void*) {
    const std::string path = ChooseSaveFile("Save As...", "*.OBJ\nAll Files(*)", ".obj");
    if (path.empty()) return 1;

    ImportExportSettings options = settings_->Read();
    Diagnostics diag;
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) {
        TellUser("Save Obj", diag, {"", "Nothing was written.", ""});
        return 1;
    }

    saver_.CommitTyping();
    int textures = 0;
    const bool saved = SaveObjFiles(doc_.Model(), doc_.Resources(), options, path, diag, &textures);
    if (saved) reload_->FileWritten(path);  // an export over the opened OBJ is no outside change
    // Without the conversion the MTL file names textures that are not there: said whole in a box
    // (the status line has no room for the names), with how to get them.
    const std::vector<std::string> unwritten =
        saved && !options.ConvertSprs ? MtlTextureFiles(doc_.Model(), doc_.Resources()) : std::vector<std::string>();
    const std::string name = BaseName(path);
    if (!saved)
        ShowStatus("Could not save " + name);
    else if (!unwritten.empty())
        ShowStatus("Saved " + name + " and " + name + ".mtl without their textures");
    else if (options.ConvertSprs)
        ShowStatus("Saved " + name + ", " + name + ".mtl and " + CountOf(textures, "texture", "textures"));
    else
        ShowStatus("Saved " + name + " and " + name + ".mtl");
    if (!unwritten.empty())
        TellUser("Save Obj", UnwrittenTexturesText(name + ".mtl", unwritten), MessageKind::Remark);

    // Its only warnings are the textures that were not converted.
    TellUser("Save Obj", diag,
             {"", "Any file that was there is unchanged.", "Some textures were not converted to BMP files:"});
    return 1;
}

}  // namespace moldrake
