// "Select Material": the modal dialog in which the user picks one material name out of the three
// libraries (MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT, in that order, each under a header item).
//
// Calling protocol: the caller's buffer is empty; the dialog is built on the caller's stack with
// the main window as owner; it is run through DialogSeam::RunModal; the caller acts only when the run
// returned nonzero and the buffer is not empty; then it empties the buffer.
#pragma once

#include <fx.h>

#include <string>

#include "resources/GameResources.h"
#include "ui/ListTypeAhead.h"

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

    // Lists the names of the three libraries of `resources`. The list is as wide as its longest
    // item and the dialog at least as wide as its title; a tooltip still showing from the window
    // is put away, so that nothing covers the list.
    // The item named `current` (the material the user is replacing; matched without the names'
    // padding, the first of the libraries' order) is the current and selected item, in view.
    // Letters typed in the list go to the next name starting with them.
    MaterialSelectorDialog(FXWindow* owner, const GameResources& resources, std::string* result,
                           const std::string& current = std::string());

    void create() override;

    // "OK", a double click on an item, Enter in the list: a name item becomes the result and the
    // dialog is closed as accepted. A header item is no material: the user is told so and the
    // dialog stays open, the result as it was.
    long onCmdOk(FXObject*, FXSelector, void*);
    long onListKey(FXObject*, FXSelector, void*);

protected:
    MaterialSelectorDialog() {}

private:
    const GameResources* resources_ = nullptr;
    ListTypeAhead typeAhead_;
};

}  // namespace moldrake
