// Picture files made in memory for the tests and the fuzz seeds: PNG (RGBA and indexed) through
// the program's own PNG writer, 8-bit BMP through its BMP writer, JPEG through libjpeg-turbo,
// 24- and 32-bit BMP and TGA through stb_image_write (Debian's libstb-dev), and an 8-bit
// colour-mapped TGA laid out here.
#pragma once

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/ByteReader.h"
#include "pictures/Bmp.h"
#include "pictures/ImageFile.h"
#include "pictures/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace moldrake::test {

// A little of everything: a hue ramp across, light to dark down, a translucent corner.
inline RgbaImage SamplePicture(int width, int height, bool translucent = false) {
    return MakeRgbaImage(width, height, [&](int x, int y, uint8_t* o) {
        o[0] = uint8_t(x * 255 / std::max(width - 1, 1));
        o[1] = uint8_t(y * 255 / std::max(height - 1, 1));
        o[2] = uint8_t((x + y) * 160 / std::max(width + height - 2, 1));
        o[3] = translucent && x < width / 2 && y < height / 2 ? uint8_t(x * 40) : 255;
    });
}

enum class PictureKind { PngRgba, PngIndexed, Jpeg, Bmp8, Bmp24, Bmp32, Tga, TgaRle, TgaMapped };

namespace detail {
inline void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
// A grey-level palette of 256 entries and each pixel's index in it (the green component).
inline std::vector<uint8_t> GreenIndices(const RgbaImage& p) {
    std::vector<uint8_t> indices(size_t(p.Width) * size_t(p.Height));
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = p.Rgba[4 * i + 1];
    return indices;
}
// Baseline JPEG of the RGB bytes, at quality 95 without chroma subsampling.
inline Bytes Jpeg(const std::vector<uint8_t>& rgb, int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * size_t(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
}  // namespace detail

// The picture in the given file layout. The indexed layouts (PngIndexed, Bmp8, TgaMapped) store
// the green component as an index into a grey ramp.
inline Bytes EncodePicture(const RgbaImage& p, PictureKind kind) {
    Bytes out;
    std::vector<uint8_t> rgb(size_t(p.Width) * size_t(p.Height) * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        for (int k = 0; k < 3; ++k) rgb[3 * i + size_t(k)] = p.Rgba[4 * i + size_t(k)];
    Diagnostics unused;  // the pictures are made of valid sizes: the encoders do not refuse them
    switch (kind) {
        case PictureKind::PngRgba: EncodePng(p.Rgba, p.Width, p.Height, 4, out, unused); break;
        case PictureKind::PngIndexed: {
            std::vector<uint8_t> grey;
            for (int i = 0; i < 256; ++i) grey.insert(grey.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
            EncodeIndexedPng(detail::GreenIndices(p), p.Width, p.Height, grey, out, unused);
            break;
        }
        case PictureKind::Jpeg: out = detail::Jpeg(rgb, p.Width, p.Height); break;
        case PictureKind::Bmp8: {
            std::vector<uint8_t> grey;  // 6-bit, as the BMP writer takes palettes
            for (int i = 0; i < 256; ++i) grey.insert(grey.end(), {uint8_t(i >> 2), uint8_t(i >> 2), uint8_t(i >> 2)});
            out = BuildBmp(p.Width, p.Height, detail::GreenIndices(p).data(), grey.data(), 256, 256);
            break;
        }
        case PictureKind::Bmp24: stbi_write_bmp_to_func(detail::Append, &out, p.Width, p.Height, 3, rgb.data()); break;
        case PictureKind::Bmp32: stbi_write_bmp_to_func(detail::Append, &out, p.Width, p.Height, 4, p.Rgba.data()); break;
        case PictureKind::Tga:
        case PictureKind::TgaRle:
            stbi_write_tga_with_rle = kind == PictureKind::TgaRle;
            stbi_write_tga_to_func(detail::Append, &out, p.Width, p.Height, 4, p.Rgba.data());
            stbi_write_tga_with_rle = 1;
            break;
        case PictureKind::TgaMapped: {
            ByteWriter w;
            w.U8(0), w.U8(1), w.U8(1);        // no id, a colour map, colour-mapped pixels
            w.U16(0), w.U16(256), w.U8(24);   // the map: 256 entries of b, g, r
            w.U16(0), w.U16(0), w.U16(uint16_t(p.Width)), w.U16(uint16_t(p.Height));
            w.U8(8), w.U8(0x20);              // 8-bit indices, top row first
            for (int i = 0; i < 256; ++i) w.U8(uint8_t(i)), w.U8(uint8_t(i)), w.U8(uint8_t(i));
            const std::vector<uint8_t> indices = detail::GreenIndices(p);
            w.Raw(indices.data(), indices.size());
            out = w.Out;
            break;
        }
    }
    return out;
}

}  // namespace moldrake::test
