// The renderer on its own: frames drawn from a ViewParams value into an offscreen context (no
// window, no X server) and read back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/Checked.h"
#include "common/TempDir.h"
#include "render/Offscreen.h"
#include "render/PictureSupport.h"
#include "render/ReferenceList.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "scene/SceneRules.h"

namespace moldrake::testing {

namespace {

// Palette: 0 white, 1 red, 2 green, 3 blue.
const std::vector<uint8_t> kColours = {63, 63, 63, 63, 0, 0, 0, 63, 0, 0, 0, 63};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Diagnostics diag;
        ASSERT_TRUE(Context.Create(View.Width, View.Height, diag)) << diag.Error;
        ASSERT_TRUE(Resources.GamePalette.Parse(BuildPalette(kColours), test::Checked()));
        // Looking straight down the z axis: the model's x to the right, y up.
        View.Pitch = 0;
        View.Yaw = 0;
    }

    static void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
        library.Records = records;
        library.NumRecords = uint16_t(records.size());
        library.FormatVersion = 2;
    }

    CanvasImage Draw(const ShpModel& model) {
        Scene.Prepare(model, Resources, View.ZFighting);
        Scene.Draw(model, View);
        CanvasImage image;
        image.Width = Context.Width();
        image.Height = Context.Height();
        image.Pixels = Context.ReadRgb();
        return image;
    }

    ViewParams View;
    OffscreenContext Context;
    GameResources Resources;
    Renderer Scene;
};

}  // namespace

TEST_F(RendererTest, DrawsLibraryColoursAndHidesDummySurfaces) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1), MakeMatMaterial("DUMMY", 2)});
    ModelBuilder b;
    b.Material("hull", 1);
    b.Material("Dummy", 2);
    b.Quad(-9000, -2000, -5000, 2000, 0, 7);  // no table entry, drawn first: the blue base material
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    b.Quad(5000, -2000, 9000, 2000, 0, 2);

    CanvasImage shown = Draw(b.Model);
    EXPECT_TRUE(shown.AtModel(0, 0).Red()) << shown.AtModel(0, 0);
    EXPECT_EQ(shown.CountIn(5000, -2000, 9000, 2000, NotWhite), 0) << "DUMMY is never drawn";
    EXPECT_TRUE(shown.AtModel(-7000, 0).Blue()) << shown.AtModel(-7000, 0);
    EXPECT_TRUE(shown.At(2, 2).White());
}

TEST_F(RendererTest, FollowsTheViewValue) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1, 0x4004);  // drawn only while overlapping polygons are shown
    b.Model.Header.BoundingBoxMin[0] = b.Model.Header.BoundingBoxMin[1] = -6000;
    b.Model.Header.BoundingBoxMax[0] = b.Model.Header.BoundingBoxMax[1] = 6000;
    b.Model.Header.BoundingBoxMin[2] = -500;
    b.Model.Header.BoundingBoxMax[2] = 500;
    const auto red = [](const Rgb& c) { return c.Red(); };

    const int filled = Draw(b.Model).Count(red);
    EXPECT_GT(filled, 1000);

    View.ZFighting = false;
    EXPECT_EQ(Draw(b.Model).Count(red), 0);
    View.ZFighting = true;

    View.WireFrame = true;
    const int lines = Draw(b.Model).Count(red);
    EXPECT_GT(lines, 50);
    EXPECT_LT(lines, filled / 4);
    View.WireFrame = false;

    View.ShowBounds = true;
    CanvasImage boxed = Draw(b.Model);
    EXPECT_GT(boxed.CountIn(-6200, -1000, -5800, 1000, red), 10) << "the box's left edge";
    EXPECT_EQ(boxed.CountIn(-5000, -1000, -3000, 1000, red), 0) << "between the box and the quad";
    View.ShowBounds = false;

    // Turned half a circle about the vertical axis, the quad shows its back: culled.
    View.Yaw = 18000;
    EXPECT_EQ(Draw(b.Model).Count(red), 0);
    View.BackFaces = true;
    EXPECT_GT(Draw(b.Model).Count(NotWhite), 1000);
}

