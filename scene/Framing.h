// Framing: the zoom at which a model's bounding box fills the 3d view at the view's own camera
// (its pitch, yaw and size). No OpenGL: the window's Home key and double-click use it, and so can
// the command line's `render --frame` and `thumbs`. (FrameZoom in scene/ViewParams.h fits the box's sphere,
// whatever the turn; this fits the box as it is turned now, which is tighter.)
#pragma once

#include <cstdint>

#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The smallest camera distance at which all eight corners of the box min..max, turned as the
// view turns the model, lie inside `fill` of the view's half-width and half-height (and in front
// of the near plane).
double FramingDistance(const int32_t min[3], const int32_t max[3], const ViewParams& view, double fill = 0.9);

// The zoom slider value for FramingDistance, rounded to the next step farther away and kept in
// 0..view.ZoomMax. The box is the model's header box; when that box is empty (all zero, or a
// minimum above its maximum, as a model converted from OBJ without "&Calculate" has it) the box
// of its vertices.
int FramingZoom(const ShpModel& model, const ViewParams& view);

// The camera of a picture made for looking at a model: upright (its up, -z, shown up), seen from
// a three-quarter view above and in front (the front is the +y side, which "Save Obj" makes +z),
// framed by FramingZoom. The view's size and check buttons are kept.
constexpr int kUprightPitch = 2500;  // hundredths of a degree: the camera 25 degrees above
constexpr int kUprightYaw = -3500;   // the camera 35 degrees round towards +x
ViewParams UprightView(const ShpModel& model, ViewParams view);

}  // namespace moldrake
