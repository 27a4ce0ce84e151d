// The OpenGL visual of the 3d view: double-buffered RGB with a depth buffer.
#pragma once

#include <fx.h>
#include <fx3d.h>

namespace moldrake {

// On X11 the toolkit's own visual. On Windows the toolkit scores every pixel format the driver
// has, asking the driver to choose again for each one (thousands of calls, seconds under Wine):
// there the visual asks the driver once for the one format the view needs.
FXGLVisual* NewViewVisual(FXApp* app);

}  // namespace moldrake
