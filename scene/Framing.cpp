/*
 * Fits a camera to a model's box. FramingBox takes the header box, or the vertices' box when the
 * header box is empty, and the frame functions put the view's centre at its middle.
 * FramingDistance turns each of the box's eight corners through ViewCamera and finds the nearest
 * camera distance that keeps every corner inside the narrowed field and in front of the near
 * plane; BoxZoom turns that distance into a slider value. NearestDistance uses the same corner
 * test so that WheelZoom stops before the box crosses the near plane, and UprightView sets a fixed
 * turn before framing.
 */
#include "scene/Framing.h"

#include <algorithm>
#include <cmath>

#include "scene/Camera.h"
#include "shp/ShpBounds.h"

namespace moldrake {

namespace {

// A box is empty when any axis runs backwards or all six values are zero; a box with only some
// zero axes, such as a flat one, is kept.
bool EmptyBox(const int32_t min[3], const int32_t max[3]) {
    bool allZero = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (min[axis] > max[axis]) return true;
        allZero = allZero && min[axis] == 0 && max[axis] == 0;
    }
    return allZero;
}

Point3 BoxMiddle(const int32_t min[3], const int32_t max[3]) {
    return {(double(min[0]) + max[0]) / 2, (double(min[1]) + max[1]) / 2, (double(min[2]) + max[2]) / 2};
}

}  // namespace

void FramingBox(const ShpModel& model, int32_t min[3], int32_t max[3]) {
    std::copy(model.Header.BoundingBoxMin, model.Header.BoundingBoxMin + 3, min);
    std::copy(model.Header.BoundingBoxMax, model.Header.BoundingBoxMax + 3, max);
    if (!EmptyBox(min, max)) return;
    // CalculateBoundingBox writes into a model's header, so a scratch model with only the vertex
    // fields copied takes the result and the caller's model is left as it was.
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
    // A fill outside (0, 1] falls back to 1, the whole view.
    if (fill <= 0.0 || fill > 1.0) fill = 1.0;
    const double tanY = std::tan(ViewParams::kFieldOfViewDegrees * pi / 360.0) * fill;
    const double tanX = tanY * aspect;
    const ViewCamera camera(view);
    double distance = 0.0;
    // Each corner needs d - t.Z >= |t.X| / tanX, the same for y, and d - t.Z >= the near plane;
    // the largest bound wins. With t = (10, 0, 5) and tanX = 0.5, the x bound is 5 + 20 = 25.
    for (int corner = 0; corner < 8; ++corner) {
        // Turned about the centre, as the camera turns it.
        const Point3 t = camera.ModelDirectionToEye({((corner & 1) ? max[0] : min[0]) - view.Centre.X,
                                                     ((corner & 2) ? max[1] : min[1]) - view.Centre.Y,
                                                     ((corner & 4) ? max[2] : min[2]) - view.Centre.Z});
        // Seen from (0, 0, d), the corner is d - t.Z in front of the camera.
        distance = std::max({distance, t.Z + std::fabs(t.X) / tanX, t.Z + std::fabs(t.Y) / tanY,
                             t.Z + ViewParams::kNearPlane});
    }
    return distance;
}

namespace {

// The zoom of FramingDistance, one step farther where it falls between two.
int BoxZoom(const int32_t min[3], const int32_t max[3], const ViewParams& view) {
    const double distance = FramingDistance(min, max, view);
    // Floor picks the lower, farther value: with ZoomMax 100 and distance / step = 30.4, 101 -
    // 30.4 = 70.6 gives 70.
    const double zoom = std::floor(double(view.ZoomMax + 1) - distance / ViewParams::kDistancePerZoomStep);
    return int(std::clamp(zoom, 0.0, double(view.ZoomMax)));
}

}  // namespace

int FramingZoom(const ShpModel& model, const ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    return BoxZoom(min, max, view);
}

void FrameBoxCentred(const int32_t min[3], const int32_t max[3], ViewParams& view) {
    double radiusSquared = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        // The radius is half the box's diagonal, which is how far each corner lies from the
        // middle.
        const double half = std::fabs(double(max[axis]) - double(min[axis])) / 2;
        radiusSquared += half * half;
    }
    view.Centre = BoxMiddle(min, max);
    view.Zoom = SphereZoom(std::sqrt(radiusSquared), view.Width, view.Height, view.ZoomMax);
}

void FrameModelCentred(const ShpModel& model, ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    FrameBoxCentred(min, max, view);
}

void FrameModelAsTurned(const ShpModel& model, ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    view.Centre = BoxMiddle(min, max);
    view.Zoom = BoxZoom(min, max, view);
}

int LowestZoom(const ViewParams& view, double framedDistance) {
    const double farthest = kZoomOutReach * framedDistance;
    const double zoom = std::floor(double(view.ZoomMax + 1) - farthest / ViewParams::kDistancePerZoomStep);
    // Clamped to at most 0, so a model that fits within the usual range leaves the slider's low
    // end at 0.
    return int(std::clamp(zoom, -1.0e6, 0.0));
}

double NearestDistance(const ShpModel& model, const ViewParams& view) {
    int32_t min[3], max[3];
    FramingBox(model, min, max);
    const ViewCamera camera(view);
    // Starting at the near plane keeps the result positive even when every corner lies behind the
    // centre.
    double nearest = ViewParams::kNearPlane;
    for (int corner = 0; corner < 8; ++corner) {
        const Point3 t = camera.ModelDirectionToEye({((corner & 1) ? max[0] : min[0]) - view.Centre.X,
                                                     ((corner & 2) ? max[1] : min[1]) - view.Centre.Y,
                                                     ((corner & 4) ? max[2] : min[2]) - view.Centre.Z});
        nearest = std::max(nearest, t.Z + ViewParams::kNearPlane);  // the corner d - t.Z in front
    }
    return nearest;
}

int WheelZoom(const ShpModel& model, const ViewParams& view, int notches, int lowest) {
    if (notches == 0) return view.Zoom;
    const double step = ViewParams::kDistancePerZoomStep;
    // Each notch scales the distance by 0.9 and a negative count divides by it: two notches in
    // take 1000 units to 810, and one out takes 1000 to about 1111.
    const double distance = view.CameraDistance() * std::pow(0.9, notches);
    double zoom = double(view.ZoomMax + 1) - distance / step;
    // Rounding can land back on the current zoom for a small step, so the result is pushed at
    // least one value past it.
    zoom = notches > 0 ? std::max(std::round(zoom), double(view.Zoom) + 1)
                       : std::min(std::round(zoom), double(view.Zoom) - 1);
    if (notches > 0) {
        // The nearest zoom at which the box stays in front of the near plane.
        const double nearest = std::floor(double(view.ZoomMax + 1) - NearestDistance(model, view) / step);
        // The max with the current zoom holds a view that is already nearer than this cap where it
        // is, rather than pulling it back.
        zoom = std::min(zoom, std::max(nearest, double(view.Zoom)));
    }
    // The lower bound is lowest, or the current zoom when that is lower, so a view already below
    // lowest is neither lifted to it nor taken lower.
    return int(std::clamp(zoom, double(std::min(lowest, view.Zoom)), double(view.ZoomMax)));
}

ViewParams UprightView(const ShpModel& model, ViewParams view) {
    view.Upright = true;
    view.Pitch = kUprightPitch;
    view.Yaw = kUprightYaw;
    // The spin is cleared so that the framing fits exactly this pitch and yaw.
    view.SpinDegrees = 0.0;
    FrameModelAsTurned(model, view);
    return view;
}

}  // namespace moldrake
