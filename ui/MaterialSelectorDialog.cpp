/*
 * Builds the modal material picker as one list: for each library in the order MOTHS, DOWNTOWN,
 * MOTHS2, a header item followed by its record names. The constructor fills the list and makes the
 * caller's current material the current item. create() sizes the list once the window exists and
 * fonts can measure text. Key presses in the list reach onListKey first, which takes type-ahead
 * letters and Enter. onCmdOk writes the chosen name into the caller's buffer only for a name item
 * and refuses headers.
 */
#include "ui/MaterialSelectorDialog.h"

#include <fxkeys.h>

#include <algorithm>

#include "ui/DialogSeam.h"

namespace moldrake {

// "OK", a double click in the list and Enter in the list accept; other list messages merely move
// its current item, and "Cancel" is the dialog box's own.
FXDEFMAP(MaterialSelectorDialog) MaterialSelectorDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, MaterialSelectorDialog::ID_OK, MaterialSelectorDialog::onCmdOk),
    FXMAPFUNC(SEL_DOUBLECLICKED, MaterialSelectorDialog::ID_LIST, MaterialSelectorDialog::onCmdOk),
    FXMAPFUNC(SEL_KEYPRESS, MaterialSelectorDialog::ID_LIST, MaterialSelectorDialog::onListKey),
};

FXIMPLEMENT(MaterialSelectorDialog, FXDialogBox, MaterialSelectorDialogMap, ARRAYNUMBER(MaterialSelectorDialogMap))

const char* const MaterialSelectorDialog::kHeaderMoths = "---MOTHS.MAT---";
const char* const MaterialSelectorDialog::kHeaderDowntown = "---DOWNTOWN.MAT---";
const char* const MaterialSelectorDialog::kHeaderMoths2 = "---MOTHS2.MAT---";

namespace {

// The header comes first, then each record's name as NameText gives it, so items under a header
// follow record order.
void AppendLibrary(FXList* list, const char* header, const MatLibrary& library) {
    list->appendItem(header);
    for (const MatMaterial& record : library.Records) list->appendItem(record.NameText().c_str());
}

// The library a header item heads, or null for a name item.
const MatLibrary* HeadedLibrary(const FXString& text, const GameResources& resources, const char** file) {
    // `file` is written only on a match, so on a name item the caller's default stays.
    const struct {
        const char* header;
        const char* file;
        const MatLibrary* library;
    } heads[] = {{MaterialSelectorDialog::kHeaderMoths, "MOTHS.MAT", &resources.MothsLibrary},
                 {MaterialSelectorDialog::kHeaderDowntown, "DOWNTOWN.MAT", &resources.DowntownLibrary},
                 {MaterialSelectorDialog::kHeaderMoths2, "MOTHS2.MAT", &resources.Moths2Library}};
    for (const auto& head : heads) {
        if (text != head.header) continue;
        *file = head.file;
        return head.library;
    }
    return nullptr;
}

}  // namespace

