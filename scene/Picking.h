// Picking: which surface a pixel of the 3d view shows, found without OpenGL. The ray through the
// pixel is the camera's (scene/Camera.h); the surfaces are the triangles the renderer draws (each
// surface a fan over its drawable points) and only those the view draws: hidden names, overlapping
// surfaces while they are not shown, and culled back faces are passed over as the renderer passes
// over them (scene/SceneRules.h).
#pragma once

#include "resources/GameResources.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

struct SurfaceHit {
    int Surface = -1;     // the surface index; -1 when the pixel shows no surface
    double Distance = 0;  // how far in front of the camera it was met (the depth OpenGL compares)
    Point3 Point;         // where, in model units
};

// The surface drawn at pixel (x, y) of the view (window pixels, x from the left, y from the top as
// the toolkit gives them): the nearest surface the view draws that the ray through the pixel's
// centre meets between the near and far planes. Of surfaces met at the same depth, the first in
// the model's order, as the depth test keeps the first drawn. `resources` are the ones the
// renderer was prepared with: their library materials decide which surfaces the translucent pass
// draws, which culls no back faces. A pixel outside the view shows nothing.
SurfaceHit PickSurface(const ShpModel& model, const GameResources& resources, const ViewParams& view, int x, int y);

}  // namespace moldrake
