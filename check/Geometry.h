// The arithmetic the check and the repairs share: a surface's points as places in space, its
// winding's normal, and tables that find vertices at one place and edges between places.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "shp/ShpModel.h"

namespace moldrake::check {

struct V3 {
    double X = 0, Y = 0, Z = 0;
};
inline V3 operator-(V3 a, V3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline V3 operator+(V3 a, V3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline V3 operator*(V3 a, double k) { return {a.X * k, a.Y * k, a.Z * k}; }
inline double Dot(V3 a, V3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline V3 Cross(V3 a, V3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
inline double Length(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 FromWords(const int16_t* w) { return {double(w[0]), double(w[1]), double(w[2])}; }

// The number of points a surface draws: NumPoints, but no more than its index list holds.
inline size_t PointCount(const ShpSurface& s) {
    return s.NumPoints < s.Indices.size() ? size_t(s.NumPoints) : s.Indices.size();
}
// A vertex number that names a whole vertex of the model.
inline bool VertexThere(const ShpModel& model, size_t index) {
    return index < model.NumVertices && (index + 1) * model.VertexStride <= model.Vertices.size() &&
           model.VertexStride >= 3;
}
// The places of the surface's points; false (out partly filled) when a point names no vertex.
bool SurfacePlaces(const ShpModel& model, const ShpSurface& s, std::vector<V3>& out);
// Newell's normal of a polygon: its direction is the winding's (counter-clockwise seen from the
// side it points to), its length twice the area. Zero for a polygon without area.
V3 WindingNormal(const std::vector<V3>& points);
// The winding's unit normal scaled by 16384 and rounded; false (out untouched) without area.
bool FixedNormal(V3 normal, int16_t out[3]);

// The first vertex at each vertex's place: Place[i] == i for the first one there.
std::vector<uint32_t> VertexPlaces(const ShpModel& model);

// A set of 32-bit keys with counts, open addressing; no removal.
class KeyCounter {
public:
    explicit KeyCounter(size_t expected);
    void Add(uint32_t key);
    uint32_t Count(uint32_t key) const;

private:
    std::vector<uint32_t> Keys;
    std::vector<uint32_t> Counts;
    size_t Mask = 0;
    size_t Slot(uint32_t key) const;
};

}  // namespace moldrake::check

namespace moldrake::check {

// How far the points lie from the plane through their middle with the normal `unit`: the largest
// distance, and the point at that distance.
double PlaneDeviation(const std::vector<V3>& points, V3 unit, int& worstPoint);
// The distance a surface's points may lie off its plane and still count as flat: the rounding of
// whole-number coordinates, and 1 % of the surface's size.
double FlatTolerance(const std::vector<V3>& points);

}  // namespace moldrake::check

namespace moldrake::check {

// Whether the game's fan over the points (triangles 0, p, p + 1) overlaps itself: -1 when it does
// not; else the first p whose triangle turns against `unit` (by more than the rounding of the
// coordinates), or 0 when every triangle turns the right way but together they go round point 0
// more than once.
int FanOverlap(const std::vector<V3>& points, V3 unit);

}  // namespace moldrake::check
