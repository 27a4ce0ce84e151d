// Picking without OpenGL, on models built in memory: which surface a pixel shows, as the view
// draws them. (tests/render checks the picks against the pixels the renderer draws.)
#include "scene/Picking.h"

#include <gtest/gtest.h>

#include <cstring>

#include "demo/GameFileBytes.h"
#include "scene/Camera.h"

namespace moldrake {
namespace {

class Picking : public ::testing::Test {
protected:
    void SetUp() override {
        Model.VertexStride = 3;
        View.Pitch = View.Yaw = 0;  // looking down the z axis: x to the right, y up
        View.Zoom = 2000 - 199;     // 7000 units away
        MatMaterial glass = MakeMatMaterial("GLASS", 2);
        glass.Transparency = 32;
        Resources.MothsLibrary.Records = {MakeMatMaterial("HULL", 1), glass, MakeMatMaterial("DUMMY", 3)};
        Resources.MothsLibrary.NumRecords = 3;
        for (auto [name, id] : {std::pair{"HULL", 1}, {"GLASS", 2}, {"dummy", 3}}) {
            ShpMaterialRef ref;
            std::memcpy(ref.Name, PadMaterialName(name).data(), 15);
            ref.ID = uint8_t(id);
            Model.Materials.push_back(ref);
        }
        Model.NumMaterials = 3;
    }

    // A square of side 2 * half about (x, y) at depth z facing +z (the camera), or away.
    size_t Square(double x, double y, int z, int half, uint8_t material, bool facingCamera = true,
                  uint16_t kind = 0x4001) {
        const int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        ShpSurface s;
        s.Unknown = kind;
        s.Material = material;
        s.NumPoints = 4;
        s.Flags = kFlagsPlain;
        for (int k = 0; k < 4; ++k) {
            const int c = facingCamera ? k : 3 - k;
            Model.Vertices.insert(Model.Vertices.end(), {int16_t(x + corners[c][0] * half),
                                                         int16_t(y + corners[c][1] * half), int16_t(z)});
            s.Indices.push_back(Model.NumVertices++);
            s.PointNormals.insert(s.PointNormals.end(), {0, 0, int16_t(facingCamera ? 16384 : -16384)});
        }
        Model.Surfaces.push_back(s);
        Model.NumSurfaces = uint16_t(Model.Surfaces.size());
        return Model.Surfaces.size() - 1;
    }

    // The pixel that shows model point (x, y, z).
    SurfaceHit PickAt(double x, double y, double z) {
        double px, py;
        EXPECT_TRUE(ViewCamera(View).ToWindow({x, y, z}, px, py));
        return PickSurface(Model, Resources, View, int(px), int(py));
    }

