// Type-ahead for the toolkit's lists: letters typed in a list move its current item to the next
// item starting with them (TypeAheadMatch), as a click on that item would. The list's owner
// forwards the list's key presses here (a list offers its keys to its target first).
#pragma once

#include <fx.h>

#include <string>

namespace moldrake {

class ListTypeAhead {
public:
    // A key pressed in `list`. True when it was a letter that moved the current item (the item is
    // selected, scrolled into view and sent to the list's target as SEL_COMMAND, as a click sends
    // it) or found nothing; false for every other key (arrows, Enter, keys with Ctrl or Alt),
    // which the list handles itself. Letters typed within the toolkit's typing speed of each other
    // are one run.
    bool Key(FXList* list, const FXEvent& event);

private:
    FXList* list_ = nullptr;
    std::string typed_;
    FXuint last_ = 0;
};

}  // namespace moldrake
