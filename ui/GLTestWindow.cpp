#include "ui/GLTestWindow.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "common/FileUtil.h"
#include "common/TextWrap.h"
#include "ui/Seams.h"

namespace moldrake {

// clang-format off
FXDEFMAP(GLTestWindow) GLTestWindowMap[] = {
    FXMAPFUNC(SEL_PAINT, GLTestWindow::ID_CANVAS, GLTestWindow::onRedraw),
    FXMAPFUNC(SEL_CONFIGURE, GLTestWindow::ID_CANVAS, GLTestWindow::onCanvasConfigure),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SPIN, GLTestWindow::onCmdSpin),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_SPIN, GLTestWindow::onUpdSpin),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SPIN_IDLE, GLTestWindow::onCmdSpinIdle),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_SPIN_IDLE, GLTestWindow::onUpdSpinIdle),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_STOP, GLTestWindow::onCmdStop),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_STOP, GLTestWindow::onUpdSpin),
    FXMAPFUNC(SEL_TIMEOUT, GLTestWindow::ID_SPIN_TIMER, GLTestWindow::onSpinTimer),
    FXMAPFUNC(SEL_CHORE, GLTestWindow::ID_SPIN_CHORE, GLTestWindow::onSpinChore),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_RESERVED, GLTestWindow::onCmdReserved),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_SHP, GLTestWindow::onCmdLoadShp),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_SHP, GLTestWindow::onCmdSaveShp),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_OBJ, GLTestWindow::onCmdLoadObj),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_OBJ, GLTestWindow::onCmdSaveObj),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_GLTF, GLTestWindow::onCmdLoadGltf),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_GLTF, GLTestWindow::onCmdSaveGltf),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_UNDO, GLTestWindow::onCmdUndo),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_UNDO, GLTestWindow::onUpdUndo),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_REDO, GLTestWindow::onCmdRedo),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_REDO, GLTestWindow::onUpdRedo),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_INFO_LIST, GLTestWindow::onShowCurrentMaterialEntry),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SHOW_BOUNDS, GLTestWindow::onRedraw),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_WIREFRAME, GLTestWindow::onCmdWireFrame),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_TEXTURED, GLTestWindow::onRedraw),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_BACKFACES, GLTestWindow::onRedraw),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_ZFIGHTING, GLTestWindow::onCmdZFighting),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SET_HARDWAR_RES, GLTestWindow::onCmdSetHardWarRes),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SET_HARDUP_RES, GLTestWindow::onCmdSetHardUpRes),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_ZOOM, GLTestWindow::onViewSlider),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_PITCH, GLTestWindow::onViewSlider),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_YAW, GLTestWindow::onViewSlider),
    // Arrow keys, the wheel and the end of a drag on a slider send a command, not a change.
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_ZOOM, GLTestWindow::onViewSlider),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_PITCH, GLTestWindow::onViewSlider),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_YAW, GLTestWindow::onViewSlider),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, GLTestWindow::ID_CANVAS, GLTestWindow::onCanvasLeftPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, GLTestWindow::ID_CANVAS, GLTestWindow::onCanvasLeftRelease),
    FXMAPFUNC(SEL_MOTION, GLTestWindow::ID_CANVAS, GLTestWindow::onCanvasMotion),
    FXMAPFUNC(SEL_MOUSEWHEEL, GLTestWindow::ID_CANVAS, GLTestWindow::onCanvasWheel),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_FRAME, GLTestWindow::onCmdFrame),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_EXIT, GLTestWindow::onCmdExit),
    FXMAPFUNC(SEL_CLOSE, GLTestWindow::ID_EXIT, GLTestWindow::onClose),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_OPEN_RECENT, GLTestWindow::onCmdOpenRecent),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_BOUNDS_FIELD, GLTestWindow::onBoundsField),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_CURRENT_LIBRARY, GLTestWindow::onCmdSaveCurrentLibrary),
    FXMAPFUNC(SEL_DND_MOTION, 0, GLTestWindow::onDndMotion),
    FXMAPFUNC(SEL_DND_DROP, 0, GLTestWindow::onDndDrop),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_VERTEX_NEXT, GLTestWindow::onNextVertex),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_VERTEX_PREV, GLTestWindow::onPreviousVertex),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_VERTEX_INDEX, GLTestWindow::onShowVertex),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SURFACE_NEXT, GLTestWindow::onNextSurface),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SURFACE_PREV, GLTestWindow::onPreviousSurface),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_SURFACE_INDEX, GLTestWindow::onShowSurface),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_SURFACE_MATERIAL, GLTestWindow::onStoreSurfaceMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_CALCULATE, GLTestWindow::onCalculateBoundingBox),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_MATERIAL_REPLACE, GLTestWindow::onReplaceMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_MATERIAL_ADD, GLTestWindow::onAddMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_MATERIAL_REMOVE, GLTestWindow::onRemoveMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_MATERIAL_ID, GLTestWindow::onSetMaterialId),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_LIST_DOWNTOWN, GLTestWindow::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_LIST_MOTHS, GLTestWindow::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_LIST_MOTHS2, GLTestWindow::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_TABBOOK, GLTestWindow::onShowTabMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_SAVE_DOWNTOWN, GLTestWindow::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_SAVE_MOTHS, GLTestWindow::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LIBRARY_SAVE_MOTHS2, GLTestWindow::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_MATERIAL_FIELD, GLTestWindow::onStoreLibraryMaterial),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_PICK_COLOUR, GLTestWindow::onPickColour),
    FXMAPFUNC(SEL_CHANGED, GLTestWindow::ID_MATERIAL_SLIDER, GLTestWindow::onSlidersToFields),
};
// clang-format on

