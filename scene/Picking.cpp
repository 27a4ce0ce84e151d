#include "scene/Picking.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scene/Camera.h"
#include "scene/SceneRules.h"

namespace moldrake {

SurfacePicker::SurfacePicker(const ShpModel& model, const GameResources& resources, bool showZFighting) {
    const size_t stride = model.VertexStride;
    const size_t usable = stride >= 3 ? std::min<size_t>(model.NumVertices, model.Vertices.size() / stride) : 0;
    Vertices.reserve(3 * usable);
    for (size_t i = 0; i < usable; ++i)
        for (int a = 0; a < 3; ++a) Vertices.push_back(model.Vertices[i * stride + size_t(a)]);

    // How the view draws each material id, with and without the overlapping-kind bit. The back
    // faces are the view's to show; here only the translucent pass's own are told apart.
    std::array<bool, 512> known{};
    std::array<DrawnSides, 512> sides{};
    std::vector<int> points;
    for (size_t i = 0; i < model.Surfaces.size(); ++i) {
        const ShpSurface& s = model.Surfaces[i];
        const size_t key = size_t(s.Material) * 2 + ((s.Unknown & 4) ? 1 : 0);
        if (!known[key]) {
            known[key] = true;
            const SurfaceMaterial entry = ResolveSurfaceMaterial(model, s.Material);
            const MatMaterial* record = entry.HasEntry && !entry.Hidden ? resources.FindMaterial(entry.Name) : nullptr;
            GlColours colours;
            if (record) colours = ComputeGlColours(*record, resources.GamePalette);
            sides[key] = SurfaceDrawnSides(s, entry, record ? &colours : nullptr, showZFighting, false);
        }
        if (sides[key] == DrawnSides::None) continue;
        DrawablePoints(model, s, points);
        for (size_t k = 2; k < points.size(); ++k)
            Triangles.push_back({{s.Indices[size_t(points[0])], s.Indices[size_t(points[k - 1])],
                                  s.Indices[size_t(points[k])]},
                                 uint16_t(sides[key] == DrawnSides::Both ? 1 : 0),
                                 uint32_t(i)});
    }

    // Surfaces that follow each other in a model mostly lie together: runs of triangles in the
    // model's order, each inside a sphere, let a pick pass over most of the model at once.
    for (size_t first = 0; first < Triangles.size(); first += kClusterSize) {
        const size_t end = std::min(first + kClusterSize, Triangles.size());
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        for (size_t t = first; t < end; ++t)
            for (uint16_t vertex : Triangles[t].Corners)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], Vertices[3 * size_t(vertex) + size_t(a)]);
                    hi[a] = std::max(hi[a], Vertices[3 * size_t(vertex) + size_t(a)]);
                }
        Cluster cluster;
        for (int a = 0; a < 3; ++a) cluster.Centre[a] = (lo[a] + hi[a]) / 2;
        double farthest = 0;  // squared
        for (size_t t = first; t < end; ++t)
            for (uint16_t vertex : Triangles[t].Corners) {
                double sum = 0;
                for (int a = 0; a < 3; ++a) {
                    const double d = double(Vertices[3 * size_t(vertex) + size_t(a)]) - cluster.Centre[a];
                    sum += d * d;
                }
                farthest = std::max(farthest, sum);
            }
        cluster.Radius = std::sqrt(farthest) + 1.0;  // a unit to spare for rounding
        Clusters.push_back(cluster);
    }
}

