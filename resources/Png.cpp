#include "resources/Png.h"

#include <png.h>

#include <cstring>

#include "common/FileUtil.h"

namespace moldrake {

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

png_uint_32 FormatOf(int channels) {
    switch (channels) {
        case 1: return PNG_FORMAT_GRAY;
        case 3: return PNG_FORMAT_RGB;
        case 4: return PNG_FORMAT_RGBA;
        default: return 0;
    }
}

const int kMaxSide = 16384;

}  // namespace

bool EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& png,
               std::string* error) {
    png.clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "PNG: the image must be 1 to 16384 pixels a side");
    if (channels != 1 && channels != 3 && channels != 4) return Fail(error, "PNG: 1, 3 or 4 channels");
    if (pixels.size() < size_t(width) * size_t(height) * size_t(channels))
        return Fail(error, "PNG: fewer pixels than the size says");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = FormatOf(channels);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG: ") + image.message);
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
        png.clear();
        return Fail(error, std::string("PNG: ") + image.message);
    }
    png.resize(size);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
               std::string* error) {
    rgba.clear();
    width = height = 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size))
        return Fail(error, std::string("not a PNG image") + (image.message[0] ? std::string(": ") + image.message : ""));
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxSide) ||
        image.height > png_uint_32(kMaxSide)) {
        png_image_free(&image);
        return Fail(error, "PNG: the image must be 1 to 16384 pixels a side");
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        rgba.clear();
        return Fail(error, std::string("PNG: ") + image.message);
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height, int channels,
              std::string* error) {
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, width, height, channels, png, error)) return false;
    return WriteFileAtomic(path, png.data(), png.size(), error);
}

}  // namespace moldrake
