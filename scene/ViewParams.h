// What one frame of the 3d view shows, as a plain value: the camera (the zoom, pitch and yaw
// sliders), the canvas size and the view's check buttons. The window fills it from its widgets;
// the command line fills it from options.
#pragma once

#include <cstdint>

namespace moldrake {

struct ViewParams {
    int Width = 800;
    int Height = 600;
    int Zoom = 300;  // the zoom slider: 0 (far) to ZoomMax (near)
    int ZoomMax = 2000;
    int Pitch = 1000;  // hundredths of a degree, -18000 to 18000
    int Yaw = 1000;
    bool ShowBounds = false;
    bool WireFrame = false;
    bool Textured = true;  // ignored while WireFrame is on
    bool BackFaces = false;
    bool ZFighting = true;  // surfaces whose kind word has bit 2 set are drawn
    double SpinDegrees = 0.0;  // spin accumulated since the last frame, added to the yaw
    // The model turned upright before the yaw and the pitch: its up (-z) becomes the view's up
    // (+y) and its +y faces the camera, the axes of "Save Obj". The yaw then turns the model about
    // its own up and the pitch tilts it towards the camera.
    bool Upright = false;

    static constexpr int kYawHalfRange = 18000;
    static constexpr double kDistancePerZoomStep = 35.0;
    static constexpr double kFieldOfViewDegrees = 30.0;
    static constexpr double kNearPlane = 10.0;
    static constexpr double kFarPlane = 100000.0;

    // The camera's distance from the model's origin.
    double CameraDistance() const { return double(ZoomMax - Zoom + 1) * kDistancePerZoomStep; }
    // The yaw with the pending spin applied, wrapped into [-18000, 18000) and truncated toward zero.
    int SpunYaw() const;
    bool DrawTextured() const { return Textured && !WireFrame; }
    // A point of the model in the camera's axes (about the model's origin) as the frame turns it:
    // the upright turn when asked, then the yaw about y, then the pitch about x (no spin).
    void TurnPoint(const double model[3], double turned[3]) const;
};

// The zoom at which a model whose bounding box is [min, max] fits the view whatever its pitch and
// yaw (the sphere about the model's origin through the box's farthest corner fills the shorter
// side of the view), clamped to the slider's range.
int FrameZoom(const int32_t boxMin[3], const int32_t boxMax[3], int width, int height, int zoomMax = 2000);

}  // namespace moldrake
