// The smallest size the window manager lets the user give a top window.
#pragma once

#include <fx.h>

namespace moldrake {

// Tells the window manager that `window` (created) is never to be made smaller than `width` ×
// `height`. The toolkit sets the same hint from the window's default size when the program
// resizes a window that is not DECOR_SHRINKABLE; this sets it again when the size the window
// needs changes without a resize.
void SetMinimumSizeHint(FXTopWindow* window, FXint width, FXint height);

}  // namespace moldrake
