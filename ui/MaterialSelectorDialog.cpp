#include "ui/MaterialSelectorDialog.h"


namespace moldrake {

// Only "OK" is handled; the list's messages merely move its current item, and "Cancel" is the
// dialog box's own.
FXDEFMAP(MaterialSelectorDialog) MaterialSelectorDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, MaterialSelectorDialog::ID_OK, MaterialSelectorDialog::onCmdOk),
};

FXIMPLEMENT(MaterialSelectorDialog, FXDialogBox, MaterialSelectorDialogMap, ARRAYNUMBER(MaterialSelectorDialogMap))

const char* const MaterialSelectorDialog::kHeaderMoths = "---MOTHS.MAT---";
const char* const MaterialSelectorDialog::kHeaderDowntown = "---DOWNTOWN.MAT---";
const char* const MaterialSelectorDialog::kHeaderMoths2 = "---MOTHS2.MAT---";

namespace {

void AppendLibrary(FXList* list, const char* header, const MatLibrary& library) {
    list->appendItem(header);
    for (const MatMaterial& record : library.Records) list->appendItem(record.NameText().c_str());
}

bool IsHeader(const FXString& text) {
    return text == MaterialSelectorDialog::kHeaderMoths || text == MaterialSelectorDialog::kHeaderDowntown ||
           text == MaterialSelectorDialog::kHeaderMoths2;
}

}  // namespace

MaterialSelectorDialog::MaterialSelectorDialog(FXWindow* owner, const GameResources& resources, std::string* result)
    : FXDialogBox(owner, "Select Material", DECOR_TITLE | DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      Result(result) {
    auto* frame = new FXVerticalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    MaterialList = new FXList(frame, this, ID_LIST, LIST_EXTENDEDSELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    MaterialList->setNumVisible(15);
    auto* buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    const FXuint buttonOptions = FRAME_RAISED | FRAME_THICK | LAYOUT_CENTER_X | LAYOUT_CENTER_Y;
    new FXButton(buttons, "OK", nullptr, this, ID_OK, buttonOptions, 0, 0, 0, 0, 20, 20, 3, 3);
    new FXButton(buttons, "Cancel", nullptr, this, FXDialogBox::ID_CANCEL, buttonOptions, 0, 0, 0, 0, 20, 20, 3, 3);

    AppendLibrary(MaterialList, kHeaderMoths, resources.MothsLibrary);
    AppendLibrary(MaterialList, kHeaderDowntown, resources.DowntownLibrary);
    AppendLibrary(MaterialList, kHeaderMoths2, resources.Moths2Library);
    MaterialList->setCurrentItem(0);
}

long MaterialSelectorDialog::onCmdOk(FXObject*, FXSelector, void*) {
    if (MaterialList->getNumItems() > 0) {
        const FXint current = MaterialList->getCurrentItem();
        if (current >= 0) {
            const FXString text = MaterialList->getItemText(current);
            if (!IsHeader(text) && Result) *Result = text.text();
        }
    }
    handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
    return 1;
}

}  // namespace moldrake