    ShpModel Model;
    GameResources Resources;
    ViewParams View;
};

TEST_F(Picking, TheNearestDrawnSurfaceUnderThePixel) {
    const size_t back = Square(0, 0, 0, 1000, 1);
    const size_t front = Square(500, 500, 300, 300, 1);
    SurfaceHit hit = PickAt(500, 500, 300);
    EXPECT_EQ(hit.Surface, int(front));
    EXPECT_NEAR(hit.Distance, View.CameraDistance() - 300, 1.0);
    EXPECT_NEAR(hit.Point.Z, 300, 1e-3);
    hit = PickAt(-500, -500, 0);
    EXPECT_EQ(hit.Surface, int(back));
    // Met at the pixel's centre: within a pixel of the point.
    const double pixel = ViewCamera(View).UnitsPerPixel(View.CameraDistance());
    EXPECT_NEAR(hit.Point.X, -500, pixel);
    EXPECT_NEAR(hit.Point.Y, -500, pixel);
    EXPECT_EQ(PickAt(1500, 0, 0).Surface, -1) << "beside the model";
    EXPECT_EQ(PickSurface(Model, Resources, View, -1, 10).Surface, -1) << "outside the view";
    EXPECT_EQ(PickSurface(Model, Resources, View, View.Width, 10).Surface, -1);

    // The same with the view turned about another centre, and through a kept picker.
    View.Centre = {500, 500, 300};
    View.Pitch = 2000;
    View.Yaw = -3000;
    const SurfacePicker picker(Model, Resources, View.ZFighting);
    EXPECT_EQ(picker.Pick(View, View.Width / 2, View.Height / 2).Surface, int(front));
}

TEST_F(Picking, PassesOverWhatTheViewDoesNotDraw) {
    const size_t floor = Square(0, 0, 0, 1000, 1);
    const size_t dummy = Square(0, 0, 100, 500, 3);                      // never drawn
    const size_t overlapping = Square(-600, 0, 200, 200, 1, true, 0x4004);  // drawn with "View ZFighting Polys"
    const size_t away = Square(600, 0, 200, 200, 1, false);             // shows its back
    const size_t glass = Square(0, 600, 200, 200, 2, false);            // translucent: both sides drawn

    EXPECT_EQ(PickAt(0, 0, 100).Surface, int(floor)) << "DUMMY is never drawn";
    EXPECT_NE(dummy, floor);
    EXPECT_EQ(PickAt(-600, 0, 200).Surface, int(overlapping));
    View.ZFighting = false;
    EXPECT_EQ(PickAt(-600, 0, 200).Surface, int(floor));
    View.ZFighting = true;

    EXPECT_EQ(PickAt(600, 0, 200).Surface, int(floor)) << "its back is culled";
    EXPECT_EQ(PickAt(0, 600, 200).Surface, int(glass)) << "the translucent pass culls nothing";
    View.BackFaces = true;
    EXPECT_EQ(PickAt(600, 0, 200).Surface, int(away));
}

TEST_F(Picking, SurfacesAtTheSameDepthGoToTheFirstAndNothingNearerThanTheNearPlane) {
    const size_t first = Square(0, 0, 0, 1000, 1);
    Square(0, 0, 0, 1000, 1);
    EXPECT_EQ(PickAt(100, 100, 0).Surface, int(first));

    // A square just in front of the camera is clipped by the near plane: the one behind shows.
    ShpModel behind = Model;
    Square(0, 0, int(View.CameraDistance()) - 5, 50, 1);
    EXPECT_EQ(PickSurface(Model, Resources, View, View.Width / 2, View.Height / 2).Surface, int(first));
    Model = behind;
    Square(0, 0, int(View.CameraDistance()) - 20, 50, 1);
    EXPECT_EQ(PickSurface(Model, Resources, View, View.Width / 2, View.Height / 2).Surface, 2);
}

// Many surfaces: the picker passes over most of them by the spheres about runs of triangles, and
// still finds each one, whichever run it is in.
TEST_F(Picking, EverySurfaceOfAGridIsFoundWhereItShows) {
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 12; ++column) Square(-1375 + 250 * column, -1375 + 250 * row, 20 * row, 100, 1);
    View.Pitch = 1500;
    View.Yaw = -1000;
    const SurfacePicker picker(Model, Resources, true);
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 12; ++column) {
            double x, y;
            ASSERT_TRUE(ViewCamera(View).ToWindow({-1375.0 + 250 * column, -1375.0 + 250 * row, 20.0 * row}, x, y));
            EXPECT_EQ(picker.Pick(View, int(x), int(y)).Surface, 12 * row + column);
            ASSERT_TRUE(ViewCamera(View).ToWindow({-1250.0 + 250 * column, -1375.0 + 250 * row, 20.0 * row}, x, y));
            EXPECT_EQ(picker.Pick(View, int(x), int(y)).Surface, -1) << "between the squares";
        }
}

TEST_F(Picking, SurfacesThatCannotBeDrawnAreNeverPicked) {
    const size_t floor = Square(0, 0, 0, 1000, 1);
    const size_t broken = Square(0, 0, 100, 500, 1);
    Model.Surfaces[broken].Indices[1] = 60000;  // no such vertex: two points left, nothing drawn
    Square(0, 0, 200, 300, 1);
    Model.Surfaces.back().NumPoints = 2;
    EXPECT_EQ(PickAt(0, 0, 0).Surface, int(floor));
}

// A box drawn over the view selects every drawn surface it touches, hidden ones too, but not the
// surfaces the view does not draw: a back face (unless back faces are shown) and DUMMY.
TEST_F(Picking, ABoxSelectsTheDrawnSurfacesItTouches) {
    const size_t left = Square(-1000, 0, 0, 200, 1);
    const size_t right = Square(1000, 0, 0, 200, 1);
    const size_t hidden = Square(-1000, 0, -300, 200, 1);      // behind `left`
    const size_t away = Square(0, 1000, 0, 200, 1, false);     // a back face
    const size_t dummy = Square(0, -1000, 0, 200, 3);          // never drawn
    const SurfacePicker picker(Model, Resources, true);
    auto window = [&](double x, double y) {
        double px = 0, py = 0;
        EXPECT_TRUE(ViewCamera(View).ToWindow({x, y, 0}, px, py));
        return std::pair{px, py};
    };
    struct Case {
        double X0, Y0, X1, Y1;  // model x and y at depth 0 of the box's corners
        bool BackFaces;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {-1300, -1300, 1300, 1300, false, {int(left), int(right), int(hidden)}},
        {-1300, -1300, 1300, 1300, true, {int(left), int(right), int(hidden), int(away)}},
        // Only the corner of `left` near (-810, 190), the box drawn from bottom right to top left.
        {-790, 150, -850, 250, false, {int(left), int(hidden)}},
        {-700, -100, 700, 100, false, {}},  // between the squares
        {1190, 190, 1190, 190, false, {int(right)}},  // a box of no size on `right`
    };
    for (const Case& c : cases) {
        View.BackFaces = c.BackFaces;
        const auto [x0, y0] = window(c.X0, c.Y0);
        const auto [x1, y1] = window(c.X1, c.Y1);
        EXPECT_EQ(picker.SurfacesInRect(View, x0, y0, x1, y1), c.Expected) << c.X0 << "," << c.Y0;
    }
    EXPECT_NE(dummy, away);
}

}  // namespace
}  // namespace moldrake
