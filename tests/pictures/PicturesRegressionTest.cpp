// Inputs that once broke a picture reader (found by the fuzz targets in fuzz/). Each is kept as
// the reproducer's bytes; the sanitizer build of the suite (./scripts/test-sanitize) is what
// catches a relapse of an undefined-behaviour finding, the checks below catch the rest.
#include <gtest/gtest.h>

#include "pictures/ImageFile.h"
#include "pictures/PictureBytes.h"

namespace moldrake {
namespace {

// fuzz_image: a JPEG whose Huffman table counts add up to more than 256 codes. stb_image 2.27
// (Debian 12's libstb-dev), which first read JPEG here, wrote past its table for it; JPEG is now
// read by libjpeg-turbo, which refuses the table.
TEST(PicturesRegression, JpegHuffmanTableWithTooManyCodesIsRefused) {
    Bytes jpeg = test::EncodePicture(test::SamplePicture(16, 8), test::PictureKind::Jpeg);
    size_t table = 0;
    for (size_t i = 2; i + 1 < jpeg.size() && !table; ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) table = i;
    ASSERT_GT(table, 0u);
    for (size_t i = table + 5; i < table + 5 + 16; ++i) jpeg[i] = 0xFF;  // 16 x 255 codes
    RgbaImage image;
    Diagnostics diag;
    EXPECT_FALSE(DecodeImage(jpeg, image, diag));
    EXPECT_TRUE(image.Rgba.empty());
    EXPECT_NE(diag.Error.find("the JPEG data is damaged"), std::string::npos) << diag.Error;
}

}  // namespace
}  // namespace moldrake
