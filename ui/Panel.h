// What the window's panels share: the numbering of their message identifiers, what a panel may
// ask of the window around it, and small helpers for the page a panel is in the tab book.
//
// A panel is one page of the main tab book: an FX class of its own (FXDECLARE, its own message
// map and identifiers, private widgets with public accessors for tests) over the Document. It is
// made right after its tab item, so that the tab book holds item, page, item, page; it listens to
// the document in its constructor and stops in its destructor; it reads the document, makes
// edits through it, and refreshes what it shows from the document's notices.
#pragma once

#include <fx.h>

#include <string>

#include "edit/Document.h"
#include "ui/DiagnosticsText.h"
#include "ui/Seams.h"

namespace moldrake {

// The window's identifiers form one table counted from the main window's base, whichever panel
// handles them: each panel's enum takes its identifiers at their place in the table (kWindowIds +
// the place), so that their order and spacing stay as the table has them. Identifiers the table
// does not name are counted from kWindowIdsEnd, in each class on its own.
constexpr FXSelector kWindowIds = FXMainWindow::ID_LAST;
constexpr FXSelector kWindowIdsEnd = kWindowIds + 47;
static_assert(kWindowIds >= FXVerticalFrame::ID_LAST && kWindowIds >= FXHorizontalFrame::ID_LAST,
              "a panel's identifiers must not meet its base class's");

// What a panel asks of the window around it.
class PanelHost {
public:
    // Tells the user something went wrong, or remarks on work done (through the message-box seam).
    virtual void TellUser(const std::string& title, const std::string& text,
                          MessageKind kind = MessageKind::Failure) = 0;
    // Tells the user what a load, a save or a conversion reported, in the words of
    // DiagnosticsText: as a failure, or as a remark on work done; nothing when there is nothing to
    // tell. Returns diag.Ok().
    bool TellUser(const std::string& title, const Diagnostics& diag, const MessageWords& words);
    // The status line's message.
    virtual void ShowStatus(const std::string& message) = 0;

protected:
    ~PanelHost() = default;
};

// A key of the window that sends `id` to the page: added to the main window's table of keys when
// the page is made, taken out when it goes.
void AddShortcut(FXWindow* page, FXHotKey key, FXSelector id);
void RemoveShortcut(FXWindow* page, FXHotKey key);

// The tab item of a page of a tab book (the item is made just before its page).
FXTabItem* TabItemOf(const FXWindow* page);
// The page is the tab book's current page.
bool PageInFront(const FXWindow* page);
// Applies an edit through the document, as one step or (field >= 0) as a value still being typed
// in that field; a refused edit is said on the status line.
bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, int typingField = -1);

// printf-style text for a label or field.
FXString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace moldrake
