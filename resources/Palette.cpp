// PAL palettes: FormatWord, NumColours and 6-bit r,g,b triples.
#include "resources/Palette.h"

#include "common/FileUtil.h"

namespace moldrake {

void Palette::Clear() {
    FormatWord = 0;
    NumColours = 0;
    Colours.clear();
}

bool Palette::Parse(const uint8_t* data, size_t size, Diagnostics& diag) {
    Clear();
    if (data == nullptr || size < 4)
        return diag.Fail("It is too short for a palette (" + std::to_string(size) + " bytes).");
    // A text palette ("JASC-PAL") is not this format.
    if (data[0] == 'J' && data[1] == 'A' && data[2] == 'S' && data[3] == 'C')
        return diag.Fail("It is a JASC text palette, not a PAL palette.");
    ByteReader r(data, size);
    const uint16_t formatWord = r.U16();
    const uint16_t count = r.U16();
    if (count > 256)
        return diag.Fail("It says it holds " + std::to_string(count) + " colours (NumColours); a palette holds at most 256.");
    if (r.Remaining() < size_t(count) * 3)
        return diag.Fail("It is too short for its " + std::to_string(count) + " colours (" + std::to_string(size) +
                         " bytes).");
    FormatWord = formatWord;
    NumColours = count;
    Colours.resize(size_t(count) * 3);
    r.Read(Colours.data(), Colours.size());
    return true;
}

bool Palette::LoadFromFile(const std::string& path, Diagnostics& diag) {
    Clear();
    Bytes bytes;
    return ReadWholeFile(path, bytes, diag) && Parse(bytes, diag);
}

Bytes Palette::EncodePalette(const std::vector<uint8_t>& colours, uint16_t formatWord) {
    ByteWriter w;
    w.U16(formatWord);
    w.U16(uint16_t(colours.size() / 3));
    w.Raw(colours.data(), colours.size() / 3 * 3);
    return w.Out;
}

bool Palette::Colour(int i, uint8_t rgb[3]) const {
    if (i < 0 || i >= int(NumColours) || size_t(i) * 3 + 3 > Colours.size()) {
        rgb[0] = rgb[1] = rgb[2] = 0;
        return false;
    }
    for (int k = 0; k < 3; ++k) rgb[k] = Colours[size_t(i) * 3 + k];
    return true;
}

}  // namespace moldrake
