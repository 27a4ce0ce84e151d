// The underlined letters of a page's buttons, shared with the rest of the window: a letter goes to
// the page's button while the page is in front, and otherwise to the label in front elsewhere in
// the window with the same letter ("Archives" and "File Information" both underline A, O and C).
// Without it the key of the page made last would win on every page.
#pragma once

#include <fx.h>

#include <vector>

namespace moldrake {

class SharedLetterKeys : public FXObject {
    FXDECLARE(SharedLetterKeys)

public:
    enum { ID_KEY = 1, ID_KEY_LAST = ID_KEY + 64, ID_LAST };

    // The letters of `buttons`, which lie on `page`, a page of a tab book.
    SharedLetterKeys(FXWindow* page, std::vector<FXButton*> buttons) : page_(page), buttons_(std::move(buttons)) {}
    ~SharedLetterKeys() override;

    // Takes the buttons' letters in the window's table: once every page's labels have bound theirs
    // (the page's create()).
    void Take();

    long onKey(FXObject*, FXSelector, void*);

protected:
    SharedLetterKeys() {}

private:
    FXWindow* page_ = nullptr;
    std::vector<FXButton*> buttons_;
};

}  // namespace moldrake
