// The BMP layout is a contract: these golden checks change only when the file format does.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <unistd.h>

#include "common/TestPlatform.h"
#include "pictures/Bmp.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using test::InTempDir;

// Each check builds its own ByteReader and seeks to the offset, so no check depends on where an
// earlier read stopped.
uint32_t U32At(const Bytes& b, size_t at) { ByteReader r(b); r.Seek(at); return r.U32(); }
uint16_t U16At(const Bytes& b, size_t at) { ByteReader r(b); r.Seek(at); return r.U16(); }

std::vector<uint8_t> Colours(int n) {
    std::vector<uint8_t> c;
    for (int i = 0; i < n; ++i) c.insert(c.end(), {uint8_t(i % 64), uint8_t(63 - i % 64), uint8_t(i / 4)});
    return c;
}

// For 64 x 64 pixels and a table of 256 colours the file has 14 + 40 header bytes, 256 * 4 = 1024
// table bytes and 64 * 64 = 4096 pixel bytes with no row padding: 54 + 1024 + 4096 = 5174.
TEST(Bmp, SixtyFourSquareWith256Colours) {
    Bytes pixels(64 * 64, 5);
    std::vector<uint8_t> colours = Colours(256);
    // The first three colour components are replaced so that entry 0 of the table can be checked.
    colours[0] = 63, colours[1] = 0, colours[2] = 32;
    Bytes bmp = BuildBmp(64, 64, pixels.data(), colours.data(), 256, 256);
    ASSERT_EQ(bmp.size(), 5174u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32At(bmp, 2), 5174u);
    EXPECT_EQ(U32At(bmp, 6), 0u);
    // Pixel data starts after the headers and the table: 54 + 1024 = 1078.
    EXPECT_EQ(U32At(bmp, 10), 1078u);
    EXPECT_EQ(U32At(bmp, 14), 40u);
    EXPECT_EQ(U32At(bmp, 18), 64u);
    EXPECT_EQ(U32At(bmp, 22), 64u);
    EXPECT_EQ(U16At(bmp, 26), 1);
    EXPECT_EQ(U16At(bmp, 28), 8);
    EXPECT_EQ(U32At(bmp, 30), 0u);
    EXPECT_EQ(U32At(bmp, 34), 4096u);
    EXPECT_EQ(U32At(bmp, 38), 0u);
    EXPECT_EQ(U32At(bmp, 42), 0u);
    EXPECT_EQ(U32At(bmp, 46), 256u);
    EXPECT_EQ(U32At(bmp, 50), 0u);
    // Colour (63, 0, 32) is stored blue, green, red, 0, each shifted left by 2.
    EXPECT_EQ(bmp[54], 128);
    EXPECT_EQ(bmp[55], 0);
    EXPECT_EQ(bmp[56], 252);
    EXPECT_EQ(bmp[57], 0);
    // Every pixel is index 5, so the first pixel byte after the table is 5.
    EXPECT_EQ(bmp[1078], 5);
}

