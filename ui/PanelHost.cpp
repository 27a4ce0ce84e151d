/*
 * Helpers declared with PanelHost: the tab helpers rely on the tab book's children running item,
 * page, item, page, and DoEdit sends an edit through the document.
 */
#include "ui/PanelHost.h"

namespace moldrake {

FXTabItem* TabItemOf(const FXWindow* page) { return page ? dynamic_cast<FXTabItem*>(page->getPrev()) : nullptr; }

bool PageInFront(const FXWindow* page) {
    const auto* book = page ? dynamic_cast<const FXTabBook*>(page->getParent()) : nullptr;
    return book && book->getCurrent() == book->indexOfChild(page) / 2;
}

bool PanelHost::TellUser(const std::string& title, const Diagnostics& diag, const MessageWords& words) {
    const std::string text = DiagnosticsText(diag, words);
    if (!text.empty()) TellUser(title, text, diag.Ok() ? MessageKind::Remark : MessageKind::Failure);
    return diag.Ok();
}

bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, bool typing) {
    Diagnostics diag;
    const bool done = typing ? doc.ApplyTyping(edit, diag) : doc.Apply(edit, diag);
    // The refusal goes to the status line, with the edit's label and the error's clause, not to a
    // box.
    if (!done) host.ShowStatus(edit.Label + " not done: " + Clause(diag.Error));
    return done;
}

}  // namespace moldrake
