// Edits and their history: every change a panel makes to the model or a library is an Edit
// (edit/Edits.h) applied here, kept in the window's undo list, and shown by one refresh path.
#include <algorithm>

#include "ui/FileInfoPanel.h"
#include "ui/GLTestWindow.h"

namespace moldrake {

namespace {

// One applied edit in the undo list: it holds the edit and the edit that undoes it, and swaps
// them as it is undone and redone.
class EditCommand : public FXCommand {
public:
    EditCommand(GLTestWindow* window, Edit done, Edit undoing)
        : window_(window), redo_(std::move(done)), undo_(std::move(undoing)) {}

    void undo() override {
        Edit again;
        window_->ReplayEdit(undo_, again, -1);
        redo_ = std::move(again);
    }
    void redo() override {
        Edit back;
        window_->ReplayEdit(redo_, back, +1);
        undo_ = std::move(back);
    }
    FXString undoName() const override { return ("Undo " + redo_.Label).c_str(); }
    FXString redoName() const override { return ("Redo " + redo_.Label).c_str(); }
    // Typing in a field makes an edit on every key: edits of one field that follow each other
    // become one step (the window says when they may, see DoEdit).
    bool canMerge() const override { return redo_.Part != EditPart::MaterialTable; }
    bool mergeWith(FXCommand* command) override {
        auto* next = dynamic_cast<EditCommand*>(command);
        if (!next || next->redo_.Part != redo_.Part || next->redo_.Index != redo_.Index ||
            next->redo_.Library != redo_.Library || next->redo_.Label != redo_.Label)
            return false;
        redo_ = next->redo_;  // the newest value; the undo keeps the value before the first key
        return true;
    }
    FXuint size() const override {
        return FXuint(sizeof(*this) + (redo_.Table.size() + undo_.Table.size()) * sizeof(ShpMaterialRef));
    }

private:
    GLTestWindow* window_;
    Edit redo_;
    Edit undo_;
};

GLTestWindow::Edited DocumentOf(const Edit& edit) {
    return GLTestWindow::Edited(edit.Document() + 1);  // -1 the model, 0..2 the libraries
}

}  // namespace

EditTarget GLTestWindow::EditDocuments() {
    EditTarget target;
    target.Model = &Model;
    for (int i = 0; i < 3; ++i) target.Libraries[i] = &LibraryAt(i);
    return target;
}

bool GLTestWindow::DoEdit(const Edit& edit, bool refreshPanels) {
    EditTarget target = EditDocuments();
    Edit inverse;
    std::string error;
    if (!ApplyEdit(target, edit, inverse, &error)) {
        ShowStatus(edit.Label + " not done: " + error);
        return false;
    }
    // A new edit cuts the redo list: a saved state only Redo could reach is gone for good.
    for (int i = 0; i < 4; ++i)
        if (SavedAtCount[i] > EditCount[i]) SavedAtCount[i] = -1;
    const int steps = UndoList.undoCount();
    UndoList.add(new EditCommand(this, edit, inverse), false, EditsMayMerge);
    if (UndoList.undoCount() != steps) ++EditCount[int(DocumentOf(edit))];
    EditsMayMerge = true;
    RefreshAfterEdit(edit, refreshPanels);
    ShowStatus(edit.Label);
    return true;
}

void GLTestWindow::ReplayEdit(const Edit& edit, Edit& inverse, int step) {
    EditTarget target = EditDocuments();
    if (!ApplyEdit(target, edit, inverse)) return;
    EditCount[int(DocumentOf(edit))] += step;
    EditsMayMerge = false;
    RefreshAfterEdit(edit, true);
}

void GLTestWindow::RefreshAfterEdit(const Edit& edit, bool refreshPanels) {
    // The field an edit was typed in keeps what was typed; undo and redo show the values again.
    if (!refreshPanels) {
        NoteEdit(DocumentOf(edit), true);
        return;
    }
    switch (edit.Part) {
        case EditPart::MaterialTable: {
            FillMaterialList();
            const int count = std::min<int>(Model.NumMaterials, int(Model.Materials.size()));
            if (count > 0)
                ShowCurrentMaterial(std::clamp(edit.Index, 0, count - 1));
            else
                ShowMaterialCreationTexts(*this);
            ShowSurface();
            break;
        }
        case EditPart::Surface:
            ShowSurface();
            break;
        case EditPart::BoundingBox:
            ShowHeader();
            break;
        case EditPart::LibraryRecord: {
            const int library = edit.Library;
            FillLibraryLists();
            FXList* list = LibraryLists[library];
            if (edit.Index >= 0 && edit.Index < list->getNumItems()) {
                list->setCurrentItem(edit.Index);
                list->killSelection();
                list->selectItem(edit.Index);
                list->makeItemVisible(edit.Index);
            }
            if (LibraryTabBook->getCurrent() == library) ShowLibraryMaterial(edit.Index, library);
            break;
        }
    }
    NoteEdit(DocumentOf(edit), true);
}

void GLTestWindow::ClearEditHistory() {
    UndoList.clear();
    EditsMayMerge = false;
    for (int i = 0; i < 4; ++i) {
        EditCount[i] = 0;
        SavedAtCount[i] = IsModified(Edited(i)) ? -1 : 0;
    }
}

long GLTestWindow::onCmdUndo(FXObject*, FXSelector, void*) {
    if (UndoList.canUndo()) {
        const FXString name = UndoList.undoName();
        UndoList.undo();
        ShowStatus(name.text());
    }
    return 1;
}

long GLTestWindow::onCmdRedo(FXObject*, FXSelector, void*) {
    if (UndoList.canRedo()) {
        const FXString name = UndoList.redoName();
        UndoList.redo();
        ShowStatus(name.text());
    }
    return 1;
}

long GLTestWindow::onUpdUndo(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, UndoList.canUndo() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

long GLTestWindow::onUpdRedo(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, UndoList.canRedo() ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

}  // namespace moldrake
