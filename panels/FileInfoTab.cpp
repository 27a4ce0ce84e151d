// Placeholder: replaced by the "&File Information" tab.
#include "app/GLTestWindow.h"
namespace moldrake {
// FXTabBook takes the child created after each tab item as that tab's page, so the frame is its
// page; the disabled tab cannot be selected.
void GLTestWindow::BuildFileInfoTab() {
    FileInfoTab = new FXTabItem(TabBook, "&File Information");
    FileInfoTab->disable();
    new FXHorizontalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
// These methods do nothing; calling them in any order leaves the window unchanged.
void GLTestWindow::ShowHeader() {}
// Each handler returns 1, which FOX takes as the message being handled, so the message goes no
// further.
long GLTestWindow::onShowVertex(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onNextVertex(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onPreviousVertex(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onCalculateBoundingBox(FXObject*, FXSelector, void*) { return 1; }
void GLTestWindow::ShowVertex() {}
void GLTestWindow::NextVertex() {}
void GLTestWindow::PreviousVertex() {}
void GLTestWindow::CalculateBoundingBox() {}
void GLTestWindow::StoreBoundingBox() {}
void GLTestWindow::FillMaterialList() {}
void GLTestWindow::ShowMaterialEntry(int) {}
long GLTestWindow::onShowCurrentMaterialEntry(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onSetMaterialId(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onReplaceMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onAddMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onRemoveMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onShowSurface(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onStoreSurfaceMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onNextSurface(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onPreviousSurface(FXObject*, FXSelector, void*) { return 1; }
void GLTestWindow::ShowSurface() {}
void GLTestWindow::FillSurfaceLists(int) {}
void GLTestWindow::NextSurface() {}
void GLTestWindow::PreviousSurface() {}
}  // namespace moldrake
