/*
 * Wraps stb_image's in-memory BMP and TGA decoders. It reads either the header size alone or the
 * full image as 8-bit RGBA.
 */
#include "pictures/StbImage.h"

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

bool Info(const uint8_t* data, size_t size, int& width, int& height) {
    width = height = 0;
    // stb_image takes the length as int, so empty data and data over INT_MAX bytes are refused
    // before the call.
    if (size == 0 || size > size_t(INT_MAX)) return false;
    int components = 0;
    return stbi_info_from_memory(data, int(size), &width, &height, &components) != 0;
}

bool Load(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
    if (size == 0 || size > size_t(INT_MAX)) return false;
    int components = 0;
    // Asking for 4 components makes stb_image expand any source layout to RGBA, and components
    // receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &components, 4);
    if (!pixels) {
        // Zeroed again so that a refused image always reports 0 x 0.
        width = height = 0;
        return false;
    }
    rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace moldrake::stb
