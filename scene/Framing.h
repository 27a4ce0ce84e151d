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

// The wheel of the 3d view. A notch brings the camera about 10 % nearer the view's centre, or takes
// it as much farther (at least one zoom step either way). Zooming out reaches kZoomOutReach times
// the distance the model was framed at: the slider's range grows below 0 for a model that needs it. Zooming in stops where the box, as turned now,
// would meet the near plane.
constexpr double kZoomOutReach = 4.0;
// The lowest zoom slider value (never above 0) that puts the camera kZoomOutReach times
// `framedDistance` from the centre (ViewParams::FarPlane keeps the model in view out there).
int LowestZoom(const ViewParams& view, double framedDistance);
// The closest the camera may come to the view's centre with the model's box, as the view turns it,
// wholly in front of the near plane.
double NearestDistance(const ShpModel& model, const ViewParams& view);
// The zoom after `notches` notches of the wheel (positive: nearer), kept in lowest..view.ZoomMax
// and no nearer than NearestDistance (a zoom already nearer is not moved nearer).
int WheelZoom(const ShpModel& model, const ViewParams& view, int notches, int lowest);

// The camera of a picture made for looking at a model: upright (its up, -z, shown up), seen from
// a three-quarter view above and in front (the front is the +y side, which "Save Obj" makes +z),
// framed by FrameModelAsTurned. The view's size and check buttons are kept.
constexpr int kUprightPitch = 2500;  // hundredths of a degree: the camera 25 degrees above
constexpr int kUprightYaw = -3500;   // the camera 35 degrees round towards +x
ViewParams UprightView(const ShpModel& model, ViewParams view);

}  // namespace moldrake