// A cube of side 2 * half about (x, y, z), its faces wound counter-clockwise seen from outside.
void AddCube(ModelBuilder& b, const int centre[3], int half, uint8_t material) {
    uint16_t v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = b.Vertex(centre[0] + (i & 1 ? half : -half), centre[1] + (i & 2 ? half : -half),
                        centre[2] + (i & 4 ? half : -half));
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    const int16_t normals[6][3] = {{-16384, 0, 0}, {16384, 0, 0}, {0, -16384, 0},
                                   {0, 16384, 0},  {0, 0, -16384}, {0, 0, 16384}};
    for (int f = 0; f < 6; ++f) {
        ShpSurface s;
        s.Unknown = 0x4001;
        s.Material = material;
        s.NumPoints = 4;
        s.Flags = kFlagsPlain;
        for (int k = 0; k < 4; ++k) {
            s.Indices.push_back(v[faces[f][k]]);
            s.PointNormals.insert(s.PointNormals.end(), normals[f], normals[f] + 3);
        }
        std::copy(normals[f], normals[f] + 3, s.Normal);
        b.Model.Surfaces.push_back(s);
    }
    b.Model.NumSurfaces = uint16_t(b.Model.Surfaces.size());
}

// The upright turn, the yaw, the pitch and the view's centre put points where the camera (which
// framing, picking and panning use) says: three small cubes of different colours, each found at
// the pixel of its centre.
TEST_F(RendererTest, UprightViewDrawsWhereTheCameraSays) {
    SetLibrary(Resources.MothsLibrary,
               {MakeMatMaterial("RED", 1), MakeMatMaterial("GREEN", 2), MakeMatMaterial("BLUE", 3)});
    ModelBuilder b;
    b.Material("RED", 1);
    b.Material("GREEN", 2);
    b.Material("BLUE", 3);
    const int centres[3][3] = {{3000, 0, -4000}, {-3000, 2000, 3000}, {0, -3000, 0}};
    for (int i = 0; i < 3; ++i) AddCube(b, centres[i], 500, uint8_t(i + 1));
    View.Zoom = 1000;
    // One channel well above the two others, however the face is lit.
    const auto dominant = [](int channel) {
        return [channel](const Rgb& c) {
            const int v[3] = {c.r, c.g, c.b};
            return v[channel] > 40 && v[(channel + 1) % 3] * 2 < v[channel] && v[(channel + 2) % 3] * 2 < v[channel];
        };
    };
    const std::function<bool(const Rgb&)> colour[3] = {dominant(0), dominant(1), dominant(2)};
    struct Turn {
        bool upright;
        int pitch, yaw;
        Point3 centre;
    } turns[] = {{true, 0, 0, {}},           {true, 2500, -3500, {}},          {true, -4000, 12000, {}},
                 {false, 2500, -3500, {}},   {true, 2500, -3500, {500, -400, 800}}, {false, 1500, 2000, {-700, 300, 200}}};
    for (const Turn& turn : turns) {
        View.Upright = turn.upright;
        View.Pitch = turn.pitch;
        View.Yaw = turn.yaw;
        View.Centre = turn.centre;
        const CanvasImage image = Draw(b.Model);
        const double focal = (image.Height / 2.0) / std::tan(15.0 * M_PI / 180.0);
        for (int i = 0; i < 3; ++i) {
            const Point3 eye =
                ViewCamera(View).ToEye({double(centres[i][0]), double(centres[i][1]), double(centres[i][2])});
            const double depth = -eye.Z;
            const int x = int(std::lround(image.Width / 2.0 + eye.X * focal / depth));
            const int y = int(std::lround(image.Height / 2.0 - eye.Y * focal / depth));
            ASSERT_TRUE(x >= 0 && x < image.Width && y >= 0 && y < image.Height);
            EXPECT_TRUE(colour[i](image.At(x, y)))
                << "quad " << i << " at (" << x << ", " << y << "): " << image.At(x, y) << ", upright " << turn.upright
                << ", pitch " << turn.pitch << ", yaw " << turn.yaw << ", centre " << turn.centre.X;
        }
    }
}

TEST_F(RendererTest, NearerZoomDrawsTheModelLarger) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    const auto red = [](const Rgb& c) { return c.Red(); };
    const int distant = Draw(b.Model).Count(red);
    View.Zoom = 1000;
    const int closer = Draw(b.Model).Count(red);
    // The quad's area grows with the square of the distance ratio (1701 / 1001).
    EXPECT_NEAR(double(closer) / distant, (1701.0 / 1001.0) * (1701.0 / 1001.0), 0.15);
}

TEST_F(RendererTest, AnotherContextComingAndGoingLeavesThisOneWorking) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    {
        OffscreenContext other;
        Diagnostics diag;
        ASSERT_TRUE(other.Create(64, 64, diag)) << diag.Error;
    }
    ASSERT_TRUE(Context.MakeCurrent());
    EXPECT_TRUE(Draw(b.Model).AtModel(0, 0).Red());
}

