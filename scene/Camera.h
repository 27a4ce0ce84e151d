// The 3d view's camera as arithmetic, without OpenGL: where a model point shows in the window and
// which model points a pixel shows. The renderer draws through this transform (render/Renderer.cpp
// takes TurnMatrix): the model moved so that the view's centre is at the origin, turned upright
// when the view asks (its -z up, its +y towards the camera), turned by the yaw about y and then by
// the pitch about x, seen from (0, 0, CameraDistance()) looking down -z with y up, through a
// perspective of kFieldOfViewDegrees vertically.
#pragma once

#include "scene/ViewParams.h"

namespace moldrake {

class ViewCamera {
public:
    explicit ViewCamera(const ViewParams& view);

    // A model point in eye coordinates: the eye at the origin, x to the right, y up, looking
    // down -z (a point d in front of the camera has z = -d).
    Point3 ToEye(const Point3& model) const;
    // A direction in the model's axes turned into the eye's (the turn alone: no centre, no
    // distance). ToEye(p) is ModelDirectionToEye(p - centre) - (0, 0, distance).
    Point3 ModelDirectionToEye(const Point3& model) const;
    // A direction in eye coordinates turned back into the model's axes.
    Point3 EyeDirectionToModel(const Point3& eye) const;
    // The turn about the centre as an OpenGL matrix (column-major): model points to eye
    // coordinates once the camera is placed at (0, 0, distance) looking at the origin.
    void TurnMatrix(double matrix[16]) const;
    // Where a model point shows: x from the left, y from the top, in window pixels (pixel i spans
    // i to i + 1). False when the point is not in front of the near plane.
    bool ToWindow(const Point3& model, double& x, double& y) const;
    // The ray through window point (x, y) (y from the top; pixel i's centre is i + 0.5): it starts
    // at the eye, in model units, and its point at parameter t lies t in front of the camera (the
    // depth OpenGL clips against the near and far planes).
    void WindowRay(double x, double y, Point3& origin, Point3& direction) const;
    // Model units that one pixel spans at `depth` in front of the camera.
    double UnitsPerPixel(double depth) const;
    double Distance() const { return Distance_; }
    // Where the eye is, in model units.
    Point3 Eye() const;

private:
    double Turn[3][3];  // upright, yaw about y, pitch about x: eye = Turn (model - centre) - (0, 0, d)
    Point3 Centre;
    double Distance_ = 0;
    double TanY = 0, TanX = 0;  // half the view's height and width at depth 1
    double Width = 1, Height = 1;
};

// The centre after the pointer dragged (dx, dy) pixels across the view (y down), so that the model
// follows the pointer (exactly so at the centre's depth). The window's shift- or middle-drag.
Point3 PannedCentre(const ViewParams& view, double dx, double dy);

}  // namespace moldrake
