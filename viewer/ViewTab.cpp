// Placeholder: replaced by the "&3d View" tab, the scene drawing and the spin.
#include "app/GLTestWindow.h"
namespace moldrake {
// FXTabBook pairs each tab item with the child created right after it as that tab's page, so the
// frame must follow the item.
void GLTestWindow::BuildViewTab() {
    ViewTab = new FXTabItem(TabBook, "&3d View", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    // Fills the tab book in both directions; it is the page shown while this tab is current.
    new FXVerticalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
void GLTestWindow::DrawScene() {}
// Only marks the scene valid, so a caller that checks SceneValid stops asking for a rebuild.
void GLTestWindow::PrepareScene() { SceneValid = true; }
// Each handler returns 1, which tells FOX the message was handled.
long GLTestWindow::onCanvasConfigure(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdWireFrame(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdZFighting(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdSpin(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onUpdSpin(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdSpinIdle(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onUpdSpinIdle(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCmdStop(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onSpinTimer(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onSpinChore(FXObject*, FXSelector, void*) { return 1; }
// The spin angle is left unchanged.
void GLTestWindow::AdvanceSpin() {}
}  // namespace moldrake
