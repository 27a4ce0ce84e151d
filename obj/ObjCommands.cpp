// Placeholder: replaced by "Load Obj" and "Save Obj".
#include "app/GLTestWindow.h"
namespace moldrake {
long GLTestWindow::onCmdLoadObj(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdSaveObj(FXObject*, FXSelector, void*) { return 1; }
}  // namespace moldrake
