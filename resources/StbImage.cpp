/*
 * Wraps stb_image's in-memory BMP and TGA decoders. Info reads only the width and height, while
 * Load decodes to 8-bit RGBA. Both refuse empty input or input above INT_MAX before calling stb,
 * because stb takes an int length. On failure the reason stb records becomes the error text, or
 * "unreadable" when it gives none.
 */
#include "resources/StbImage.h"

#include <climits>
#include <cstring>

// Only BMP and TGA (libpng reads PNG, libjpeg-turbo JPEG); the functions stay private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace moldrake::stb {

namespace {

bool Refuse(std::string* error) {
    const char* why = stbi_failure_reason();
    if (error) *error = why && *why ? why : "unreadable";
    return false;
}

}  // namespace

bool Info(const uint8_t* data, size_t size, int& width, int& height, std::string* error) {
    width = height = 0;
    if (size == 0 || size > size_t(INT_MAX)) {
        if (error) *error = size ? "larger than 2 GB" : "empty";
        return false;
    }
    int components = 0;
    if (!stbi_info_from_memory(data, int(size), &width, &height, &components)) return Refuse(error);
    return true;
}

bool Load(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
          std::string* error) {
    rgba.clear();
    width = height = 0;
    if (size == 0 || size > size_t(INT_MAX)) {
        if (error) *error = size ? "larger than 2 GB" : "empty";
        return false;
    }
    int components = 0;
    // The final 4 asks stb for four components whatever the file holds, so rgba always gets width
    // * height * 4 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &components, 4);
    if (!pixels) {
        width = height = 0;
        return Refuse(error);
    }
    rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace moldrake::stb
