#include "ui/MinimumSize.h"

// After the toolkit: X11's macros (None, Bool, Status, ...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace moldrake {

void SetMinimumSizeHint(FXTopWindow* window, FXint width, FXint height) {
    if (!window->id()) return;
    auto* display = static_cast<Display*>(window->getApp()->getDisplay());
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    long supplied = 0;
    XGetWMNormalHints(display, window->id(), hints, &supplied);  // keeps the toolkit's other hints
    hints->flags |= PMinSize;
    hints->min_width = width;
    hints->min_height = height;
    XSetWMNormalHints(display, window->id(), hints);
    XFree(hints);
}

}  // namespace moldrake
