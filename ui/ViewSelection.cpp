// The 3d view's selection and the edits made on it: Shift+click, the box of a Ctrl+drag, Escape,
// the context menu (a right click), the keys on the view, and the commands the Edit menu sends.
// The edits themselves are edit/SelectionEdits.h's; here they are asked for and applied.
#include <fxkeys.h>

#include <utility>
#include <vector>

#include "edit/SelectionEdits.h"
#include "ui/MaterialSelectorDialog.h"
#include "ui/ViewPanel.h"

namespace moldrake {

const std::vector<ViewPanel::SelectionCommand>& ViewPanel::SelectionCommands() {
    static const std::vector<SelectionCommand> commands = {
        {"Assign &Material...", "M", ID_ASSIGN_MATERIAL},
        {"&Flip", "F", ID_FLIP},
        {"&Delete", "Del", ID_DELETE},
        {"Recompute &Normals", "N", ID_RECOMPUTE_NORMALS},
        {"S&plit", "K", ID_SPLIT},
        {"Clear &Selection", "Esc", ID_SELECT_NONE},
    };
    return commands;
}

void ViewPanel::SelectionChanged() { DrawScene(); }

void ViewPanel::ShowInFileInformation(int surface, bool showPage) {
    showing_ = true;
    host_->SurfacePicked(surface, showPage);
    showing_ = false;
}

void ViewPanel::SelectSurfaces(const std::vector<int>& surfaces) {
    selected_ = SortedSelection(surfaces, doc_->Model());
    if (!selected_.empty()) ShowInFileInformation(selected_.front(), false);
    SelectionChanged();
}

void ViewPanel::ToggleAt(int x, int y) {
    const int surface = SurfaceAt(x, y);
    if (surface < 0) return;
    if (ToggleSurface(selected_, surface)) ShowInFileInformation(surface, false);
    SelectionChanged();
}

void ViewPanel::SelectInBox(bool add) {
    const ViewParams view = CurrentViewParams();
    const SurfacePicker picker(doc_->Model(), doc_->Resources(), view.ZFighting);
    std::vector<int> inside = picker.SurfacesInRect(view, pressX_ + 0.5, pressY_ + 0.5, dragX_ + 0.5, dragY_ + 0.5);
    if (add) inside.insert(inside.end(), selected_.begin(), selected_.end());
    selected_ = SortedSelection(std::move(inside), doc_->Model());
    if (!selected_.empty() && !IsSelected(selected_, shown_)) ShowInFileInformation(selected_.front(), false);
    SelectionChanged();
    host_->ShowStatus(std::to_string(selected_.size()) + (selected_.size() == 1 ? " surface" : " surfaces") +
                      " selected");
}

bool ViewPanel::EditSelection(const Edit& edit, const std::vector<int>* after) {
    // File Information shows what the edit left; the selection is the view's to set.
    showing_ = true;
    const bool done = DoEdit(*doc_, *host_, edit);
    showing_ = false;
    if (done && after) selected_ = SortedSelection(*after, doc_->Model());
    if (done && !selected_.empty() && !IsSelected(selected_, shown_)) ShowInFileInformation(selected_.front(), false);
    SelectionChanged();
    return done;
}

long ViewPanel::onRightPress(FXObject*, FXSelector, void*) {
    canvas_->setFocus();
    return 1;
}

// A right click on a surface outside the selection selects it first, as a click does; the menu
// then offers the edits of the selection.
long ViewPanel::onRightRelease(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event || dragging_) return 1;
    const int surface = SurfaceAt(event->win_x, event->win_y);
    if (surface >= 0 && !IsSelected(selected_, surface)) PickAt(event->win_x, event->win_y, false);
    if (!contextMenu_) {
        contextMenu_ = new FXMenuPane(this);
        for (const SelectionCommand& entry : SelectionCommands()) {
            if (entry.Id == ID_SELECT_NONE) new FXMenuSeparator(contextMenu_);
            new FXMenuCommand(contextMenu_, entry.Text, nullptr, this, entry.Id);
            // Shown only: the key is the window's (SelectionKeys).
            if (entry.Key) static_cast<FXMenuCommand*>(contextMenu_->getLast())->setAccelText(entry.Key);
        }
        contextMenu_->create();
    }
    contextMenu_->popup(nullptr, event->root_x, event->root_y);
    return 1;
}

std::vector<std::pair<FXHotKey, FXSelector>> ViewPanel::SelectionKeys() {
    std::vector<std::pair<FXHotKey, FXSelector>> keys;
    for (const SelectionCommand& command : SelectionCommands())
        if (command.Key) keys.emplace_back(parseAccel(command.Key), command.Id + (ID_KEY_SELECT_NONE - ID_SELECT_NONE));
    keys.emplace_back(MKUINT(KEY_KP_Delete, 0), ID_KEY_SELECT_NONE + (ID_DELETE - ID_SELECT_NONE));
    return keys;
}

// The keys act on the selection while the page is in front and something is selected; otherwise
// they are left to the widget that has the focus.
long ViewPanel::onSelectionKey(FXObject*, FXSelector sel, void*) {
    if (!PageInFront(this) || selected_.empty()) return 0;
    return handle(this, FXSEL(SEL_COMMAND, FXSELID(sel) - (ID_KEY_SELECT_NONE - ID_SELECT_NONE)), nullptr);
}

long ViewPanel::onCmdSelectNone(FXObject*, FXSelector, void*) {
    selected_.clear();
    SelectionChanged();
    return 1;
}

long ViewPanel::onCmdAssignMaterial(FXObject*, FXSelector, void*) {
    if (selected_.empty()) return 1;
    std::string chosen;
    MaterialSelectorDialog dialog(getShell(), doc_->Resources(), &chosen);
    if (DialogSeam::RunModal(dialog) == 0 || chosen.empty()) return 1;
    Edit edit;
    Diagnostics diag;
    if (!AssignMaterialEdit(doc_->Model(), selected_, chosen, edit, diag)) {
        host_->ShowStatus("Assign material not done: " + Clause(diag.Error));
        return 1;
    }
    EditSelection(edit);
    return 1;
}

long ViewPanel::onCmdFlip(FXObject*, FXSelector, void*) {
    if (!selected_.empty()) EditSelection(FlipSurfacesEdit(doc_->Model(), selected_));
    return 1;
}

long ViewPanel::onCmdDelete(FXObject*, FXSelector, void*) {
    if (!selected_.empty()) EditSelection(DeleteSurfacesEdit(doc_->Model(), selected_));
    return 1;
}

long ViewPanel::onCmdRecomputeNormals(FXObject*, FXSelector, void*) {
    if (!selected_.empty()) EditSelection(RecomputeNormalsEdit(doc_->Model(), selected_));
    return 1;
}

long ViewPanel::onCmdSplit(FXObject*, FXSelector, void*) {
    if (selected_.empty()) return 1;
    std::vector<int> after;
    const Edit edit = SplitSurfacesEdit(doc_->Model(), selected_, &after);
    if (edit.Empty()) {
        host_->ShowStatus("Split: no selected surface is concave or bent");
        return 1;
    }
    EditSelection(edit, &after);
    return 1;
}

// The edits and "Clear Selection" are there while something is selected.
long ViewPanel::onUpdSelectionEdit(FXObject* sender, FXSelector, void*) {
    if (sender)
        sender->handle(this, FXSEL(SEL_COMMAND, selected_.empty() ? FXWindow::ID_DISABLE : FXWindow::ID_ENABLE),
                       nullptr);
    return 1;
}

}  // namespace moldrake
