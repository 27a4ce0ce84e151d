#include "ui/GLTestWindow.h"

#include "ui/StartPage.h"

#include <fxkeys.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "common/TextWrap.h"
#include "ui/ArchivesPanel.h"
#include "ui/FileInfoPanel.h"
#include "ui/FittedLabel.h"
#include "ui/LiveReload.h"
#include "ui/MaterialsPanel.h"
#include "ui/MinimumSize.h"
#include "ui/ProblemsPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/ViewPanel.h"
#include "ui/WindowMenus.h"

namespace moldrake {

// clang-format off
namespace {

// The window's tab book: Tab from a tab goes into the page in front, to its first widget that takes
// the keyboard, rather than on to the next tab.
class WindowTabBook : public FXTabBook {
    FXDECLARE(WindowTabBook)

public:
    WindowTabBook(FXComposite* parent, FXuint options, FXint pl, FXint pr, FXint pt, FXint pb)
        : FXTabBook(parent, nullptr, 0, options, 0, 0, 0, 0, pl, pr, pt, pb) {}

    long onFocusNext(FXObject* sender, FXSelector sel, void* data) {
        if (dynamic_cast<FXTabItem*>(getFocus())) {
            FXWindow* page = childAtIndex(2 * getCurrent() + 1);
            if (page) {
                // From the page's first widget, not from the one that had the focus there last.
                if (page->getFocus()) page->getFocus()->killFocus();
                if (page->handle(this, FXSEL(SEL_FOCUS_NEXT, 0), data)) return 1;
            }
        }
        return FXTabBook::onFocusNext(sender, sel, data);
    }

protected:
    WindowTabBook() {}
};

FXDEFMAP(WindowTabBook) WindowTabBookMap[] = {
    FXMAPFUNC(SEL_FOCUS_NEXT, 0, WindowTabBook::onFocusNext),
};
FXIMPLEMENT(WindowTabBook, FXTabBook, WindowTabBookMap, ARRAYNUMBER(WindowTabBookMap))

}  // namespace

FXDEFMAP(GLTestWindow) GLTestWindowMap[] = {
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_SHP, GLTestWindow::onCmdLoadShp),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_SHP, GLTestWindow::onCmdSaveShp),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_OBJ, GLTestWindow::onCmdLoadObj),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_OBJ, GLTestWindow::onCmdSaveObj),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_LOAD_GLTF, GLTestWindow::onCmdLoadGltf),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SAVE_GLTF, GLTestWindow::onCmdSaveGltf),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SET_HARDWAR_RES, GLTestWindow::onCmdSetArchive),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_SET_HARDUP_RES, GLTestWindow::onCmdSetArchive),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_UNDO, GLTestWindow::onCmdUndo),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_UNDO, GLTestWindow::onUpdUndo),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_REDO, GLTestWindow::onCmdRedo),
    FXMAPFUNC(SEL_UPDATE, GLTestWindow::ID_REDO, GLTestWindow::onUpdRedo),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_EXIT, GLTestWindow::onCmdExit),
    FXMAPFUNC(SEL_CLOSE, GLTestWindow::ID_EXIT, GLTestWindow::onClose),
    FXMAPFUNC(SEL_COMMAND, GLTestWindow::ID_OPEN_RECENT, GLTestWindow::onCmdOpenRecent),
    FXMAPFUNC(SEL_TIMEOUT, GLTestWindow::ID_STATUS_FADE, GLTestWindow::onStatusFade),
    FXMAPFUNC(SEL_DND_MOTION, 0, GLTestWindow::onDndMotion),
    FXMAPFUNC(SEL_DND_DROP, 0, GLTestWindow::onDndDrop),
};
// clang-format on

FXIMPLEMENT(GLTestWindow, FXMainWindow, GLTestWindowMap, ARRAYNUMBER(GLTestWindowMap))

namespace {

std::string CurrentDirectory() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? "" : PathText(here);
}

const char kUndoTip[] = "Undo the last edit of the model or a library (Ctrl+Z)";
const char kRedoTip[] = "Redo the edit last undone (Ctrl+Y or Ctrl+Shift+Z)";

FXButton* NewCommandButton(FXComposite* parent, const char* label, FXObject* target, FXSelector id,
                           const char* tip = nullptr) {
    auto* button = new FXButton(parent, label, nullptr, target, id, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0,
                                0, 0, 0, 10, 10, 5, 5);
    if (tip) button->setTipText(tip);
    return button;
}

}  // namespace

