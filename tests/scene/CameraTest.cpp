#include "scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moldrake {
namespace {

struct Camera {
    int pitch, yaw;
    Point3 centre;
    int zoom, width, height;
    double spin;
    bool upright = false;
};

const Camera kCameras[] = {
    {1000, 1000, {0, 0, 0}, 300, 800, 600, 0.0},          // the starting view
    {0, 0, {100, -40, 7}, 1900, 320, 240, 0.0},
    {-3500, 17000, {-2000, 500, 9000}, 1500, 300, 600, 0.0},
    {9000, -4500, {5, 5, 5}, 1990, 640, 480, 0.0},        // straight down
    {2500, 17900, {1000, 0, -300}, 1000, 500, 500, 2.0},  // the spin wraps the yaw
    {2500, -3500, {300, -800, 1200}, 1500, 256, 256, 0.0, true},  // the upright pictures' turn
    {-4000, 12000, {-50, 70, 0}, 1800, 400, 300, 1.5, true},
};

ViewParams ViewOf(const Camera& c) {
    ViewParams view;
    view.Pitch = c.pitch, view.Yaw = c.yaw, view.Centre = c.centre, view.Zoom = c.zoom;
    view.Width = c.width, view.Height = c.height, view.SpinDegrees = c.spin, view.Upright = c.upright;
    return view;
}

TEST(ViewCamera, TheCentreShowsInTheMiddleAtTheCameraDistance) {
    for (const Camera& c : kCameras) {
        const ViewParams view = ViewOf(c);
        const ViewCamera camera(view);
        const Point3 eye = camera.ToEye(c.centre);
        EXPECT_NEAR(eye.X, 0, 1e-9);
        EXPECT_NEAR(eye.Y, 0, 1e-9);
        EXPECT_NEAR(eye.Z, -view.CameraDistance(), 1e-9);
        double x, y;
        ASSERT_TRUE(camera.ToWindow(c.centre, x, y));
        EXPECT_NEAR(x, c.width / 2.0, 1e-9);
        EXPECT_NEAR(y, c.height / 2.0, 1e-9);
        const Point3 from = camera.Eye();
        EXPECT_NEAR(std::hypot(from.X - c.centre.X, from.Y - c.centre.Y, from.Z - c.centre.Z), view.CameraDistance(),
                    1e-6);
    }
}

// The starting view looks down the z axis turned by 10 degrees of pitch and yaw: the model's x
// goes right, y up, and a point nearer the camera (greater z) shows larger.
TEST(ViewCamera, AxesAsTheRendererTurnsThem) {
    ViewParams view;
    view.Pitch = view.Yaw = 0;
    view.Zoom = 2000 - 99;  // 100 steps: 3500 units away
    const ViewCamera camera(view);
    double x0, y0, x1, y1;
    ASSERT_TRUE(camera.ToWindow({100, 200, 0}, x0, y0));
    EXPECT_GT(x0, 400);
    EXPECT_LT(y0, 300);
    ASSERT_TRUE(camera.ToWindow({100, 200, 1000}, x1, y1));
    EXPECT_GT(x1, x0);
    // 30 degrees of view: the half-height at the centre's depth is 3500 tan 15.
    EXPECT_NEAR(300 - y0, 200 / (3500 * std::tan(15 * M_PI / 180)) * 300, 1e-9);
    EXPECT_FALSE(camera.ToWindow({0, 0, 3495}, x0, y0)) << "nearer than the near plane";

    // A yaw of 90 degrees turns the model's +z to the right, the pitch of 90 its -z up.
    view.Yaw = 9000;
    ASSERT_TRUE(ViewCamera(view).ToWindow({0, 0, 100}, x0, y0));
    EXPECT_GT(x0, 400);
    EXPECT_NEAR(y0, 300, 1e-9);
    view.Yaw = 0;
    view.Pitch = 9000;
    ASSERT_TRUE(ViewCamera(view).ToWindow({0, 0, -100}, x0, y0));
    EXPECT_NEAR(x0, 400, 1e-9);
    EXPECT_LT(y0, 300);

    // Upright, unturned: the model's -z shows up, its +y faces the camera, its x still goes right.
    view.Pitch = 0;
    view.Upright = true;
    const ViewCamera upright(view);
    ASSERT_TRUE(upright.ToWindow({0, 0, -100}, x0, y0));
    EXPECT_NEAR(x0, 400, 1e-9);
    EXPECT_LT(y0, 300);
    ASSERT_TRUE(upright.ToWindow({100, 0, 0}, x0, y0));
    EXPECT_GT(x0, 400);
    EXPECT_NEAR(y0, 300, 1e-9);
    EXPECT_NEAR(upright.ToEye({0, 100, 0}).Z, 100 - view.CameraDistance(), 1e-9);
}

TEST(ViewCamera, TheRayThroughAPixelMeetsWhatShowsThere) {
    const Point3 points[] = {{0, 0, 0}, {300, -200, 50}, {-1000, 2500, 800}, {40, 40, -900}};
    for (const Camera& c : kCameras) {
        const ViewParams view = ViewOf(c);
        const ViewCamera camera(view);
        for (Point3 p : points) {
            p = {p.X + c.centre.X, p.Y + c.centre.Y, p.Z + c.centre.Z};
            double x, y;
            if (!camera.ToWindow(p, x, y)) continue;
            Point3 origin, direction;
            camera.WindowRay(x, y, origin, direction);
            const double t = -camera.ToEye(p).Z;  // its depth
            EXPECT_NEAR(origin.X + t * direction.X, p.X, 1e-6);
            EXPECT_NEAR(origin.Y + t * direction.Y, p.Y, 1e-6);
            EXPECT_NEAR(origin.Z + t * direction.Z, p.Z, 1e-6);
        }
    }
}

TEST(ViewCamera, APanMovesTheModelWithThePointer) {
    const struct {
        double dx, dy;
    } drags[] = {{10, 0}, {0, -25}, {-33.5, 12}, {200, 150}};
    for (const Camera& c : kCameras) {
        for (const auto& drag : drags) {
            const ViewParams view = ViewOf(c);
            ViewParams panned = view;
            panned.Centre = PannedCentre(view, drag.dx, drag.dy);
            // The old centre, at the new centre's depth, follows the pointer exactly.
            double x, y;
            ASSERT_TRUE(ViewCamera(panned).ToWindow(view.Centre, x, y));
            EXPECT_NEAR(x, c.width / 2.0 + drag.dx, 1e-6);
            EXPECT_NEAR(y, c.height / 2.0 + drag.dy, 1e-6);
            EXPECT_NEAR(ViewCamera(panned).ToEye(view.Centre).Z, -view.CameraDistance(), 1e-6);
        }
    }
}

}  // namespace
}  // namespace moldrake
