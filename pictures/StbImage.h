// The BMP and TGA decoders of stb_image (Debian's libstb-dev), compiled into this library with
// only those two formats: a narrow face so that the rest of the code sees no stb names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace moldrake::stb {

// The size in the header, without decoding. False when the header is not readable.
bool Info(const uint8_t* data, size_t size, int& width, int& height);
// Decodes into 8-bit RGBA. False when the data is refused (stb_image's reasons are not passed on:
// the caller says what went wrong in its own words).
bool Load(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace moldrake::stb
