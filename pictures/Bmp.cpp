// Uncompressed 8-bit Windows BMP files.
#include "pictures/Bmp.h"

#include "common/FileUtil.h"

namespace moldrake {

Bytes BuildBmp(int32_t width, int32_t height, const uint8_t* pixels, const uint8_t* colours, size_t numColours,
               int colourCount) {
    // A non-positive size or missing pixels gives empty Bytes, which WriteBmp reports as having no
    // image.
    if (width <= 0 || height <= 0 || pixels == nullptr) return {};
    // A negative count is treated as no colour table at all.
    if (colourCount < 0) colourCount = 0;
    // Rows are padded to a multiple of 4 bytes; width 5 gives (5 + 3) / 4 * 4 = 8, so 3 padding
    // bytes per row.
    const uint64_t rowLength = (uint64_t(width) + 3) / 4 * 4;
    const uint64_t imageSize = rowLength * uint64_t(height);
    // The 54 bytes are the 14-byte file header plus the 40-byte information header written below;
    // each colour table entry takes 4 bytes.
    const uint64_t dataOffset = 54 + 4 * uint64_t(colourCount);
    // The header's size fields are 32-bit, so anything larger is refused. The 64-bit sums keep
    // this test itself from overflowing.
    if (dataOffset + imageSize > UINT32_MAX) return {};

    ByteWriter w;
    w.Out.reserve(size_t(dataOffset + imageSize));
    // File header.
    w.Raw("BM", 2);
    w.U32(uint32_t(dataOffset + imageSize));
    w.U16(0);
    w.U16(0);
    w.U32(uint32_t(dataOffset));
    // Information header.
    w.U32(40);
    w.I32(width);
    w.I32(height);  // positive: rows bottom-up
    w.U16(1);
    w.U16(8);
    w.U32(0);
    w.U32(uint32_t(imageSize));
    w.U32(0);
    w.U32(0);
    w.U32(uint32_t(colourCount));
    w.U32(0);
    // Colour table: blue, green, red, 0; entries beyond the colours given are black.
    for (int i = 0; i < colourCount; ++i) {
        if (colours != nullptr && size_t(i) < numColours) {
            const uint8_t* c = colours + size_t(i) * 3;
            // The components are stored 6-bit and shifted left by 2 to make them 8-bit; 63 becomes
            // 252. They are written in reverse, c[2] first, because BMP stores blue first.
            w.U8(uint8_t(c[2] << 2));
            w.U8(uint8_t(c[1] << 2));
            w.U8(uint8_t(c[0] << 2));
        } else {
            w.Zeros(3);
        }
        w.U8(0);
    }
    // Pixels, bottom row first, each row padded to a multiple of 4 bytes.
    const size_t padding = size_t(rowLength - uint64_t(width));
    // The caller's rows are top row first. The positive height in the header makes readers expect
    // the bottom row first, so y counts down.
    for (int32_t y = height - 1; y >= 0; --y) {
        w.Raw(pixels + size_t(y) * size_t(width), size_t(width));
        w.Zeros(padding);
    }
    return w.Out;
}

bool WriteBmp(const std::string& path, int32_t width, int32_t height, const uint8_t* pixels, const uint8_t* colours,
              size_t numColours, int colourCount, Diagnostics& diag) {
    Bytes bytes = BuildBmp(width, height, pixels, colours, numColours, colourCount);
    if (bytes.empty())
        return diag.Fail(CannotWrite(path, "there is no image of " + std::to_string(width) + " x " +
                                               std::to_string(height) + " pixels to write"));
    // Only a built image reaches the file; any write failure is reported through diag by
    // WriteFileAtomic.
    return WriteFileAtomic(path, bytes, diag);
}

}  // namespace moldrake
