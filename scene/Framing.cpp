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

double FramingDistance(const int32_t min[3], const int32_t max[3], const ViewParams& view, double fill) {
    const double pi = std::acos(-1.0);
    const double aspect = view.Height > 0 && view.Width > 0 ? double(view.Width) / double(view.Height) : 1.0;
    if (fill <= 0.0 || fill > 1.0) fill = 1.0;
    const double tanY = std::tan(ViewParams::kFieldOfViewDegrees * pi / 360.0) * fill;
    const double tanX = tanY * aspect;
    double distance = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const double v[3] = {double((corner & 1) ? max[0] : min[0]), double((corner & 2) ? max[1] : min[1]),
                             double((corner & 4) ? max[2] : min[2])};
        double t[3];
        view.TurnPoint(v, t);
        // Seen from (0, 0, d), the corner is d - t[2] in front of the camera.
        distance = std::max({distance, t[2] + std::fabs(t[0]) / tanX, t[2] + std::fabs(t[1]) / tanY,
                             t[2] + ViewParams::kNearPlane});
    }
    return distance;
}

int FramingZoom(const ShpModel& model, const ViewParams& view) {
    ShpModel vertexBox;
    const int32_t* min = model.Header.BoundingBoxMin;
    const int32_t* max = model.Header.BoundingBoxMax;
    if (EmptyBox(min, max)) {
        vertexBox.Vertices = model.Vertices;
        vertexBox.NumVertices = model.NumVertices;
        vertexBox.VertexStride = model.VertexStride;
        if (CalculateBoundingBox(vertexBox)) {
            min = vertexBox.Header.BoundingBoxMin;
            max = vertexBox.Header.BoundingBoxMax;
        }
    }
    const double distance = FramingDistance(min, max, view);
    const double zoom = std::floor(double(view.ZoomMax + 1) - distance / ViewParams::kDistancePerZoomStep);
    return int(std::clamp(zoom, 0.0, double(view.ZoomMax)));
}

ViewParams UprightView(const ShpModel& model, ViewParams view) {
    view.Upright = true;
    view.Pitch = kUprightPitch;
    view.Yaw = kUprightYaw;
    view.SpinDegrees = 0.0;
    view.Zoom = FramingZoom(model, view);
    return view;
}

}  // namespace moldrake
