/*
 * Maps RGBA images onto a palette of at most 256 entries, and resamples images. PaletteMatcher
 * converts each palette colour once to Oklab and to linear light. It answers nearest-colour
 * queries from cells of a 32 x 32 x 32 grid over Oklab that are built on first use, and it
 * searches every entry when a colour falls outside the grid. RemapToPalette queries the matcher
 * once per pixel, either plainly with a memo or with serpentine Floyd-Steinberg diffusion.
 * ResampleImage resizes in two separable passes built from Taps, and FitSide computes power-of-two
 * sides.
 */
#include "pictures/Remap.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace moldrake {

namespace {

// The part of Oklab that colours of the sRGB cube fill (with a little room).
constexpr float kMin[3] = {0.0f, -0.24f, -0.32f};
// Colours outside these bounds are still answered, by searching every entry.
constexpr float kMax[3] = {1.0001f, 0.28f, 0.21f};

float Component(const Oklab& c, int axis) { return axis == 0 ? c.L : axis == 1 ? c.a : c.b; }

}  // namespace

PaletteMatcher::PaletteMatcher(const Palette& palette) {
    // At most 256 entries: pixels are bytes.
    for (int i = 0; i < palette.NumColours && i < 256 && size_t(3 * i + 2) < palette.Colours.size(); ++i) {
        // The loop ends at an entry whose three bytes would lie past the end of Colours. Each
        // component is multiplied by four, as in PalettePicture, before the Oklab and linear
        // copies are made.
        const uint8_t* c = &palette.Colours[3 * size_t(i)];
        const uint8_t r = uint8_t(c[0] << 2), g = uint8_t(c[1] << 2), b = uint8_t(c[2] << 2);
        Lab.push_back(SrgbToOklab(r, g, b));
        Linear.push_back({SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b)});
    }
    // All 32768 cells start unbuilt (-1), and Nearest builds each one the first time a colour
    // falls into it.
    CellFirst.assign(size_t(kCells) * kCells * kCells, -1);
    CellCount.assign(CellFirst.size(), 0);
}

// Strict less-than keeps the lowest index among equal distances. The result is -1 when there are
// no entries.
int PaletteMatcher::NearestBySearchingAll(const Oklab& colour) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < Lab.size(); ++i) {
        const float d = OklabDistance2(colour, Lab[i]);
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

int PaletteMatcher::BuildCell(int cell, int l, int a, int b) {
    const int at[3] = {l, a, b};
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // Each axis is cut into 32 equal steps; for L the step is 1.0001 / 32, about 0.031.
        const float step = (kMax[k] - kMin[k]) / kCells;
        lo[k] = kMin[k] + step * float(at[k]);
        hi[k] = lo[k] + step;
    }
    // No point of the cell is nearer to any entry than `bound` allows for the entry farthest from
    // the cell's farthest corner; entries whose nearest point of the cell lies beyond it can
    // never win there. The margin keeps rounding from dropping an entry that ties.
    std::vector<double> nearest(Lab.size());
    double bound = INFINITY;
    for (size_t i = 0; i < Lab.size(); ++i) {
        double dMin = 0, dMax = 0;
        for (int k = 0; k < 3; ++k) {
            const double p = Component(Lab[i], k);
            // outside is the gap from the entry to the cell along this axis, or 0 when the entry
            // lies within the cell's range there. far is the distance to the cell's farther face.
            const double outside = p < lo[k] ? lo[k] - p : p > hi[k] ? p - hi[k] : 0.0;
            const double far = std::max(std::fabs(p - lo[k]), std::fabs(p - hi[k]));
            dMin += outside * outside;
            dMax += far * far;
        }
        nearest[i] = dMin;
        // bound ends as the smallest squared distance from any entry to its farthest corner of the
        // cell.
        bound = std::min(bound, dMax);
    }
    bound = bound * 1.001 + 1e-9;
    // A cell's candidates are appended in ascending entry order, so Nearest's first-of-equals rule
    // gives the same answer as the full search.
    CellFirst[size_t(cell)] = int32_t(Candidates.size());
    for (size_t i = 0; i < Lab.size(); ++i)
        if (nearest[i] <= bound) Candidates.push_back(uint8_t(i));
    CellCount[size_t(cell)] = uint16_t(Candidates.size() - size_t(CellFirst[size_t(cell)]));
    return cell;
}

