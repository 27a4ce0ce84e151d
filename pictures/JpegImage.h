// JPEG pictures through libjpeg-turbo (Debian's libjpeg62-turbo-dev), the JPEG decoder the rest of
// the system relies on, kept to a narrow face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Diagnostics.h"

namespace moldrake::jpeg {

// Decodes into 8-bit RGBA (alpha 255). Data that is cut short or damaged is refused, not filled
// in as libjpeg would; `diag` says why in the project's words (libjpeg's are not passed on).
bool Load(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height, Diagnostics& diag);

}  // namespace moldrake::jpeg
