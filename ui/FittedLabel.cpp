/*
 * Draws a label's text cut to its current width while getText() keeps returning the whole text.
 * ShownText takes the first line and cuts it with CutToFit, testing each candidate against the
 * inner width. onPaint swaps the result in only while the base class paints, and onQueryTip offers
 * the whole text as the tip when the drawn one differs.
 */
#include "ui/FittedLabel.h"

#include <algorithm>
#include <functional>

namespace moldrake {

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // "…"

// The start of the UTF-8 character that holds byte `at` (at most the text's length).
size_t CharStart(const std::string& text, size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

// Binary search over the number of bytes kept, which assumes that a cut that fits still fits with
// fewer bytes. mid rounds up, so low always moves and the loop ends. For CutMiddle, kept=5 gives a
// head of 2 bytes and a tail of 3, and CharStart moves both cut points back to character starts.
// When nothing fits, low stays 0 and the result is the ellipsis alone.
std::string CutToFit(const std::string& text, FittedLabel::Cut cut, const std::function<bool(const std::string&)>& fits) {
    if (fits(text)) return text;
    // The most characters kept (counted in bytes) that fit, found by halving.
    auto made = [&](size_t kept) {
        if (cut == FittedLabel::CutEnd) return text.substr(0, CharStart(text, kept)) + kEllipsis;
        const size_t tail = kept / 2 + kept % 2, head = kept / 2;
        const size_t tailStart = CharStart(text, text.size() - tail);
        return text.substr(0, CharStart(text, head)) + kEllipsis + text.substr(tailStart);
    };
    size_t low = 0, high = text.size();
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(made(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return made(low);
}

FXDEFMAP(FittedLabel) FittedLabelMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FittedLabel::onPaint),
    FXMAPFUNC(SEL_QUERY_TIP, 0, FittedLabel::onQueryTip),
};
FXIMPLEMENT(FittedLabel, FXLabel, FittedLabelMap, ARRAYNUMBER(FittedLabelMap))

FittedLabel::FittedLabel(FXComposite* parent, const FXString& text, Cut cut, FXint widest, FXuint options,
                         FXint padLeft, FXint padRight, FXint padTop, FXint padBottom)
    : FXLabel(parent, text, nullptr, options, 0, 0, 0, 0, padLeft, padRight, padTop, padBottom),
      cut_(cut),
      widest_(widest) {}

// The width lies between the ellipsis's three bytes plus the frame and widest_ plus the frame.
// With widest_ 0 the min is just the frame, so the max yields the ellipsis width.
FXint FittedLabel::getDefaultWidth() {
    const FXint frame = padleft + padright + (border << 1);
    const FXint least = font->getTextWidth(kEllipsis, 3) + frame;
    return std::max(least, std::min(FXLabel::getDefaultWidth(), widest_ + frame));
}

FXint FittedLabel::getDefaultHeight() {
    return font->getFontHeight() + padtop + padbottom + (border << 1);
}

FXString FittedLabel::ShownText() const {
    const FXint room = width - padleft - padright - (border << 1);
    if (label.empty() || !font) return label;
    const std::string whole = label.text();
    // One line each: a message of several lines shows its first.
    const std::string first = whole.substr(0, whole.find('\n'));
    const std::string shown = CutToFit(first, cut_, [&](const std::string& t) {
        return font->getTextWidth(t.c_str(), FXint(t.size())) <= room;
    });
    return shown == whole ? label : FXString(shown.c_str());
}

long FittedLabel::onPaint(FXObject* sender, FXSelector sel, void* data) {
    const FXString whole = label;
    const FXint hotOffset = hotoff;
    // The base class paints from label, so the cut text is swapped in here and the whole text is
    // put back after. hotoff is cleared while the text is cut because it counts from the start of
    // the whole text.
    label = ShownText();
    if (label != whole) hotoff = -1;
    const long handled = FXLabel::onPaint(sender, sel, data);
    label = whole;
    hotoff = hotOffset;
    return handled;
}

long FittedLabel::onQueryTip(FXObject* sender, FXSelector sel, void* data) {
    if (IsCut()) {
        FXString whole = label;
        sender->handle(this, FXSEL(SEL_COMMAND, ID_SETSTRINGVALUE), (void*)&whole);
        return 1;
    }
    return FXLabel::onQueryTip(sender, sel, data);
}

}  // namespace moldrake
