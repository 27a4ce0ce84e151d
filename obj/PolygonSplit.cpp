/*
 * Splits a polygon by projecting it onto the coordinate plane its Newell normal points most along,
 * so that every later test works in 2D with counter-clockwise winding. A polygon that already fits
 * comes back whole. A convex polygon, or one without area, is cut into a fan around corner 0. Any
 * other polygon is ear clipped into triangles, and what is left becomes a fan when no ear is
 * found. Corner numbers in every piece index the input points, so callers map them straight back
 * to their own vertices.
 */
#include "obj/PolygonSplit.h"

#include <cmath>
#include <numeric>

namespace moldrake {

namespace {

struct Point2 {
    double X, Y;
};

// Twice the signed area of o, a, b: positive when b lies to the left of o→a, that is, when o, a, b
// turn counter-clockwise.
double Cross(Point2 o, Point2 a, Point2 b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// The polygon projected onto the coordinate plane it is most nearly parallel to, turned so that
// it winds counter-clockwise. False when it has no area.
bool Project(const std::vector<Point3>& points, std::vector<Point2>& out) {
    double n[3] = {0, 0, 0};  // Newell's normal
    const size_t k = points.size();
    for (size_t i = 0; i < k; ++i) {
        const Point3& a = points[i];
        const Point3& b = points[(i + 1) % k];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) > std::fabs(n[axis])) axis = i;
    // The largest component is zero for collinear or repeated points and non-finite for non-finite
    // coordinates. The negated comparison also catches NaN.
    if (!(std::fabs(n[axis]) > 0) || !std::isfinite(n[axis])) return false;
    // The axes after `axis`, in cyclic order, see the polygon counter-clockwise when n[axis] > 0.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Mirroring v turns a clockwise view counter-clockwise. Corner order is untouched, so indices
    // still match the input.
    const double flip = n[axis] > 0 ? 1.0 : -1.0;
    out.clear();
    for (const Point3& p : points) out.push_back({p[u], flip * p[v]});
    return true;
}

bool Convex(const std::vector<Point2>& p) {
    const size_t k = p.size();
    double turning = 0;
    for (size_t i = 0; i < k; ++i) {
        const Point2 a = p[(i + k - 1) % k], b = p[i], c = p[(i + 1) % k];
        const double ex = b.X - a.X, ey = b.Y - a.Y, fx = c.X - b.X, fy = c.Y - b.Y;
        const double cross = ex * fy - ey * fx;
        const double scale = std::hypot(ex, ey) * std::hypot(fx, fy);
        // Scaling by the edge lengths makes the tolerance independent of size. Collinear corners
        // and zero-length edges give a cross of 0 and pass.
        if (cross < -1e-9 * scale) return false;
        turning += std::atan2(cross, ex * fx + ey * fy);
    }
    // A simple convex polygon turns through 2π in all; a pentagram turns through 4π and fails.
    return std::fabs(turning - 2 * M_PI) < 0.5;  // once around, not a star
}

bool InTriangle(Point2 p, Point2 a, Point2 b, Point2 c) {
    // Inclusive test: a point on an edge blocks the ear.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool Same(Point2 a, Point2 b) { return a.X == b.X && a.Y == b.Y; }

// Pieces share diagonal 0→last. Example with k = 10 and maxCorners = 8: {0,1,…,7}, then {0,7,8,9}.
std::vector<std::vector<size_t>> Fan(size_t k, size_t maxCorners) {
    std::vector<std::vector<size_t>> pieces;
    for (size_t first = 1; first + 1 < k;) {
        std::vector<size_t> piece{0};
        const size_t last = std::min(k - 1, first + maxCorners - 2);
        for (size_t i = first; i <= last; ++i) piece.push_back(i);
        pieces.push_back(std::move(piece));
        first = last;
    }
    return pieces;
}

std::vector<std::vector<size_t>> EarClip(const std::vector<Point2>& p) {
    // The corner numbers still uncut, in winding order; each pass clips the first ear found.
    std::vector<size_t> left(p.size());
    std::iota(left.begin(), left.end(), size_t(0));
    std::vector<std::vector<size_t>> triangles;
    while (left.size() > 3) {
        const size_t n = left.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const size_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const Point2 a = p[ia], b = p[ib], c = p[ic];
            // Since the winding is counter-clockwise, Cross ≤ 0 means the corner is reflex or
            // flat.
            if (Cross(a, b, c) <= 0) continue;  // a reflex or flat corner is no ear
            bool empty = true;
            for (size_t j : left) {
                // Points at the same position as an ear corner are skipped, so duplicated vertices
                // do not block every ear.
                if (j == ia || j == ib || j == ic || Same(p[j], a) || Same(p[j], b) || Same(p[j], c)) continue;
                if (InTriangle(p[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            left.erase(left.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped) {
            // No ear: the polygon crosses itself. The rest becomes a fan, so nothing is lost.
            for (size_t i = 1; i + 1 < left.size(); ++i) triangles.push_back({left[0], left[i], left[i + 1]});
            return triangles;
        }
    }
    // The last three corners keep their order, and so the winding.
    triangles.push_back(left);
    return triangles;
}

}  // namespace

bool IsConvexPolygon(const std::vector<Point3>& points) {
    std::vector<Point2> flat;
    // Fewer than three corners is false before any projection.
    return points.size() >= 3 && Project(points, flat) && Convex(flat);
}

std::vector<std::vector<size_t>> SplitPolygon(const std::vector<Point3>& points, size_t maxCorners) {
    const size_t k = points.size();
    // Below 3 it is raised to 3, so pieces are triangles.
    if (maxCorners < 3) maxCorners = 3;
    if (k <= maxCorners) {
        std::vector<size_t> all(k);
        std::iota(all.begin(), all.end(), size_t(0));
        return {all};
    }
    std::vector<Point2> flat;
    // With no plane to clip in, a polygon without area still becomes a fan.
    if (!Project(points, flat) || Convex(flat)) return Fan(k, maxCorners);
    return EarClip(flat);
}

}  // namespace moldrake
