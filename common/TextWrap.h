// Long lines of a message broken at spaces, for boxes that grow as wide as their longest line.
#pragma once

#include <string>

namespace moldrake {

// Breaks every line longer than `width` characters at its last space within the width (a word
// longer than the width stays whole). The lines that continue a "- " item are indented by two
// spaces, so a list stays readable.
std::string WrapLines(const std::string& text, size_t width);

}  // namespace moldrake
