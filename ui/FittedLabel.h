// A label for texts that may be long (a path, a message): however long its text, it never asks
// for more width than it is given (at most `widest` pixels, 0: no more than it needs to show an
// ellipsis), so it never widens the window. A text that does not fit is shown cut, with "…" in the
// middle (paths: the start and the file name stay) or at the end, and the whole text is its tip.
// getText() is the whole text.
#pragma once

#include <fx.h>

#include <functional>
#include <string>

namespace moldrake {

class FittedLabel : public FXLabel {
    FXDECLARE(FittedLabel)

public:
    enum Cut { CutEnd, CutMiddle };

    FittedLabel(FXComposite* parent, const FXString& text, Cut cut, FXint widest, FXuint options = JUSTIFY_LEFT,
                FXint padLeft = DEFAULT_PAD, FXint padRight = DEFAULT_PAD, FXint padTop = DEFAULT_PAD,
                FXint padBottom = DEFAULT_PAD);

    FXint getDefaultWidth() override;
    // One line high: a text of several lines shows its first.
    FXint getDefaultHeight() override;
    // The text as it is drawn at the label's width; true from IsCut when it is not the whole text.
    FXString ShownText() const;
    bool IsCut() const { return ShownText() != label; }

    long onPaint(FXObject*, FXSelector, void*);
    long onQueryTip(FXObject*, FXSelector, void*);

protected:
    FittedLabel() {}

private:
    Cut cut_ = CutEnd;
    FXint widest_ = 0;
};

// `text` cut to fit `fits` (which tells whether a text fits): "…" in the middle or at the end, cut
// between whole UTF-8 characters; the text itself when it fits.
std::string CutToFit(const std::string& text, FittedLabel::Cut cut, const std::function<bool(const std::string&)>& fits);

}  // namespace moldrake