SurfaceHit SurfacePicker::Pick(const ViewParams& view, int x, int y) const {
    SurfaceHit hit;
    if (x < 0 || y < 0 || x >= view.Width || y >= view.Height) return hit;
    Point3 origin, direction;
    ViewCamera(view).WindowRay(x + 0.5, y + 0.5, origin, direction);

    // The vertices seen along the ray: (u, w) across it, with (0, 0) on the ray and u, w turning
    // counter-clockwise as the camera sees them, and t along it, the depth in front of the camera.
    // A triangle then holds the ray where its (u, w) corners wind about (0, 0), counter-clockwise
    // for a front face; its depth there is the corners' t weighted as they surround (0, 0).
    const double dd = direction.X * direction.X + direction.Y * direction.Y + direction.Z * direction.Z;
    const double length = std::sqrt(dd);
    const double f[3] = {direction.X / length, direction.Y / length, direction.Z / length};
    // Across: the axis least along the ray made square to it, then the one square to both.
    double a[3] = {0, 0, 0};
    a[std::fabs(f[0]) < std::fabs(f[1]) ? (std::fabs(f[0]) < std::fabs(f[2]) ? 0 : 2)
                                        : (std::fabs(f[1]) < std::fabs(f[2]) ? 1 : 2)] = 1.0;
    const double along = a[0] * f[0] + a[1] * f[1] + a[2] * f[2];
    for (int i = 0; i < 3; ++i) a[i] -= along * f[i];
    const double size = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& c : a) c /= size;
    const double b[3] = {a[1] * f[2] - a[2] * f[1], a[2] * f[0] - a[0] * f[2], a[0] * f[1] - a[1] * f[0]};
    const double depth[3] = {direction.X / dd, direction.Y / dd, direction.Z / dd};
    auto seen = [&](uint16_t vertex, double& u, double& w, double& t) {
        const float* v = &Vertices[3 * size_t(vertex)];
        const double p[3] = {v[0] - origin.X, v[1] - origin.Y, v[2] - origin.Z};
        u = p[0] * a[0] + p[1] * a[1] + p[2] * a[2];
        w = p[0] * b[0] + p[1] * b[1] + p[2] * b[2];
        t = p[0] * depth[0] + p[1] * depth[1] + p[2] * depth[2];
    };

    const bool backFaces = view.BackFaces;
    double nearest = view.FarPlane();
    const Triangle* found = nullptr;
    for (size_t c = 0; c < Clusters.size(); ++c) {
        // The runs whose sphere the ray's line passes through.
        const Cluster& cluster = Clusters[c];
        const double d[3] = {cluster.Centre[0] - origin.X, cluster.Centre[1] - origin.Y, cluster.Centre[2] - origin.Z};
        const double ahead = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
        const double off = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - ahead * ahead;
        if (off > cluster.Radius * cluster.Radius) continue;
        const size_t end = std::min((c + 1) * kClusterSize, Triangles.size());
        for (size_t i = c * kClusterSize; i < end; ++i) {
            const Triangle& triangle = Triangles[i];
            double p0[3], p1[3], p2[3];
            seen(triangle.Corners[0], p0[0], p0[1], p0[2]);
            seen(triangle.Corners[1], p1[0], p1[1], p1[2]);
            seen(triangle.Corners[2], p2[0], p2[1], p2[2]);
            const double e01 = p0[0] * p1[1] - p1[0] * p0[1];
            const double e12 = p1[0] * p2[1] - p2[0] * p1[1];
            const double e20 = p2[0] * p0[1] - p0[0] * p2[1];
            const double area = e01 + e12 + e20;  // twice the area seen, positive for a front face
            if (area > 0.0) {
                if (e01 < 0.0 || e12 < 0.0 || e20 < 0.0) continue;
            } else if (area < 0.0 && (backFaces || triangle.BothSides)) {
                if (e01 > 0.0 || e12 > 0.0 || e20 > 0.0) continue;
            } else {
                continue;  // edge-on, or a culled back face
            }
            const double t = (e12 * p0[2] + e20 * p1[2] + e01 * p2[2]) / area;
            if (t < ViewParams::kNearPlane || t >= nearest) continue;
            nearest = t;
            found = &triangle;
        }
    }
    if (found) {
        hit.Surface = int(found->Surface);
        hit.Distance = nearest;
        hit.Point = {origin.X + hit.Distance * direction.X, origin.Y + hit.Distance * direction.Y,
                     origin.Z + hit.Distance * direction.Z};
    }
    return hit;
}

namespace {

// Whether the triangle (window points) and the rectangle [lo, hi] overlap: no axis of the
// rectangle or of the triangle's edges separates them.
bool TriangleMeetsRect(const double (&p)[3][2], int corners, const double lo[2], const double hi[2]) {
    for (int a = 0; a < 2; ++a) {
        double least = p[0][a], most = p[0][a];
        for (int k = 1; k < corners; ++k) least = std::min(least, p[k][a]), most = std::max(most, p[k][a]);
        if (most < lo[a] || least > hi[a]) return false;
    }
    for (int e = 0; e < corners; ++e) {
        const double* from = p[e];
        const double* to = p[(e + 1) % corners];
        const double nx = to[1] - from[1], ny = from[0] - to[0];  // square to the edge
        if (nx == 0.0 && ny == 0.0) continue;
        double tMin = 1e300, tMax = -1e300;
        for (int k = 0; k < corners; ++k) {
            const double t = p[k][0] * nx + p[k][1] * ny;
            tMin = std::min(tMin, t), tMax = std::max(tMax, t);
        }
        double rMin = 1e300, rMax = -1e300;
        for (const double x : {lo[0], hi[0]})
            for (const double y : {lo[1], hi[1]}) {
                const double t = x * nx + y * ny;
                rMin = std::min(rMin, t), rMax = std::max(rMax, t);
            }
        if (rMax < tMin || rMin > tMax) return false;
    }
    return true;
}

}  // namespace

std::vector<int> SurfacePicker::SurfacesInRect(const ViewParams& view, double x0, double y0, double x1,
                                               double y1) const {
    std::vector<int> found;
    const ViewCamera camera(view);
    const double lo[2] = {std::min(x0, x1), std::min(y0, y1)};
    const double hi[2] = {std::max(x0, x1), std::max(y0, y1)};
    for (const Triangle& triangle : Triangles) {
        if (!found.empty() && found.back() == int(triangle.Surface)) continue;
        double p[3][2];
        int corners = 0;
        for (uint16_t vertex : triangle.Corners) {
            const float* v = &Vertices[3 * size_t(vertex)];
            double x = 0, y = 0;
            if (!camera.ToWindow(Point3{v[0], v[1], v[2]}, x, y)) continue;
            p[corners][0] = x;
            p[corners][1] = y;
            ++corners;
        }
        if (corners == 0) continue;
        if (corners == 3 && !view.BackFaces && !triangle.BothSides) {
            // Window y runs down: a front face (counter-clockwise as the camera sees it) turns
            // clockwise here.
            const double area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
            if (area >= 0.0) continue;
        }
        if (TriangleMeetsRect(p, corners, lo, hi)) found.push_back(int(triangle.Surface));
    }
    // A surface's triangles follow each other, so it is mostly found once; rising, once, for sure.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

SurfaceHit PickSurface(const ShpModel& model, const GameResources& resources, const ViewParams& view, int x, int y) {
    return SurfacePicker(model, resources, view.ZFighting).Pick(view, x, y);
}

}  // namespace moldrake
