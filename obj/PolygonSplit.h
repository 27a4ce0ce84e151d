// Splitting a polygon with too many corners into smaller polygons along diagonals inside it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace moldrake {

using Point3 = std::array<double, 3>;

// True when the polygon, seen in its own plane, is convex (collinear corners allowed) and winds
// once around its inside. A polygon without area is not convex.
bool IsConvexPolygon(const std::vector<Point3>& points);

// Pieces of at most `maxCorners` (at least 3) corners that together cover the polygon, each a
// list of corner numbers in the polygon's own winding. A convex polygon (and one without area)
// becomes a fan of pieces sharing its first corner; any other polygon is cut into triangles by
// ear clipping in its own plane. A polygon that already fits is one piece.
std::vector<std::vector<size_t>> SplitPolygon(const std::vector<Point3>& points, size_t maxCorners);

}  // namespace moldrake
