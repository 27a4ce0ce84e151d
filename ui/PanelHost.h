// What a panel has of the window around it: the PanelHost it asks things of, the page it is in the
// tab book (TabItemOf, PageInFront), and DoEdit, through which it edits the document.
//
// A panel is one page of the main tab book: an FX class of its own (FXDECLARE, its own message
// map, its identifiers counted from its base class's ID_LAST, private widgets with public
// accessors for tests) over the Document, made of widgets with one job each. It is made right
// after its tab item, so that the tab book holds item, page, item, page; it listens to the
// document in its constructor and stops in its destructor; it reads the document, makes edits
// through it, saves through the host's DocumentSaver, binds its keys with BindKey
// (ui/Shortcuts.h), and refreshes what it shows from the document's notices.
#pragma once

#include <fx.h>

#include <string>

#include "common/ByteReader.h"
#include "edit/Document.h"
#include "ui/DiagnosticsText.h"
#include "ui/DialogSeam.h"
#include "ui/DocumentSaver.h"
#include "ui/FormatText.h"
#include "ui/Shortcuts.h"

namespace moldrake {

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
    // Saves the model, the libraries and the archives, as every save command of the window does.
    virtual DocumentSaver& Saver() = 0;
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

// The tab item of a page of a tab book (the item is made just before its page).
FXTabItem* TabItemOf(const FXWindow* page);
// The page is the tab book's current page.
bool PageInFront(const FXWindow* page);
// Applies an edit through the document, as one step or (typing) as a value still being typed; a
// refused edit is said on the status line.
bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, bool typing = false);

}  // namespace moldrake