// The tooltip scan looks only at the root window's direct children.
MaterialSelectorDialog::MaterialSelectorDialog(FXWindow* owner, const GameResources& resources, std::string* result,
                                               const std::string& current)
    : FXDialogBox(owner, "Select Material", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      Result(result),
      resources_(&resources) {
    // A tooltip of the button that opened the dialog would stay over the list while it runs.
    for (FXWindow* w = getRoot()->getFirst(); w; w = w->getNext())
        if (w->isMemberOf(FXMETACLASS(FXToolTip))) w->hide();
    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    // Extended selection lets several items be selected, but onCmdOk reads only the current item.
    MaterialList = new FXList(frame, this, ID_LIST, LIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_FIX_WIDTH);
    MaterialList->setNumVisible(15);
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    const FXuint buttonOptions = FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_X | LAYOUT_CENTER_Y;
    new FXButton(buttons, "OK", nullptr, this, ID_OK, buttonOptions, 0, 0, 0, 0, 20, 20, 3, 3);
    new FXButton(buttons, "Cancel", nullptr, this, FXDialogBox::ID_CANCEL, buttonOptions, 0, 0, 0, 0, 20, 20, 3, 3);

    AppendLibrary(MaterialList, kHeaderMoths, resources.MothsLibrary);
    AppendLibrary(MaterialList, kHeaderDowntown, resources.DowntownLibrary);
    AppendLibrary(MaterialList, kHeaderMoths2, resources.Moths2Library);
    // Item 0, the MOTHS header, stays current unless a name matches below.
    MaterialList->setCurrentItem(0);
    const auto trimmed = [](std::string name) {
        // For an all-blank name, npos + 1 wraps to 0 and everything is erased, so an all-blank
        // current gives an empty `wanted` and no search. A padded "STEEL   " and "STEEL" both
        // become "STEEL" and match.
        name.erase(name.find_last_not_of(" \t") + 1);
        return name;
    };
    const std::string wanted = trimmed(current);
    // The first match in list order wins, so a name present in two libraries picks the earlier
    // one.
    for (FXint i = 0; !wanted.empty() && i < MaterialList->getNumItems(); ++i) {
        if (trimmed(MaterialList->getItemText(i).text()) != wanted) continue;
        MaterialList->setCurrentItem(i);
        MaterialList->selectItem(i);
        MaterialList->makeItemVisible(i);
        break;
    }
    MaterialList->setFocus();
}

void MaterialSelectorDialog::create() {
    FXDialogBox::create();
    // The list as wide as its widest item with its scroll bar beside it; the dialog as wide as
    // its title with the window manager's buttons beside it (about 120 pixels).
    FXFont* font = MaterialList->getFont();
    FXint widest = 0;
    for (FXint i = 0; i < MaterialList->getNumItems(); ++i)
        widest = std::max(widest, font->getTextWidth(MaterialList->getItemText(i)));
    // With a title 100 pixels wide, the minimum is 220.
    const FXint titleWidth = getApp()->getNormalFont()->getTextWidth(getTitle()) + 120;
    const FXint itemPadding = 12;  // the item's own margins and the list's frame
    // With the widest item at 150, padding 12 and a scroll bar of 15, the item needs 177; the 220
    // title minimum then wins.
    MaterialList->setWidth(std::max(widest + itemPadding + getApp()->getScrollBarSize(), titleWidth));
    // The dialog only grows to its new default size and never shrinks below what it already has.
    resize(std::max(getWidth(), getDefaultWidth()), std::max(getHeight(), getDefaultHeight()));
}

long MaterialSelectorDialog::onListKey(FXObject* sender, FXSelector, void* data) {
    const auto* event = static_cast<const FXEvent*>(data);
    // Type-ahead goes first, so letters never reach the list. Enter falls through to accept, and
    // returning 0 leaves every other key to the list.
    if (typeAhead_.Key(MaterialList, *event)) return 1;
    if (event->code != KEY_Return && event->code != KEY_KP_Enter) return 0;  // the list's own keys
    return onCmdOk(sender, FXSEL(SEL_COMMAND, ID_OK), nullptr);
}

long MaterialSelectorDialog::onCmdOk(FXObject*, FXSelector, void*) {
    const FXint current = MaterialList->getCurrentItem();
    // An empty list has no current item (-1), which lands here.
    if (current < 0 || current >= MaterialList->getNumItems()) {
        DialogSeam::Message(this, MessageKind::Failure, "Select Material", "No material is chosen: choose a name in the list.");
        return 1;
    }
    const FXString text = MaterialList->getItemText(current);
    const char* file = "";
    // The message differs for an empty library, whose header has no names beneath it to choose.
    if (const MatLibrary* library = HeadedLibrary(text, *resources_, &file)) {
        const std::string name = text.text();
        DialogSeam::Message(this, MessageKind::Failure, "Select Material",
                       library->Records.empty()
                           ? "\"" + name + "\" is the heading of " + file + ", which holds no materials: choose a name under another heading."
                           : "\"" + name + "\" is the heading of " + file + ", not a material: choose one of the names under it.");
        return 1;
    }
    // A null buffer is tolerated. The accept message ends the modal run as accepted.
    if (Result) *Result = text.text();
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
    return 1;
}

}  // namespace moldrake