int PaletteMatcher::Nearest(const Oklab& colour) {
    if (Lab.empty()) return -1;
    int at[3];
    for (int k = 0; k < 3; ++k) {
        const float t = (Component(colour, k) - kMin[k]) / (kMax[k] - kMin[k]) * kCells;
        // The test is written as a negation so that a NaN component also falls back to the full
        // search.
        if (!(t >= 0.0f && t < float(kCells))) return NearestBySearchingAll(colour);
        // For example, L = 0.5 gives t = 0.5 / 1.0001 * 32, about 15.998, which is cell 15 on that
        // axis.
        at[k] = int(t);
    }
    const int cell = (at[0] * kCells + at[1]) * kCells + at[2];
    // Building may grow Candidates, so the pointer into it is taken only afterwards.
    if (CellFirst[size_t(cell)] < 0) BuildCell(cell, at[0], at[1], at[2]);
    const uint8_t* list = &Candidates[size_t(CellFirst[size_t(cell)])];
    const int count = CellCount[size_t(cell)];
    int best = -1;
    float bestDistance = 0;
    for (int n = 0; n < count; ++n) {  // ascending entry numbers: the first of equals wins
        const float d = OklabDistance2(colour, Lab[list[n]]);
        if (best < 0 || d < bestDistance) {
            best = list[n];
            bestDistance = d;
        }
    }
    return best;
}

IndexedImage RemapToPalette(const RgbaImage& image, PaletteMatcher& matcher, Dither dither) {
    IndexedImage out;
    out.Width = image.Width;
    out.Height = image.Height;
    const size_t width = size_t(std::max(image.Width, 0)), height = size_t(std::max(image.Height, 0));
    out.Pixels.assign(width * height, 0);
    // Without entries, or without enough RGBA bytes, every pixel stays index 0 while the size is
    // still set.
    if (matcher.Size() == 0 || image.Rgba.size() < width * height * 4) return out;
    if (image.HasTransparency()) {
        out.Alpha.resize(width * height);
        for (size_t i = 0; i < out.Alpha.size(); ++i) out.Alpha[i] = image.Rgba[4 * i + 3];
    }

    // The nearest colour of a source colour without diffusion, remembered: flat art and
    // transparent pixels repeat few colours.
    std::unordered_map<uint32_t, uint8_t> plain;
    auto nearestPlain = [&](const uint8_t* rgb) {
        // The key is r, g and b alone. Alpha takes no part, so a colour maps to the same entry at
        // any alpha.
        const uint32_t key = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        auto it = plain.find(key);
        if (it != plain.end()) return it->second;
        // The matcher has entries here, so Nearest returns 0 to 255, which fits a byte.
        const uint8_t index = uint8_t(matcher.Nearest(SrgbToOklab(rgb[0], rgb[1], rgb[2])));
        plain.emplace(key, index);
        return index;
    };

    if (dither == Dither::None) {
        for (size_t i = 0; i < width * height; ++i) out.Pixels[i] = nearestPlain(&image.Rgba[4 * i]);
        return out;
    }

    // Serpentine Floyd-Steinberg over linear light. The rows of error carry one pixel of margin
    // on each side.
    std::vector<std::array<float, 3>> current(width + 2, {0, 0, 0}), next(width + 2, {0, 0, 0});
    for (size_t y = 0; y < height; ++y) {
        // Odd rows run right to left, so the error is not always pushed the same way.
        const bool leftward = y % 2 == 1;
        // next collects the error for the row below and must start at zero for each row; after the
        // swap, current holds it.
        std::fill(next.begin(), next.end(), std::array<float, 3>{0, 0, 0});
        for (size_t n = 0; n < width; ++n) {
            const size_t x = leftward ? width - 1 - n : n;
            const size_t i = y * width + x;
            const uint8_t* rgba = &image.Rgba[4 * i];
            // Fully transparent pixels neither read error nor spread any.
            if (rgba[3] == 0) {
                out.Pixels[i] = nearestPlain(rgba);
                continue;
            }
            // Slot x + 1 holds pixel x's error. Slots 0 and width + 1 catch the error pushed past
            // the edges, and they are never read.
            const std::array<float, 3>& error = current[x + 1];
            float want[3];
            // The wanted colour is clamped to 0..1, so error beyond that range is dropped.
            for (int k = 0; k < 3; ++k) want[k] = std::clamp(SrgbToLinear(rgba[k]) + error[k], 0.0f, 1.0f);
            const int index = matcher.Nearest(LinearToOklab(want[0], want[1], want[2]));
            out.Pixels[i] = uint8_t(index);
            const std::array<float, 3>& got = matcher.LinearOf(index);
            // ahead is the next pixel in this row's direction, and behind is the one the row has
            // just passed. The four weights, 7, 3, 5 and 1 sixteenths, add up to one.
            const size_t ahead = leftward ? x : x + 2, behind = leftward ? x + 2 : x;
            for (int k = 0; k < 3; ++k) {
                const float e = want[k] - got[k];
                current[ahead][k] += e * (7.0f / 16);
                next[behind][k] += e * (3.0f / 16);
                next[x + 1][k] += e * (5.0f / 16);
                next[ahead][k] += e * (1.0f / 16);
            }
        }
        std::swap(current, next);
    }
    return out;
}

