// The main window's menu bar: File, Edit, View and Help, at the top of the window beside the
// command panel. It holds no command of its own: an entry either sends the window (or a page) the
// message its button sends, or presses the button, check button or tab of the window that does
// the work, and follows that widget's state (enabled, checked). The keys shown beside the entries
// are the window's own shortcuts (GLTestWindow::AddShortcuts, the pages' AddShortcut, the
// buttons' Alt+letter), shown and not added again. Help > About shows the AboutDialog.
#pragma once

#include <fx.h>

#include <string>
#include <vector>

namespace moldrake {

class GLTestWindow;

class WindowMenus : public FXObject {
    FXDECLARE(WindowMenus)

public:
    enum {
        ID_ABOUT = 1,
        ID_PRESS,  // ID_PRESS + i presses the i-th pressed widget
        ID_PRESS_LAST = ID_PRESS + 200,
        ID_LAST
    };

    // Makes the menu bar at the top of `window`, whose pages and command panel exist.
    explicit WindowMenus(GLTestWindow* window);
    ~WindowMenus() override;

    FXMenuBar* Bar() const { return bar_; }
    // The entry of the menu titled `menu` ("File") whose text without its "&" is `label`
    // ("Undo", also when it names its step: "Undo Delete 3 surfaces"); a cascade's entries are
    // found under the cascade's text ("Recent Files").
    // Null when there is none.
    FXMenuCommand* Entry(const std::string& menu, const std::string& label) const;
    // The pane of a menu title or cascade by its text; null when none.
    FXMenuPane* Pane(const std::string& menu) const;
    // Every entry that shows a key, in menu order.
    std::vector<FXMenuCommand*> EntriesWithKeys() const;
    // The widget an entry presses (a button, check button or tab item); null when the entry sends
    // its message directly.
    FXWindow* PressedWidget(const FXMenuCommand* entry) const;

    long onCmdPress(FXObject*, FXSelector, void*);
    long onUpdPress(FXObject*, FXSelector, void*);
    long onCmdAbout(FXObject*, FXSelector, void*);

protected:
    WindowMenus() {}

private:
    FXMenuPane* AddMenu(const char* title);
    FXMenuPane* AddCascade(FXMenuPane* pane, const char* text);
    // An entry that sends `id` to `target`, showing `keys`.
    FXMenuCommand* AddCommand(FXMenuPane* pane, const char* text, const char* keys, FXObject* target, FXSelector id);
    // An entry that presses `widget`; a check entry for a check button.
    FXMenuCommand* AddPress(FXMenuPane* pane, const char* text, const char* keys, FXWindow* widget);

    GLTestWindow* window_ = nullptr;
    FXMenuBar* bar_ = nullptr;
    std::vector<FXMenuPane*> panes_;  // in the order made: cascades after their menu
    std::vector<std::string> paneNames_;
    std::vector<FXWindow*> pressed_;  // ID_PRESS + i presses pressed_[i]
};

// Sends what a click on `widget` sends, when it is enabled: a button its command, a check button
// its command with the new state (the check toggled first), a tab item the opening of its page.
// False when the widget is disabled or sends nothing.
bool PressWidget(FXWindow* widget);

}  // namespace moldrake
