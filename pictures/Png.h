// PNG images through libpng: pictures of the 3d view and glTF textures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Diagnostics.h"

namespace moldrake {

// Encodes 8-bit pixels, top row first, `channels` bytes a pixel (1 grey, 3 RGB, 4 RGBA).
bool EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& png,
               Diagnostics& diag);
// Encodes an 8-bit indexed PNG: one index a pixel, top row first, and its palette as 8-bit
// r,g,b triples (1 to 256 entries, written in the order given).
bool EncodeIndexedPng(const std::vector<uint8_t>& indices, int width, int height, const std::vector<uint8_t>& rgbColours,
                      std::vector<uint8_t>& png, Diagnostics& diag);
// Decodes any PNG into RGBA, 8 bits a channel. Refuses images over 16384 pixels a side.
bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
               Diagnostics& diag);
// EncodePng, then the file written beside `path` and renamed into place.
bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height, int channels,
              Diagnostics& diag);

}  // namespace moldrake
