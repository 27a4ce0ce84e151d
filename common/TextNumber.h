// Conversion of the text in a field to a number, the way every panel reads its fields:
// leading white space skipped, an optional sign, the longest run of decimal digits;
// 0 when there are no digits. Callers cut the result to their field's width.
#pragma once

#include <string>

namespace moldrake {

// Sets *ok to whether the text holds any digit there (no digits: not a number).
long long TextToInteger(const std::string& text, bool* ok = nullptr);

// Decimal fraction: the longest prefix forming a decimal number (sign, fraction, exponent),
// 0 when there is none. Sets *ok to whether any number was found.
double TextToDecimal(const std::string& text, bool* ok = nullptr);

}  // namespace moldrake
