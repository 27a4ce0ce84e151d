#include "ui/SharedLetterKeys.h"

#include "ui/PanelHost.h"
#include "ui/Shortcuts.h"

namespace moldrake {

// clang-format off
FXDEFMAP(SharedLetterKeys) SharedLetterKeysMap[] = {
    FXMAPFUNCS(SEL_KEYPRESS, SharedLetterKeys::ID_KEY, SharedLetterKeys::ID_KEY_LAST, SharedLetterKeys::onKey),
    FXMAPFUNCS(SEL_KEYRELEASE, SharedLetterKeys::ID_KEY, SharedLetterKeys::ID_KEY_LAST, SharedLetterKeys::onKey),
};
// clang-format on

FXIMPLEMENT(SharedLetterKeys, FXObject, SharedLetterKeysMap, ARRAYNUMBER(SharedLetterKeysMap))

namespace {

KeyBinding LetterOf(SharedLetterKeys* keys, FXButton* button, FXSelector i) {
    return {LetterKeyOf(button), keys, FXSEL(SEL_KEYPRESS, SharedLetterKeys::ID_KEY + i),
            FXSEL(SEL_KEYRELEASE, SharedLetterKeys::ID_KEY + i)};
}

// The window is in front: shown, and every page of a tab book it lies in is its book's current page.
bool InFrontPages(const FXWindow* window) {
    for (; window && window->getParent(); window = window->getParent()) {
        // A tab book shows and hides its pages as it lays them out, which may come after the
        // current page changed: its current page is the one in front.
        const bool page =
            dynamic_cast<const FXTabBook*>(window->getParent()) && !dynamic_cast<const FXTabItem*>(window);
        if (page ? !PageInFront(window) : !window->shown()) return false;
    }
    return true;
}

// The first label under `window` but `except` whose underlined letter is `key` and that is in
// front; null when none.
FXLabel* LabelInFront(FXWindow* window, FXHotKey key, const FXWindow* except) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (child == except) continue;
        auto* label = dynamic_cast<FXLabel*>(child);
        if (label && LetterKeyOf(label) == key && InFrontPages(label)) return label;
        if (FXLabel* found = LabelInFront(child, key, except)) return found;
    }
    return nullptr;
}

}  // namespace

SharedLetterKeys::~SharedLetterKeys() {
    for (FXSelector i = 0; i < buttons_.size(); ++i) UnbindKey(page_, LetterOf(this, buttons_[i], i));
}

void SharedLetterKeys::Take() {
    for (FXSelector i = 0; i < buttons_.size() && ID_KEY + i <= ID_KEY_LAST; ++i)
        BindKey(page_, LetterOf(this, buttons_[i], i));
}

long SharedLetterKeys::onKey(FXObject* sender, FXSelector sel, void* event) {
    const FXSelector i = FXSELID(sel) - ID_KEY;
    if (i >= buttons_.size()) return 0;
    FXButton* button = buttons_[i];
    // The page in front: its button. Behind: the label in front that shares the letter, if any.
    FXLabel* target = PageInFront(page_) ? button : LabelInFront(page_->getShell(), LetterKeyOf(button), page_);
    return target ? target->handle(sender, FXSEL(FXSELTYPE(sel), FXWindow::ID_HOTKEY), event) : 0;
}

}  // namespace moldrake
