// Pictures read for textures. PNG goes through libpng, which gives an indexed file's own palette
// and indices; JPEG through libjpeg-turbo; BMP and TGA through stb_image. stb_image fills data
// that ends early with zeros instead of refusing it, so the BMP and TGA layouts are first checked
// here for the bytes their headers promise.
#include "pictures/ImageFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "common/FileUtil.h"
#include "pictures/JpegImage.h"
#include "pictures/StbImage.h"

namespace moldrake {

namespace {

// Little-endian reads, matching the BMP and TGA header layouts.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// TGA has no signature, so a header is accepted only when its fields hold allowed values. The
// colour map type must be 0 or 1, and the image type must be 1–3 or one of their run-length forms
// 9–11.
bool IsTgaHeader(const uint8_t* d, size_t size) {
    if (size < 18) return false;
    const int mapType = d[1], type = d[2], mapBits = d[7], bits = d[16];
    if (mapType > 1) return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    const bool mapped = type == 1 || type == 9;
    // Colour-mapped types (1 and 9) must have a colour map, and every other type must have none.
    if (mapped != (mapType == 1)) return false;
    if (mapped && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    if (mapped ? (bits != 8 && bits != 16) : (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return false;
    // Width (offset 12) and height (offset 14) must both be nonzero.
    return Le16(d + 12) > 0 && Le16(d + 14) > 0;
}

// The size in a JPEG's frame header, found by walking its segments from the start; false when
// the data ends or the scan begins before a frame header.
bool JpegFrameSize(const uint8_t* d, size_t size, int& width, int& height) {
    // Starts at offset 2, just past the FF D8 start marker that DetectImageFormat checked.
    size_t pos = 2;
    while (pos < size && d[pos] == 0xFF) {
        while (pos < size && d[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return false;
        const uint8_t marker = d[pos++];
        // Marker 0x01 and the restart markers D0–D7 have no length field, so the walk goes
        // straight to the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // Reaching the end-of-image marker (D9) or the start of scan (DA) before any frame header
        // means there is no size to report.
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size) return false;
        const size_t length = size_t(d[pos]) << 8 | d[pos + 1];
        // The length counts its own two bytes, so it cannot be below 2, and the segment must fit
        // in the data that is left.
        if (length < 2 || length > size - pos) return false;
        // C0–CF are frame headers except C4, C8 and CC. After the two length bytes come a
        // precision byte, then the height and the width as 16-bit big-endian values; this is why
        // length must be at least 7.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 7) return false;
            height = d[pos + 3] << 8 | d[pos + 4];
            width = d[pos + 5] << 8 | d[pos + 6];
            return true;
        }
        // pos sits on the length bytes, which the length includes, so this lands on the next
        // marker.
        pos += length;
    }
    return false;
}

// Why an uncompressed BMP is shorter than its header says; "" when its pixels are all there.
std::string BmpShortfall(const uint8_t* d, size_t size) {
    // 26 bytes hold the 14-byte file header plus the 12-byte core header, which is the shortest
    // information header read here.
    if (size < 26) return "the header is cut short";
    const uint64_t pixelsAt = Le32(d + 10);
    const uint32_t infoSize = Le32(d + 14);
    uint64_t width, height, bits, compression = 0;
    // A 12-byte information header has 16-bit width, height and bit count. Larger headers have
    // signed 32-bit sides: a negative height means rows stored top-down, so its magnitude is
    // taken, and a negative width counts as 0.
    if (infoSize == 12) {
        width = Le16(d + 18), height = Le16(d + 20), bits = Le16(d + 24);
    } else {
        if (size < 34) return "the header is cut short";
        const int32_t w = int32_t(Le32(d + 18)), h = int32_t(Le32(d + 22));
        width = w < 0 ? 0 : uint64_t(w);
        height = h < 0 ? uint64_t(-int64_t(h)) : uint64_t(h);
        bits = Le16(d + 28);
        compression = Le32(d + 30);
    }
    if (compression != 0 && compression != 3 && compression != 6) return "";  // refused by the decoder
    // Each row is padded to whole 32-bit words. Width 5 at 24 bits is 120 bits, which gives (120 +
    // 31) / 32 = 4 words, or 16 bytes.
    const uint64_t row = (width * bits + 31) / 32 * 4;
    if (pixelsAt + row * height > size)
        return "the pixel data is cut short (" + std::to_string(size) + " bytes, " +
               std::to_string(pixelsAt + row * height) + " expected)";
    return "";
}

// The same for a TGA file, run-length packets included.
std::string TgaShortfall(const uint8_t* d, size_t size) {
    // Reads the 18-byte header without a size check. DecodeImage only calls this for data that
    // DetectImageFormat judged TGA, which requires IsTgaHeader and so at least 18 bytes.
    const int type = d[2], mapBits = d[7], bits = d[16];
    const uint64_t pixels = uint64_t(Le16(d + 12)) * Le16(d + 14);
    const uint64_t pixelBytes = (uint64_t(bits) + 7) / 8;
    // Pixel data follows the 18-byte header, the image ID of d[0] bytes and, if present, the
    // colour map. The colour map's entry count is at offset 5 and each entry's size is its bits
    // rounded up to bytes, so 15 bits takes 2 bytes.
    uint64_t pos = 18 + uint64_t(d[0]);
    if (d[1] == 1) pos += uint64_t(Le16(d + 5)) * ((uint64_t(mapBits) + 7) / 8);
    if (pos > size) return "the header and colour map are cut short";
    // Types 1–3 are uncompressed and types 9–11 are run-length encoded.
    if (type < 9) {
        if (pos + pixels * pixelBytes > size) return "the pixel data is cut short";
        return "";
    }
    for (uint64_t done = 0; done < pixels;) {
        if (pos >= size) return "the run-length data is cut short";
        const uint8_t packet = d[pos++];
        // A packet's low 7 bits hold the pixel count minus one. With the high bit set it is a run
        // with a single pixel value; otherwise that many raw values follow. 0x83 is a run of 4
        // with one value, and 0x03 is 4 raw values.
        const uint64_t count = (packet & 0x7F) + 1u;
        pos += packet & 0x80 ? pixelBytes : count * pixelBytes;
        if (pos > size) return "the run-length data is cut short";
        done += count;
    }
    return "";
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Returns whatever diag.Fail returns, so callers can return it directly.
bool RefuseSize(int width, int height, Diagnostics& diag) {
    return diag.Fail("the image is " + SizeText(width, height) + " pixels; images above " +
                     SizeText(kMaxImageSide, kMaxImageSide) + " are refused");
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool DecodePngPicture(const uint8_t* data, size_t size, RgbaImage& out, Diagnostics& diag) {
    // The size from the IHDR chunk that opens every PNG, before libpng reads on.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const uint32_t width = Be32(data + 16), height = Be32(data + 20);
        if (width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide))
            return RefuseSize(int(std::min<uint32_t>(width, INT32_MAX)), int(std::min<uint32_t>(height, INT32_MAX)), diag);
    }
    png_image image;
    // libpng's simplified API needs a zeroed png_image with its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return diag.Fail("the PNG header is damaged");
    // Checked again from libpng's own values, which also covers files the offset-12 check above
    // did not match.
    if (image.width > png_uint_32(kMaxImageSide) || image.height > png_uint_32(kMaxImageSide)) {
        png_image_free(&image);
        return RefuseSize(int(image.width), int(image.height), diag);
    }
    const int width = int(image.width), height = int(image.height);
    const size_t count = size_t(width) * size_t(height);
    if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
        // The file's own palette and indices, as they are stored.
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        std::vector<uint8_t> colourMap(256 * 4, 0);
        out.Indices.resize(count);
        // A row stride of 0 lets libpng derive the stride from the width.
        if (!png_image_finish_read(&image, nullptr, out.Indices.data(), 0, colourMap.data())) {
            out = RgbaImage();
            return diag.Fail("the PNG data is damaged or cut short");
        }
        const size_t entries = std::min<size_t>(image.colormap_entries, 256);
        out.IndexColours.assign(colourMap.begin(), colourMap.begin() + ptrdiff_t(entries * 4));
        // Indices past the palette have no colour: opaque black.
        for (size_t i = entries; i < 256; ++i) colourMap[4 * i + 3] = 255;
        out.Rgba.resize(count * 4);
        // Expands every index through the 256-entry map, so any byte value stays in bounds.
        for (size_t i = 0; i < count; ++i) std::memcpy(&out.Rgba[4 * i], &colourMap[4 * size_t(out.Indices[i])], 4);
    } else {
        image.format = PNG_FORMAT_RGBA;
        out.Rgba.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.Rgba.data(), 0, nullptr)) {
            out = RgbaImage();
            return diag.Fail("the PNG data is damaged or cut short");
        }
    }
    out.Width = width;
    out.Height = height;
    return true;
}

}  // namespace

bool RgbaImage::HasTransparency() const {
    // Alpha is every fourth byte, starting at offset 3.
    for (size_t i = 3; i < Rgba.size(); i += 4)
        if (Rgba[i] != 255) return true;
    return false;
}

ImageFormat DetectImageFormat(const uint8_t* d, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Null data counts as unknown, so DecodeImage reports it as an empty file or as not a picture.
    if (!d) return ImageFormat::Unknown;
    // The signature checks run first; TGA, having no signature, is tried last only when none of
    // them match.
    if (size >= 8 && std::memcmp(d, kPng, 8) == 0) return ImageFormat::Png;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFormat::Jpeg;
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::Bmp;
    if (IsTgaHeader(d, size)) return ImageFormat::Tga;
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::Tga: return "TGA";
        case ImageFormat::Unknown: break;
    }
    return "image";
}

