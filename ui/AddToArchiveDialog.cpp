/*
 * Builds the confirmation dialog shown before files are written into the game's archives. It holds
 * a prompt, a red warning about the model when one is given, a list with one line per file to add,
 * the names left out, any notes, an archive chooser that appears only when some file is new, and
 * Cancel and Write buttons. Which button is the default depends on whether the warning label was
 * made, so the buttons have to be created after it. NewArchive reads the archive index stored in
 * the chosen item's data, not the item's position. AdditionLine formats each list line and is also
 * used from outside the dialog.
 */
#include "ui/AddToArchiveDialog.h"

#include <algorithm>

namespace moldrake {

FXIMPLEMENT(AddToArchiveDialog, FXDialogBox, nullptr, 0)

namespace {

// ResourceKind::Other breaks out of the switch and gets "file", as does any value the switch does
// not name.
const char* KindWords(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Model: return "the model";
        case ResourceKind::Texture: return "texture";
        case ResourceKind::Library: return "material library";
        case ResourceKind::Palette: return "palette";
        case ResourceKind::Other: break;
    }
    return "file";
}

}  // namespace

// A nonnegative Archive means the file already has a copy in that archive and replaces it; a
// negative one means the file is new and goes into whichever archive the chooser names.
std::string AdditionLine(const ArchiveAddition& addition) {
    return addition.Name + ", " + KindWords(addition.Kind) + ": " +
           (addition.Archive >= 0 ? std::string("replaces the copy in ") + ArchiveFileName(addition.Archive)
                                  : std::string("new, into the archive chosen below"));
}

AddToArchiveDialog::AddToArchiveDialog(FXWindow* owner, const ArchiveAdditions& additions, const bool open[2],
                                       const std::vector<std::string>& notes, const std::string& modelWarning)
    : FXDialogBox(owner, "Add to Archive", DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
    // One column: the dialog box packs its children side by side, the list would take the buttons' room.
    auto* column = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 6, 6);
    new FXLabel(column,
                "Write these files into the game's archives?\nThe first change of an archive keeps its original "
                "as NAME.RES.orig.",
                nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    // An empty warning leaves modelWarning_ null, which later makes Write the default button.
    if (!modelWarning.empty()) {
        modelWarning_ = new FXLabel(column, modelWarning.c_str(), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
        modelWarning_->setTextColor(FXRGB(176, 0, 0));
    }
    auto* frame = new FXVerticalFrame(column, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0,
                                      0, 0, 0);
    files_ = new FXList(frame, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (const ArchiveAddition& addition : additions.Files) files_->appendItem(AdditionLine(addition).c_str());
    // The list shows between 3 and 10 rows: 1 file still gets 3 rows, and 25 files get 10 rows
    // with a scroll bar.
    files_->setNumVisible(std::clamp(files_->getNumItems(), 3, 10));
    if (!additions.Unchanged.empty()) {
        std::string unchanged = "Left out, the archives hold them as they are:";
        for (const std::string& name : additions.Unchanged) unchanged += " " + name;
        new FXLabel(column, unchanged.c_str(), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    }
    for (const std::string& note : notes) new FXLabel(column, note.c_str(), nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    // The chooser is needed only when some file has no archive yet.
    const bool anyNew = std::any_of(additions.Files.begin(), additions.Files.end(),
                                    [](const ArchiveAddition& a) { return a.Archive < 0; });
    if (anyNew) {
        auto* row = new FXHorizontalFrame(column, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
        new FXLabel(row, "New files go into:", nullptr, LAYOUT_CENTER_Y);
        newArchive_ = new FXListBox(row, nullptr, 0, FRAME_SUNKEN | FRAME_THICK | LISTBOX_NORMAL);
        // Only open archives are offered, and each item carries its archive index: with only
        // archive 1 open, item 0 holds 1.
        for (int archive = 0; archive < 2; ++archive)
            if (open[archive])
                newArchive_->appendItem(ArchiveFileName(archive), nullptr, reinterpret_cast<void*>(FXival(archive)));
        newArchive_->setNumVisible(newArchive_->getNumItems());
        // Item 0 is the lowest-numbered open archive.
        newArchive_->setCurrentItem(0);  // HardWar.RES when it is open
    }
    auto* buttons = new FXHorizontalFrame(column, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    const FXuint options = FRAME_RAISED | FRAME_THICK | LAYOUT_RIGHT | LAYOUT_CENTER_Y;
    // With a warning about the model, Enter cancels.
    const FXuint initial = BUTTON_DEFAULT | BUTTON_INITIAL;
    // Checking modelWarning_ works only because it was set above; with a warning, Cancel takes the
    // default and the initial focus.
    auto* cancel = new FXButton(buttons, "Cancel", nullptr, this, ID_CANCEL, options | (modelWarning_ ? initial : 0), 0,
                                0, 0, 0, 20, 20, 3, 3);
    auto* write = new FXButton(buttons, "Write", nullptr, this, ID_ACCEPT, options | (modelWarning_ ? 0 : initial), 0,
                               0, 0, 0, 20, 20, 3, 3);
    (modelWarning_ ? cancel : write)->setFocus();
}

// Returns -1 when there is no chooser (no file is new), when the chooser is empty, or when it has
// no current item.
int AddToArchiveDialog::NewArchive() const {
    if (!newArchive_ || newArchive_->getNumItems() == 0) return -1;
    const int current = newArchive_->getCurrentItem();
    // The item data is the index stored in the constructor, so the result is 0 or 1 whatever the
    // item's position in the chooser.
    return current < 0 ? -1 : int(reinterpret_cast<FXival>(newArchive_->getItemData(current)));
}

}  // namespace moldrake
