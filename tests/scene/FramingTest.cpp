#include "scene/Framing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene/Camera.h"

namespace moldrake {
namespace {

// Where a corner lands in the view, as fractions of the half-width and half-height.
void Project(const double v[3], const ViewParams& view, double distance, double& sx, double& sy) {
    const double p = view.Pitch / 100.0 * M_PI / 180.0, y = view.Yaw / 100.0 * M_PI / 180.0;
    const double x1 = std::cos(y) * v[0] + std::sin(y) * v[2], z1 = -std::sin(y) * v[0] + std::cos(y) * v[2];
    const double y2 = std::cos(p) * v[1] - std::sin(p) * z1, z2 = std::sin(p) * v[1] + std::cos(p) * z1;
    const double tanY = std::tan(15.0 * M_PI / 180.0);
    const double aspect = double(view.Width) / double(view.Height);
    sx = x1 / ((distance - z2) * tanY * aspect);
    sy = y2 / ((distance - z2) * tanY);
}

TEST(Framing, TheBoxFitsTheViewAndTouchesItsFillEdge) {
    struct Case {
        int32_t min[3], max[3];
        double pitch, yaw;
        int width, height;
    } cases[] = {
        {{-100, -50, -20}, {100, 50, 20}, 0, 0, 400, 400},
        {{-100, -50, -20}, {100, 50, 20}, 10, 10, 640, 480},
        {{0, 0, 0}, {3000, 200, 900}, -35, 170, 300, 600},
        {{-10, -4000, -10}, {10, 4000, 10}, 90, -45, 800, 200},
    };
    for (const Case& c : cases) {
        ViewParams view;
        view.Pitch = int(c.pitch * 100);
        view.Yaw = int(c.yaw * 100);
        view.Width = c.width;
        view.Height = c.height;
        const double d = FramingDistance(c.min, c.max, view);
        double widest = 0.0;
        for (int corner = 0; corner < 8; ++corner) {
            const double v[3] = {double((corner & 1) ? c.max[0] : c.min[0]), double((corner & 2) ? c.max[1] : c.min[1]),
                                 double((corner & 4) ? c.max[2] : c.min[2])};
            double sx, sy;
            Project(v, view, d, sx, sy);
            EXPECT_LE(std::fabs(sx), 0.9 + 1e-9);
            EXPECT_LE(std::fabs(sy), 0.9 + 1e-9);
            widest = std::max({widest, std::fabs(sx), std::fabs(sy)});
        }
        EXPECT_NEAR(widest, 0.9, 1e-6) << "the box should fill the view, not float in it";
    }
}

TEST(Framing, ZoomIsTheNextStepFartherAndStaysInTheSliderRange) {
    ShpModel model;
    ViewParams view;
    view.Width = view.Height = 500;
    auto box = [&model](int32_t half) {
        for (int axis = 0; axis < 3; ++axis) {
            model.Header.BoundingBoxMin[axis] = -half;
            model.Header.BoundingBoxMax[axis] = half;
        }
    };
    box(1000);
    view.Zoom = FramingZoom(model, view);
    const double needed = FramingDistance(model.Header.BoundingBoxMin, model.Header.BoundingBoxMax, view);
    EXPECT_GE(view.CameraDistance(), needed);
    ++view.Zoom;
    EXPECT_LT(view.CameraDistance(), needed);
    box(1);
    EXPECT_EQ(FramingZoom(model, view), view.ZoomMax);  // a speck: as close as the slider goes
    box(1000000);
    EXPECT_EQ(FramingZoom(model, view), 0);
}

TEST(Framing, AnEmptyHeaderBoxFallsBackToTheVertices) {
    ShpModel model;  // a zero box, as "Load Obj" used to leave it
    model.VertexStride = 3;
    model.NumVertices = 2;
    model.Vertices = {-300, -300, -300, 300, 300, 300};
    ViewParams view;
    view.Width = view.Height = 500;
    ShpModel boxed = model;
    for (int axis = 0; axis < 3; ++axis) {
        boxed.Header.BoundingBoxMin[axis] = -300;
        boxed.Header.BoundingBoxMax[axis] = 300;
    }
    EXPECT_EQ(FramingZoom(model, view), FramingZoom(boxed, view));
    EXPECT_LT(FramingZoom(model, view), view.ZoomMax);
}

// Models away from the origin: framed, the view looks at the box's middle and every corner shows inside the view,
// turned any way, with the box's sphere filling most of the shorter side.
TEST(Framing, FramedCentredTheBoxShowsInTheMiddleTurnedAnyWay) {
    struct Case {
        int32_t min[3], max[3];
        int width, height;
    } cases[] = {
        {{1000, -50, -50}, {1100, 50, 50}, 800, 600},
        {{-9000, 2000, 300}, {-1000, 6000, 900}, 320, 240},
        {{0, 0, 0}, {12000, 200, 200}, 300, 600},  // tall and narrow: the width decides
    };
    const int turns[][2] = {{1000, 1000}, {0, 0}, {-9000, 4500}, {3000, -17000}, {17999, 9000}};
    for (const Case& c : cases) {
        ViewParams view;
        view.Width = c.width;
        view.Height = c.height;
        view.Zoom = 0;
        FrameBoxCentred(c.min, c.max, view);
        EXPECT_DOUBLE_EQ(view.Centre.X, (c.min[0] + c.max[0]) / 2.0);
        EXPECT_DOUBLE_EQ(view.Centre.Y, (c.min[1] + c.max[1]) / 2.0);
        EXPECT_DOUBLE_EQ(view.Centre.Z, (c.min[2] + c.max[2]) / 2.0);
        double widest = 0.0;
        for (const auto& turn : turns) {
            view.Pitch = turn[0];
            view.Yaw = turn[1];
            const ViewCamera camera(view);
            for (int corner = 0; corner < 8; ++corner) {
                const Point3 p{double((corner & 1) ? c.max[0] : c.min[0]), double((corner & 2) ? c.max[1] : c.min[1]),
                               double((corner & 4) ? c.max[2] : c.min[2])};
                double x, y;
                ASSERT_TRUE(camera.ToWindow(p, x, y));
                EXPECT_GE(x, 0);
                EXPECT_LE(x, c.width);
                EXPECT_GE(y, 0);
                EXPECT_LE(y, c.height);
                widest = std::max({widest, std::fabs(x - c.width / 2.0) / (std::min(c.width, c.height) / 2.0),
                                   std::fabs(y - c.height / 2.0) / (std::min(c.width, c.height) / 2.0)});
            }
        }
        EXPECT_GT(widest, 0.5) << "framed, not a speck";
    }
}

// The model at x 100..110 that used to open to an empty view.
TEST(Framing, TheTightZoomFitsTheBoxAboutTheCentre) {
    ShpModel model;
    for (int axis = 0; axis < 3; ++axis) {
        model.Header.BoundingBoxMin[axis] = axis == 0 ? 100 : -5;
        model.Header.BoundingBoxMax[axis] = axis == 0 ? 110 : 5;
    }
    ViewParams view;
    FrameModelCentred(model, view);
    EXPECT_DOUBLE_EQ(view.Centre.X, 105);
    // About its own middle the box is a 10-unit cube: the tight zoom is the one of a cube about
    // the origin.
    ShpModel atOrigin = model;
    atOrigin.Header.BoundingBoxMin[0] = -5;
    atOrigin.Header.BoundingBoxMax[0] = 5;
    ViewParams originView;
    EXPECT_EQ(FramingZoom(model, view), FramingZoom(atOrigin, originView));
    EXPECT_LT(FramingZoom(model, originView), FramingZoom(model, view)) << "about the origin it needs more room";
}

}  // namespace
}  // namespace moldrake