FXIMPLEMENT(GLTestWindow, FXMainWindow, GLTestWindowMap, ARRAYNUMBER(GLTestWindowMap))

namespace {

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX + 1);
    if (getcwd(buf.data(), buf.size()) == nullptr) return "";
    return buf.data();
}

FXButton* CommandButton(FXComposite* parent, const char* label, FXObject* target, FXSelector id) {
    return new FXButton(parent, label, nullptr, target, id, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0,
                        0, 10, 10, 5, 5);
}

}  // namespace

GLTestWindow::GLTestWindow(FXApp* app)
    : FXMainWindow(app, "Moldrake v0.04", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600, 0, 0, 0, 0, 0, 0) {
    BuildStatusLine();  // first: the frame below fills what is left above it
    auto* frame = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    TabBook = new FXTabBook(frame, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 0);

    BuildViewTab();
    BuildFileInfoTab();
    BuildMaterialsTab();
    BuildSettingsTab();

    auto* panel = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
    new FXLabel(panel, " ", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXLabel(panel, " ", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXLabel(panel, "Commands", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXHorizontalSeparator(panel, SEPARATOR_RIDGE | LAYOUT_FILL_X);

    SetHardWarButton = CommandButton(panel, "Set &HardWar.Res\tStandard resource file for Hardwar", this,
                                     ID_SET_HARDWAR_RES);
    ReadArchivePathsAtStart(0);
    SetHardUpButton = CommandButton(panel, "Set Hard&Up.Res\tAnother standard resource file for Hardwar", this,
                                    ID_SET_HARDUP_RES);
    ReadArchivePathsAtStart(1);
    LoadShpButton = CommandButton(panel, "&Load SHP", this, ID_LOAD_SHP);
    LoadShpButton->disable();
    SaveShpButton = CommandButton(panel, "&Save SHP As...", this, ID_SAVE_SHP);
    LoadObjButton = CommandButton(panel, "Load Ob&j", this, ID_LOAD_OBJ);
    SaveObjButton = CommandButton(panel, "Save O&bj", this, ID_SAVE_OBJ);
    LoadGltfButton = CommandButton(panel, "Load &glTF", this, ID_LOAD_GLTF);
    SaveGltfButton = CommandButton(panel, "Save gl&TF", this, ID_SAVE_GLTF);
    UndoButton = CommandButton(panel, "U&ndo", this, ID_UNDO);
    RedoButton = CommandButton(panel, "Re&do", this, ID_REDO);
    // The last ten models opened, kept in the toolkit's registry between runs.
    RecentFiles = new FXRecentFiles(app, "Recent Files", this, ID_OPEN_RECENT);
    RecentMenu = new FXMenuPane(this);
    for (FXSelector i = 0; i < 10; ++i)
        new FXMenuCommand(RecentMenu, FXString::null, nullptr, RecentFiles, FXRecentFiles::ID_FILE_1 + i);
    new FXMenuSeparator(RecentMenu);
    new FXMenuCommand(RecentMenu, "&Clear the list", nullptr, RecentFiles, FXRecentFiles::ID_CLEAR);
    RecentButton = new FXMenuButton(panel, "&Recent Files\tOpen one of the last ten models", nullptr, RecentMenu,
                                    MENUBUTTON_DOWN | MENUBUTTON_NOARROWS | FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 10,
                                    10, 5, 5);
    CommandButton(panel, "&Exit\tExit the application (Ctrl+Q)", this, ID_EXIT);
    // The toolkit asks this window before closing it (title bar, window manager).
    setTarget(this);
    setSelector(ID_EXIT);

    new FXToolTip(app);
    AddShortcutsAndTips();
    ModelFolder = CurrentDirectory();

    if (Resources.HardWarRes.NumEntries != 0 && Resources.HardUpRes.NumEntries != 0) LoadLibraries();

    Spinning = 0;
    SpinTimer = false;
    SpinAngle = 0.0;
}

GLTestWindow::~GLTestWindow() {
    WriteArchivePathsAtExit();
    delete RecentMenu;
    RecentMenu = nullptr;
    delete RecentFiles;
    RecentFiles = nullptr;
    if (SpinTimer) getApp()->removeTimeout(this, ID_SPIN_TIMER);
    if (SpinChore) getApp()->removeChore(this, ID_SPIN_CHORE);
    SpinTimer = false;
    SpinChore = false;
    // The visual is the application's, not a child widget: it must outlive the canvas that uses
    // it, so the canvas goes first and the visual is deleted here.
    delete Canvas;
    Canvas = nullptr;
    delete GlVisual;
    GlVisual = nullptr;
}

void GLTestWindow::create() {
    FXMainWindow::create();
    dropEnable();  // .shp and .obj files dropped from a file manager
    show(PLACEMENT_SCREEN);
}

long GLTestWindow::onCmdReserved(FXObject*, FXSelector, void*) { return 1; }

long GLTestWindow::onRedraw(FXObject*, FXSelector, void*) {
    DrawScene();
    return 1;
}

long GLTestWindow::onCmdLoadShp(FXObject*, FXSelector, void*) {
    FileDialogResult chosen = Seams::FileDialog(
        this, FileDialogRequest("Select SHP", "SHPFiles(*.SHP,*.WHP)\nAll Files(*)", true, ModelFolder));
    if (!chosen.Accepted) return 1;
    // The chosen file is read as an SHP whatever its name.
    if (ConfirmDiscard(true, false) && LoadShpFile(chosen.Path)) ModelFolder = chosen.Folder;
    return 1;
}

void GLTestWindow::RefreshAfterModelChange() {
    SceneValid = false;
    if (Canvas && Canvas->id() && Canvas->makeCurrent()) {
        PrepareScene();
        Canvas->makeNonCurrent();
    }
    ShowHeader();
    FillMaterialList();
    if (Model.NumMaterials > 0) ShowMaterialEntry(0);
    if (VertexIndexField) VertexIndexField->setText("1");
    PreviousVertex();
    if (SurfaceIndexField) SurfaceIndexField->setText("1");
    PreviousSurface();
    if (FileInfoTab) FileInfoTab->enable();
}

long GLTestWindow::onCmdSaveShp(FXObject*, FXSelector, void*) {
    FileDialogResult chosen =
        Seams::FileDialog(this, FileDialogRequest("Save As...", "*.SHP\nAll Files(*)", false, ModelFolder));
    if (!chosen.Accepted || !ConfirmOverwrite(chosen.Path)) return 1;

    StoreBoundingBox();
    ModelFolder = chosen.Folder;
    Diagnostics diag;
    Model.Save(chosen.Path, diag);
    if (!TellUser("Save SHP", diag, {"", "Any file that was there is unchanged.", ""})) {
        ShowStatus("Could not save " + BaseName(chosen.Path));
        return 1;
    }
    ModelPath = chosen.Path;
    if (RecentFiles) RecentFiles->appendFile(chosen.Path.c_str());
    NoteSaved(Edited::Model);
    ShowStatus("Saved " + BaseName(chosen.Path));
    return 1;
}

void GLTestWindow::TellUser(const std::string& title, const std::string& text, MessageKind kind) {
    // The box is as wide as its longest line: a list of materials or lines must not push it past
    // the screen.
    Seams::Message(this, kind, title, WrapLines(text, 100));
}

bool GLTestWindow::TellUser(const std::string& title, const Diagnostics& diag, const MessageWords& words) {
    const std::string text = DiagnosticsText(diag, words);
    if (!text.empty()) TellUser(title, text, diag.Ok() ? MessageKind::Remark : MessageKind::Failure);
    return diag.Ok();
}

}  // namespace moldrake
