// How the window words what the library reported about a load, a save or a conversion.
#pragma once

#include <string>

#include "common/Diagnostics.h"

namespace moldrake {

// What a message box says around the library's report.
struct MessageWords {
    // Before the error: ending in ':' it runs on into the error ("ship.shp could not be loaded: it
    // is empty."), ending in '.' it stands on a line of its own above it; empty: the error alone.
    std::string Failed;
    std::string Unchanged;  // after the error ("The model is unchanged.")
    std::string Remarks;    // before the warnings ("ship.obj was converted with these changes:")
};

// The one place where the window turns a Diagnostics into text: on failure `Failed` followed by
// the error (or the error alone, as sentences), then `Unchanged`; then `Remarks` with each warning
// on a line of its own. Empty when there is nothing to tell.
std::string DiagnosticsText(const Diagnostics& diag, const MessageWords& words);

// The words of "Load Obj" and "Load glTF" about the file at `path`.
MessageWords ConversionWords(const std::string& path);

}  // namespace moldrake