bool DecodeImage(const uint8_t* data, size_t size, RgbaImage& image, Diagnostics& diag) {
    // The image is reset first, so every failure below leaves it empty.
    image = RgbaImage();
    const ImageFormat format = DetectImageFormat(data, size);
    if (format == ImageFormat::Unknown)
        return diag.Fail(size == 0 ? "the file is empty" : "not a PNG, JPEG, BMP or TGA image");
    if (format == ImageFormat::Png) return DecodePngPicture(data, size, image, diag);

    const std::string name = ImageFormatName(format);
    const bool isJpeg = format == ImageFormat::Jpeg;
    int width = 0, height = 0;
    // The decoders' own messages are not passed on: what went wrong is said in the project's words.
    if (isJpeg ? !JpegFrameSize(data, size, width, height) : !stb::Info(data, size, width, height))
        return diag.Fail("the " + name + " header is damaged or not supported" +
                         (isJpeg ? std::string(": it has no frame header") : std::string()));
    // The side limit is checked before the shortfall checks and decoding, so oversized pictures
    // are never allocated.
    if (width > kMaxImageSide || height > kMaxImageSide) return RefuseSize(width, height, diag);
    if (width <= 0 || height <= 0)
        return diag.Fail("the " + name + " image is " + SizeText(width, height) + " pixels: it has none");
    // JPEG gets no shortfall check here; JpegImage turns libjpeg's end-of-data warnings into
    // errors instead.
    const std::string shortfall = format == ImageFormat::Bmp ? BmpShortfall(data, size)
                                  : format == ImageFormat::Tga ? TgaShortfall(data, size)
                                                               : std::string();
    if (!shortfall.empty()) return diag.Fail("the " + name + " image is damaged: " + shortfall);
    // A separate Diagnostics holds the JPEG decoder's own sentence. stb::Load gives none, so in
    // that case decoding stays Ok and the generic message below is used.
    Diagnostics decoding;
    const bool loaded = isJpeg ? jpeg::Load(data, size, image.Rgba, image.Width, image.Height, decoding)
                               : stb::Load(data, size, image.Rgba, image.Width, image.Height);
    // The decoder must give the picture its header promised.
    const bool asPromised = image.Width == width && image.Height == height &&
                            image.Rgba.size() == size_t(width) * size_t(height) * 4;
    if (!loaded || !asPromised) {
        image = RgbaImage();
        if (!decoding.Ok()) return diag.Fail(decoding.Error);
        return diag.Fail("the " + name + " data is damaged" + (isJpeg ? " or cut short" : " or not supported") +
                         (loaded ? ": the decoded size differs from the header's" : ""));
    }
    return true;
}

bool ReadImageFile(const std::string& path, RgbaImage& image, Diagnostics& diag) {
    image = RgbaImage();
    Bytes bytes;
    // Decoding is skipped when the file could not be read.
    return ReadWholeFile(path, bytes, diag) && DecodeImage(bytes, image, diag);
}

}  // namespace moldrake
