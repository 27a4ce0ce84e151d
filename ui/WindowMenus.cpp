#include "ui/WindowMenus.h"

#include <fxkeys.h>

#include "edit/Document.h"
#include "ui/AboutDialog.h"
#include "ui/ArchivesPanel.h"
#include "ui/DialogSeam.h"
#include "ui/FileInfoPanel.h"
#include "ui/GLTestWindow.h"
#include "ui/MaterialsPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/Shortcuts.h"
#include "ui/ViewPanel.h"

namespace moldrake {

// clang-format off
FXDEFMAP(WindowMenus) WindowMenusMap[] = {
    FXMAPFUNC(SEL_COMMAND, WindowMenus::ID_ABOUT, WindowMenus::onCmdAbout),
    FXMAPFUNCS(SEL_COMMAND, WindowMenus::ID_PRESS, WindowMenus::ID_PRESS_LAST, WindowMenus::onCmdPress),
    FXMAPFUNCS(SEL_UPDATE, WindowMenus::ID_PRESS, WindowMenus::ID_PRESS_LAST, WindowMenus::onUpdPress),
};
// clang-format on

FXIMPLEMENT(WindowMenus, FXObject, WindowMenusMap, ARRAYNUMBER(WindowMenusMap))

// A menu title that lets go of the keyboard focus when Escape closes its menu (or is pressed on
// it), so that it is not left drawn as the active title.
class WindowMenuTitle : public FXMenuTitle {
    FXDECLARE(WindowMenuTitle)

public:
    WindowMenuTitle(FXComposite* bar, const FXString& text, FXPopup* pane) : FXMenuTitle(bar, text, nullptr, pane) {}

    long onKeyPress(FXObject* sender, FXSelector sel, void* data) {
        const auto* event = static_cast<const FXEvent*>(data);
        if (event->code != KEY_Escape) return FXMenuTitle::onKeyPress(sender, sel, data);
        if (getMenu() && getMenu()->shown()) handle(this, FXSEL(SEL_COMMAND, ID_UNPOST), nullptr);
        killFocus();
        update();
        return 1;
    }

protected:
    WindowMenuTitle() {}
};

FXDEFMAP(WindowMenuTitle) WindowMenuTitleMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, WindowMenuTitle::onKeyPress),
};
FXIMPLEMENT(WindowMenuTitle, FXMenuTitle, WindowMenuTitleMap, ARRAYNUMBER(WindowMenuTitleMap))

bool PressWidget(FXWindow* widget) {
    if (!widget || !widget->isEnabled()) return false;
    if (auto* tab = dynamic_cast<FXTabItem*>(widget))
        return tab->getParent()->handle(tab, FXSEL(SEL_COMMAND, FXTabBar::ID_OPEN_ITEM), nullptr) != 0;
    FXObject* target = widget->getTarget();
    if (!target) return false;
    void* data = reinterpret_cast<void*>(FXuval(1));
    if (auto* check = dynamic_cast<FXCheckButton*>(widget)) {
        check->setCheck(check->getCheck() ? FALSE : TRUE);
        data = reinterpret_cast<void*>(FXuval(check->getCheck()));
    }
    target->handle(widget, FXSEL(SEL_COMMAND, widget->getSelector()), data);
    return true;
}

