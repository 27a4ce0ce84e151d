// printf-style text for the toolkit's labels and fields.
#pragma once

#include <fx.h>

namespace moldrake {

FXString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace moldrake
