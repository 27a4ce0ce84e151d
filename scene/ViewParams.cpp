/*
 * Turns the view's settings into slider values: SpunYaw folds the pending spin into the yaw, and
 * FrameZoom reduces a bounding box to the distance of its farthest corner from the model origin.
 * SphereZoom then picks the zoom at which a sphere of that radius fits the narrower field of view.
 */
#include "scene/ViewParams.h"

#include <algorithm>
#include <cmath>

namespace moldrake {

int ViewParams::SpunYaw() const {
    // SpinDegrees is in degrees and the yaw in hundredths, so a spin of 1.5 adds 150.
    double yaw = Yaw + SpinDegrees * 100.0;
    while (yaw >= kYawHalfRange) yaw -= 2 * kYawHalfRange;
    while (yaw < -kYawHalfRange) yaw += 2 * kYawHalfRange;
    return static_cast<int>(yaw);
}

int FrameZoom(const int32_t boxMin[3], const int32_t boxMax[3], int width, int height, int zoomMax) {
    double radiusSquared = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        double sum = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double v = (corner >> axis) & 1 ? boxMax[axis] : boxMin[axis];
            sum += v * v;
        }
        radiusSquared = std::max(radiusSquared, sum);
    }
    return SphereZoom(std::sqrt(radiusSquared), width, height, zoomMax);
}

int SphereZoom(double radius, int width, int height, int zoomMax) {
    radius = std::max(1.0, radius);
    const double pi = std::acos(-1.0);
    const double halfVertical = ViewParams::kFieldOfViewDegrees * pi / 360.0;
    const double aspect = height > 0 && width > 0 ? double(width) / double(height) : 1.0;
    const double halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    const double halfAngle = std::min(halfVertical, halfHorizontal);
    // A little margin so the silhouette does not touch the edges.
    const double distance = std::max(radius / std::sin(halfAngle) * 1.05, ViewParams::kNearPlane + radius);
    const double steps = std::ceil(distance / ViewParams::kDistancePerZoomStep);
    // Inverts CameraDistance with the step count rounded up, so the camera is never nearer than
    // needed: a distance of 700 needs 20 steps of 35, giving zoom 2000 + 1 - 20 = 1981.
    const double zoom = double(zoomMax) + 1.0 - steps;
    return static_cast<int>(std::clamp(zoom, 0.0, double(zoomMax)));
}

}  // namespace moldrake
