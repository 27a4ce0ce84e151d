// Texture-like pictures made here for the remap measurements (no game files): brushed metal
// panels, rust, concrete, a smooth gradient, coloured noise, a photo-like landscape and art drawn
// in the demo palette's colours with soft edges. Shared by the quality table and the speed
// benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/ColourSpace.h"
#include "pictures/ImageFile.h"
#include "resources/Palette.h"

namespace moldrake::bench {

// Smooth value noise in 0..1, repeatable from its seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : Seed(seed) {}
    double At(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = int(fx), iy = int(fy);
        const double tx = Smooth(x - fx), ty = Smooth(y - fy);
        const double a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }
    // Fractal sum of `octaves` layers, in 0..1.
    double Fractal(double x, double y, int octaves) const {
        double sum = 0, weight = 1, total = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += At(x, y) * weight;
            total += weight;
            x *= 2.03, y *= 2.03, weight *= 0.5;
        }
        return sum / total;
    }

private:
    uint32_t Seed;
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Hash(int x, int y) const {
        uint32_t h = Seed ^ uint32_t(x) * 0x27d4eb2dU ^ uint32_t(y) * 0x165667b1U;
        h ^= h >> 15, h *= 0x2c1b3c6dU, h ^= h >> 12, h *= 0x297a2d39U, h ^= h >> 15;
        return (h & 0xFFFFFF) / double(0xFFFFFF);
    }
};

struct NamedPicture {
    std::string Name;
    std::string File;  // a file name stem
    RgbaImage Picture;
};

inline uint8_t Byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A picture of `width` x `height` from a function giving r, g, b in 0..1 (sRGB) at each pixel.
inline RgbaImage Paint(int width, int height, const std::function<void(int, int, double*)>& pixel) {
    return MakeRgbaImage(width, height, [&](int x, int y, uint8_t* o) {
        double rgb[3] = {0, 0, 0};
        pixel(x, y, rgb);
        for (int k = 0; k < 3; ++k) o[k] = Byte(rgb[k]);
        o[3] = 255;
    });
}

inline double Mix(double a, double b, double t) { return a + (b - a) * t; }

// Brushed steel plates with seams and rivets, lit from the top left.
inline RgbaImage MetalPanel(int size) {
    const Noise brush(11), stain(12);
    const int plate = std::max(size / 4, 8);
    return Paint(size, size, [&](int x, int y, double* c) {
        const double streak = brush.Fractal(x / 40.0, y / 1.5, 4);
        const double light = 0.85 + 0.15 * (1 - (x + y) / (2.0 * size));
        double v = (0.48 + 0.18 * streak + 0.06 * stain.Fractal(x / 30.0, y / 30.0, 3)) * light;
        const int px = x % plate, py = y % plate;
        if (px == 0 || py == 0) v *= 0.35;                  // seam
        else if (px == 1 || py == 1) v = std::min(1.0, v * 1.3);  // its lit edge
        for (int rx : {6, plate - 6})
            for (int ry : {6, plate - 6}) {
                const double dx = px - rx, dy = py - ry, d = std::sqrt(dx * dx + dy * dy);
                if (d < 3.2) v = 0.35 + 0.45 * std::clamp(1 - (dx + dy) / 4.5, 0.0, 1.0) * (1 - d / 4);
            }
        c[0] = v * 0.93, c[1] = v * 0.97, c[2] = v * 1.04;
    });
}

// Painted metal eaten by rust: blotches with soft edges, pitting and streaks running down.
inline RgbaImage Rust(int size) {
    const Noise shape(21), grain(22), run(23);
    return Paint(size, size, [&](int x, int y, double* c) {
        const double n = shape.Fractal(x / 48.0, y / 48.0, 5) + 0.12 * run.Fractal(x / 6.0, y / 60.0, 3);
        const double rust = std::clamp((n - 0.47) * 8, 0.0, 1.0);
        const double g = grain.Fractal(x / 2.5, y / 2.5, 3);
        const double paint[3] = {0.22 + 0.05 * g, 0.36 + 0.05 * g, 0.30 + 0.04 * g};
        const double dark = 0.55 + 0.6 * g;
        const double brown[3] = {0.52 * dark, 0.26 * dark, 0.10 * dark};
        for (int k = 0; k < 3; ++k) c[k] = Mix(paint[k], brown[k], rust);
    });
}

// Grey concrete with aggregate and a few dark cracks.
inline RgbaImage Concrete(int size) {
    const Noise base(31), stones(32), crack(33);
    return Paint(size, size, [&](int x, int y, double* c) {
        double v = 0.55 + 0.15 * base.Fractal(x / 20.0, y / 20.0, 5) + 0.12 * (stones.At(x / 1.7, y / 1.7) - 0.5);
        const double k = std::fabs(crack.Fractal(x / 70.0, y / 70.0, 4) - 0.5);
        if (k < 0.012) v *= 0.45 + 30 * k;
        c[0] = v * 1.02, c[1] = v, c[2] = v * 0.95;
    });
}

