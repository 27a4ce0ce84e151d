#include "scene/Framing.h"

#include <algorithm>
#include <cmath>

#include "shp/ShpBounds.h"

namespace moldrake {

namespace {

bool EmptyBox(const int32_t min[3], const int32_t max[3]) {
    bool allZero = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (min[axis] > max[axis]) return true;
        allZero = allZero && min[axis] == 0 && max[axis] == 0;
    }
    return allZero;
}

}  // namespace

void FramingBox(const ShpModel& model, int32_t min[3], int32_t max[3]) {
    std::copy(model.Header.BoundingBoxMin, model.Header.BoundingBoxMin + 3, min);
    std::copy(model.Header.BoundingBoxMax, model.Header.BoundingBoxMax + 3, max);
    if (!EmptyBox(min, max)) return;
    ShpModel vertexBox;
    vertexBox.Vertices = model.Vertices;
    vertexBox.NumVertices = model.NumVertices;
    vertexBox.VertexStride = model.VertexStride;
    if (CalculateBoundingBox(vertexBox)) {
        std::copy(vertexBox.Header.BoundingBoxMin, vertexBox.Header.BoundingBoxMin + 3, min);
        std::copy(vertexBox.Header.BoundingBoxMax, vertexBox.Header.BoundingBoxMax + 3, max);
    } else {
        std::fill(min, min + 3, 0);
        std::fill(max, max + 3, 0);
    }
}

double FramingDistance(const int32_t min[3], const int32_t max[3], const ViewParams& view, double fill) {
    const double pi = std::acos(-1.0);
    const double aspect = view.Height > 0 && view.Width > 0 ? double(view.Width) / double(view.Height) : 1.0;
    if (fill <= 0.0 || fill > 1.0) fill = 1.0;
    const double tanY = std::tan(ViewParams::kFieldOfViewDegrees * pi / 360.0) * fill;
    const double tanX = tanY * aspect;
    const double p = view.Pitch / 100.0 * pi / 180.0, y = view.Yaw / 100.0 * pi / 180.0;
    const double cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);

    double distance = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        // Turned about the centre: the corner's place relative to it.
        const double vx = ((corner & 1) ? max[0] : min[0]) - view.Centre.X;
        const double vy = ((corner & 2) ? max[1] : min[1]) - view.Centre.Y;
        const double vz = ((corner & 4) ? max[2] : min[2]) - view.Centre.Z;
        // The yaw about y, then the pitch about x (the view applies Rx * Ry to each vertex).
        const double x1 = cy * vx + sy * vz, z1 = -sy * vx + cy * vz;
        const double y2 = cp * vy - sp * z1, z2 = sp * vy + cp * z1;
        // Seen from (0, 0, d), the corner is d - z2 in front of the camera.
        distance = std::max({distance, z2 + std::fabs(x1) / tanX, z2 + std::fabs(y2) / tanY,
                             z2 + ViewParams::kNearPlane});
    }
    return distance;
}

int FramingZoom(const ShpModel& model, const ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    const double distance = FramingDistance(min, max, view);
    const double zoom = std::floor(double(view.ZoomMax + 1) - distance / ViewParams::kDistancePerZoomStep);
    return int(std::clamp(zoom, 0.0, double(view.ZoomMax)));
}

void FrameBoxCentred(const int32_t min[3], const int32_t max[3], ViewParams& view) {
    const double centre[3] = {(double(min[0]) + max[0]) / 2, (double(min[1]) + max[1]) / 2,
                              (double(min[2]) + max[2]) / 2};
    double radiusSquared = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double half = std::fabs(double(max[axis]) - double(min[axis])) / 2;
        radiusSquared += half * half;
    }
    view.Centre = {centre[0], centre[1], centre[2]};
    view.Zoom = SphereZoom(std::sqrt(radiusSquared), view.Width, view.Height, view.ZoomMax);
}

void FrameModelCentred(const ShpModel& model, ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    FrameBoxCentred(min, max, view);
}

}  // namespace moldrake
