// Helpers of the pictures the 3d view draws (in the window or offscreen): models built in memory
// and the picture read back as RGB, with the camera's mapping of model units to pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "demo/GameFileBytes.h"
#include "shp/ShpModel.h"

namespace moldrake::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool White() const { return r > 240 && g > 240 && b > 240; }
    // One channel clearly above the two others.
    bool Red() const { return r > 120 && g < r / 2 && b < r / 2; }
    bool Green() const { return g > 120 && r < g / 2 && b < g / 2; }
    bool RedHue() const { return r >= 16 && g * 2 <= r && b * 2 <= r; }
    bool Blue() const { return b > 120 && r < b / 2 && g < b / 2; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct CanvasImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // RGB, top row first
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        const uint8_t* p = &Pixels[(size_t(y) * size_t(Width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return At(Width / 2, Height / 2); }
    template <class Pred>
    int Count(Pred pred) const {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    // Where a point of the plane z = 0 (model units) appears, seen straight down the z axis from the
    // camera distance of the zoom slider at its start value 300 (30 degrees field of view).
    void ToPixel(int x, int y, int& px, int& py) const {
        const double distance = (2000 - 300 + 1) * 35.0;
        const double scale = (Height / 2.0) / (distance * std::tan(15.0 * M_PI / 180.0));
        px = int(std::lround(Width / 2.0 + x * scale));
        py = int(std::lround(Height / 2.0 - y * scale));
    }
    Rgb AtModel(int x, int y) const {
        int px, py;
        ToPixel(x, y, px, py);
        return At(px, py);
    }
    // Pixels inside the model-unit rectangle that satisfy `pred`.
    template <class Pred>
    int CountIn(int x0, int y0, int x1, int y1, Pred pred) const {
        int left, top, right, bottom;
        ToPixel(x0, y1, left, top);
        ToPixel(x1, y0, right, bottom);
        int n = 0;
        for (int y = std::max(top, 0); y <= std::min(bottom, Height - 1); ++y)
            for (int x = std::max(left, 0); x <= std::min(right, Width - 1); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

inline bool NotWhite(const Rgb& c) { return !c.White(); }

// Model helpers: vertices at z, quads facing the viewer (+z), material table entries.
struct ModelBuilder {
    ShpModel Model;
    ModelBuilder() {
        Model.VertexStride = 3;
    }
    uint16_t Vertex(int x, int y, int z) {
        Model.Vertices.insert(Model.Vertices.end(), {int16_t(x), int16_t(y), int16_t(z)});
        return Model.NumVertices++;
    }
    // An axis-aligned quad, counter-clockwise seen from +z.
    ShpSurface& Quad(int x0, int y0, int x1, int y1, int z, uint8_t material, uint16_t kind = 0x4001,
                     bool textured = false) {
        ShpSurface s;
        s.Unknown = kind;
        s.Material = material;
        s.Normal[2] = 16384;
        s.NumPoints = 4;
        s.Flags = textured ? kFlagsTextured : kFlagsPlain;
        s.Indices = {Vertex(x0, y0, z), Vertex(x1, y0, z), Vertex(x1, y1, z), Vertex(x0, y1, z)};
        s.PointNormals = {0, 0, 16384, 0, 0, 16384, 0, 0, 16384, 0, 0, 16384};
        if (textured) s.TextureCoords = {0, 0, 16384, 0, 16384, 16384, 0, 16384};
        Model.Surfaces.push_back(s);
        Model.NumSurfaces = uint16_t(Model.Surfaces.size());
        return Model.Surfaces.back();
    }
    void Material(const std::string& name, uint8_t id) {
        ShpMaterialRef ref;
        std::string padded = PadMaterialName(name);
        std::memcpy(ref.Name, padded.data(), 15);
        ref.ID = id;
        Model.Materials.push_back(ref);
        Model.NumMaterials = uint16_t(Model.Materials.size());
    }
};


}  // namespace moldrake::testing