// A smooth ramp through the hues from left to right, dark to light from top to bottom.
inline RgbaImage Gradient(int size) {
    return Paint(size, size, [&](int x, int y, double* c) {
        const double h = 6.0 * x / size, v = 0.1 + 0.9 * y / (size - 1);
        for (int k = 0; k < 3; ++k) {
            const double d = std::fabs(std::fmod(h + 6 - 2.0 * k, 6.0) - 3.0);
            c[k] = v * (0.25 + 0.75 * std::clamp(d - 1, 0.0, 1.0));
        }
    });
}

// Three independent noises, one a channel: colours everywhere in the cube.
inline RgbaImage ColourNoise(int size) {
    const Noise r(41), g(42), b(43);
    return Paint(size, size, [&](int x, int y, double* c) {
        c[0] = r.Fractal(x / 24.0, y / 24.0, 5) * 1.4 - 0.2;
        c[1] = g.Fractal(x / 24.0, y / 24.0, 5) * 1.4 - 0.2;
        c[2] = b.Fractal(x / 24.0, y / 24.0, 5) * 1.4 - 0.2;
    });
}

// A smooth photo-like landscape: sky, sun glow, hills in haze, a meadow.
inline RgbaImage Landscape(int size) {
    const Noise hills(51), grass(52), clouds(53);
    return Paint(size, size, [&](int x, int y, double* c) {
        const double u = double(x) / size, v = double(y) / size;
        const double ridge = 0.45 + 0.12 * hills.Fractal(u * 3, 0.5, 4);
        const double near = 0.62 + 0.08 * hills.Fractal(u * 5 + 9, 2.5, 4);
        const double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25)) * 40);
        if (v < ridge) {
            const double cl = std::clamp((clouds.Fractal(u * 4, v * 8, 5) - 0.5) * 3, 0.0, 1.0);
            const double sky[3] = {0.35 + 0.4 * v, 0.55 + 0.3 * v, 0.9 - 0.1 * v};
            for (int k = 0; k < 3; ++k) c[k] = Mix(sky[k], 0.95, cl * 0.7) + sun * (k == 2 ? 0.2 : 0.5);
        } else if (v < near) {
            const double haze = (near - v) / (near - ridge);
            const double hill[3] = {0.25, 0.35, 0.3};
            for (int k = 0; k < 3; ++k) c[k] = Mix(hill[k], 0.7, haze * 0.5);
        } else {
            const double g = grass.Fractal(u * 40, v * 12, 4), depth = (v - near) / (1 - near);
            c[0] = (0.2 + 0.2 * g) * (0.6 + 0.6 * depth);
            c[1] = (0.45 + 0.25 * g) * (0.6 + 0.5 * depth);
            c[2] = (0.12 + 0.1 * g) * (0.6 + 0.4 * depth);
        }
    });
}

// Art in the palette's own colours (bands, discs and a checker), drawn four times larger and
// shrunk with an area average: flat areas in palette colours, edges in colours between them.
inline RgbaImage PaletteArt(int size, const Palette& palette) {
    auto colour = [&](int i, double* c) {
        uint8_t rgb[3];
        palette.Colour(i % std::max<int>(palette.NumColours, 1), rgb);
        for (int k = 0; k < 3; ++k) c[k] = SrgbToLinear(uint8_t(rgb[k] << 2));
    };
    const int big = size * 4;
    RgbaImage out = Paint(size, size, [&](int x, int y, double* c) {
        double sum[3] = {0, 0, 0};
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                const int bx = x * 4 + sx, by = y * 4 + sy;
                int index = 16 + 15 * ((bx * 16 / big) % 16) + (by * 15 / big);  // hue bands, shades down
                const double dx = bx - big * 0.35, dy = by - big * 0.4;
                if (dx * dx + dy * dy < big * big / 30.0) index = 16 + 15 * 11 + 9;
                if (((bx / 40) + (by / 40)) % 2 == 0 && by > big * 3 / 4) index = ((bx / 40) % 15) + 1;
                double p[3];
                colour(index, p);
                for (int k = 0; k < 3; ++k) sum[k] += p[k] / 16;
            }
        for (int k = 0; k < 3; ++k) c[k] = LinearToSrgb(float(sum[k])) / 255.0;
    });
    return out;
}

inline std::vector<NamedPicture> TexturePictures(int size, const Palette& palette) {
    return {{"metal panel", "metal-panel", MetalPanel(size)},
            {"rust", "rust", Rust(size)},
            {"concrete", "concrete", Concrete(size)},
            {"gradient", "gradient", Gradient(size)},
            {"colour noise", "colour-noise", ColourNoise(size)},
            {"landscape (photo-like)", "landscape", Landscape(size)},
            {"palette art, soft edges", "palette-art", PaletteArt(size, palette)}};
}

}  // namespace moldrake::bench