// A model of every kind of surface the list batches: textured and plain materials in runs and
// alternating, a translucent material over both, surfaces without a material, a hidden DUMMY,
// triangles, a pentagon, tilted faces with their own point normals, and two coplanar surfaces
// fighting for depth. Turned, so that lighting and texturing vary across every face.
TEST_F(RendererTest, BatchedListsDrawTheSamePixelsAsFanByFanDrawing) {
    const std::filesystem::path dir = test::MakeTempDirectory("moldrake-render");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Bytes pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 4);
    Bytes spr = BuildSpr(16, 16, pixels);
    std::ofstream("PLATE.SPR", std::ios::binary).write(reinterpret_cast<const char*>(spr.data()), std::streamsize(spr.size()));

    MatMaterial glass = MakeMatMaterial("GLASS", 2);
    glass.Transparency = 32;
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1), MakeMatMaterial("PLATE", 3, "PLATE.SPR"), glass,
                                        MakeMatMaterial("DUMMY", 2)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Material("PLATE", 2);
    b.Material("GLASS", 3);
    b.Material("DUMMY", 4);
    for (int i = 0; i < 6; ++i) {
        const int x = -9000 + 3000 * i;
        b.Quad(x, 2500, x + 2600, 5000, 0, i < 3 ? 2 : 1, 0x4001, i < 3);       // a run of each
        b.Quad(x, -1000, x + 2600, 2000, 100 * i, uint8_t(1 + i % 2), 0x4001, i % 2 == 1);  // alternating
    }
    b.Quad(-9000, -5000, -6000, -2000, 0, 9);  // no table entry: keeps the material before it
    b.Quad(-5000, -5000, -2000, -2000, 0, 4);  // DUMMY: never drawn
    b.Quad(-1000, -5000, 2000, -2000, 0, 1, 0x4004);
    b.Quad(-1000, -5000, 2000, -2000, 0, 2, 0x4004, true);  // coplanar with the one before
    b.Quad(-4000, -1500, 4000, 4500, 800, 3);  // translucent, over the rows
    ShpSurface& tilted = b.Quad(3000, -5000, 6000, -2000, 0, 2, 0x4001, true);
    tilted.PointNormals = {4000, 0, 15000, -6000, 3000, 14000, 0, -9000, 12000, 9000, 9000, 9000};
    b.Model.Vertices[size_t(tilted.Indices[2]) * 3 + 2] = 1500;
    // A triangle and a pentagon (a fan of three triangles).
    const uint16_t c = b.Vertex(8000, -3500, 0);
    ShpSurface triangle = tilted;
    triangle.NumPoints = 3;
    triangle.Indices = {c, b.Vertex(9500, -3500, 0), b.Vertex(8000, -2000, 300)};
    b.Model.Surfaces.push_back(triangle);
    ShpSurface pentagon = triangle;
    pentagon.Material = 1;
    pentagon.Flags = kFlagsPlain;
    pentagon.TextureCoords.clear();
    pentagon.NumPoints = 5;
    pentagon.Indices = {b.Vertex(7000, -1000, 0), b.Vertex(9000, -1000, 200), b.Vertex(9500, 500, 400),
                        b.Vertex(8000, 1800, 0), b.Vertex(6500, 500, -200)};
    pentagon.PointNormals = {0, 0, 16384, 3000, 0, 16000, 0, 3000, 16000, -3000, 0, 16000, 0, -3000, 16000};
    b.Model.Surfaces.push_back(pentagon);
    b.Model.NumSurfaces = uint16_t(b.Model.Surfaces.size());
    b.Model.Header.BoundingBoxMax[1] = 5000;
    View.Pitch = 1500;
    View.Yaw = -2000;
    View.Zoom = 900;

    CanvasImage batched = Draw(b.Model);
    ASSERT_NE(Scene.Lists.TexturedList, 0u);
    EXPECT_EQ(Scene.Lists.PlainList, 0u) << "the plain list waits until a frame needs it";
    glDeleteLists(Scene.Lists.TexturedList, 1);
    Scene.Lists.TexturedList = CompileReferenceList(Scene.Lists, b.Model, true, GL_TRIANGLE_FAN);
    Scene.Draw(b.Model, View);
    CanvasImage fanByFan{batched.Width, batched.Height, Context.ReadRgb()};
    std::filesystem::current_path(before);
    test::RemoveTempDirectory(dir);

    EXPECT_GT(batched.Count([](const Rgb& p) { return p.r != p.g || p.g != p.b; }), 20000) << "colours and texture shown";
    int differing = 0;
    for (size_t i = 0; i < batched.Pixels.size(); ++i) differing += batched.Pixels[i] != fanByFan.Pixels[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

}  // namespace moldrake::testing