WindowMenus::WindowMenus(GLTestWindow* window) : window_(window) {
    // Made after the rest of the window, the bar goes first, above the tab book and the command
    // panel. It takes the tab book's top margin, so that the pages keep most of their height.
    bar_ = new FXMenuBar(window, LAYOUT_SIDE_TOP | LAYOUT_FILL_X, 0, 0, 0, 0, 3, 3, 0, 0);
    bar_->reparent(window, window->getFirst());
    window->TabBook()->setPadTop(0);

    // The titles take Alt+F, Alt+E, Alt+V and Alt+H, as in every desktop program; F10 opens the
    // first.
    FXMenuPane* file = AddMenu("&File");
    AddPress(file, "&Load SHP...", "Ctrl+O", window->CommandButton(GLTestWindow::ID_LOAD_SHP));
    AddPress(file, "&Save SHP As...", "Ctrl+S", window->CommandButton(GLTestWindow::ID_SAVE_SHP));
    new FXMenuSeparator(file);
    AddPress(file, "Load Ob&j...", "Ctrl+I", window->CommandButton(GLTestWindow::ID_LOAD_OBJ));
    AddPress(file, "Save O&bj...", "Ctrl+E", window->CommandButton(GLTestWindow::ID_SAVE_OBJ));
    AddPress(file, "Load &glTF...", "Alt+G", window->CommandButton(GLTestWindow::ID_LOAD_GLTF));
    AddPress(file, "Save gl&TF...", "Alt+T", window->CommandButton(GLTestWindow::ID_SAVE_GLTF));
    new FXMenuSeparator(file);
    // The same list as the command panel's "Recent Files" button: FXRecentFiles fills both.
    FXMenuPane* recent = AddCascade(file, "&Recent Files");
    for (FXSelector i = 0; i < 10; ++i)
        new FXMenuCommand(recent, FXString::null, nullptr, window->RecentFiles(), FXRecentFiles::ID_FILE_1 + i);
    new FXMenuSeparator(recent);
    new FXMenuCommand(recent, "&Clear the list", nullptr, window->RecentFiles(), FXRecentFiles::ID_CLEAR);
    new FXMenuSeparator(file);
    for (int library = 0; library < 3; ++library) {
        const std::string text = std::string("Save ") + LibraryFileName(library);
        AddPress(file, text.c_str(), nullptr, window->Materials()->LibrarySaveButton(library));
    }
    AddPress(file, "Set &HardWar.Res...", nullptr, window->CommandButton(GLTestWindow::ID_SET_HARDWAR_RES));
    AddPress(file, "Set Hard&Up.Res...", nullptr, window->CommandButton(GLTestWindow::ID_SET_HARDUP_RES));
    AddPress(file, "Save &Archives", nullptr, window->Archives()->SaveButton());
    AddPress(file, "A&dd to Archive...", nullptr, window->Archives()->AddToArchiveButton());
    new FXMenuSeparator(file);
    AddCommand(file, "E&xit", "Ctrl+Q", window, GLTestWindow::ID_EXIT);

    FXMenuPane* edit = AddMenu("&Edit");
    AddCommand(edit, "&Undo", "Ctrl+Z", window, GLTestWindow::ID_UNDO);
    AddCommand(edit, "&Redo", "Ctrl+Y", window, GLTestWindow::ID_REDO);
    new FXMenuSeparator(edit);
    AddCommand(edit, "&Calculate Bounding Box", "Alt+C", window->FileInfo(), FileInfoPanel::ID_CALCULATE);
    // The edits of the surfaces selected in the 3d view; the keys work on the view.
    new FXMenuSeparator(edit);
    for (const ViewPanel::SelectionCommand& command : ViewPanel::SelectionCommands())
        AddCommand(edit, command.Text, command.Key, window->View(), command.Id);

    FXMenuPane* view = AddMenu("&View");
    AddPress(view, "&3d View", "Alt+3", window->View()->TabItem());
    AddPress(view, "&File Information", "Alt+I", window->FileInfo()->TabItem());
    AddPress(view, "&Materials", "Alt+M", window->Materials()->TabItem());
    AddPress(view, "&Import/Export Settings", "Alt+P", window->Settings()->TabItem());
    AddPress(view, "&Archives", "Alt+A", window->Archives()->TabItem());
    new FXMenuSeparator(view);
    AddCommand(view, "F&rame the Model", "Home", window->View(), ViewPanel::ID_FRAME);
    AddCommand(view, "Frame &Upright", "Shift+Home", window->View(), ViewPanel::ID_FRAME_UPRIGHT);
    AddPress(view, "S&pin or Stop", nullptr, window->View()->SpinButton());
    new FXMenuSeparator(view);
    AddPress(view, "Show &Bounding Box", nullptr, window->View()->ShowBoundsCheck());
    AddPress(view, "&WireFrame", nullptr, window->View()->WireFrameCheck());
    AddPress(view, "&Textured", nullptr, window->View()->TexturedCheck());
    AddPress(view, "View Back&Faces", nullptr, window->View()->BackFacesCheck());
    AddPress(view, "View &ZFighting Polys", nullptr, window->View()->ZFightingCheck());
    AddPress(view, "&Highlight Selection", nullptr, window->View()->HighlightCheck());

    FXMenuPane* help = AddMenu("&Help");
    AddCommand(help, "&About Moldrake...", nullptr, this, ID_ABOUT);
}

WindowMenus::~WindowMenus() {
    // The bar goes first: its titles and cascades point at the panes.
    if (!panes_.empty()) UnbindKey(window_, PressKey(MKUINT(KEY_F10, 0), bar_->getFirst()));
    delete bar_;
    for (auto pane = panes_.rbegin(); pane != panes_.rend(); ++pane) delete *pane;
}

