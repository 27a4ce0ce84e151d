// PAL palettes (HARDWAR.PAL and palettes embedded in SPR images).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

class Palette {
public:
    uint16_t FormatWord = 0;
    uint16_t NumColours = 0;
    std::vector<uint8_t> Colours;  // 3 * NumColours bytes, 6-bit components

    void Clear();
    // Refuses a text palette ("JASC") and more than 256 colours; a buffer shorter than its colours
    // is refused as well. False leaves the palette empty, `diag` saying why.
    bool Parse(const uint8_t* data, size_t size, Diagnostics& diag);
    bool Parse(const Bytes& bytes, Diagnostics& diag) { return Parse(bytes.data(), bytes.size(), diag); }
    bool LoadFromFile(const std::string& path, Diagnostics& diag);

    // 6-bit components of colour i; black (and false) when i is not below NumColours.
    bool Colour(int i, uint8_t rgb[3]) const;

    // The palette in PAL layout (what Parse reads back).
    Bytes Encode() const { return EncodePalette(Colours, FormatWord); }
    // PAL bytes of `colours` (6-bit r,g,b triples; NumColours is their number / 3).
    static Bytes EncodePalette(const std::vector<uint8_t>& colours, uint16_t formatWord = 0);
};

}  // namespace moldrake
