#include "scene/Camera.h"

#include <cmath>

namespace moldrake {

ViewCamera::ViewCamera(const ViewParams& view) {
    const double pi = std::acos(-1.0);
    // The sliders count hundredths of a degree; the renderer turns by the yaw with its spin.
    const double pitch = view.Pitch / 100.0 * pi / 180.0, yaw = view.SpunYaw() / 100.0 * pi / 180.0;
    const double cp = std::cos(pitch), sp = std::sin(pitch), cy = std::cos(yaw), sy = std::sin(yaw);
    // The pitch about x after the yaw about y.
    const double turn[3][3] = {{cy, 0, sy}, {sp * sy, cp, -sp * cy}, {-cp * sy, sp, cp * cy}};
    // Before both, upright: a quarter turn about x, (x, y, z) to (x, -z, y); the model's y is then
    // turned as z was and its z as -y was.
    for (int r = 0; r < 3; ++r) {
        Turn[r][0] = turn[r][0];
        Turn[r][1] = view.Upright ? turn[r][2] : turn[r][1];
        Turn[r][2] = view.Upright ? -turn[r][1] : turn[r][2];
    }
    Centre = view.Centre;
    Distance_ = view.CameraDistance();
    Width = view.Width > 0 ? view.Width : 1;
    Height = view.Height > 0 ? view.Height : 1;
    const double aspect = view.Height > 0 ? double(view.Width) / double(view.Height) : 1.0;
    TanY = std::tan(ViewParams::kFieldOfViewDegrees * pi / 360.0);
    TanX = TanY * aspect;
}

Point3 ViewCamera::ToEye(const Point3& model) const {
    const Point3 e = ModelDirectionToEye({model.X - Centre.X, model.Y - Centre.Y, model.Z - Centre.Z});
    return {e.X, e.Y, e.Z - Distance_};
}

Point3 ViewCamera::ModelDirectionToEye(const Point3& model) const {
    const double v[3] = {model.X, model.Y, model.Z};
    double e[3];
    for (int r = 0; r < 3; ++r) e[r] = Turn[r][0] * v[0] + Turn[r][1] * v[1] + Turn[r][2] * v[2];
    return {e[0], e[1], e[2]};
}

void ViewCamera::TurnMatrix(double matrix[16]) const {
    // Column c holds the turn's column c; the last column moves the centre to the origin.
    const Point3 moved = ModelDirectionToEye({-Centre.X, -Centre.Y, -Centre.Z});
    const double shift[3] = {moved.X, moved.Y, moved.Z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) matrix[4 * c + r] = Turn[r][c];
        matrix[12 + r] = shift[r];
        matrix[4 * r + 3] = 0.0;
    }
    matrix[15] = 1.0;
}

Point3 ViewCamera::EyeDirectionToModel(const Point3& eye) const {
    // The turn is a rotation: its transpose turns back.
    const double e[3] = {eye.X, eye.Y, eye.Z};
    double m[3];
    for (int c = 0; c < 3; ++c) m[c] = Turn[0][c] * e[0] + Turn[1][c] * e[1] + Turn[2][c] * e[2];
    return {m[0], m[1], m[2]};
}

bool ViewCamera::ToWindow(const Point3& model, double& x, double& y) const {
    const Point3 eye = ToEye(model);
    const double depth = -eye.Z;
    if (depth < ViewParams::kNearPlane) return false;
    x = (eye.X / (depth * TanX) + 1.0) * 0.5 * Width;
    y = (1.0 - eye.Y / (depth * TanY)) * 0.5 * Height;
    return true;
}

Point3 ViewCamera::Eye() const {
    const Point3 back = EyeDirectionToModel({0, 0, Distance_});
    return {Centre.X + back.X, Centre.Y + back.Y, Centre.Z + back.Z};
}

void ViewCamera::WindowRay(double x, double y, Point3& origin, Point3& direction) const {
    origin = Eye();
    const double ndcX = 2.0 * x / Width - 1.0, ndcY = 1.0 - 2.0 * y / Height;
    direction = EyeDirectionToModel({ndcX * TanX, ndcY * TanY, -1.0});
}

double ViewCamera::UnitsPerPixel(double depth) const { return 2.0 * depth * TanY / Height; }

Point3 PannedCentre(const ViewParams& view, double dx, double dy) {
    const ViewCamera camera(view);
    const double units = camera.UnitsPerPixel(camera.Distance());
    // Moving the centre against the drag moves the model with it.
    const Point3 shift = camera.EyeDirectionToModel({dx * units, -dy * units, 0.0});
    return {view.Centre.X - shift.X, view.Centre.Y - shift.Y, view.Centre.Z - shift.Z};
}

}  // namespace moldrake
