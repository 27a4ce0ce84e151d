// Uncompressed 8-bit Windows BMP files written from SPR images.
#pragma once

#include <cstdint>
#include <string>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

// The BMP bytes: colourCount table entries taken from `colours` (6-bit triples, shifted left by
// 2); entries beyond the colours given are black. Rows bottom-up, padded to 4 bytes.
Bytes BuildBmp(int32_t width, int32_t height, const uint8_t* pixels, const uint8_t* colours,
               size_t numColours, int colourCount);
// BuildBmp written beside `path` and renamed into place; false (and `diag` saying why) when there
// is no image or the file could not be written.
bool WriteBmp(const std::string& path, int32_t width, int32_t height, const uint8_t* pixels,
              const uint8_t* colours, size_t numColours, int colourCount, Diagnostics& diag);

}  // namespace moldrake
