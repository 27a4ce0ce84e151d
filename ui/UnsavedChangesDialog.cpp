/*
 * Builds the three-button unsaved-changes question and turns a press into an UnsavedChoice. Every
 * button sends its command to onCmdChoice, which records the choice, ends the modal run with that
 * choice as the result and hides the box. Because ID_CANCEL is FXDialogBox's own id mapped to
 * onCmdChoice here, any SEL_COMMAND with ID_CANCEL reaches the same handler and ends as
 * kUnsavedCancel.
 */
#include "ui/UnsavedChangesDialog.h"

namespace moldrake {

// clang-format off
FXDEFMAP(UnsavedChangesDialog) UnsavedChangesDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, UnsavedChangesDialog::ID_SAVE, UnsavedChangesDialog::onCmdChoice),
    FXMAPFUNC(SEL_COMMAND, UnsavedChangesDialog::ID_DISCARD, UnsavedChangesDialog::onCmdChoice),
    FXMAPFUNC(SEL_COMMAND, UnsavedChangesDialog::ID_CANCEL, UnsavedChangesDialog::onCmdChoice),
};
// clang-format on

FXIMPLEMENT(UnsavedChangesDialog, FXDialogBox, UnsavedChangesDialogMap, ARRAYNUMBER(UnsavedChangesDialogMap))

UnsavedChangesDialog::UnsavedChangesDialog(FXWindow* owner, const std::string& text)
    : FXDialogBox(owner, "Unsaved Changes", DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE, 0, 0, 0, 0, 10, 10, 10, 10, 4,
                  4) {
    // The button row and separator are added with LAYOUT_SIDE_BOTTOM before the body, so they keep
    // the bottom edge and the text body fills the space above them.
    auto* buttons = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0,
                                          0, 0, 0, 0, 8, 0);
    new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
    auto* body = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0);
    text_ = new FXLabel(body, text.c_str(), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_CENTER_Y);

    const FXuint look = FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT | LAYOUT_CENTER_Y;
    // From the right: Cancel, Discard, Save (the default, taking Enter).
    cancel_ = new FXButton(buttons, "&Cancel", nullptr, this, ID_CANCEL, look, 0, 0, 0, 0, 10, 10, 3, 3);
    discard_ = new FXButton(buttons, "&Discard", nullptr, this, ID_DISCARD, look, 0, 0, 0, 0, 10, 10, 3, 3);
    save_ = new FXButton(buttons, "&Save", nullptr, this, ID_SAVE, look | BUTTON_INITIAL | BUTTON_DEFAULT, 0, 0, 0,
                         0, 10, 10, 3, 3);
    save_->setTipText("Save the changes, then go on");
    discard_->setTipText("Drop the changes and go on");
    cancel_->setTipText("Keep the changes and stop here");
    // Focus starts on Save, so the keyboard acts on it until the user moves.
    save_->setFocus();
}

long UnsavedChangesDialog::onCmdChoice(FXObject*, FXSelector sel, void*) {
    // Any id other than Save or Discard counts as a cancel.
    switch (FXSELID(sel)) {
        case ID_SAVE: choice_ = kUnsavedSave; break;
        case ID_DISCARD: choice_ = kUnsavedDiscard; break;
        default: choice_ = kUnsavedCancel; break;
    }
    // The modal run returns choice_ as an FXuint, so 0 means cancel, 1 save and 2 discard.
    getApp()->stopModal(this, choice_);
    hide();
    return 1;
}

}  // namespace moldrake