GLTestWindow::GLTestWindow(FXApp* app)
    : FXMainWindow(app, "Moldrake v" MOLDRAKE_VERSION, nullptr, nullptr, DECOR_ALL & ~DECOR_SHRINKABLE, 0, 0, 800,
                   600, 0, 0, 0, 0, 0, 0) {
    doc_.AddListener(this);
    BuildStatusLine();  // first: the frame below fills what is left above it
    auto* frame = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    tabBook_ = new WindowTabBook(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 10, 10, 10, 0);

    // The pages, in the order of their tabs; "&3d View" is the first.
    view_ = ViewPanel::Add(tabBook_, doc_, *this);
    fileInfo_ = FileInfoPanel::Add(tabBook_, doc_, *this);
    materials_ = MaterialsPanel::Add(tabBook_, doc_, *this);
    settings_ = SettingsPanel::Add(tabBook_);
    archives_ = ArchivesPanel::Add(tabBook_, doc_, *this);
    ProblemsPanel::Hooks hooks;
    hooks.ShowSurface = [this](int surface) { SurfacePicked(surface, false); };
    hooks.ShowVertex = [this](int vertex) { fileInfo_->ShowVertexAt(vertex); };
    hooks.StatusCounts = statusProblems_;
    problems_ = ProblemsPanel::Add(tabBook_, doc_, *this, hooks);

    commands_ = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
    BuildCommandPanel();
    // The toolkit asks this window before closing it (title bar, window manager).
    setTarget(this);
    setSelector(ID_EXIT);

    new FXToolTip(app);
    AddShortcuts();
    menus_ = new WindowMenus(this);
    reload_ = new LiveReload(this);
    modelFolder_ = CurrentDirectory();

    if (doc_.Resources().HardWarRes.NumEntries != 0 && doc_.Resources().HardUpRes.NumEntries != 0)
        doc_.LoadLibraries();
}

GLTestWindow::~GLTestWindow() {
    getApp()->removeTimeout(this, ID_STATUS_FADE);
    delete reload_;
    delete menus_;
    WriteArchivePathsAtExit();
    delete recentMenu_;
    delete recentFiles_;
    // The panels go while the document they listen to is still there.
    delete tabBook_;
    doc_.RemoveListener(this);
}

