#include "scene/ViewParams.h"

#include <algorithm>
#include <cmath>

namespace moldrake {

int ViewParams::SpunYaw() const {
    double yaw = Yaw + SpinDegrees * 100.0;
    while (yaw >= kYawHalfRange) yaw -= 2 * kYawHalfRange;
    while (yaw < -kYawHalfRange) yaw += 2 * kYawHalfRange;
    return static_cast<int>(yaw);
}

void ViewParams::TurnPoint(const double model[3], double turned[3]) const {
    const double pi = std::acos(-1.0);
    const double p = Pitch / 100.0 * pi / 180.0, y = Yaw / 100.0 * pi / 180.0;
    const double cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
    // Upright: (x, y, z) becomes (x, -z, y), a quarter turn about x.
    const double vx = model[0], vy = Upright ? -model[2] : model[1], vz = Upright ? model[1] : model[2];
    const double x1 = cy * vx + sy * vz, z1 = -sy * vx + cy * vz;
    turned[0] = x1;
    turned[1] = cp * vy - sp * z1;
    turned[2] = sp * vy + cp * z1;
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
    const double radius = std::max(1.0, std::sqrt(radiusSquared));
    const double pi = std::acos(-1.0);
    const double halfVertical = ViewParams::kFieldOfViewDegrees * pi / 360.0;
    const double aspect = height > 0 && width > 0 ? double(width) / double(height) : 1.0;
    const double halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    const double halfAngle = std::min(halfVertical, halfHorizontal);
    // A little margin so the silhouette does not touch the edges.
    const double distance = std::max(radius / std::sin(halfAngle) * 1.05, ViewParams::kNearPlane + radius);
    const double steps = std::ceil(distance / ViewParams::kDistancePerZoomStep);
    const double zoom = double(zoomMax) + 1.0 - steps;
    return static_cast<int>(std::clamp(zoom, 0.0, double(zoomMax)));
}

}  // namespace moldrake