FXMenuPane* WindowMenus::AddMenu(const char* title) {
    auto* pane = new FXMenuPane(window_);
    auto* menuTitle = new WindowMenuTitle(bar_, title, pane);
    if (panes_.empty())
        BindKey(window_, PressKey(MKUINT(KEY_F10, 0), menuTitle));
    panes_.push_back(pane);
    paneNames_.push_back(stripHotKey(title).text());
    return pane;
}

FXMenuPane* WindowMenus::AddCascade(FXMenuPane* parent, const char* text) {
    // Wide as its entries each time it pops up, as the recent file names change.
    auto* pane = new FXMenuPane(window_, POPUP_SHRINKWRAP);
    new FXMenuCascade(parent, text, nullptr, pane);
    panes_.push_back(pane);
    paneNames_.push_back(stripHotKey(text).text());
    return pane;
}

FXMenuCommand* WindowMenus::AddCommand(FXMenuPane* pane, const char* text, const char* keys, FXObject* target,
                                       FXSelector id) {
    auto* entry = new FXMenuCommand(pane, text, nullptr, target, id);
    // Shown only: the window's table already has the key (an accelerator in the text would be
    // added to the table a second time, aimed at the entry).
    if (keys) entry->setAccelText(keys);
    return entry;
}

FXMenuCommand* WindowMenus::AddPress(FXMenuPane* pane, const char* text, const char* keys, FXWindow* widget) {
    const FXSelector id = ID_PRESS + FXSelector(pressed_.size());
    pressed_.push_back(widget);
    FXMenuCommand* entry = dynamic_cast<FXCheckButton*>(widget) ? new FXMenuCheck(pane, text, this, id)
                                                                 : new FXMenuCommand(pane, text, nullptr, this, id);
    if (keys) entry->setAccelText(keys);
    return entry;
}

FXMenuPane* WindowMenus::Pane(const std::string& menu) const {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (paneNames_[i] == menu) return panes_[i];
    return nullptr;
}

FXMenuCommand* WindowMenus::Entry(const std::string& menu, const std::string& label) const {
    FXMenuPane* pane = Pane(menu);
    // Undo and Redo name their step after their text ("Undo Delete 3 surfaces"): an entry whose
    // text is the label comes first, then one whose text begins with the label and a space.
    for (int pass = 0; pass < 2; ++pass)
        for (FXWindow* child = pane ? pane->getFirst() : nullptr; child; child = child->getNext()) {
            auto* entry = dynamic_cast<FXMenuCommand*>(child);
            if (!entry) continue;
            const std::string text = stripHotKey(entry->getText()).text();
            if (pass == 0 ? text == label : text.compare(0, label.size() + 1, label + " ") == 0) return entry;
        }
    return nullptr;
}

std::vector<FXMenuCommand*> WindowMenus::EntriesWithKeys() const {
    std::vector<FXMenuCommand*> entries;
    for (FXMenuPane* pane : panes_)
        for (FXWindow* child = pane->getFirst(); child; child = child->getNext()) {
            auto* entry = dynamic_cast<FXMenuCommand*>(child);
            if (entry && !entry->getAccelText().empty()) entries.push_back(entry);
        }
    return entries;
}

FXWindow* WindowMenus::PressedWidget(const FXMenuCommand* entry) const {
    if (!entry || entry->getTarget() != this) return nullptr;
    const FXSelector id = entry->getSelector();
    return id >= ID_PRESS && id - ID_PRESS < pressed_.size() ? pressed_[id - ID_PRESS] : nullptr;
}

long WindowMenus::onCmdPress(FXObject*, FXSelector sel, void*) {
    const FXSelector i = FXSELID(sel) - ID_PRESS;
    if (i < pressed_.size()) PressWidget(pressed_[i]);
    return 1;
}

long WindowMenus::onUpdPress(FXObject* sender, FXSelector sel, void*) {
    const FXSelector i = FXSELID(sel) - ID_PRESS;
    if (i >= pressed_.size() || !sender) return 0;
    FXWindow* widget = pressed_[i];
    sender->handle(this, FXSEL(SEL_COMMAND, widget->isEnabled() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE),
                   nullptr);
    if (auto* check = dynamic_cast<FXCheckButton*>(widget))
        sender->handle(this, FXSEL(SEL_COMMAND, check->getCheck() ? FXWindow::ID_CHECK : FXWindow::ID_UNCHECK),
                       nullptr);
    return 1;
}

long WindowMenus::onCmdAbout(FXObject*, FXSelector, void*) {
    AboutDialog dialog(window_);
    DialogSeam::RunModal(dialog);
    return 1;
}

}  // namespace moldrake
