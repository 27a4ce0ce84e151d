/*
 * Checks the view's numbers without a window: how the zoom maps to camera distance, how a spin in
 * degrees turns and wraps the yaw, and how FrameZoom chooses a zoom that fits a box. The framing
 * test rebuilds the needed distance itself, from a sphere about the origin and a 15 degree half
 * angle, and compares it with the chosen zoom's distance.
 */
#include "scene/ViewParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moldrake {

// Both expectations fit 35 units for each zoom step below 2001: the starting zoom leaves 1701
// steps, and Zoom 2000 still leaves one.
TEST(ViewParamsTest, StartingCameraDistance) {
    ViewParams view;
    EXPECT_DOUBLE_EQ(view.CameraDistance(), 1701 * 35.0);
    view.Zoom = 2000;
    EXPECT_DOUBLE_EQ(view.CameraDistance(), 35.0);
}

// The cases fit 100 yaw units a degree, wrapped into -18000..18000: 17900 plus 2 degrees is 18100,
// which becomes -17900, and 359 degrees is 35900, which becomes -100.
TEST(ViewParamsTest, SpinTurnsTheYawAndWraps) {
    struct Case {
        int yaw;
        double spin;
        int expected;
    } cases[] = {
        {1000, 0.0, 1000}, {1000, 2.0, 1200}, {17900, 2.0, -17900}, {-17900, -2.0, 17900},
        {0, 359.0, -100},  {100, 0.005, 100},  // truncated toward zero
    };
    for (const Case& c : cases) {
        ViewParams view;
        view.Yaw = c.yaw;
        view.SpinDegrees = c.spin;
        EXPECT_EQ(view.SpunYaw(), c.expected) << c.yaw << " + " << c.spin;
    }
}

TEST(ViewParamsTest, FrameZoomFitsTheBoxTightly) {
    const double halfVertical = 15.0 * std::acos(-1.0) / 180.0;
    struct Case {
        int32_t lo[3], hi[3];
        int width, height;
    } cases[] = {
        {{-100, -100, -100}, {100, 100, 100}, 800, 600},
        {{0, -2000, -50}, {9000, 0, 50}, 800, 600},
        {{-300, -300, -300}, {300, 300, 300}, 200, 600},  // tall and narrow: the width decides
    };
    for (const Case& c : cases) {
        const int zoom = FrameZoom(c.lo, c.hi, c.width, c.height);
        ASSERT_GT(zoom, 0);
        ASSERT_LT(zoom, 2000);
        double radius = 0;
        // The radius reaches the corner farthest from the origin, not from the box centre, so the
        // off-centre second box needs the larger sphere.
        for (int corner = 0; corner < 8; ++corner) {
            double sum = 0;
            for (int axis = 0; axis < 3; ++axis) {
                double v = (corner >> axis) & 1 ? c.hi[axis] : c.lo[axis];
                sum += v * v;
            }
            radius = std::max(radius, std::sqrt(sum));
        }
        const double aspect = double(c.width) / c.height;
        const double half = std::min(halfVertical, std::atan(std::tan(halfVertical) * aspect));
        ViewParams view;
        view.Zoom = zoom;
        const double needed = radius / std::sin(half);
        EXPECT_GE(view.CameraDistance(), needed);
        // Not far away either: a small margin only.
        EXPECT_LE(view.CameraDistance(), needed * 1.1 + ViewParams::kDistancePerZoomStep);
    }
}

TEST(ViewParamsTest, FrameZoomStaysInTheSliderRange) {
    const int32_t hugeLo[3] = {-32768, -32768, -32768}, hugeHi[3] = {32767, 32767, 32767};
    EXPECT_EQ(FrameZoom(hugeLo, hugeHi, 800, 600), 0);
    const int32_t zero[3] = {0, 0, 0};
    EXPECT_EQ(FrameZoom(zero, zero, 800, 600), 2000);
}

}  // namespace moldrake
