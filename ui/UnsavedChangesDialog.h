// "Unsaved Changes": the question asked before unsaved work would be dropped (another model
// opened, the libraries read again, the window closed). "Save" (the default), "Discard" or
// "Cancel"; Escape and the window's close box cancel.
//
// Calling protocol: built on the caller's stack with the main window as owner, run through
// DialogSeam::RunModal; the run's result is an UnsavedChoice.
#pragma once

#include <fx.h>

#include <string>

namespace moldrake {

enum UnsavedChoice : FXuint { kUnsavedCancel = 0, kUnsavedSave = 1, kUnsavedDiscard = 2 };

class UnsavedChangesDialog : public FXDialogBox {
    FXDECLARE(UnsavedChangesDialog)

public:
    enum { ID_SAVE = FXDialogBox::ID_LAST, ID_DISCARD, ID_LAST };

    UnsavedChangesDialog(FXWindow* owner, const std::string& text);

    FXButton* SaveButton() const { return save_; }
    FXButton* DiscardButton() const { return discard_; }
    FXButton* CancelButton() const { return cancel_; }
    FXLabel* TextLabel() const { return text_; }
    // The button pressed last; kUnsavedCancel until one is.
    UnsavedChoice Choice() const { return choice_; }

    long onCmdChoice(FXObject*, FXSelector, void*);

protected:
    UnsavedChangesDialog() {}

private:
    FXLabel* text_ = nullptr;
    FXButton* save_ = nullptr;
    FXButton* discard_ = nullptr;
    FXButton* cancel_ = nullptr;
    UnsavedChoice choice_ = kUnsavedCancel;
};

}  // namespace moldrake
