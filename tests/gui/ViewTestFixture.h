// Helpers of the 3d view tests: models built in memory, libraries and palettes set directly in the
// window, and the canvas read back as the user sees it (the canvas window's area on the screen).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui/GuiHarness.h"
#include "resources/Builders.h"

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
    std::vector<FXColor> Pixels;  // top row first
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        FXColor c = Pixels[size_t(y) * size_t(Width) + size_t(x)];
        return {FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c)};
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

class ViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OpenWindow();
        // Looking straight down the z axis: the model's x to the right, y up.
        Window->PitchSlider->setValue(0);
        Window->YawSlider->setValue(0);
    }

    // Draws (rebuilding the lists when `rebuild`) and reads back what the canvas shows.
    CanvasImage Draw(bool rebuild = false) {
        if (rebuild) Window->SceneValid = false;
        Window->DrawScene();
        return ReadCanvas();
    }

    // What the canvas window shows on the screen: its area copied into an image and read back.
    CanvasImage ReadCanvas() {
        CanvasImage image;
        FXGLCanvas* canvas = Window->Canvas;
        image.Width = canvas->getWidth();
        image.Height = canvas->getHeight();
        FXImage shot(App(), nullptr, IMAGE_KEEP, image.Width, image.Height);
        shot.create();
        {
            FXDCWindow dc(&shot);
            dc.drawArea(canvas, 0, 0, image.Width, image.Height, 0, 0);
        }
        shot.restore();
        image.Pixels.resize(size_t(image.Width) * size_t(image.Height));
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) image.Pixels[size_t(y) * image.Width + x] = shot.getPixel(x, y);
        return image;
    }

    // A palette of the game with the colours given (6-bit triples), set into the window.
    void SetGamePalette(const std::vector<uint8_t>& colours) {
        ASSERT_TRUE(Window->Resources.GamePalette.Parse(BuildPalette(colours)));
    }
    static void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
        library.Records = records;
        library.NumRecords = uint16_t(records.size());
        library.FormatVersion = 2;
    }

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

    void UseModel(const ModelBuilder& builder) {
        Window->Model = builder.Model;
        Window->SceneValid = false;
    }
};

}  // namespace moldrake::testing
