/*
 * On X11 the view uses the toolkit's own visual, double-buffered and asking for stereo.
 */
#include "ui/GLVisual.h"

namespace moldrake {

FXGLVisual* NewViewVisual(FXApp* app) { return new FXGLVisual(app, VISUAL_DOUBLEBUFFER | VISUAL_STEREO); }

}  // namespace moldrake
