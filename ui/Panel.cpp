#include "ui/Panel.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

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

bool DoEdit(Document& doc, PanelHost& host, const Edit& edit, int typingField) {
    std::string error;
    const bool done = typingField >= 0 ? doc.ApplyTyping(edit, typingField, &error) : doc.Apply(edit, &error);
    if (!done) host.ShowStatus(edit.Label + " not done: " + error);
    return done;
}

FXString FormatText(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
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