// For example, side 300 with limit 1000 gives cap 512 and size 512. With limit 256, cap and size
// are both 256. A side of 0 or less gives 1.
int FitSide(int side, int limit) {
    int cap = 1;
    while (cap <= limit / 2) cap *= 2;
    int size = 1;
    while (size < side && size < cap) size *= 2;
    return size;
}

namespace {

// The source pixels and weights that make each output pixel along one axis.
struct Tap {
    int First = 0;
    std::vector<float> Weights;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(size_t(std::max(to, 0)));
    const double scale = double(from) / to;
    for (int o = 0; o < to; ++o) {
        Tap& t = taps[size_t(o)];
        if (scale >= 1.0) {  // area: the share of each source pixel in [o, o + 1) * scale
            // Example from 3 to 2, with scale 1.5: output 0 takes source 0 at 2/3 and source 1 at
            // 1/3, and output 1 takes source 1 at 1/3 and source 2 at 2/3.
            const double begin = o * scale, end = (o + 1) * scale;
            t.First = int(std::floor(begin));
            for (int s = t.First; s < from && s < end; ++s)
                t.Weights.push_back(float((std::min(end, s + 1.0) - std::max(begin, double(s))) / scale));
        } else {  // linear between the two nearest source centres
            // Example from 2 to 4: outputs 0 to 3 get centres 0 (clamped from -0.25), 0.25, 0.75
            // and 1 (clamped from 1.25). Their weights are {1, 0}, {0.75, 0.25}, {0.25, 0.75} and
            // {1}.
            const double centre = std::clamp((o + 0.5) * scale - 0.5, 0.0, double(from - 1));
            t.First = std::min(int(centre), from - 1);
            const float f = float(centre - t.First);
            t.Weights = t.First + 1 < from ? std::vector<float>{1 - f, f} : std::vector<float>{1};
        }
    }
    return taps;
}

}  // namespace

RgbaImage ResampleImage(const RgbaImage& image, int width, int height) {
    RgbaImage out;
    if (image.Empty() || width <= 0 || height <= 0) return out;
    // The same size returns a copy that never passes through linear light, so the pixels come back
    // unchanged.
    if (width == image.Width && height == image.Height) {
        out = image;
        return out;
    }
    const size_t w = size_t(image.Width), h = size_t(image.Height);
    const std::vector<Tap> across = Taps(image.Width, width), down = Taps(image.Height, height);
    // Across first, a source row at a time in premultiplied linear light, so that transparent
    // pixels lend no colour.
    std::vector<float> row(w * 4), rows(size_t(width) * h * 4, 0.0f);
    // rows holds the horizontally resampled image, width columns by the source's height, at four
    // floats a pixel.
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* in = &image.Rgba[y * w * 4];
        for (size_t x = 0; x < w; ++x) {
            const float a = in[4 * x + 3] / 255.0f;
            for (int k = 0; k < 3; ++k) row[4 * x + size_t(k)] = SrgbToLinear(in[4 * x + size_t(k)]) * a;
            row[4 * x + 3] = a;
        }
        for (size_t x = 0; x < size_t(width); ++x) {
            float* o = &rows[(y * size_t(width) + x) * 4];
            const Tap& t = across[x];
            for (size_t n = 0; n < t.Weights.size(); ++n) {
                const float* s = &row[(size_t(t.First) + n) * 4];
                for (int k = 0; k < 4; ++k) o[k] += s[k] * t.Weights[n];
            }
        }
    }
    out.Width = width;
    out.Height = height;
    out.Rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < size_t(width); ++x) {
            float sum[4] = {0, 0, 0, 0};
            const Tap& t = down[y];
            for (size_t n = 0; n < t.Weights.size(); ++n) {
                const float* s = &rows[((size_t(t.First) + n) * size_t(width) + x) * 4];
                for (int k = 0; k < 4; ++k) sum[k] += s[k] * t.Weights[n];
            }
            uint8_t* o = &out.Rgba[(y * size_t(width) + x) * 4];
            const float a = std::clamp(sum[3], 0.0f, 1.0f);
            // Colour is divided by alpha to undo the premultiply, and fully transparent pixels get
            // black.
            for (int k = 0; k < 3; ++k) o[k] = a > 0 ? LinearToSrgb(sum[k] / a) : 0;
            o[3] = uint8_t(std::lround(a * 255.0f));
        }
    return out;
}

}  // namespace moldrake
