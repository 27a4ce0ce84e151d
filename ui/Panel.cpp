/*
 * Helpers shared by the panels: locating a page's tab item and whether it is in front, binding
 * keys in the shell's key table, reporting diagnostics and refused edits through the PanelHost,
 * and printf-style formatting into an FXString.
 */
#include "ui/Panel.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace moldrake {

FXTabItem* TabItemOf(const FXWindow* page) { return page ? dynamic_cast<FXTabItem*>(page->getPrev()) : nullptr; }

bool PageInFront(const FXWindow* page) {
    const auto* book = page ? dynamic_cast<const FXTabBook*>(page->getParent()) : nullptr;
    // With the children running item, page, item, page, a page at child index 3 is tab 3 / 2 = 1.
    return book && book->getCurrent() == book->indexOfChild(page) / 2;
}

void AddShortcut(FXWindow* page, FXHotKey key, FXSelector id) {
    if (FXAccelTable* keys = page->getShell()->getAccelTable()) keys->addAccel(key, page, FXSEL(SEL_COMMAND, id));
}

void RemoveShortcut(FXWindow* page, FXHotKey key) {
    if (FXAccelTable* keys = page->getShell()->getAccelTable()) keys->removeAccel(key);
}

bool PanelHost::TellUser(const std::string& title, const Diagnostics& diag, const MessageWords& words) {
    const std::string text = DiagnosticsText(diag, words);
    if (!text.empty()) TellUser(title, text, diag.Ok() ? MessageKind::Remark : MessageKind::Failure);
    return diag.Ok();
}

bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, bool typing) {
    Diagnostics diag;
    const bool done = typing ? doc.ApplyTyping(edit, diag) : doc.Apply(edit, diag);
    if (!done) host.ShowStatus(edit.Label + " not done: " + Clause(diag.Error));
    return done;
}

FXString FormatText(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the whole length even when it cuts the text; 256 or more means formatting
    // again into length + 1 bytes, with the arguments started over because the first pass used
    // them up.
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return FXString();
    if (size_t(length) < sizeof small) return FXString(small);
    std::vector<char> big(size_t(length) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    return FXString(big.data());
}

}  // namespace moldrake