// A row of 6 bytes is padded to 8. The file is therefore 54 header bytes, 2 table entries of 4
// bytes and 2 rows of 8: 78. Its pixel data starts at 54 + 8 = 62.
TEST(Bmp, RowsArePaddedAndStoredBottomUp) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6,          // top row
                          7, 8, 9, 10, 11, 12};      // bottom row
    // No colours are given and the table has 2 entries, so both entries are written black.
    Bytes bmp = BuildBmp(6, 2, pixels.data(), nullptr, 0, 2);
    ASSERT_EQ(bmp.size(), 54u + 8 + 16);
    EXPECT_EQ(U32At(bmp, 34), 16u);
    const Bytes data(bmp.begin() + 62, bmp.end());
    EXPECT_EQ(data, (Bytes{7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
}

// Two colours are given for a table of 255 entries. (10, 20, 30) is stored as 30 << 2, 20 << 2, 10
// << 2, 0 = 120, 80, 40, 0, and (40, 50, 60) as 240, 200, 160, 0. One pixel padded to 4 bytes
// makes 54 + 1020 + 4.
TEST(Bmp, TableEntriesBeyondTheColoursGivenAreBlack) {
    const Bytes pixels = {0};
    const std::vector<uint8_t> two = {10, 20, 30, 40, 50, 60};
    Bytes bmp = BuildBmp(1, 1, pixels.data(), two.data(), 2, 255);
    ASSERT_EQ(bmp.size(), 54u + 4 * 255 + 4);
    EXPECT_EQ(U32At(bmp, 46), 255u);
    EXPECT_EQ(U32At(bmp, 10), 54u + 1020);
    EXPECT_EQ((Bytes(bmp.begin() + 54, bmp.begin() + 62)), (Bytes{120, 80, 40, 0, 240, 200, 160, 0}));
    // The other 253 entries, from byte 62 up to the pixel data at 1074, are all zero.
    for (size_t at = 62; at < 54 + 1020; ++at) ASSERT_EQ(bmp[at], 0) << at;
    // An empty palette: 255 black entries.
    Bytes empty = BuildBmp(1, 1, pixels.data(), nullptr, 0, 255);
    EXPECT_EQ(empty.size(), bmp.size());
    EXPECT_EQ(U32At(empty, 46), 255u);
}

// A width of zero or a negative height gives an empty result rather than a header with no pixels.
TEST(Bmp, NoImageNoBytes) {
    const Bytes pixels = {0};
    EXPECT_TRUE(BuildBmp(0, 1, pixels.data(), nullptr, 0, 1).empty());
    EXPECT_TRUE(BuildBmp(1, -1, pixels.data(), nullptr, 0, 1).empty());
}

// Reads the command's standard output until end of file. It gives an empty string if popen fails.
// The commands redirect stderr into stdout, so a tool's error text shows up in the comparison.
std::string RunCapture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

class BmpImageMagick : public InTempDir {};

// Skipped where the Unix tools are flagged as unavailable or identify is not installed, so a
// missing tool is not reported as a failure.
TEST_F(BmpImageMagick, AnotherReaderSeesTheSizeAndTheColours) {
    if (test::kNoUnixTools) GTEST_SKIP() << test::kNoUnixTools;
    if (access("/usr/bin/identify", X_OK) != 0) GTEST_SKIP() << "ImageMagick's identify is not installed";
    // 3 x 2: top row red, green, blue; bottom row (63,0,32), black, white.
    const Bytes pixels = {0, 1, 2, 3, 4, 5};
    // Six 6-bit colours. The other reader should see each component shifted left by 2: 63 becomes
    // 252 and 32 becomes 128.
    const std::vector<uint8_t> colours = {63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 0, 32, 0, 0, 0, 63, 63, 63};
    ASSERT_TRUE(WriteBmp("t.bmp", 3, 2, pixels.data(), colours.data(), 6, 6, test::Checked()));
    EXPECT_EQ(RunCapture("/usr/bin/identify -format '%w %h' t.bmp 2>&1"), "3 2");
    // txt:- lists every pixel as "x,y: (r,g,b)", with y = 0 the top row.
    std::string txt = RunCapture("/usr/bin/convert t.bmp txt:- 2>&1");
    for (const char* pixel : {"0,0: (252,0,0)", "1,0: (0,252,0)", "2,0: (0,0,252)", "0,1: (252,0,128)",
                              "1,1: (0,0,0)", "2,1: (252,252,252)"})
        EXPECT_NE(txt.find(pixel), std::string::npos) << pixel << " in\n" << txt;
}

// A good file is written first. A second write of different contents is then made to fail, and the
// file must still hold the first bytes.
TEST_F(BmpImageMagick, WriteFailureKeepsTheOldFile) {
    const Bytes pixels = {0, 1, 2, 3};
    ASSERT_TRUE(WriteBmp("t.bmp", 2, 2, pixels.data(), nullptr, 0, 255, test::Checked()));
    Bytes before = Get("t.bmp");
    // The simulated failure comes after 20 bytes, inside the 54-byte header, so the write stops
    // part way through.
    FailNextWriteAfterBytes = 20;
    Diagnostics diag;
    EXPECT_FALSE(WriteBmp("t.bmp", 4, 1, pixels.data(), nullptr, 0, 255, diag));
    EXPECT_EQ(diag.Error, "The file t.bmp could not be written: simulated write failure.");
    EXPECT_EQ(Get("t.bmp"), before);
}

}  // namespace
}  // namespace moldrake
