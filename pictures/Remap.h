// Pictures turned into palette indices: the nearest palette colour as the eye sees it (Oklab),
// error diffusion in linear light, and resampling to power-of-two sizes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/ByteReader.h"
#include "pictures/ColourSpace.h"
#include "pictures/ImageFile.h"
#include "resources/Palette.h"

namespace moldrake {

// The palette entry nearest to a colour in Oklab, with the first of equals winning: the same
// answer as NearestPaletteColour's search of every entry, found faster. The Oklab space is cut
// into cells; each cell keeps (built on first use) the entries that can be the nearest to some
// point in it, so that a query compares only those.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const Palette& palette);

    int Size() const { return int(Lab.size()); }
    const Oklab& LabOf(int i) const { return Lab[size_t(i)]; }
    // Linear-light red, green, blue of entry i (0..1).
    const std::array<float, 3>& LinearOf(int i) const { return Linear[size_t(i)]; }

    // -1 for an empty palette.
    int Nearest(const Oklab& colour);
    int NearestBySearchingAll(const Oklab& colour) const;

private:
    static constexpr int kCells = 32;  // per axis
    std::vector<Oklab> Lab;
    std::vector<std::array<float, 3>> Linear;
    std::vector<int32_t> CellFirst;      // per cell: first candidate in Candidates, -1 before it is built
    std::vector<uint16_t> CellCount;     // per cell: its number of candidates
    std::vector<uint8_t> Candidates;     // entry numbers (a palette has at most 256)

    int BuildCell(int cell, int l, int a, int b);
};

enum class Dither { FloydSteinberg, None };

// An image in palette indices. `Alpha` holds Width x Height bytes when the picture was not
// opaque everywhere, and is empty otherwise.
struct IndexedImage {
    int Width = 0;
    int Height = 0;
    Bytes Pixels;
    Bytes Alpha;
};

// Each pixel to the nearest palette colour in Oklab; with FloydSteinberg the difference is spread
// over the neighbours in linear light (serpentine rows). Pixels with alpha 0 take their own
// nearest colour and neither take nor give error; the alpha values are kept as they are.
// `palette` must have colours.
IndexedImage RemapToPalette(const RgbaImage& image, PaletteMatcher& matcher, Dither dither);

// The power-of-two size a side of `side` pixels gets under a limit of `limit`: the smallest power of
// two not below the side, but no more than the largest power of two within the limit.
int FitSide(int side, int limit);
// Resamples in linear light with alpha-weighted colours: an area average where a side shrinks,
// linear interpolation where it grows. Indices of an indexed picture are dropped.
RgbaImage ResampleImage(const RgbaImage& image, int width, int height);

}  // namespace moldrake
