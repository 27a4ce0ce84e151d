// The warnings of a conversion into a ShpModel, under their older names (see common/Diagnostics.h).
#pragma once

#include "common/Diagnostics.h"

namespace moldrake {

using ImportWarningKind = WarningKind;
using ImportWarning = Warning;
using ImportWarnings = Warnings;

inline const char* ImportWarningKindName(ImportWarningKind kind) { return WarningKindName(kind); }
inline std::string FormatImportWarning(const ImportWarning& warning) { return FormatWarning(warning); }

}  // namespace moldrake
