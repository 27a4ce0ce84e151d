// "Select Material": the modal dialog in which the user picks one material name out of the three
// libraries (MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT, in that order, each under a header item).
//
// Calling protocol: the caller's buffer is empty; the dialog is built on the caller's stack with
// the main window as owner; it is run through Seams::RunModal; the caller acts only when the run
// returned nonzero and the buffer is not empty; then it empties the buffer.
#pragma once

#include <fx.h>

#include <string>

#include "resources/GameResources.h"

namespace moldrake {

class MaterialSelectorDialog : public FXDialogBox {
    FXDECLARE(MaterialSelectorDialog)

public:
    FXList* MaterialList = nullptr;  // headers and names; owned by the widget tree
    std::string* Result = nullptr;   // the caller's buffer; not owned

    enum {
        ID_LIST = FXDialogBox::ID_LAST,
        ID_OK,
        ID_LAST
    };

    static const char* const kHeaderMoths;     // "---MOTHS.MAT---"
    static const char* const kHeaderDowntown;  // "---DOWNTOWN.MAT---"
    static const char* const kHeaderMoths2;    // "---MOTHS2.MAT---"

    // Lists the names of the three libraries of `resources`.
    MaterialSelectorDialog(FXWindow* owner, const GameResources& resources, std::string* result);

    // "OK": a name item becomes the result (a header item leaves it as it was); the dialog is
    // then closed as accepted.
    long onCmdOk(FXObject*, FXSelector, void*);

protected:
    MaterialSelectorDialog() {}
};

}  // namespace moldrake
