/*
 * Turns pixel buffers into PNG bytes and back through libpng, and reports each refusal through
 * Diagnostics in the project's own sentences. EncodePng and DecodePng use libpng's simplified
 * png_image interface on memory buffers. EncodeIndexedPng writes a palette image with the classic
 * writer through WriteIndexed, and its bytes collect in a PngSink. Every entry point checks the
 * sides against kMaxSide before it computes any buffer size, and it clears its output first so
 * that a failure leaves the output empty. WritePng encodes in memory and then hands the bytes to
 * WriteFileAtomic.
 */
#include "pictures/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "common/FileUtil.h"

namespace moldrake {

namespace {

// Maps a channel count to the simplified API's pixel layout. Callers have already limited channels
// to 1, 3 or 4.
png_uint_32 FormatOf(int channels) {
    switch (channels) {
        case 1: return PNG_FORMAT_GRAY;
        case 3: return PNG_FORMAT_RGB;
        case 4: return PNG_FORMAT_RGBA;
        default: return 0;
    }
}

// The largest side accepted in either direction. At 4 channels a 16384 x 16384 image is 1 GiB of
// pixels.
const int kMaxSide = 16384;

// Takes long long so that both int sides and libpng's unsigned 32-bit sides print as given.
std::string Size(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

}  // namespace

// libpng's own messages are not passed on: what went wrong is said in the project's words.
bool EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& png,
               Diagnostics& diag) {
    png.clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return diag.Fail("A PNG image is made 1 to 16384 pixels a side; this one is " + Size(width, height) + ".");
    if (channels != 1 && channels != 3 && channels != 4)
        return diag.Fail("A PNG image is made of 1, 3 or 4 channels, not " + std::to_string(channels) + ".");
    // The sizes are multiplied in size_t only after the side checks, so the product is at most
    // 16384 * 16384 * 4. Bytes beyond the needed count are ignored.
    if (pixels.size() < size_t(width) * size_t(height) * size_t(channels))
        return diag.Fail("The image holds fewer pixels than its size of " + Size(width, height) + " needs.");

    // The simplified API needs a zeroed png_image in which only version and the wanted fields are
    // set.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = FormatOf(channels);
    png_alloc_size_t size = 0;
    const char* failed = "The image could not be encoded as PNG.";
    // The first pass, with a null buffer, only measures: libpng stores the needed byte count in
    // size. A row stride of 0 means rows packed at width * channels bytes, and no colormap is
    // given.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return diag.Fail(failed);
    png.resize(size);
    // The second pass writes into the buffer sized by the first. size is updated to the bytes
    // actually written, and the final resize keeps that count.
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
        png.clear();
        return diag.Fail(failed);
    }
    png.resize(size);
    return true;
}

namespace {

// Where libpng's classic writer puts the bytes (its messages are not passed on).
struct PngSink {
    std::vector<uint8_t> Bytes;
};

void SinkWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->Bytes.insert(sink->Bytes.end(), data, data + size);
}
void SinkFlush(png_structp) {}
// Errors jump back to the setjmp in WriteIndexed instead of returning, and warnings are dropped.
void SinkError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SinkWarning(png_structp, png_const_charp) {}

// The classic writer, kept apart so that nothing of the caller's lives across its setjmp.
bool WriteIndexed(const uint8_t* indices, int width, int height, const png_color* palette, int entries, PngSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, SinkError, SinkWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when SinkError jumps here. Both a failed info allocation and a later
    // libpng error free whatever was created.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, sink, SinkWrite, SinkFlush);
    // An 8-bit palette image, so each byte of indices is one pixel's palette index.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, entries);
    png_write_info(png, info);
    // Rows are consecutive runs of width bytes in indices, top row first.
    for (int y = 0; y < height; ++y) png_write_row(png, indices + size_t(y) * size_t(width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeIndexedPng(const std::vector<uint8_t>& indices, int width, int height, const std::vector<uint8_t>& rgbColours,
                      std::vector<uint8_t>& png, Diagnostics& diag) {
    png.clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return diag.Fail("A PNG image is made 1 to 16384 pixels a side; this one is " + Size(width, height) + ".");
    // Trailing bytes that do not make a whole r,g,b triple are ignored: 770 bytes give 256
    // entries.
    const size_t entries = rgbColours.size() / 3;
    if (entries == 0 || entries > 256)
        return diag.Fail("An indexed PNG image has 1 to 256 colours, not " + std::to_string(entries) + ".");
    if (indices.size() < size_t(width) * size_t(height))
        return diag.Fail("The image holds fewer pixels than its size of " + Size(width, height) + " needs.");
    std::vector<png_color> palette(entries);
    for (size_t i = 0; i < entries; ++i)
        palette[i] = {rgbColours[3 * i], rgbColours[3 * i + 1], rgbColours[3 * i + 2]};
    PngSink sink;
    // libpng's bytes go into the sink and move to png only on success, so png stays empty after a
    // failure.
    if (!WriteIndexed(indices.data(), width, height, palette.data(), int(entries), &sink))
        return diag.Fail("The image could not be encoded as an indexed PNG.");
    png = std::move(sink.Bytes);
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height,
               Diagnostics& diag) {
    rgba.clear();
    width = height = 0;
    // The eight signature bytes are checked first, so data that is not PNG gets its own message.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return diag.Fail("It is not a PNG image: it does not start with the PNG signature.");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return diag.Fail("It is a damaged PNG image: its header cannot be read.");
    // Checked before the RGBA buffer is sized, which bounds that buffer at 16384 * 16384 * 4
    // bytes.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(kMaxSide) ||
        image.height > png_uint_32(kMaxSide)) {
        // The header read holds libpng state, and it is released here because finish_read will not
        // run.
        png_image_free(&image);
        return diag.Fail("It is a PNG image of " + Size(image.width, image.height) +
                         "; images of 1 to 16384 pixels a side are read.");
    }
    // Asking for RGBA makes libpng convert every colour type and bit depth, so PNG_IMAGE_SIZE is
    // width * height * 4.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        rgba.clear();
        return diag.Fail("It is a damaged PNG image: its pixels cannot be read.");
    }
    // width and height are set only after the pixels are read, so a failure leaves them at 0.
    width = int(image.width);
    height = int(image.height);
    return true;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height, int channels,
              Diagnostics& diag) {
    std::vector<uint8_t> png;
    Diagnostics encoding;
    // The encoder's reason is collected apart and put into a message that names the path.
    if (!EncodePng(pixels, width, height, channels, png, encoding)) return diag.Fail(CannotWrite(path, Clause(encoding.Error)));
    return WriteFileAtomic(path, png.data(), png.size(), diag);
}

}  // namespace moldrake
