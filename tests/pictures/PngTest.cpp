/*
 * Tests the PNG encoder and decoder: pixels with 1, 3 or 4 channels go through EncodePng and come
 * back from DecodePng as four bytes per pixel. Bad pixel buffers, sizes and channel counts, and
 * bytes that are not a whole PNG, are refused with the project's own sentence in
 * Diagnostics::Error. WritePng is checked to leave an existing file untouched when encoding fails.
 */
#include "pictures/Png.h"

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/TempDir.h"

namespace moldrake {

TEST(PngTest, RoundTripsEveryChannelCount) {
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        const int width = 5, height = 3;
        std::vector<uint8_t> pixels(size_t(width * height * channels));
        // Bytes wrap modulo 256 (i = 7 gives 270, stored as 14), so neighbouring channels differ
        // and a swapped channel would show.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> png;
        Diagnostics diag;
        ASSERT_TRUE(EncodePng(pixels, width, height, channels, png, diag)) << diag.Error;
        ASSERT_GE(png.size(), 8u);
        // The second byte of the PNG signature is 'P'.
        EXPECT_EQ(png[1], 'P');

        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), rgba, w, h, diag)) << diag.Error;
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        ASSERT_EQ(rgba.size(), size_t(width * height * 4));
        for (int p = 0; p < width * height; ++p) {
            const uint8_t* in = &pixels[size_t(p * channels)];
            const uint8_t* out = &rgba[size_t(p * 4)];
            // A grey pixel spreads its one value over red, green and blue, so red and blue both
            // equal the input.
            if (channels == 1) {
                EXPECT_EQ(out[0], in[0]);
                EXPECT_EQ(out[2], in[0]);
            } else {
                EXPECT_EQ(out[0], in[0]);
                EXPECT_EQ(out[1], in[1]);
                EXPECT_EQ(out[2], in[2]);
            }
            // Without an alpha channel the decoded pixel is fully opaque.
            EXPECT_EQ(out[3], channels == 4 ? in[3] : 255);
        }
    }
}

// The reasons are the project's sentences, never libpng's own messages.
TEST(PngTest, RefusesWhatIsNotAnImage) {
    std::vector<uint8_t> png, rgba;
    // The reason of a refused encoding ("" when it was not refused).
    auto encode = [&](const std::vector<uint8_t>& pixels, int width, int height, int channels) {
        Diagnostics diag;
        return EncodePng(pixels, width, height, channels, png, diag) ? std::string() : diag.Error;
    };
    EXPECT_NE(encode({1, 2, 3}, 2, 2, 3).find("fewer pixels than its size"), std::string::npos);
    // 12 bytes cover 2 x 2 x 2, so it is the channel count that is refused, not the size.
    EXPECT_NE(encode(std::vector<uint8_t>(12), 2, 2, 2).find("1, 3 or 4 channels, not 2"), std::string::npos);
    EXPECT_NE(encode(std::vector<uint8_t>(12), 0, 2, 3).find("this one is 0 x 2 pixels"), std::string::npos);

    Diagnostics diag;
    ASSERT_TRUE(EncodePng(std::vector<uint8_t>(12, 7), 2, 2, 3, png, diag)) << diag.Error;
    int w = 0, h = 0;
    const uint8_t text[] = "not a png at all";
    const std::pair<std::vector<uint8_t>, const char*> refused[] = {
        {std::vector<uint8_t>(text, text + sizeof text), "It is not a PNG image: it does not start with the PNG signature."},
        {std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)), "It is a damaged PNG image"},
        {{}, "It is not a PNG image"},
    };
    for (const auto& [bytes, reason] : refused) {
        Diagnostics refusal;
        // Empty input is passed as a null pointer with size zero.
        EXPECT_FALSE(DecodePng(bytes.empty() ? nullptr : bytes.data(), bytes.size(), rgba, w, h, refusal));
        // rfind at position 0 checks that the error begins with the expected reason.
        EXPECT_EQ(refusal.Error.rfind(reason, 0), 0u) << refusal.Error;
        EXPECT_TRUE(rgba.empty());
    }
}

class PngFileTest : public test::TempDir {};

TEST_F(PngFileTest, WritePngKeepsTheOldFileWhenItFails) {
    const std::string path = P("shot.png");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    Diagnostics diag;
    // Two bytes cannot fill 4 x 4 x 3 = 48, so encoding is refused before the file is touched.
    EXPECT_FALSE(WritePng(path, {1, 2}, 4, 4, 3, diag));
    EXPECT_NE(diag.Error.find(path + " could not be written: the image holds fewer pixels"), std::string::npos)
        << diag.Error;
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(path, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
    Diagnostics again;
    // Exactly 48 bytes, enough for the 4 x 4 RGB image.
    ASSERT_TRUE(WritePng(path, std::vector<uint8_t>(48, 200), 4, 4, 3, again)) << again.Error;
    ASSERT_TRUE(ReadWholeFile(path, kept));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(DecodePng(kept.data(), kept.size(), rgba, w, h, again));
    EXPECT_EQ(rgba[0], 200);
}

}  // namespace moldrake
