// What one frame of the 3d view shows, as a plain value: the camera (the zoom, pitch and yaw
// sliders and the point it looks at), the canvas size, the view's check buttons and the selection
// drawn highlighted. The window fills it from its widgets; the command line fills it from options.
#pragma once

#include <cstdint>
#include <vector>

namespace moldrake {

// A point in model units.
struct Point3 {
    double X = 0, Y = 0, Z = 0;
};

// What is selected, drawn highlighted over the model: the surface File Information shows and the
// other selected surfaces (each outlined, and its face tinted where it is drawn), and a vertex
// (marked). -1 for none.
struct ViewSelection {
    int Surface = -1;
    int Vertex = -1;
    bool Highlight = true;  // "Highlight Selection"
    std::vector<int> Surfaces;  // the other selected surfaces (Surface may be among them)
};

// A box being drawn over the view to select surfaces (window pixels, y from the top).
struct ViewBox {
    bool Shown = false;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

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
    // its own up and the pitch tilts it towards the camera. (scene/Camera.h holds the whole turn.)
    bool Upright = false;
    // The model point the camera looks at and turns the model about; the origin unless a framing
    // or a pan moved it (scene/Framing.h).
    Point3 Centre;
    ViewSelection Selection;
    ViewBox SelectBox;

    static constexpr int kYawHalfRange = 18000;
    static constexpr double kDistancePerZoomStep = 35.0;
    static constexpr double kFieldOfViewDegrees = 30.0;
    static constexpr double kNearPlane = 10.0;
    static constexpr double kFarPlane = 100000.0;

    // The camera's distance from the centre.
    double CameraDistance() const { return double(ZoomMax - Zoom + 1) * kDistancePerZoomStep; }
    // The far plane: kFarPlane, or twice the camera's distance once the camera is farther than
    // half of it (the window's zoom can go past the start range for a large model).
    double FarPlane() const { return CameraDistance() * 2 > kFarPlane ? CameraDistance() * 2 : kFarPlane; }
    // The yaw with the pending spin applied, wrapped into [-18000, 18000) and truncated toward zero.
    int SpunYaw() const;
    bool DrawTextured() const { return Textured && !WireFrame; }
};

// The zoom at which a model whose bounding box is [min, max] fits the view whatever its pitch and
// yaw (the sphere about the model's origin through the box's farthest corner fills the shorter
// side of the view), clamped to the slider's range.
int FrameZoom(const int32_t boxMin[3], const int32_t boxMax[3], int width, int height, int zoomMax = 2000);
// The zoom at which a sphere of `radius` about the view's centre fills the shorter side of the
// view, with a small margin, clamped to the slider's range.
int SphereZoom(double radius, int width, int height, int zoomMax = 2000);

}  // namespace moldrake
