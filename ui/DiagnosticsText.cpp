/*
 * Builds the text of a message box from a Diagnostics and the words around it, and supplies the
 * words for model conversions.
 */
#include "ui/DiagnosticsText.h"

namespace moldrake {

std::string DiagnosticsText(const Diagnostics& diag, const MessageWords& words) {
    std::string text;
    if (!diag.Ok()) {
        if (words.Failed.empty())
            text = Sentence(diag.Error);
        else if (words.Failed.back() == ':')
            text = words.Failed + " " + Clause(diag.Error) + ".";
        else
            text = words.Failed + "\n" + Sentence(diag.Error);
        if (!words.Unchanged.empty()) text += "\n" + words.Unchanged;
    }
    if (diag.HasWarnings()) {
        // A blank line separates the error part from the warnings; with no error the warnings open
        // the text.
        if (!text.empty()) text += "\n\n";
        text += words.Remarks;
        for (const Warning& w : diag.List) text += "\n- " + FormatWarning(w);
    }
    return text;
}

MessageWords ConversionWords(const std::string& path) {
    return {path + " was not converted.", "The model is unchanged.", path + " was converted with these changes:"};
}

}  // namespace moldrake
