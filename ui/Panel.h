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

#include "common/ByteReader.h"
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
    // Opens a model file as the load commands do; false when the model was not replaced.
    virtual bool OpenModelFile(const std::string& path) = 0;
    // Opens a model read from elsewhere than a file of its own (an archive's entry), called `name`
    // in the title ("HardUp.RES: NAME.SHP"); it has no path, so a save asks for a file. Asks before
    // unsaved edits are dropped; false when the model was not replaced.
    virtual bool OpenModelBytes(const Bytes& bytes, const std::string& name) = 0;
    // Asks before `path` is overwritten, unless it is the model's own file or missing.
    virtual bool ConfirmOverwrite(const std::string& path) = 0;
    // File Information shows another surface or vertex: the view marks what it shows now.
    virtual void SelectionShown() = 0;
    // A click in the view picked `surface`: File Information shows it, and comes to the front
    // when `showPage` (Ctrl+click).
    virtual void SurfacePicked(int surface, bool showPage) = 0;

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
// Applies an edit through the document, as one step or (typing) as a value still being typed; a
// refused edit is said on the status line.
bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, bool typing = false);

// printf-style text for a label or field.
FXString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace moldrake