void GLTestWindow::BuildCommandPanel() {
    FXComposite* panel = commands_;
    new FXLabel(panel, " ", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXLabel(panel, " ", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXLabel(panel, "Commands", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXHorizontalSeparator(panel, SEPARATOR_RIDGE | LAYOUT_FILL_X);

    // The archive paths are read while the two "Set" buttons are made: a failed open paints its
    // button's text red.
    NewCommandButton(panel, "Set HardWar.Res\tStandard resource file for Hardwar", this, ID_SET_HARDWAR_RES);
    ReadArchivePathAtStart(0);
    NewCommandButton(panel, "Set HardUp.Res\tAnother standard resource file for Hardwar", this, ID_SET_HARDUP_RES);
    ReadArchivePathAtStart(1);
    NewCommandButton(panel, "&Load SHP", this, ID_LOAD_SHP, "Open an SHP model (Ctrl+O)")->disable();
    NewCommandButton(panel, "&Save SHP As...", this, ID_SAVE_SHP, "Save the model as an SHP file (Ctrl+S)");
    NewCommandButton(panel, "Load Ob&j", this, ID_LOAD_OBJ, "Build a model from an OBJ file (Ctrl+I)");
    NewCommandButton(panel, "Save O&bj", this, ID_SAVE_OBJ, "Export the model as OBJ and MTL files (Ctrl+E)");
    NewCommandButton(panel, "Load &glTF", this, ID_LOAD_GLTF, "Build a model from a glTF file (.glb or .gltf)");
    NewCommandButton(panel, "Save gl&TF", this, ID_SAVE_GLTF,
                     "Export the model as glTF: .glb with its textures inside, or .gltf with files beside it");
    NewCommandButton(panel, "&Undo", this, ID_UNDO, kUndoTip);
    NewCommandButton(panel, "Redo", this, ID_REDO, kRedoTip);
    // The last ten models opened, kept in the toolkit's registry between runs.
    recentFiles_ = new FXRecentFiles(getApp(), "Recent Files", this, ID_OPEN_RECENT);
    // The list grows as wide and as high as its entries each time it pops up; without
    // POPUP_SHRINKWRAP it would keep the size it had when made, with no file in it.
    recentMenu_ = new FXMenuPane(this, POPUP_SHRINKWRAP);
    for (FXSelector i = 0; i < 10; ++i)
        new FXMenuCommand(recentMenu_, FXString::null, nullptr, recentFiles_, FXRecentFiles::ID_FILE_1 + i);
    new FXMenuSeparator(recentMenu_);
    new FXMenuCommand(recentMenu_, "&Clear the list", nullptr, recentFiles_, FXRecentFiles::ID_CLEAR);
    recentButton_ = new FXMenuButton(panel, "Rece&nt Files\tOpen one of the last ten models", nullptr, recentMenu_,
                     MENUBUTTON_DOWN | MENUBUTTON_NOARROWS | FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0,
                     10, 10, 5, 5);
    NewCommandButton(panel, "E&xit\tExit the application (Ctrl+Q)", this, ID_EXIT);
}

FXButton* GLTestWindow::CommandButton(FXSelector id) const {
    for (FXWindow* child = commands_->getFirst(); child; child = child->getNext()) {
        auto* button = dynamic_cast<FXButton*>(child);
        if (button && button->getSelector() == id) return button;
    }
    return nullptr;
}

void GLTestWindow::create() {
    // The start page offers the recent files and the working folder's models.
    std::vector<std::string> recent;
    for (FXint i = 1; i <= 10; ++i) {
        const FXString file = recentFiles_->getFile(i);
        if (!file.empty()) recent.push_back(file.text());
    }
    view_->Start()->Fill(recent, StartPage::ModelsIn(CurrentDirectory()));
    FXMainWindow::create();
    dropEnable();  // model files dropped from a file manager
    show(PLACEMENT_SCREEN);
}

void GLTestWindow::layout() {
    const FXint needWidth = getDefaultWidth(), needHeight = getDefaultHeight();
    if (needWidth != minimumWidth_ || needHeight != minimumHeight_) {
        minimumWidth_ = needWidth;
        minimumHeight_ = needHeight;
        SetMinimumSizeHint(this, needWidth, needHeight);
    }
    if (getWidth() < needWidth || getHeight() < needHeight) {
        resize(std::max(getWidth(), needWidth), std::max(getHeight(), needHeight));  // lays out again
        return;
    }
    FXMainWindow::layout();
}

void GLTestWindow::DocumentChanged(const DocumentChange& change) {
    switch (change.What) {
        case DocumentChange::ModelReplaced:
        case DocumentChange::SaveState:
            UpdateTitle();
            break;
        case DocumentChange::ResourcesReloaded:
            CommandButton(ID_LOAD_SHP)->enable();
            break;
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Surfaces:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
        case DocumentChange::LibraryRecord:
        case DocumentChange::Archive:
            break;
    }
    // A notice holds the status line for its time: the edits that follow (the next keys typed)
    // do not take its place.
    if (!change.Notice.empty()) {
        ShowStatus(change.Label.empty() ? change.Notice : change.Label + ". " + change.Notice);
        noticeShown_ = true;
    } else if (!change.Label.empty() && !noticeShown_) {
        ShowStatus(change.Label);
    }
}

long GLTestWindow::onCmdLoadShp(FXObject*, FXSelector, void*) {
    // Unsaved edits are asked about before a file is chosen.
    if (!ConfirmDiscard(true, false)) return 1;
    FileDialogResult chosen = DialogSeam::FileDialog(
        this, FileDialogRequest("Select SHP", "SHPFiles(*.SHP,*.WHP)\nAll Files(*)", true, modelFolder_));
    if (!chosen.Accepted) return 1;
    // The chosen file is read as an SHP whatever its name.
    if (LoadShpFile(chosen.Path)) modelFolder_ = chosen.Folder;
    return 1;
}

long GLTestWindow::onCmdSaveShp(FXObject*, FXSelector, void*) {
    const std::string path = ChooseSaveFile("Save As...", "*.SHP\nAll Files(*)", ".SHP");
    if (path.empty()) return 1;

    SaveModelTo(path);
    return 1;
}

bool GLTestWindow::SaveModelTo(const std::string& path) {
    if (!saver_.SaveModel(path)) return false;
    recentFiles_->appendFile(path.c_str());
    return true;
}

long GLTestWindow::onCmdUndo(FXObject*, FXSelector, void*) {
    doc_.Undo();
    return 1;
}

long GLTestWindow::onCmdRedo(FXObject*, FXSelector, void*) {
    doc_.Redo();
    return 1;
}

namespace {

// The Undo or Redo button or menu entry names the step it takes back or does again ("&Undo
// AmbientLight of CONCRETE"). A button of the command panel shows as much as its width holds, so
// that the panel never widens, and tells the whole in its tip (`idleTip` while there is no step).
void NameStep(FXObject* sender, const char* command, const std::string& step, const char* keys,
              const char* idleTip) {
    std::string escaped;  // an "&" of a name is no hot key
    for (char c : step) escaped += c == '&' ? std::string("&&") : std::string(1, c);
    const std::string whole = escaped.empty() ? command : std::string(command) + " " + escaped;
    if (auto* button = dynamic_cast<FXButton*>(sender)) {
        const FXint room = button->getWidth() - button->getPadLeft() - button->getPadRight() -
                           2 * button->getBorderWidth();
        FXFont* font = button->getFont();
        const std::string shown =
            room <= 0 ? std::string(command) : CutToFit(whole, FittedLabel::CutEnd, [&](const std::string& text) {
                return font->getTextWidth(stripHotKey(FXString(text.c_str()))) <= room;
            });
        // The text a label keeps is without its "&": set only when it changes, or every update
        // would lay the panel out again.
        if (button->getText() != stripHotKey(FXString(shown.c_str()))) button->setText(shown.c_str());
        const FXString tip =
            step.empty() ? FXString(idleTip) : stripHotKey(FXString(whole.c_str())) + " (" + keys + ")";
        if (button->getTipText() != tip) button->setTipText(tip);
    } else if (auto* entry = dynamic_cast<FXMenuCommand*>(sender)) {
        const std::string shown = CutToFit(whole, FittedLabel::CutEnd, [](const std::string& text) { return text.size() <= 60; });
        if (entry->getText() != stripHotKey(FXString(shown.c_str()))) entry->setText(shown.c_str());
    }
}

}  // namespace

long GLTestWindow::onUpdUndo(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, doc_.CanUndo() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    NameStep(sender, "&Undo", doc_.UndoLabel(), "Ctrl+Z", kUndoTip);
    return 1;
}

long GLTestWindow::onUpdRedo(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, doc_.CanRedo() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    // The button has no letter of its own (Ctrl+Y), the menu entry has R.
    NameStep(sender, dynamic_cast<FXButton*>(sender) ? "Redo" : "&Redo", doc_.RedoLabel(), "Ctrl+Y or Ctrl+Shift+Z",
             kRedoTip);
    return 1;
}

// The view and File Information meet here: the view marks what the page shows, and a pick shows
// the surface on the page.
void GLTestWindow::SelectionShown() {
    if (view_ && fileInfo_) view_->SetSelection(fileInfo_->SelectedSurface(), fileInfo_->SelectedVertex());
}

void GLTestWindow::SurfacePicked(int surface, bool showPage) {
    fileInfo_->ShowSurfaceAt(surface);
    if (showPage && fileInfo_->TabItem()->isEnabled()) tabBook_->setCurrent(tabBook_->indexOfChild(fileInfo_) / 2, TRUE);
}

void GLTestWindow::TellUser(const std::string& title, const std::string& text, MessageKind kind) {
    // The box is as wide as its longest line: a list of materials or lines must not push it past
    // the screen.
    DialogSeam::Message(this, kind, title, WrapLines(text, 100));
}

void GLTestWindow::AddShortcuts() {
    // The file commands press their buttons, so a disabled button ("&Load SHP" before the
    // libraries are loaded) ignores its key too.
    const std::pair<FXHotKey, FXSelector> pressed[] = {{MKUINT(KEY_o, CONTROLMASK), ID_LOAD_SHP},
                                                        {MKUINT(KEY_s, CONTROLMASK), ID_SAVE_SHP},
                                                        {MKUINT(KEY_i, CONTROLMASK), ID_LOAD_OBJ},
                                                        {MKUINT(KEY_e, CONTROLMASK), ID_SAVE_OBJ}};
    for (const auto& [key, id] : pressed) BindKey(this, PressKey(key, CommandButton(id)));
    const std::pair<FXHotKey, FXSelector> commands[] = {
        {MKUINT(KEY_q, CONTROLMASK), ID_EXIT},
        {MKUINT(KEY_z, CONTROLMASK), ID_UNDO},
        {MKUINT(KEY_y, CONTROLMASK), ID_REDO},
        {MKUINT(KEY_Z, CONTROLMASK | SHIFTMASK), ID_REDO},
        {MKUINT(KEY_z, CONTROLMASK | SHIFTMASK), ID_REDO},
    };
    // The pages bind their own keys (Home, Ctrl+Shift+S) in the same table.
    for (const auto& [key, id] : commands) BindKey(this, CommandKey(key, this, id));
}


}  // namespace moldrake
