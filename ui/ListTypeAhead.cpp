/*
 * Handles printable key presses in a list as a type-ahead run. The run's letters are collected
 * across presses and matched by TypeAheadMatch against the list's item texts. The found item
 * becomes current, is scrolled into view, is selected when enabled, and is reported to the list's
 * target.
 */
#include "ui/ListTypeAhead.h"

#include <vector>

#include "common/Names.h"

namespace moldrake {

bool ListTypeAhead::Key(FXList* list, const FXEvent& event) {
    if (!list || event.text.empty() || (event.state & (CONTROLMASK | ALTMASK | METAMASK))) return false;
    const unsigned char first = static_cast<unsigned char>(event.text[0]);
    if (first <= ' ' || first == 127) return false;  // space, Enter, Tab and other keys stay the list's
    // A new run starts when keys come from another list or the gap since the last key exceeds the
    // toolkit's typing speed: with a speed of 1000 ms, keys 1200 ms apart start afresh.
    const bool fresh = list != list_ || typed_.empty() || event.time - last_ > list->getApp()->getTypingSpeed();
    if (fresh) typed_.clear();
    list_ = list;
    last_ = event.time;
    typed_ += event.text.text();

    std::vector<std::string> items;
    items.reserve(size_t(list->getNumItems()));
    for (FXint i = 0; i < list->getNumItems(); ++i) items.push_back(list->getItemText(i).text());
    const int found = TypeAheadMatch(items, list->getCurrentItem(), typed_, fresh);
    // A miss still consumes the key, so the list never sees it.
    if (found < 0) {
        list->getApp()->beep();
        return true;
    }
    list->setCurrentItem(found, TRUE);
    list->makeItemVisible(found);
    if (list->isItemEnabled(found)) {
        list->killSelection(TRUE);
        list->selectItem(found, TRUE);
    }
    if (FXObject* target = list->getTarget())
        target->tryHandle(list, FXSEL(SEL_COMMAND, list->getSelector()), (void*)(FXival)found);
    return true;
}

}  // namespace moldrake
