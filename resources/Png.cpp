/*
 * Converts between pixel buffers and PNG bytes with libpng. EncodePng and DecodePng use the
 * simplified png_image interface: gray, RGB or RGBA in, always 8-bit RGBA out. EncodeIndexedPng
 * uses the classic writer, which sends its bytes to an in-memory PngSink and reports errors
 * through a longjmp back into WriteIndexed. WritePng encodes first and only then writes the file.
 * Each side of an image is limited to 1 to 16384 pixels, and failures come back as false with a
 * message in the optional `error` string.
 */
#include "resources/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "common/FileUtil.h"

namespace moldrake {

namespace {

// Stores the message only when the caller asked for one. Returning false lets callers write
// `return Fail(...)`.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Gives 0 for any other count; EncodePng rejects those counts before it gets here.
png_uint_32 FormatOf(int channels) {
    switch (channels) {
        case 1: return PNG_FORMAT_GRAY;
        case 3: return PNG_FORMAT_RGB;
        case 4: return PNG_FORMAT_RGBA;
        default: return 0;
    }
}

// Besides bounding each side, this caps the largest RGBA buffer at 16384 * 16384 * 4 bytes, which
// is 1 GiB.
const int kMaxSide = 16384;

}  // namespace

bool EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& png,
               std::string* error) {
    png.clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "PNG: the image must be 1 to 16384 pixels a side");
    if (channels != 1 && channels != 3 && channels != 4) return Fail(error, "PNG: 1, 3 or 4 channels");
    // Pixels are rows packed with no gaps. A 10x4 RGB image needs 120 bytes, and any extra bytes
    // are ignored.
    if (pixels.size() < size_t(width) * size_t(height) * size_t(channels))
        return Fail(error, "PNG: fewer pixels than the size says");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = FormatOf(channels);
    png_alloc_size_t size = 0;
    // With a null buffer, libpng only stores the needed size in `size`. The second call fills a
    // buffer of that size, and the final resize trims it to the length actually written. A row
    // stride of 0 means packed rows.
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

namespace {

// Where libpng's classic writer puts the bytes, and why it stopped.
struct PngSink {
    std::vector<uint8_t> Bytes;
    std::string Error;
};

// libpng may call this several times per image; each chunk is appended in order.
void SinkWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->Bytes.insert(sink->Bytes.end(), data, data + size);
}
void SinkFlush(png_structp) {}
// Records the message, then jumps back to the setjmp in WriteIndexed instead of returning to
// libpng. A null message leaves Error empty, and the caller then uses generic text.
void SinkError(png_structp png, png_const_charp message) {
    static_cast<PngSink*>(png_get_error_ptr(png))->Error = message ? message : "";
    png_longjmp(png, 1);
}
// Warnings are dropped; only errors stop the write.
void SinkWarning(png_structp, png_const_charp) {}

// The classic writer, kept apart so that nothing of the caller's lives across its setjmp.
bool WriteIndexed(const uint8_t* indices, int width, int height, const png_color* palette, int entries, PngSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, SinkError, SinkWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when SinkError jumps. Both that path and a failed info struct free
    // what was created and give false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, sink, SinkWrite, SinkFlush);
    // 8-bit palette type: each byte of `indices` is one pixel's palette index, so a row is `width`
    // bytes.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // `entries` has already been checked by the caller to be 1 to 256.
    png_set_PLTE(png, info, palette, entries);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, indices + size_t(y) * size_t(width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeIndexedPng(const std::vector<uint8_t>& indices, int width, int height, const std::vector<uint8_t>& rgbColours,
                      std::vector<uint8_t>& png, std::string* error) {
    png.clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return Fail(error, "PNG: the image must be 1 to 16384 pixels a side");
    // Trailing bytes that do not make a whole triple are dropped: 770 bytes give 256 entries.
    const size_t entries = rgbColours.size() / 3;
    if (entries == 0 || entries > 256) return Fail(error, "PNG: a palette holds 1 to 256 colours");
    // Indices are not checked against `entries` here.
    if (indices.size() < size_t(width) * size_t(height)) return Fail(error, "PNG: fewer pixels than the size says");
    std::vector<png_color> palette(entries);
    for (size_t i = 0; i < entries; ++i)
        palette[i] = {rgbColours[3 * i], rgbColours[3 * i + 1], rgbColours[3 * i + 2]};
    PngSink sink;
    if (!WriteIndexed(indices.data(), width, height, palette.data(), int(entries), &sink))
        return Fail(error, "PNG: " + (sink.Error.empty() ? std::string("the indexed image could not be encoded") : sink.Error));
    png = std::move(sink.Bytes);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
               std::string* error) {
    // Outputs are reset first, so a failure leaves them empty and 0.
    rgba.clear();
    width = height = 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size))
        return Fail(error, std::string("not a PNG image") + (image.message[0] ? std::string(": ") + image.message : ""));
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxSide) ||
        image.height > png_uint_32(kMaxSide)) {
        // Frees what begin_read allocated, because finish_read will not run on this path.
        png_image_free(&image);
        return Fail(error, "PNG: the image must be 1 to 16384 pixels a side");
    }
    // Asking for RGBA makes libpng convert any source format. PNG_IMAGE_SIZE is then width *
    // height * 4: 100x50 gives 20000 bytes.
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
    // The file is written only if encoding succeeded; WriteFileAtomic reports its own failure
    // through `error`.
    return WriteFileAtomic(path, png.data(), png.size(), error);
}

}  // namespace moldrake
