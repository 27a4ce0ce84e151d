/*
 * Turns a surface's vertex numbers into places in space and derives from them a winding normal,
 * its 16-bit fixed form, the spread of the points off a plane and whether the fan over them
 * overlaps. VertexPlaces and KeyCounter are open-addressed tables with linear probing. TableSize
 * sizes them to a power of two at least twice the expected entries, and Mix, masked to that size,
 * gives each key's first slot.
 */
#include "check/Geometry.h"

namespace moldrake::check {

// Clears out first and stops at the first point naming no vertex, leaving the places before it.
bool SurfacePlaces(const ShpModel& model, const ShpSurface& s, std::vector<V3>& out) {
    const size_t k = PointCount(s);
    out.clear();
    for (size_t p = 0; p < k; ++p) {
        const size_t index = s.Indices[p];
        if (!VertexThere(model, index)) return false;
        out.push_back(FromWords(model.Vertex(index)));
    }
    return true;
}

// Sums each edge's terms, the last point wrapping to the first: the triangle (0,0,0), (1,0,0),
// (0,1,0) gives (0, 0, 1), pointing up, its length twice the area of 0.5.
V3 WindingNormal(const std::vector<V3>& points) {
    V3 n;
    const size_t k = points.size();
    for (size_t i = 0; i < k; ++i) {
        const V3& a = points[i];
        const V3& b = points[i + 1 < k ? i + 1 : 0];
        n.X += (a.Y - b.Y) * (a.Z + b.Z);
        n.Y += (a.Z - b.Z) * (a.X + b.X);
        n.Z += (a.X - b.X) * (a.Y + b.Y);
    }
    return n;
}

bool FixedNormal(V3 normal, int16_t out[3]) {
    const double length = Length(normal);
    // The negated test also rejects NaN. (3, 0, 4) gives (9830, 0, 13107).
    if (!(length > 0) || !std::isfinite(length)) return false;
    const double c[3] = {normal.X / length, normal.Y / length, normal.Z / length};
    for (int i = 0; i < 3; ++i) out[i] = int16_t(std::lround(c[i] * 16384.0));
    return true;
}

namespace {

uint32_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return uint32_t(x);
}

// At most half full, so every probe meets an empty slot. 100 expected gives 256 slots.
size_t TableSize(size_t expected) {
    size_t size = 16;
    while (size < expected * 2) size *= 2;
    return size;
}

}  // namespace

std::vector<uint32_t> VertexPlaces(const ShpModel& model) {
    const size_t count = model.VertexStride >= 3 ? std::min<size_t>(model.NumVertices, model.Vertices.size() / model.VertexStride) : 0;
    std::vector<uint32_t> place(count);
    const size_t size = TableSize(count);
    std::vector<uint32_t> table(size, UINT32_MAX);  // vertex numbers
    for (size_t i = 0; i < count; ++i) {
        const int16_t* v = model.Vertex(i);
        // Casting through uint16_t keeps a negative word from sign-extending over the other words'
        // bits.
        const uint64_t key = (uint64_t(uint16_t(v[0])) << 32) | (uint64_t(uint16_t(v[1])) << 16) | uint16_t(v[2]);
        size_t slot = Mix(key) & (size - 1);
        // Each vertex starts as its own first; a table entry with the same three words replaces
        // that.
        place[i] = uint32_t(i);
        while (table[slot] != UINT32_MAX) {
            const int16_t* w = model.Vertex(table[slot]);
            if (w[0] == v[0] && w[1] == v[1] && w[2] == v[2]) {
                place[i] = table[slot];
                break;
            }
            slot = (slot + 1) & (size - 1);
        }
        // Only first vertices enter the table, into the empty slot where the probe stopped.
        if (place[i] == i) table[slot] = uint32_t(i);
    }
    return place;
}

KeyCounter::KeyCounter(size_t expected) {
    const size_t size = TableSize(expected);
    Keys.assign(size, UINT32_MAX);
    Counts.assign(size, 0);
    Mask = size - 1;
}

// The key's own slot, or else the empty slot where it would go.
size_t KeyCounter::Slot(uint32_t key) const {
    size_t slot = Mix(key) & Mask;
    while (Keys[slot] != UINT32_MAX && Keys[slot] != key) slot = (slot + 1) & Mask;
    return slot;
}

void KeyCounter::Add(uint32_t key) {
    const size_t slot = Slot(key);
    Keys[slot] = key;
    ++Counts[slot];
}

uint32_t KeyCounter::Count(uint32_t key) const {
    const size_t slot = Slot(key);
    // Zero for a key never added.
    return Keys[slot] == key ? Counts[slot] : 0;
}

}  // namespace moldrake::check

namespace moldrake::check {

double PlaneDeviation(const std::vector<V3>& points, V3 unit, int& worstPoint) {
    V3 centre;
    for (const V3& p : points) centre = centre + p;
    centre = centre * (1.0 / double(points.size()));
    double worst = 0;
    worstPoint = 0;
    for (size_t p = 0; p < points.size(); ++p) {
        const double d = std::fabs(Dot(points[p] - centre, unit));
        if (d > worst) worst = d, worstPoint = int(p);
    }
    return worst;
}

double FlatTolerance(const std::vector<V3>& points) {
    double diameter = 0;
    for (size_t p = 0; p < points.size(); ++p)
        for (size_t q = 0; q < p; ++q) diameter = std::max(diameter, Length(points[p] - points[q]));
    return 1.0 + 0.01 * diameter;
}

}  // namespace moldrake::check

namespace moldrake::check {

// side / la and side / lb are the heights of points p + 1 and p off the other's line through point
// 0, signed by unit. Both must lie beyond the rounding, so thin slivers pass. turned adds each
// triangle's signed angle at point 0: a square sums to a quarter turn.
int FanOverlap(const std::vector<V3>& points, V3 unit) {
    constexpr double kRounding = 0.5;
    double turned = 0;
    for (size_t p = 1; p + 1 < points.size(); ++p) {
        const V3 a = points[p] - points[0], b = points[p + 1] - points[0];
        const double la = Length(a), lb = Length(b);
        if (!(la > 0) || !(lb > 0)) continue;
        const double side = Dot(Cross(a, b), unit);
        if (side / la < -kRounding && side / lb < -kRounding) return int(p);
        turned += std::atan2(side, Dot(a, b));
    }
    return turned > 2 * 3.14159265358979323846 - 1e-6 ? 0 : -1;
}

}  // namespace moldrake::check
