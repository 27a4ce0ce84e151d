// The user's files and unsaved work: edit tracking, the title and status line, questions before
// work is lost or a file is replaced, the one open path (dialogs, recent files, drag and drop,
// command line), keyboard shortcuts and tooltips.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ui/GLTestWindow.h"

#include <fxkeys.h>

#include "ui/Seams.h"
#include "common/Allocator.h"
#include "common/FileUtil.h"
#include "common/TextNumber.h"
#include "shp/ShpBounds.h"

namespace moldrake {

namespace {

const char* const kTitle = "Moldrake v0.04";
const char* const kLibraryFiles[3] = {"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"};

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower((unsigned char)c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "file:///home/me/My%20Ship.shp" (or "file://host/...") as a local path; empty for other URIs.
std::string PathFromUri(const std::string& uri) {
    std::string rest;
    if (uri.compare(0, 7, "file://") == 0) {
        rest = uri.substr(7);
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) return "";
        rest = rest.substr(slash);
    } else if (!uri.empty() && uri[0] == '/') {
        rest = uri;
    } else {
        return "";
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            path += char(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace

// ---- edits and saves ----

void GLTestWindow::NoteEdit(Edited what, bool changesView) {
    // Modified while the edits applied since the last save (undone ones taken off) are not none.
    const bool modified = EditCount[int(what)] != SavedAtCount[int(what)];
    if (what == Edited::Model)
        ModelModified = modified;
    else
        LibraryModified[int(what) - 1] = modified;
    UpdateTitle();
    if (changesView) {
        SceneValid = false;
        DrawScene();  // rebuilds first; draws only while "&3d View" is in front
        if (Canvas) Canvas->update();
    }
}

void GLTestWindow::NoteSaved(Edited what) {
    SavedAtCount[int(what)] = EditCount[int(what)];
    EditsMayMerge = false;  // the saved state stays one undo step away
    if (what == Edited::Model)
        ModelModified = false;
    else
        LibraryModified[int(what) - 1] = false;
    UpdateTitle();
}

bool GLTestWindow::IsModified(Edited what) const {
    return what == Edited::Model ? ModelModified : LibraryModified[int(what) - 1];
}

void GLTestWindow::UpdateTitle() {
    std::string title = kTitle;
    if (!ModelPath.empty()) title += " - " + BaseName(ModelPath);
    if (ModelModified) title += " *";
    setTitle(title.c_str());
}

void GLTestWindow::ShowStatus(const std::string& message) {
    if (!StatusMessageLabel) return;
    StatusMessageLabel->setText(message.c_str());
    StatusPathLabel->setText(ModelPath.c_str());
    FXString counts;
    counts.format("%d vertices, %d surfaces, %d materials", int(Model.NumVertices), int(Model.NumSurfaces),
                  int(Model.NumMaterials));
    StatusCountsLabel->setText(counts);
}

bool GLTestWindow::ConfirmDiscard(bool model, bool libraries) {
    std::vector<std::string> what;
    if (model && ModelModified) what.push_back("the model");
    for (int i = 0; i < 3; ++i)
        if (libraries && LibraryModified[i]) what.push_back(kLibraryFiles[i]);
    if (what.empty()) return true;
    std::string list;
    for (size_t i = 0; i < what.size(); ++i)
        list += (i == 0 ? "" : i + 1 == what.size() ? " and " : ", ") + what[i];
    return Seams::Ask(this, "Unsaved Changes", "There are unsaved changes to " + list + ".\nDiscard them?");
}

bool GLTestWindow::ConfirmOverwrite(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || SameFile(path, ModelPath)) return true;
    return Seams::Ask(this, "Replace File", path + " already exists.\nReplace it?");
}

// ---- opening a model ----

bool GLTestWindow::OpenModelFile(const std::string& given) {
    if (!ConfirmDiscard(true, false)) return false;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    const std::string path = ec ? given : absolute.lexically_normal().string();
    const std::string ext = LowerExtension(path);
    if (ext == ".obj") return LoadObjModelFile(path);
    if (ext == ".glb" || ext == ".gltf") return LoadGltfModelFile(path);
    return LoadShpFile(path);
}

void GLTestWindow::ShowOpenedModel(const std::string& path, const std::string& verb) {
    ModelPath = path;
    ModelModified = false;
    ClearEditHistory();
    RefreshAfterModelChange();
    if (RecentFiles) RecentFiles->appendFile(path.c_str());
    UpdateTitle();
    ShowStatus(verb + BaseName(path));
    // Drawn as soon as events are handled: a box that remarks on the load then shows over the model.
    if (Canvas) Canvas->update();
    // What the heap grew by for this model serves the next one with huge pages too.
    MarkHeapForHugePages();
}

bool GLTestWindow::LoadShpFile(const std::string& path) {
    // A failed load leaves the model (and so the window) as it was.
    Diagnostics diag;
    Model.Load(path, diag);
    if (!TellUser("Load SHP", diag, {path + " could not be loaded:", "The model is unchanged.", ""})) {
        ShowStatus("Could not load " + BaseName(path));
        return false;
    }
    ModelFolder = std::filesystem::path(path).parent_path().string();
    ShowOpenedModel(path, "Loaded ");
    return true;
}

bool GLTestWindow::LoadObjModelFile(const std::string& path) {
    // The parsed file goes to temp.obj in the working directory; a refused file leaves the
    // model, the view and the panels as they were.
    Diagnostics diag;
    if (!LoadObjFile(path, ReadImportExportSettings(), Model, "temp.obj", diag, &Resources)) {
        TellUser("Load Obj", diag, ConversionWords(path));
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as the command line's from-obj makes it; the user may edit it.
    moldrake::CalculateBoundingBox(Model);
    ShowOpenedModel(path, "Converted ");
    // What the conversion changed or left out is told in one message once the new model shows.
    TellUser("Load Obj", diag, ConversionWords(path));
    return true;
}

bool GLTestWindow::OpenDroppedFiles(const std::string& uriList) {
    size_t start = 0;
    while (start < uriList.size()) {
        size_t end = uriList.find_first_of("\r\n", start);
        if (end == std::string::npos) end = uriList.size();
        const std::string line = uriList.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::string path = PathFromUri(line);
        const std::string ext = LowerExtension(path);
        if (ext == ".shp" || ext == ".whp" || ext == ".obj" || ext == ".glb" || ext == ".gltf")
            return OpenModelFile(path);
    }
    return false;
}

long GLTestWindow::onCmdOpenRecent(FXObject*, FXSelector, void* ptr) {
    if (ptr) OpenModelFile(static_cast<const char*>(ptr));
    return 1;
}

long GLTestWindow::onDndMotion(FXObject* sender, FXSelector sel, void* ptr) {
    if (offeredDNDType(FROM_DRAGNDROP, FXWindow::urilistType)) {
        acceptDrop(DRAG_COPY);
        return 1;
    }
    return FXMainWindow::onDNDMotion(sender, sel, ptr);
}

long GLTestWindow::onDndDrop(FXObject* sender, FXSelector sel, void* ptr) {
    FXString uris;
    if (getDNDData(FROM_DRAGNDROP, FXWindow::urilistType, uris)) {
        OpenDroppedFiles(uris.text());
        return 1;
    }
    return FXMainWindow::onDNDDrop(sender, sel, ptr);
}

// ---- leaving ----

long GLTestWindow::onCmdExit(FXObject*, FXSelector, void*) {
    if (ConfirmDiscard(true, true)) getApp()->handle(this, FXSEL(SEL_COMMAND, FXApp::ID_QUIT), nullptr);
    return 1;
}

// The toolkit asks the window's target before it closes the window: 1 keeps it open.
long GLTestWindow::onClose(FXObject*, FXSelector, void*) { return ConfirmDiscard(true, true) ? 0 : 1; }

// A box field's command (Enter, or the focus leaving after an edit): the six fields are the box.
long GLTestWindow::onBoundsField(FXObject*, FXSelector, void*) {
    if (!BoundsMinFields[0]) return 1;
    int32_t boxMin[3], boxMax[3];
    for (int axis = 0; axis < 3; ++axis) {
        boxMin[axis] = int32_t(TextToInteger(BoundsMinFields[axis]->getText().text()));
        boxMax[axis] = int32_t(TextToInteger(BoundsMaxFields[axis]->getText().text()));
    }
    if (std::equal(boxMin, boxMin + 3, Model.Header.BoundingBoxMin) &&
        std::equal(boxMax, boxMax + 3, Model.Header.BoundingBoxMax))
        return 1;
    DoEdit(BoundingBoxEdit(boxMin, boxMax), false);
    return 1;
}

long GLTestWindow::onCmdSaveCurrentLibrary(FXObject*, FXSelector, void*) {
    const int library = LibraryTabBook ? LibraryTabBook->getCurrent() : -1;
    if (TabBook->getCurrent() != 2 || library < 0 || library > 2 || !LibrarySaveButtons[library]->isEnabled())
        return 1;
    return handle(LibrarySaveButtons[library], FXSEL(SEL_COMMAND, ID_LIBRARY_SAVE_DOWNTOWN + library), nullptr);
}

// ---- status line, shortcuts, tooltips ----

void GLTestWindow::BuildStatusLine() {
    auto* line = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | FRAME_SUNKEN, 0, 0, 0, 0, 4, 4, 0,
                                       0, 12, 0);
    StatusMessageLabel = new FXLabel(line, "Ready", nullptr, LAYOUT_FILL_X | JUSTIFY_LEFT, 0, 0, 0, 0, 2, 2, 0, 0);
    StatusCountsLabel = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
    StatusPathLabel = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
}

void GLTestWindow::AddShortcutsAndTips() {
    FXAccelTable* keys = getAccelTable();
    // The file commands press their buttons, so a disabled button ("&Load SHP" before the
    // libraries are loaded) ignores its key too.
    const std::pair<FXHotKey, FXButton*> pressed[] = {{MKUINT(KEY_o, CONTROLMASK), LoadShpButton},
                                                       {MKUINT(KEY_s, CONTROLMASK), SaveShpButton},
                                                       {MKUINT(KEY_i, CONTROLMASK), LoadObjButton},
                                                       {MKUINT(KEY_e, CONTROLMASK), SaveObjButton}};
    for (const auto& [key, button] : pressed)
        keys->addAccel(key, button, FXSEL(SEL_KEYPRESS, FXWindow::ID_HOTKEY), FXSEL(SEL_KEYRELEASE, FXWindow::ID_HOTKEY));
    struct Shortcut {
        FXHotKey key;
        FXSelector id;
    } shortcuts[] = {
        {MKUINT(KEY_q, CONTROLMASK), ID_EXIT}, {MKUINT(KEY_Home, 0), ID_FRAME}, {MKUINT(KEY_KP_Home, 0), ID_FRAME},
        {MKUINT(KEY_z, CONTROLMASK), ID_UNDO}, {MKUINT(KEY_y, CONTROLMASK), ID_REDO},
        {MKUINT(KEY_Z, CONTROLMASK | SHIFTMASK), ID_REDO}, {MKUINT(KEY_z, CONTROLMASK | SHIFTMASK), ID_REDO},
        // The three library "Save" buttons share Alt+V: the one of the library in front.
        {MKUINT(KEY_v, ALTMASK), ID_SAVE_CURRENT_LIBRARY}, {MKUINT(KEY_V, ALTMASK), ID_SAVE_CURRENT_LIBRARY},
    };
    for (const Shortcut& s : shortcuts) keys->addAccel(s.key, this, FXSEL(SEL_COMMAND, s.id));

    LoadShpButton->setTipText("Open an SHP model (Ctrl+O)");
    SaveShpButton->setTipText("Save the model as an SHP file (Ctrl+S)");
    LoadObjButton->setTipText("Build a model from an OBJ file (Ctrl+I)");
    SaveObjButton->setTipText("Export the model as OBJ and MTL files (Ctrl+E)");
    UndoButton->setTipText("Undo the last edit of the model or a library (Ctrl+Z)");
    RedoButton->setTipText("Redo the edit last undone (Ctrl+Y or Ctrl+Shift+Z)");
    LoadGltfButton->setTipText("Build a model from a glTF file (.glb or .gltf)");
    SaveGltfButton->setTipText("Export the model as glTF: .glb with its textures inside, or .gltf with files beside it");
    ShowBoundsCheck->setTipText("Draw the model's bounding box in red");
    WireFrameCheck->setTipText("Draw the surfaces' edges only");
    TexturedCheck->setTipText("Draw the SPR textures of the materials");
    BackFacesCheck->setTipText("Draw surfaces that face away from the camera too");
    ZFightingCheck->setTipText("Draw the surfaces that overlap others in the same plane");
    SpinButton->setTipText("Turn the model continuously, or stop it");
    NarrowObjCheck->setTipText("Load Obj: read only the program's old OBJ dialect (faces told apart by their slashes)");
    ColourTexturedCheck->setTipText("Save Obj: textured materials keep their palette colour in the MTL file");
    ConvertSprsCheck->setTipText("Save Obj: write every SPR texture as a BMP file beside the MTL file");
    static const char* const sliderTips[4] = {"AmbientLight: 0 to 64 (64 is full strength)",
                                              "Transparency: 0 to 64 (64 is fully transparent)",
                                              "AmbientColour: 0 to 64 (64 is full strength)",
                                              "Shinniness: 0 to 64 (64 is the shiniest)"};
    for (int i = 0; i < 4; ++i) MaterialSliders[i]->setTipText(sliderTips[i]);
    static const char* const saveTips[3] = {"Write DOWNTOWN.MAT into the working folder (Alt+V)",
                                            "Write MOTHS.MAT into the working folder (Alt+V)",
                                            "Write MOTHS2.MAT into the working folder (Alt+V)"};
    for (int i = 0; i < 3; ++i) LibrarySaveButtons[i]->setTipText(saveTips[i]);
    UpdateSliderTips();
}

}  // namespace moldrake
