// Placeholder: replaced by the "&Materials" tab.
#include "app/GLTestWindow.h"
namespace moldrake {
// FXTabBook uses the frame after the tab item as its page. Disabling after creating the frame
// makes no difference to that pairing.
void GLTestWindow::BuildMaterialsTab() {
    MaterialsTab = new FXTabItem(TabBook, "&Materials");
    new FXHorizontalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    MaterialsTab->disable();
}
void GLTestWindow::FillLibraryLists() {}
void GLTestWindow::ShowLibraryMaterial(int, int) {}
// 0 and 1 pick the first two libraries; any other number, negative ones included, gives
// Moths2Library. The reference points into Resources.
MatLibrary& GLTestWindow::LibraryAt(int library) {
    return library == 0 ? Resources.DowntownLibrary : library == 1 ? Resources.MothsLibrary : Resources.Moths2Library;
}
// These handlers return 1 (handled) and change nothing.
long GLTestWindow::onLibraryList(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onShowTabMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onSlidersToFields(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onStoreLibraryMaterial(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onPickColour(FXObject*, FXSelector, void*) { return 1; }
long GLTestWindow::onSaveLibrary(FXObject*, FXSelector, void*) { return 1; }
void GLTestWindow::StoreLibraryMaterial() {}
}  // namespace moldrake
