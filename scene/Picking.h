// Picking: which surface a pixel of the 3d view shows, found without OpenGL. The ray through the
// pixel is the camera's (scene/Camera.h); the surfaces are the triangles the renderer draws (each
// surface a fan over its drawable points) and only those the view draws: hidden names, overlapping
// surfaces while they are not shown, and culled back faces are passed over as the renderer passes
// over them (scene/SceneRules.h).
#pragma once

#include <cstdint>
#include <vector>

#include "resources/GameResources.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

namespace moldrake {

struct SurfaceHit {
    int Surface = -1;     // the surface index; -1 when the pixel shows no surface
    double Distance = 0;  // how far in front of the camera it was met (the depth OpenGL compares)
    Point3 Point;         // where, in model units
};

// The model's surfaces as the view draws them, ready for picking: the triangles of every drawn
// surface, and which of them the translucent pass draws (it culls no back faces). Made as the
// renderer makes its lists (the same model, resources and "View ZFighting Polys"), it stays true
// to what is drawn until they are made again; it keeps its own copy of what it needs.
class SurfacePicker {
public:
    SurfacePicker() = default;
    SurfacePicker(const ShpModel& model, const GameResources& resources, bool showZFighting);

    // The surface drawn at pixel (x, y) of the view (window pixels, x from the left, y from the
    // top, as the toolkit gives them): the nearest drawn surface that the ray through the pixel's
    // centre meets between the near and far planes. Back faces count only where the view draws
    // them (view.BackFaces, or the translucent pass). Of surfaces met at the same depth, the
    // first in the model's order, as the depth test keeps the first drawn. A pixel outside the
    // view shows nothing.
    SurfaceHit Pick(const ViewParams& view, int x, int y) const;
    // The surfaces a box drawn over the view touches: those with a drawn triangle (a back face
    // only where the view draws it) that the rectangle between window points (x0, y0) and (x1, y1)
    // overlaps, whether or not another surface hides it there; rising, each once. A triangle
    // that reaches behind the near plane counts by its corners in front of it.
    std::vector<int> SurfacesInRect(const ViewParams& view, double x0, double y0, double x1, double y1) const;

private:
    struct Triangle {
        uint16_t Corners[3];    // vertex numbers
        uint16_t BothSides;     // 1: drawn by the translucent pass, which culls nothing
        uint32_t Surface;
    };
    struct Cluster {
        float Centre[3];
        double Radius;
    };
    static constexpr size_t kClusterSize = 32;
    std::vector<float> Vertices;      // x, y, z of each vertex the surfaces can use
    std::vector<Triangle> Triangles;  // in the model's order
    std::vector<Cluster> Clusters;    // one for each kClusterSize triangles, all inside the sphere
};

// One pick without a picker kept: SurfacePicker(model, resources, view.ZFighting).Pick(...).
SurfaceHit PickSurface(const ShpModel& model, const GameResources& resources, const ViewParams& view, int x, int y);

}  // namespace moldrake
