/*
 * Checks that EncodePng and DecodePng round-trip grey, RGB and RGBA pixels, and that they refuse
 * inconsistent sizes, unsupported channel counts and data that is not a PNG. Decoding always
 * yields four bytes per pixel. It also checks that WritePng replaces a file only when encoding
 * succeeds.
 */
#include "resources/Png.h"

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/TempDir.h"

namespace moldrake {

TEST(PngTest, RoundTripsEveryChannelCount) {
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE(channels);
        const int width = 5, height = 3;
        std::vector<uint8_t> pixels(size_t(width * height * channels));
        // The values wrap at 256, so the pixels hold varied bytes.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
        std::vector<uint8_t> png;
        std::string error;
        ASSERT_TRUE(EncodePng(pixels, width, height, channels, png, &error)) << error;
        ASSERT_GE(png.size(), 8u);
        // The second byte of the PNG signature is 'P'.
        EXPECT_EQ(png[1], 'P');

        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(DecodePng(png.data(), png.size(), rgba, w, h, &error)) << error;
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        // Decoding always gives four bytes per pixel, whatever channel count was encoded.
        ASSERT_EQ(rgba.size(), size_t(width * height * 4));
        for (int p = 0; p < width * height; ++p) {
            const uint8_t* in = &pixels[size_t(p * channels)];
            const uint8_t* out = &rgba[size_t(p * 4)];
            // A grey value comes back in both the red and blue bytes.
            if (channels == 1) {
                EXPECT_EQ(out[0], in[0]);
                EXPECT_EQ(out[2], in[0]);
            } else {
                EXPECT_EQ(out[0], in[0]);
                EXPECT_EQ(out[1], in[1]);
                EXPECT_EQ(out[2], in[2]);
            }
            // Images without alpha decode as opaque, with alpha 255.
            EXPECT_EQ(out[3], channels == 4 ? in[3] : 255);
        }
    }
}

TEST(PngTest, RefusesWhatIsNotAnImage) {
    std::vector<uint8_t> png, rgba;
    std::string error;
    // Three bytes are fewer than the 2 * 2 * 3 = 12 an RGB image of that size needs.
    EXPECT_FALSE(EncodePng({1, 2, 3}, 2, 2, 3, png, &error)) << "fewer pixels than the size";
    // Twelve bytes are enough here, but two channels are refused.
    EXPECT_FALSE(EncodePng(std::vector<uint8_t>(12), 2, 2, 2, png, &error)) << "two channels";
    EXPECT_FALSE(EncodePng(std::vector<uint8_t>(12), 0, 2, 3, png, &error));

    ASSERT_TRUE(EncodePng(std::vector<uint8_t>(12, 7), 2, 2, 3, png, &error));
    int w = 0, h = 0;
    const uint8_t text[] = "not a png at all";
    EXPECT_FALSE(DecodePng(text, sizeof text, rgba, w, h, &error));
    EXPECT_FALSE(error.empty());
    // Half the bytes of a valid PNG fail to decode, and rgba is left empty.
    EXPECT_FALSE(DecodePng(png.data(), png.size() / 2, rgba, w, h, &error)) << "cut in half";
    EXPECT_TRUE(rgba.empty());
    // A null pointer with length zero fails.
    EXPECT_FALSE(DecodePng(nullptr, 0, rgba, w, h, &error));
}

class PngFileTest : public test::TempDir {};

TEST_F(PngFileTest, WritePngKeepsTheOldFileWhenItFails) {
    const std::string path = P("shot.png");
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    std::string error;
    // Two bytes for a 4 * 4 RGB image fail, and the existing file keeps its text "old".
    EXPECT_FALSE(WritePng(path, {1, 2}, 4, 4, 3, &error));
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(path, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
    // 48 = 4 * 4 * 3 bytes succeed and replace the file.
    ASSERT_TRUE(WritePng(path, std::vector<uint8_t>(48, 200), 4, 4, 3, &error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, kept));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(DecodePng(kept.data(), kept.size(), rgba, w, h, &error));
    EXPECT_EQ(rgba[0], 200);
}

}  // namespace moldrake
