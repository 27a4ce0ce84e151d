// The window's keys, bound one way: every key is an entry of the main window's table of keys (the
// shell's accelerator table), which the toolkit looks a key up in before the widget with the focus
// sees it. A key sends its target one message when pressed (and another when let go, for a key
// that presses a button as its underlined letter does). The shell binds its own keys, each page
// binds the keys that act on it when it is made and unbinds them when it goes; a page's handler
// decides whether the key acts (the page in front, say) and returns 0 to leave it to the widget.
#pragma once

#include <fx.h>

namespace moldrake {

struct KeyBinding {
    FXHotKey Key = 0;
    FXObject* Target = nullptr;
    FXSelector Press = 0;    // the message sent when the key goes down
    FXSelector Release = 0;  // the message sent when it comes up; 0: none
};

// A key that sends SEL_COMMAND `id` to `target`.
inline KeyBinding CommandKey(FXHotKey key, FXObject* target, FXSelector id) {
    return {key, target, FXSEL(SEL_COMMAND, id), 0};
}
// A key that presses `widget` (a button, a menu title) as its underlined letter does: down and up.
inline KeyBinding PressKey(FXHotKey key, FXObject* widget) {
    return {key, widget, FXSEL(SEL_KEYPRESS, FXWindow::ID_HOTKEY), FXSEL(SEL_KEYRELEASE, FXWindow::ID_HOTKEY)};
}

// Binds the key in the table of the window `within` lies in (a key bound before is bound anew).
void BindKey(FXWindow* within, const KeyBinding& binding);
// Takes the key out of that table while it is still bound to the binding's target.
void UnbindKey(FXWindow* within, const KeyBinding& binding);

// The key a label's (or a button's) underlined letter registered in its window's table; 0 when it
// has none.
FXHotKey LetterKeyOf(const FXLabel* label);

}  // namespace moldrake
