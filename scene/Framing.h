// Framing: the camera at which a model's bounding box fills the 3d view. No OpenGL: the window's
// Home key and double-click use it, and so do the command line's `render --frame`, `thumbs` and
// `gallery`. FramingZoom fits the box as it is turned now, which is tight; FrameModelCentred fits
// the sphere round it, whatever the turn. (FrameZoom in scene/ViewParams.h fits the box's sphere
// about the origin.)
#pragma once

#include <cstdint>

#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The box a framing fits: the model's header box; when that box is empty (all zero, or a minimum
// above its maximum, as a model converted from OBJ without "&Calculate" has it) the box of its
// vertices. All zero when the model has neither.
void FramingBox(const ShpModel& model, int32_t min[3], int32_t max[3]);

// The smallest camera distance at which all eight corners of the box min..max, turned as the
// view turns the model about its centre, lie inside `fill` of the view's half-width and
// half-height (and in front of the near plane).
double FramingDistance(const int32_t min[3], const int32_t max[3], const ViewParams& view, double fill = 0.9);

// The zoom slider value for FramingDistance of the model's FramingBox about the view's centre,
// rounded to the next step farther away and kept in 0..view.ZoomMax: the box fills the view as
// it is turned now.
int FramingZoom(const ShpModel& model, const ViewParams& view);

// Centres the view on the box (its middle becomes the view's centre) and sets the zoom at which
// the box fits whatever the pitch and yaw: the sphere about the centre through the box's corners
// fills the shorter side of the view. Turning the model afterwards never leaves it out of view.
void FrameBoxCentred(const int32_t min[3], const int32_t max[3], ViewParams& view);
// FrameBoxCentred with the model's FramingBox.
void FrameModelCentred(const ShpModel& model, ViewParams& view);
// Centres the view on the model's FramingBox and sets FramingZoom about that centre: the box fills
// the view as it is turned now (tighter than FrameModelCentred; a turn afterwards may take corners
// out of view).
void FrameModelAsTurned(const ShpModel& model, ViewParams& view);

// The camera of a picture made for looking at a model: upright (its up, -z, shown up), seen from
// a three-quarter view above and in front (the front is the +y side, which "Save Obj" makes +z),
// framed by FrameModelAsTurned. The view's size and check buttons are kept.
constexpr int kUprightPitch = 2500;  // hundredths of a degree: the camera 25 degrees above
constexpr int kUprightYaw = -3500;   // the camera 35 degrees round towards +x
ViewParams UprightView(const ShpModel& model, ViewParams view);

}  // namespace moldrake
