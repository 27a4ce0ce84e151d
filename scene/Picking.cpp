#include "scene/Picking.h"

#include <array>
#include <vector>

#include "scene/Camera.h"
#include "scene/SceneRules.h"

namespace moldrake {

namespace {

struct Vec {
    double x, y, z;
};
inline Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec At(const ShpModel& model, size_t index) {
    const int16_t* v = model.Vertex(index);
    return {double(v[0]), double(v[1]), double(v[2])};
}

// How the view draws the surfaces of each material id: looked up once per id.
class SidesById {
public:
    SidesById(const ShpModel& model, const GameResources& resources, const ViewParams& view)
        : Model(model), Resources(resources), View(view) {}

    DrawnSides Of(const ShpSurface& s) {
        // The decision depends on the id, and on the zfighting bit of the kind word.
        const size_t key = size_t(s.Material) * 2 + ((s.Unknown & 4) ? 1 : 0);
        if (!Known[key]) {
            Known[key] = true;
            const SurfaceMaterial entry = ResolveSurfaceMaterial(Model, s.Material);
            const MatMaterial* record = entry.HasEntry && !entry.Hidden ? Resources.FindMaterial(entry.Name) : nullptr;
            GlColours colours;
            if (record) colours = ComputeGlColours(*record, Resources.GamePalette);
            Sides[key] = SurfaceDrawnSides(s, entry, record ? &colours : nullptr, View.ZFighting, View.BackFaces);
        }
        return Sides[key];
    }

private:
    const ShpModel& Model;
    const GameResources& Resources;
    const ViewParams& View;
    std::array<bool, 512> Known{};
    std::array<DrawnSides, 512> Sides{};
};

}  // namespace

SurfaceHit PickSurface(const ShpModel& model, const GameResources& resources, const ViewParams& view, int x, int y) {
    SurfaceHit hit;
    if (x < 0 || y < 0 || x >= view.Width || y >= view.Height) return hit;
    Point3 from, along;
    ViewCamera(view).WindowRay(x + 0.5, y + 0.5, from, along);
    const Vec origin{from.X, from.Y, from.Z}, direction{along.X, along.Y, along.Z};

    SidesById sides(model, resources, view);
    std::vector<int> points;
    double nearest = ViewParams::kFarPlane;
    for (size_t i = 0; i < model.Surfaces.size(); ++i) {
        const ShpSurface& s = model.Surfaces[i];
        const DrawnSides drawn = sides.Of(s);
        if (drawn == DrawnSides::None) continue;
        DrawablePoints(model, s, points);
        if (points.empty()) continue;
        const Vec v0 = At(model, s.Indices[size_t(points[0])]);
        const Vec toOrigin = Sub(origin, v0);
        Vec v1 = At(model, s.Indices[size_t(points[1])]);
        // The fan's triangles (p0, pk, pk+1), each tested as OpenGL culls it: by its own facing.
        for (size_t k = 1; k + 1 < points.size(); ++k) {
            const Vec v2 = At(model, s.Indices[size_t(points[k + 1])]);
            const Vec e1 = Sub(v1, v0), e2 = Sub(v2, v0);
            v1 = v2;
            const Vec p = Cross(direction, e2);
            // Positive for a triangle wound counter-clockwise as seen from the camera: a front face.
            const double det = Dot(e1, p);
            if (det == 0.0 || (det < 0.0 && drawn == DrawnSides::Front)) continue;
            const double inverse = 1.0 / det;
            const double u = Dot(toOrigin, p) * inverse;
            if (u < 0.0 || u > 1.0) continue;
            const Vec q = Cross(toOrigin, e1);
            const double v = Dot(direction, q) * inverse;
            if (v < 0.0 || u + v > 1.0) continue;
            const double t = Dot(e2, q) * inverse;
            if (t < ViewParams::kNearPlane || t >= nearest) continue;
            nearest = t;
            hit.Surface = int(i);
            hit.Distance = t;
            hit.Point = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
        }
    }
    return hit;
}

}  // namespace moldrake
