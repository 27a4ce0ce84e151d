/*
 * Decodes JPEG bytes to 8-bit RGBA with libjpeg, replacing its error exit with a longjmp back into
 * Decode. Warnings about corrupt or truncated data take the same jump. Load checks the data size,
 * then Decode writes pixels straight into the caller's vector through Output and leaves a sentence
 * in Output::Error on failure, which Load passes to diag.
 */
#include "pictures/JpegImage.h"

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdio>

namespace moldrake::jpeg {

namespace {

// libjpeg reports errors through a jump back to the caller; its warnings about damaged or missing
// data are errors here.
struct Errors {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
};

// info->err points at Manager, the first member of Errors, so the cast recovers the Errors that
// holds the jump buffer.
void Stop(j_common_ptr info) { longjmp(reinterpret_cast<Errors*>(info->err)->Jump, 1); }

void Remark(j_common_ptr info, int level) {
    if (level >= 0) return;  // traces
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            Stop(info);
            break;
        default: break;  // remarks on data that still decodes (extra bytes between segments, ...)
    }
}

struct Output {
    std::vector<uint8_t>* Rgba;
    int Width = 0, Height = 0;
    std::string Error;  // a sentence of ours
};

// Everything that may be jumped over lives in `out` or in libjpeg's own memory.
bool Decode(const uint8_t* data, size_t size, Output* out) {
    jpeg_decompress_struct info;
    Errors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = Stop;
    errors.Manager.emit_message = Remark;
    // setjmp returns nonzero when Stop jumps back here. Destroying the decompressor then frees
    // libjpeg's memory, and the caller's vector is cleared by Load.
    if (setjmp(errors.Jump)) {
        out->Error = "the JPEG data is damaged or cut short";
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Load has already capped size at 0x7FFFFFFF, so the cast to unsigned long keeps the whole
    // length.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        out->Error = "the JPEG picture is in CMYK colours, which are not read";
        jpeg_destroy_decompress(&info);
        return false;
    }
    // JCS_EXT_RGBA, a libjpeg-turbo colour space, gives 4 bytes per pixel with an opaque alpha
    // byte.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The buffer is sized once before the scanlines are read, and each row pointer is derived from
    // output_scanline.
    out->Rgba->resize(size_t(info.output_width) * size_t(info.output_height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->Rgba->data() + size_t(info.output_scanline) * size_t(info.output_width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    out->Width = int(info.output_width);
    out->Height = int(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool Load(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& width, int& height, Diagnostics& diag) {
    rgba.clear();
    width = height = 0;
    // An empty input and one too large for the cast in Decode are refused before libjpeg is
    // started.
    if (size == 0 || size > 0x7FFFFFFF)
        return diag.Fail(size ? "the JPEG data is larger than 2 GB" : "the JPEG data is empty");
    Output out;
    out.Rgba = &rgba;
    if (!Decode(data, size, &out)) {
        // A jump can leave the vector partly filled, so it is cleared.
        rgba.clear();
        return diag.Fail(out.Error);
    }
    width = out.Width;
    height = out.Height;
    return true;
}

}  // namespace moldrake::jpeg
