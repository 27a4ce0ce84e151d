/*
 * Formats printf-style arguments into an FXString, first into a 256-byte stack buffer, then, if
 * vsnprintf reports a longer result, again into a heap buffer sized from that length.
 */
#include "ui/FormatText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace moldrake {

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
