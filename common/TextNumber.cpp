#include "common/TextNumber.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace moldrake {

long long TextToInteger(const std::string& text, bool* ok) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    const long long limit = 1LL << 40;  // far beyond any field width; stops overflow
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (value < limit) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (ok) *ok = i > digits;
    return negative ? -value : value;
}

double TextToDecimal(const std::string& text, bool* ok) {
    // strtod follows the C locale's decimal point; the program never changes LC_NUMERIC.
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    bool found = end != begin;
    // strtod also accepts "inf", "nan" and hexadecimal floats; a field holds decimals only.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
        found = false;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        v = 0;  // "0x..." reads as the decimal 0
        found = true;
    }
    if (!found) v = 0;
    if (ok) *ok = found;
    return v;
}

}  // namespace moldrake
