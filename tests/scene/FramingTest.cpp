#include "scene/Framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/Camera.h"

namespace moldrake {
namespace {

// Where a corner lands in the view, as fractions of the half-width and half-height.
// Upright, the model's (x, y, z) is first turned to (x, -z, y).
void Project(const double model[3], const ViewParams& view, double distance, double& sx, double& sy) {
    const double v[3] = {model[0], view.Upright ? -model[2] : model[1], view.Upright ? model[1] : model[2]};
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
        bool upright = false;
    } cases[] = {
        {{-100, -50, -20}, {100, 50, 20}, 0, 0, 400, 400},
        {{-100, -50, -20}, {100, 50, 20}, 10, 10, 640, 480},
        {{0, 0, 0}, {3000, 200, 900}, -35, 170, 300, 600},
        {{-10, -4000, -10}, {10, 4000, 10}, 90, -45, 800, 200},
        {{-100, -50, -20}, {100, 50, 20}, 25, -35, 256, 256, true},
        {{0, 0, -9000}, {3000, 200, 900}, -60, 100, 300, 600, true},
    };
    for (const Case& c : cases) {
        ViewParams view;
        view.Upright = c.upright;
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

// The camera of pictures made for looking: the model's up (-z) straight up on the screen and
// leaning towards the camera (seen from above); its front (+y) and its +x side both face the
// camera (a three-quarter view); framed about the middle of its box, every corner in view.
TEST(Framing, UprightViewShowsTheModelStandingFromAboveAndInFront) {
    ShpModel model;
    const int32_t min[3] = {-3000, 1000, -9000}, max[3] = {5000, 7000, 3000};
    std::copy(min, min + 3, model.Header.BoundingBoxMin);
    std::copy(max, max + 3, model.Header.BoundingBoxMax);
    ViewParams start;  // the window's camera, with a size of its own
    start.Width = 320;
    start.Height = 200;
    start.WireFrame = true;
    const ViewParams view = UprightView(model, start);
    EXPECT_TRUE(view.Upright);
    EXPECT_EQ(view.Width, 320);
    EXPECT_EQ(view.Height, 200);
    EXPECT_TRUE(view.WireFrame) << "the check buttons are kept";
    EXPECT_DOUBLE_EQ(view.Centre.X, 1000);
    EXPECT_DOUBLE_EQ(view.Centre.Y, 4000);
    EXPECT_DOUBLE_EQ(view.Centre.Z, -3000);
    EXPECT_EQ(view.Zoom, FramingZoom(model, view));
    const ViewCamera camera(view);
    for (int corner = 0; corner < 8; ++corner) {
        double x, y;
        ASSERT_TRUE(camera.ToWindow({double((corner & 1) ? max[0] : min[0]), double((corner & 2) ? max[1] : min[1]),
                                     double((corner & 4) ? max[2] : min[2])},
                                    x, y));
        EXPECT_TRUE(x >= 0 && x <= view.Width && y >= 0 && y <= view.Height) << corner << ": " << x << ", " << y;
    }

    const Point3 up{0, 0, -1}, front{0, 1, 0}, side{1, 0, 0};
    Point3 t = camera.ModelDirectionToEye(up);
    EXPECT_NEAR(t.X, 0.0, 1e-12) << "up is not tilted sideways";
    EXPECT_GT(t.Y, 0.8) << "up is up";
    EXPECT_GT(t.Z, 0.2) << "up leans towards the camera: seen from above";
    EXPECT_GT(camera.ModelDirectionToEye(front).Z, 0.5);
    EXPECT_GT(camera.ModelDirectionToEye(side).Z, 0.3);

    ViewParams below = start;  // without the upright turn, the same angles show the model's +y up
    below.Pitch = view.Pitch;
    below.Yaw = view.Yaw;
    EXPECT_LT(ViewCamera(below).ModelDirectionToEye(up).Y, 0.5);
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

// The wheel: about 10 % of the distance a notch, out to 4 times the framed distance (the slider
// going below 0 for a large model, the far plane following), in until the box as turned would meet
// the near plane.
TEST(Framing, TheWheelMovesAboutATenthAndKeepsBetweenTheNearPlaneAndFourTimesTheFraming) {
    struct Case {
        int32_t min[3], max[3];
    } cases[] = {
        {{-4200, -600, -3800}, {3000, 600, 3800}},  // a ship
        {{100, -5, -5}, {110, 5, 5}},               // small, away from the origin
        {{-20000, -20000, -20000}, {20000, 20000, 20000}},  // framed at the end of the start range
        {{-9000, -9000, -9000}, {9000, 9000, 9000}},
    };
    for (const Case& c : cases) {
        ShpModel model;
        std::copy(c.min, c.min + 3, model.Header.BoundingBoxMin);
        std::copy(c.max, c.max + 3, model.Header.BoundingBoxMax);
        ViewParams view;
        FrameModelCentred(model, view);
        const double framed = view.CameraDistance();
        const int lowest = LowestZoom(view, framed);
        EXPECT_LE(lowest, 0);
        ViewParams farthest = view;
        farthest.Zoom = lowest;
        const double radius = std::sqrt(std::pow((c.max[0] - c.min[0]) / 2.0, 2) +
                                        std::pow((c.max[1] - c.min[1]) / 2.0, 2) +
                                        std::pow((c.max[2] - c.min[2]) / 2.0, 2));
        EXPECT_GE(farthest.CameraDistance(), 4 * framed);
        if (lowest < 0) {
            EXPECT_LT(farthest.CameraDistance(), 4 * framed + ViewParams::kDistancePerZoomStep);
        }
        EXPECT_LE(farthest.CameraDistance() + radius, farthest.FarPlane()) << "out there the model is in view";

        // Out notch by notch to the end of the range, each about a tenth.
        ViewParams wheel = view;
        for (int notch = 0; notch < 200 && wheel.Zoom > lowest; ++notch) {
            const double before = wheel.CameraDistance();
            wheel.Zoom = WheelZoom(model, wheel, -1, lowest);
            const double ratio = wheel.CameraDistance() / before;
            if (wheel.Zoom > lowest && before > 50 * ViewParams::kDistancePerZoomStep) {
                EXPECT_NEAR(ratio, 1 / 0.9, 0.02);
            }
            EXPECT_GT(ratio, 1.0);
        }
        EXPECT_EQ(wheel.Zoom, lowest);
        EXPECT_EQ(WheelZoom(model, wheel, -1, lowest), lowest) << "no farther than the range";

        // In until the nearest corner is just beyond the near plane, and no farther.
        wheel = view;
        for (int notch = 0; notch < 400; ++notch) wheel.Zoom = WheelZoom(model, wheel, 1, lowest);
        const ViewCamera camera(wheel);
        double nearestDepth = 1e9;
        for (int corner = 0; corner < 8; ++corner) {
            const Point3 p{double((corner & 1) ? c.max[0] : c.min[0]), double((corner & 2) ? c.max[1] : c.min[1]),
                           double((corner & 4) ? c.max[2] : c.min[2])};
            nearestDepth = std::min(nearestDepth, -camera.ToEye(p).Z);
        }
        EXPECT_GE(nearestDepth, ViewParams::kNearPlane);
        if (wheel.Zoom < view.ZoomMax) {
            EXPECT_LT(nearestDepth, ViewParams::kNearPlane + ViewParams::kDistancePerZoomStep + 1e-6)
                << "stopped short of the near plane";
        }
        EXPECT_LE(wheel.Zoom, view.ZoomMax);
    }
}

}  // namespace
}  // namespace moldrake
