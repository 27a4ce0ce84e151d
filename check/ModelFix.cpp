/*
 * Repairs a model in place for what the model check finds, and tells each change as a FixAction in
 * a FixReport. Each public fix works alone on the surfaces it is given. FixModel runs CheckModel,
 * keeps the codes that are wanted, and applies the fixes in a fixed order: repeated points,
 * shapeless surfaces, splits, flips, face normals, point normals, vertices at one place, unused
 * vertices, then the box. Removing surfaces or vertices renumbers them, so reports carry
 * SurfaceMap, VertexMap and Added. Append chains these maps, so a later fix finds surfaces by
 * their present numbers while every action still names the number the check reported.
 */
#include "check/ModelFix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "check/Geometry.h"
#include "common/Names.h"
#include "obj/PolygonSplit.h"
#include "shp/ShpBounds.h"

namespace moldrake {

using namespace check;

namespace {

// The most corners a joined piece may have; ConvexPieces stops joining two pieces when the result
// would pass it.
constexpr size_t kMaxPieceCorners = 8;  // as the OBJ import makes surfaces
// The largest value of the 16-bit NumSurfaces; Split leaves a surface whole when its pieces would
// take the count past this.
constexpr size_t kMaxSurfaceCount = 65535;

// The surfaces named, each once, in rising order, only those the model has.
std::vector<int> Valid(const ShpModel& model, const std::vector<int>& surfaces) {
    // Entries of Surfaces beyond NumSurfaces count as missing. Example: {5, -1, 2, 5, 99} on a
    // model of 10 surfaces gives {2, 5}.
    const int count = int(std::min<size_t>(model.NumSurfaces, model.Surfaces.size()));
    std::vector<int> out;
    for (int s : surfaces)
        if (s >= 0 && s < count) out.push_back(s);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Formats a normal as "(x, y, z)" for the texts of actions.
std::string Triple(const int16_t v[3]) {
    return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ")";
}

// -(-32768) does not fit in int16_t, so it becomes 32767.
int16_t Negated(int16_t x) { return x == -32768 ? int16_t(32767) : int16_t(-x); }

// The unit winding normal of a surface; false when it has no area or names a missing vertex.
bool UnitNormal(const ShpModel& model, const ShpSurface& s, V3& unit, std::vector<V3>& points) {
    // Leaves the surface's vertex places in `points`, which NeedsSplit and PointNormals use after
    // a true return. The negated test below also rejects a NaN length, and isfinite rejects an
    // infinite one.
    if (PointCount(s) < 3 || !SurfacePlaces(model, s, points)) return false;
    const V3 n = WindingNormal(points);
    const double length = Length(n);
    if (!(length > 0) || !std::isfinite(length)) return false;
    unit = n * (1.0 / length);
    return true;
}

// An empty map means nothing was renumbered, so the list stays as it is. A surface mapped to -1,
// or one outside the map, is dropped. Example: map {0, -1, 1} turns {0, 1, 2} into {0, 1}.
std::vector<int> Renumbered(const std::vector<int>& surfaces, const std::vector<int>& map) {
    if (map.empty()) return surfaces;
    std::vector<int> out;
    for (int s : surfaces)
        if (s >= 0 && size_t(s) < map.size() && map[size_t(s)] >= 0) out.push_back(map[size_t(s)]);
    return out;
}

// One piece of a surface: the points `corners` of `from`, its other fields as they are.
ShpSurface Piece(const ShpSurface& from, const std::vector<size_t>& corners) {
    // The copy keeps the material, face normal and other fields. The per-point arrays are then
    // rebuilt in the order of `corners`.
    ShpSurface s = from;
    s.NumPoints = uint8_t(corners.size());
    s.Indices.clear();
    s.PointNormals.clear();
    s.TextureCoords.clear();
    for (size_t c : corners) {
        s.Indices.push_back(from.Indices[c]);
        for (int a = 0; a < 3; ++a)
            s.PointNormals.push_back(c * 3 + 2 < from.PointNormals.size() ? from.PointNormals[c * 3 + size_t(a)] : int16_t(0));
        if (from.HasTextureCoords())
            for (int a = 0; a < 2; ++a)
                s.TextureCoords.push_back(c * 2 + 1 < from.TextureCoords.size() ? from.TextureCoords[c * 2 + size_t(a)]
                                                                                : int16_t(0));
    }
    return s;
}

// A joined piece is kept only if it has at most 8 corners, is convex, has area, deviates from its
// plane by no more than FlatTolerance and has a negative FanOverlap. These are the opposite of the
// tests in NeedsSplit, so a piece that fits would not be split again.
bool PieceFits(const std::vector<V3>& all, const std::vector<size_t>& corners) {
    if (corners.size() > kMaxPieceCorners) return false;
    std::vector<V3> points;
    std::vector<Point3> flat;
    for (size_t c : corners) {
        points.push_back(all[c]);
        flat.push_back({all[c].X, all[c].Y, all[c].Z});
    }
    if (!IsConvexPolygon(flat)) return false;
    const V3 n = WindingNormal(points);
    const double length = Length(n);
    if (!(length > 0)) return false;
    int worst = 0;
    return PlaneDeviation(points, n * (1.0 / length), worst) <= FlatTolerance(points) &&
           FanOverlap(points, n * (1.0 / length)) < 0;
}

// Triangles of the polygon (the OBJ import's splitter), then joined again along their shared
// diagonals while the result stays convex, flat and within 8 corners.
std::vector<std::vector<size_t>> ConvexPieces(const std::vector<V3>& points) {
    // The splitter takes Point3, so the places are copied across; the pieces it returns hold
    // corner numbers into `points`.
    std::vector<Point3> flat;
    for (const V3& p : points) flat.push_back({p.X, p.Y, p.Z});
    std::vector<std::vector<size_t>> pieces = SplitPolygon(flat, 3);
    // Joining looks at every pair of pieces again after each join: for the rare surface of many
    // points the triangles stay as they are.
    constexpr size_t kMostJoined = 64;
    // Joining is skipped when there are more than 64 triangles. Otherwise passes repeat until one
    // makes no join. Each join ends the pass, because erasing a piece shifts the positions of the
    // pieces after it.
    for (bool joined = pieces.size() <= kMostJoined; joined;) {
        joined = false;
        for (size_t i = 0; i < pieces.size() && !joined; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                const auto& a = pieces[i];
                const auto& b = pieces[j];
                for (size_t x = 0; x < a.size() && !joined; ++x) {
                    // Pieces share one winding, so a neighbour runs the shared edge p to q the
                    // other way, from q to p.
                    const size_t p = a[x], q = a[(x + 1) % a.size()];
                    // b runs from q to p somewhere: put b's other corners between p and q.
                    for (size_t y = 0; y < b.size(); ++y) {
                        if (b[y] != q || b[(y + 1) % b.size()] != p) continue;
                        std::vector<size_t> merged;
                        // Example: a = {0, 1, 2} with x = 1 (p = 1, q = 2), and b = {2, 1, 3} with
                        // y = 0. The merged piece is 0, 1, then b's corner 3, then 2, giving the
                        // quad {0, 1, 3, 2}.
                        for (size_t t = 0; t <= x; ++t) merged.push_back(a[t]);
                        for (size_t t = 2; t < b.size(); ++t) merged.push_back(b[(y + t) % b.size()]);
                        for (size_t t = x + 1; t < a.size(); ++t) merged.push_back(a[t]);
                        // When the merged piece fails, only this edge is abandoned and the search
                        // goes on with a's next edge.
                        if (!PieceFits(points, merged)) break;
                        pieces[i] = merged;
                        // Because i < j, erasing j leaves pieces[i] where it is. The references a
                        // and b are no longer valid after this, but `joined` ends every loop.
                        pieces.erase(pieces.begin() + std::ptrdiff_t(j));
                        joined = true;
                        break;
                    }
                }
            }
        }
    }
    // Each piece starts at its lowest corner number, so that a piece keeps the surface's first
    // point when it has it.
    for (auto& piece : pieces) std::rotate(piece.begin(), std::min_element(piece.begin(), piece.end()), piece.end());
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// Triangles are never split, and neither is a surface without area or one that names a missing
// vertex. A surface is split when its fan overlaps or its points lie further off its plane than
// FlatTolerance.
bool NeedsSplit(const ShpModel& model, const ShpSurface& s) {
    std::vector<V3> points;
    V3 unit;
    if (PointCount(s) <= 3 || !UnitNormal(model, s, unit, points)) return false;
    int worst = 0;
    return FanOverlap(points, unit) >= 0 || PlaneDeviation(points, unit, worst) > FlatTolerance(points);
}

struct SplitResult {
    FixReport Report;
    std::map<int, std::vector<int>> Pieces;  // surface -> its later pieces
};

// For each valid surface that needs it, the first piece takes the surface's place and the rest are
// appended at the end. No surface moves, so no SurfaceMap is made. Pieces records, for each split
// surface, the numbers of its appended pieces.
SplitResult Split(ShpModel& model, const std::vector<int>& surfaces, const char* code) {
    SplitResult out;
    std::vector<V3> points;
    for (int i : Valid(model, surfaces)) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        if (!NeedsSplit(model, s)) continue;
        // NeedsSplit filled only its own local vector, so the places are read again here.
        SurfacePlaces(model, s, points);
        const auto pieces = ConvexPieces(points);
        if (pieces.size() < 2) continue;
        // Example: with 65534 surfaces, three pieces would make 65536, which is more than 65535,
        // so the surface stays whole.
        if (model.Surfaces.size() + pieces.size() - 1 > kMaxSurfaceCount) continue;  // no room left
        // A copy is taken because `s` points into Surfaces: piece 0 overwrites it, and push_back
        // may move the vector's storage.
        const ShpSurface original = s;
        std::string numbers = std::to_string(i);
        for (size_t p = 0; p < pieces.size(); ++p) {
            ShpSurface piece = Piece(original, pieces[p]);
            std::vector<V3> piecePoints;
            V3 unit;
            // Each piece's face normal is set from its own winding. A piece that has no unit
            // normal keeps the normal copied from the surface.
            if (UnitNormal(model, piece, unit, piecePoints)) FixedNormal(WindingNormal(piecePoints), piece.Normal);
            if (p == 0) {
                model.Surfaces[size_t(i)] = std::move(piece);
                continue;
            }
            model.Surfaces.push_back(std::move(piece));
            const int added = int(model.Surfaces.size() - 1);
            out.Report.Added.push_back(added);
            out.Pieces[i].push_back(added);
            numbers += ", " + std::to_string(added);
        }
        // The check above keeps this count within 16 bits.
        model.NumSurfaces = uint16_t(model.Surfaces.size());
        out.Report.Actions.push_back({code, i, -1,
                                      "split into " + std::to_string(pieces.size()) + " convex flat surfaces (" + numbers +
                                          ")"});
    }
    return out;
}

// Sets each surface's face normal from its winding. Only a normal whose fixed-point form differs
// is written and reported. Surfaces without area, or naming a missing vertex, are passed over
// without an action.
FixReport FaceNormals(ShpModel& model, const std::vector<int>& surfaces, const char* code) {
    FixReport report;
    std::vector<V3> points;
    for (int i : Valid(model, surfaces)) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        V3 unit;
        int16_t n[3];
        if (!UnitNormal(model, s, unit, points) || !FixedNormal(unit, n)) continue;
        if (std::memcmp(n, s.Normal, sizeof n) == 0) continue;
        const std::string before = Triple(s.Normal);
        std::memcpy(s.Normal, n, sizeof n);
        report.Actions.push_back({code, i, -1, "face normal " + before + " set from the winding: " + Triple(n)});
    }
    return report;
}

// Flat mode gives every point the surface's own unit normal. Smooth mode instead adds up the unit
// normals of the surfaces that have a point at the same place, counting only those within
// SmoothDegrees of this surface.
FixReport PointNormals(ShpModel& model, const std::vector<int>& surfaces, const PointNormalOptions& options,
                       const char* code) {
    FixReport report;
    const std::vector<int> chosen = Valid(model, surfaces);
    if (chosen.empty()) return report;
    const size_t numSurfaces = std::min<size_t>(model.NumSurfaces, model.Surfaces.size());
    std::vector<V3> points;
    // Smooth: the unit normals of every surface and the surfaces around each place.
    std::vector<uint32_t> place;
    std::vector<V3> units;
    std::vector<char> hasUnit;
    std::vector<uint32_t> start, at;
    // Builds a compact index: for place v, the entries at[start[v]] up to at[start[v + 1]] list
    // the surfaces that have a point there. One pass counts, a prefix sum turns the counts into
    // offsets, and a second pass fills the list. Surfaces without a unit normal are left out.
    if (options.Smooth) {
        place = VertexPlaces(model);
        units.resize(numSurfaces);
        hasUnit.assign(numSurfaces, 0);
        // Counts go in at v + 1, so the prefix sum gives each place its first offset. Example:
        // counts 2, 0, 3 give start {0, 2, 2, 5}.
        start.assign(place.size() + 1, 0);
        for (size_t i = 0; i < numSurfaces; ++i) {
            hasUnit[i] = UnitNormal(model, model.Surfaces[i], units[i], points);
            if (!hasUnit[i]) continue;
            const ShpSurface& s = model.Surfaces[i];
            // hasUnit means UnitNormal succeeded, so every index here named a vertex.
            for (size_t p = 0, k = PointCount(s); p < k; ++p) ++start[place[s.Indices[p]] + 1];
        }
        for (size_t v = 0; v < place.size(); ++v) start[v + 1] += start[v];
        at.resize(start.back());
        // A write cursor for each place, starting at that place's offset.
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!hasUnit[i]) continue;
            const ShpSurface& s = model.Surfaces[i];
            for (size_t p = 0, k = PointCount(s); p < k; ++p) at[fill[place[s.Indices[p]]]++] = uint32_t(i);
        }
    }
    // Example: 45 degrees gives about 0.7071. A neighbour at 30 degrees (cosine 0.866) is added
    // in, and one at 60 degrees (0.5) is not. The 1e-12 lets in a neighbour at exactly the limit.
    const double limit = std::cos(options.SmoothDegrees * 3.14159265358979323846 / 180.0);
    for (int i : chosen) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        V3 unit;
        if (!UnitNormal(model, s, unit, points)) continue;
        const size_t k = PointCount(s);
        // A short list is padded with zeros so every index below k * 3 exists; a list is never
        // shortened.
        if (s.PointNormals.size() < k * 3) s.PointNormals.resize(k * 3, 0);
        bool changed = false;
        for (size_t p = 0; p < k; ++p) {
            V3 n = unit;
            if (options.Smooth) {
                V3 sum;
                // A surface with two points at this place is listed twice, but it is added only
                // once.
                std::set<uint32_t> seen;
                const uint32_t v = place[s.Indices[p]];
                for (uint32_t j = start[v]; j < start[v + 1]; ++j) {
                    const uint32_t t = at[j];
                    if (!seen.insert(t).second) continue;
                    // The surface itself is in its own list and always passes, with a dot product
                    // of 1.
                    if (Dot(units[t], unit) >= limit - 1e-12) sum = sum + units[t];
                }
                // Opposed neighbours can cancel to zero when the angle is large. The sum is passed
                // to FixedNormal without being normalised here.
                if (Length(sum) > 0) n = sum;
            }
            int16_t fixed[3];
            // A point whose normal FixedNormal cannot make keeps its old values.
            if (!FixedNormal(n, fixed)) continue;
            for (int a = 0; a < 3; ++a) {
                changed = changed || s.PointNormals[p * 3 + size_t(a)] != fixed[a];
                s.PointNormals[p * 3 + size_t(a)] = fixed[a];
            }
        }
        // A surface is reported only if at least one of its point normals changed.
        if (changed)
            report.Actions.push_back({code, i, -1,
                                      std::string("point normals set from the winding") +
                                          (options.Smooth ? ", smoothed with the surfaces around each point within " +
                                                                std::to_string(int(std::lround(options.SmoothDegrees))) +
                                                                " degrees"
                                                          : " (flat)")});
    }
    return report;
}

FixReport Flip(ShpModel& model, const std::vector<int>& surfaces, const char* code) {
    FixReport report;
    for (int i : Valid(model, surfaces)) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        // Example: k = 5 swaps points 1 and 4, then 2 and 3, giving the order 0, 4, 3, 2, 1. Point
        // 0 stays first. A list shorter than k points is left in its order.
        const size_t k = PointCount(s);
        // Point p goes to k - p (point 0 stays).
        auto reverse = [&](auto& list, size_t width) {
            if (list.size() < k * width) return;
            for (size_t p = 1, q = k - 1; p < q; ++p, --q)
                for (size_t a = 0; a < width; ++a) std::swap(list[p * width + a], list[q * width + a]);
        };
        reverse(s.Indices, 1);
        reverse(s.PointNormals, 3);
        if (s.HasTextureCoords()) reverse(s.TextureCoords, 2);
        // The face normal is negated, and so is every point normal the list holds, each with the
        // clamp of Negated.
        for (int a = 0; a < 3; ++a) s.Normal[a] = Negated(s.Normal[a]);
        for (size_t p = 0; p < k && p * 3 + 2 < s.PointNormals.size(); ++p)
            for (size_t a = 0; a < 3; ++a) s.PointNormals[p * 3 + a] = Negated(s.PointNormals[p * 3 + a]);
        report.Actions.push_back({code, i, -1, "turned over: points in the other order, normals negated"});
    }
    return report;
}

// `codes` holds either one code per surface, in the rising order Valid returns, or one code for
// all of them. SurfaceMap maps each old number to its new one, or to -1 if removed. Example:
// removing {1, 3} of 5 surfaces gives {0, -1, 1, -1, 2}.
FixReport Remove(ShpModel& model, const std::vector<int>& surfaces, const std::vector<const char*>& codes) {
    FixReport report;
    const std::vector<int> chosen = Valid(model, surfaces);
    if (chosen.empty()) return report;
    // Uses Surfaces.size(), so entries beyond NumSurfaces are kept and renumbered as well.
    const size_t count = model.Surfaces.size();
    std::vector<char> gone(count, 0);
    for (size_t n = 0; n < chosen.size(); ++n) {
        gone[size_t(chosen[n])] = 1;
        report.Actions.push_back({codes.size() == chosen.size() ? codes[n] : codes.front(), chosen[n], -1, "removed"});
    }
    report.SurfaceMap.assign(count, -1);
    std::vector<ShpSurface> kept;
    kept.reserve(count - chosen.size());
    for (size_t i = 0; i < count; ++i) {
        if (gone[i]) continue;
        report.SurfaceMap[i] = int(kept.size());
        kept.push_back(std::move(model.Surfaces[i]));
    }
    model.Surfaces = std::move(kept);
    model.NumSurfaces = uint16_t(model.Surfaces.size());
    return report;
}

// Surfaces with fewer than three points or without area.
bool Degenerate(const ShpModel& model, const ShpSurface& s, std::vector<V3>& points) {
    // A surface that names a missing vertex is not counted here, so a removal never acts on it.
    if (PointCount(s) < 3) return true;
    if (!SurfacePlaces(model, s, points)) return false;
    return !(Length(WindingNormal(points)) > 0);
}

}  // namespace

// Makes this report describe itself followed by `later`. Maps chain from the first numbering to
// the last. Example: {0, -1, 1} then {-1, 0} gives {-1, -1, 0}. Earlier Added numbers go through
// later's map before later's own Added are appended.
void FixReport::Append(const FixReport& later) {
    Actions.insert(Actions.end(), later.Actions.begin(), later.Actions.end());
    if (!later.SurfaceMap.empty()) {
        if (SurfaceMap.empty()) {
            SurfaceMap = later.SurfaceMap;
        } else {
            for (int& m : SurfaceMap)
                if (m >= 0) m = size_t(m) < later.SurfaceMap.size() ? later.SurfaceMap[size_t(m)] : -1;
        }
        // Only a later SurfaceMap renumbers Added; Split gives none, so its pieces keep their
        // numbers.
        Added = Renumbered(Added, later.SurfaceMap);
    }
    Added.insert(Added.end(), later.Added.begin(), later.Added.end());
    if (!later.VertexMap.empty()) {
        if (VertexMap.empty()) {
            VertexMap = later.VertexMap;
        } else {
            for (int& m : VertexMap)
                if (m >= 0) m = size_t(m) < later.VertexMap.size() ? later.VertexMap[size_t(m)] : -1;
        }
    }
}

// The public wrappers tag their actions with codes such as "Normals", "Flip" and "Delete", which
// are not codes of the check.
FixReport RecomputeFaceNormals(ShpModel& model, const std::vector<int>& surfaces) {
    return FaceNormals(model, surfaces, "Normals");
}

FixReport RecomputePointNormals(ShpModel& model, const std::vector<int>& surfaces, const PointNormalOptions& options) {
    return PointNormals(model, surfaces, options, "Normals");
}

FixReport FlipSurfaces(ShpModel& model, const std::vector<int>& surfaces) { return Flip(model, surfaces, "Flip"); }

FixReport SplitSurfaces(ShpModel& model, const std::vector<int>& surfaces) {
    // The map of pieces is used only by FixModel and is dropped here.
    return Split(model, surfaces, "Split").Report;
}

FixReport RemoveSurfaces(ShpModel& model, const std::vector<int>& surfaces) {
    return Remove(model, surfaces, {"Delete"});
}

// Surfaces are visited in order, so `chosen` rises and each code lines up with its surface as
// Remove expects.
FixReport RemoveDegenerateSurfaces(ShpModel& model) {
    std::vector<int> chosen;
    std::vector<const char*> codes;
    std::vector<V3> points;
    for (size_t i = 0; i < std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); ++i) {
        const ShpSurface& s = model.Surfaces[i];
        if (!Degenerate(model, s, points)) continue;
        chosen.push_back(int(i));
        codes.push_back(PointCount(s) < 3 ? code::TooFewPoints : code::Degenerate);
    }
    if (chosen.empty()) return {};
    return Remove(model, chosen, codes);
}

// Drops each point that names the same vertex as the point before it, including a last point equal
// to the first. Example: {3, 3, 5, 7, 3} keeps points 0, 2 and 3, giving {3, 5, 7}, and reports
// "1, 4".
FixReport DropRepeatedPoints(ShpModel& model, const std::vector<int>& surfaces) {
    FixReport report;
    for (int i : Valid(model, surfaces)) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        const size_t k = PointCount(s);
        std::vector<size_t> kept;
        for (size_t p = 0; p < k; ++p)
            if (kept.empty() || s.Indices[kept.back()] != s.Indices[p]) kept.push_back(p);
        while (kept.size() > 1 && s.Indices[kept.back()] == s.Indices[kept.front()]) kept.pop_back();
        // A surface that would be left with fewer than three points keeps all of its points.
        if (kept.size() == k || kept.size() < 3) continue;
        std::string dropped;
        for (size_t p = 0, n = 0; p < k; ++p) {
            if (n < kept.size() && kept[n] == p) {
                ++n;
                continue;
            }
            dropped += (dropped.empty() ? "" : ", ") + std::to_string(p);
        }
        // The kept points keep their own normals and texture coordinates.
        s = Piece(s, kept);
        report.Actions.push_back({code::RepeatedIndex, i, -1,
                                  "dropped point" + std::string(k - kept.size() > 1 ? "s " : " ") + dropped +
                                      ", which repeated the vertex before"});
    }
    return report;
}

// Only the indices change: each index becomes place[index] and no vertex is removed. The vertices
// no surface names any more are taken out afterwards by RemoveVertices.
FixReport MergeVerticesAtOnePlace(ShpModel& model) {
    FixReport report;
    const std::vector<uint32_t> place = VertexPlaces(model);
    for (size_t i = 0; i < std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); ++i) {
        ShpSurface& s = model.Surfaces[i];
        std::string changes;
        for (size_t p = 0, k = PointCount(s); p < k; ++p) {
            const uint16_t index = s.Indices[p];
            // Skips indices past the place table and vertices that are their own place.
            if (index >= place.size() || place[index] == index) continue;
            changes += (changes.empty() ? "" : ", ") + std::string("vertex ") + std::to_string(index) + " by " +
                       std::to_string(place[index]);
            s.Indices[p] = uint16_t(place[index]);
        }
        if (!changes.empty())
            report.Actions.push_back({code::VertexSamePlace, int(i), -1, "names " + changes + " at the same place"});
    }
    return report;
}

namespace {

// Counts only whole strides within NumVertices, so a stride of 0 gives nothing to remove. With
// onlyDuplicates, a vertex that is its own place is marked used from the start, so only unnamed
// vertices at another's place go. Every index in Indices marks its vertex, including any past
// PointCount. Example: used {1, 0, 1, 1} gives VertexMap {0, -1, 1, 2}.
FixReport RemoveVertices(ShpModel& model, bool onlyDuplicates, const char* code) {
    FixReport report;
    const size_t count = model.VertexStride > 0 ? std::min<size_t>(model.NumVertices, model.Vertices.size() / model.VertexStride) : 0;
    std::vector<char> used(count, 0);
    if (onlyDuplicates) {
        const std::vector<uint32_t> place = VertexPlaces(model);
        for (size_t v = 0; v < count; ++v) used[v] = place[v] == v;
    }
    for (size_t i = 0; i < std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); ++i) {
        const ShpSurface& s = model.Surfaces[i];
        for (size_t p = 0; p < s.Indices.size(); ++p)
            if (s.Indices[p] < count) used[s.Indices[p]] = 1;
    }
    // With nothing to remove the report has no VertexMap, so Append leaves the earlier map as it
    // is.
    if (std::find(used.begin(), used.end(), 0) == used.end()) return report;
    report.VertexMap.assign(count, -1);
    std::vector<int16_t> kept;
    int next = 0;
    for (size_t v = 0; v < count; ++v) {
        if (!used[v]) {
            report.Actions.push_back({code, -1, int(v), "removed"});
            continue;
        }
        report.VertexMap[v] = next++;
        kept.insert(kept.end(), model.Vertices.begin() + std::ptrdiff_t(v * model.VertexStride),
                    model.Vertices.begin() + std::ptrdiff_t((v + 1) * model.VertexStride));
    }
    model.Vertices = std::move(kept);
    model.NumVertices = uint16_t(next);
    for (size_t i = 0; i < std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); ++i) {
        ShpSurface& s = model.Surfaces[i];
        for (size_t p = 0; p < s.Indices.size(); ++p)
            if (s.Indices[p] < count) s.Indices[p] = uint16_t(report.VertexMap[s.Indices[p]]);
    }
    return report;
}

}  // namespace

FixReport RemoveUnusedVertices(ShpModel& model) { return RemoveVertices(model, false, code::VertexUnused); }

// Nothing is reported when CalculateBoundingBox fails, or when neither corner of the box changed.
FixReport RecalculateBoundingBox(ShpModel& model) {
    FixReport report;
    const ShpHeader before = model.Header;
    if (!CalculateBoundingBox(model)) return report;
    const ShpHeader& h = model.Header;
    if (std::equal(h.BoundingBoxMin, h.BoundingBoxMin + 3, before.BoundingBoxMin) &&
        std::equal(h.BoundingBoxMax, h.BoundingBoxMax + 3, before.BoundingBoxMax))
        return report;
    auto box = [](const ShpHeader& b) {
        return "(" + std::to_string(b.BoundingBoxMin[0]) + ", " + std::to_string(b.BoundingBoxMin[1]) + ", " +
               std::to_string(b.BoundingBoxMin[2]) + ") to (" + std::to_string(b.BoundingBoxMax[0]) + ", " +
               std::to_string(b.BoundingBoxMax[1]) + ", " + std::to_string(b.BoundingBoxMax[2]) + ")";
    };
    report.Actions.push_back({code::BoundingBox, -1, -1, "bounding box " + box(before) + " made " + box(h)});
    return report;
}

// Gives the ID of the first entry with this name that FindMaterialById returns for its own ID. An
// entry that is not returned for its ID is passed over, since a surface with that ID would not
// reach it. Returns -1 when no entry serves the name.
int MaterialIdServing(const ShpModel& model, const std::string& name) {
    const size_t entries = std::min<size_t>(model.NumMaterials, model.Materials.size());
    for (size_t i = 0; i < entries; ++i)
        if (SameMaterialName(model.Materials[i].NameText(), name) && model.FindMaterialById(model.Materials[i].ID) == int(i))
            return model.Materials[i].ID;
    return -1;
}

// The lowest ID from 0 to 255 that no entry answers to, or -1 when all 256 are taken.
int FreeMaterialId(const ShpModel& model) {
    for (int id = 0; id < 256; ++id)
        if (model.FindMaterialById(uint8_t(id)) < 0) return id;
    return -1;
}

FixReport AssignMaterial(ShpModel& model, const std::vector<int>& surfaces, const std::string& name) {
    FixReport report;
    const std::vector<int> chosen = Valid(model, surfaces);
    if (chosen.empty()) return report;
    // Names are compared in the table's form: cut to 15 characters and padded with spaces.
    // Example: "Rock" followed by 11 spaces.
    std::string padded = name.substr(0, std::min<size_t>(name.size(), 15));
    padded.resize(15, ' ');
    int id = MaterialIdServing(model, padded);
    std::string added;
    if (id < 0) {
        id = FreeMaterialId(model);
        // With no free ID left, nothing changes and the report is empty.
        if (id < 0) return report;
        const uint16_t count = uint16_t(std::min<size_t>(model.NumMaterials, model.Materials.size()));
        model.ResizeMaterials(uint16_t(count + 1));
        ShpMaterialRef& entry = model.Materials[count];
        std::memcpy(entry.Name, padded.data(), 15);
        entry.Name[15] = '\0';
        entry.ID = uint8_t(id);
        added = " (a new entry, ID " + std::to_string(id) + ")";
    }
    // Trailing spaces are cut for the message; a name of only spaces becomes "", because npos + 1
    // is 0.
    std::string trimmed = padded.substr(0, padded.find_last_not_of(' ') + 1);
    for (int i : chosen) {
        ShpSurface& s = model.Surfaces[size_t(i)];
        // When an entry was just added, every chosen surface is reported, including one that
        // already named the new ID.
        if (s.Material == id && added.empty()) continue;
        s.Material = uint8_t(id);
        report.Actions.push_back({"Material", i, -1, "material set to \"" + trimmed + "\"" + added});
    }
    return report;
}

namespace {

// The surfaces without a shape (too few points, no area) in the model's order, each with its code.
void ShapelessSurfaces(std::map<std::string, std::vector<int>>& bySurface, std::vector<int>& sorted,
                       std::vector<const char*>& sortedCodes) {
    // Joins both codes' lists and orders them by surface number, so Remove gets rising numbers
    // with their codes alongside.
    std::vector<int> chosen;
    std::vector<const char*> codes;
    for (const char* c : {code::TooFewPoints, code::Degenerate})
        for (int s : bySurface[c]) chosen.push_back(s), codes.push_back(c);
    std::vector<size_t> order(chosen.size());
    for (size_t n = 0; n < order.size(); ++n) order[n] = n;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return chosen[a] < chosen[b]; });
    for (size_t n : order) sorted.push_back(chosen[n]), sortedCodes.push_back(codes[n]);
}

}  // namespace

// Codes that are unknown or cannot be fixed are ignored. With Only empty, the kinds fixed by
// default are wanted; otherwise only the codes Only names. A wanted problem without a surface,
// such as a vertex or the box, still marks its code as found.
FixReport FixModel(ShpModel& model, const CheckContext& context, const FixOptions& options) {
    const std::vector<Problem> problems = CheckModel(model, context);
    auto wanted = [&](const std::string& c) {
        const ProblemKind* kind = FindProblemKind(c);
        if (!kind || !kind->Fixable) return false;
        if (options.Only.empty()) return kind->FixedByDefault;
        return std::find(options.Only.begin(), options.Only.end(), c) != options.Only.end();
    };
    std::map<std::string, std::vector<int>> bySurface;
    std::set<std::string> found;
    for (const Problem& p : problems) {
        if (!wanted(p.Code)) continue;
        found.insert(p.Code);
        if (p.Surface >= 0) bySurface[p.Code].push_back(p.Surface);
    }
    FixReport report;
    // Actions are told with the surfaces' numbers in the model as it was checked.
    std::vector<int> original(model.Surfaces.size());
    for (size_t i = 0; i < original.size(); ++i) original[i] = int(i);
    // Runs before `original` is updated for the step, so the numbers in the actions are still the
    // step's input numbers when they are translated.
    auto told = [&](FixReport r, const char* code) {
        for (FixAction& a : r.Actions) {
            if (code) a.Code = code;
            if (a.Surface >= 0) a.Surface = size_t(a.Surface) < original.size() ? original[size_t(a.Surface)] : -1;
        }
        report.Append(r);
    };
    // Puts a code's surfaces, as checked, through the chained SurfaceMap to get their present
    // numbers. Pieces are added separately by withPieces.
    auto current = [&](const char* c) { return Renumbered(bySurface[c], report.SurfaceMap); };

    // Runs first; it renumbers nothing, and a surface cut below three points is left for the
    // removal of shapeless surfaces.
    if (found.count(code::RepeatedIndex)) told(DropRepeatedPoints(model, current(code::RepeatedIndex)), nullptr);
    if (found.count(code::TooFewPoints) || found.count(code::Degenerate)) {
        std::vector<int> sorted;
        std::vector<const char*> sortedCodes;
        ShapelessSurfaces(bySurface, sorted, sortedCodes);
        FixReport removed = Remove(model, sorted, sortedCodes);
        told(removed, nullptr);
        // Example: `original` {0, 1, 2, 3} with map {0, -1, 1, 2} becomes {0, 2, 3}.
        std::vector<int> kept(model.Surfaces.size());
        for (size_t i = 0; i < removed.SurfaceMap.size(); ++i)
            if (removed.SurfaceMap[i] >= 0) kept[size_t(removed.SurfaceMap[i])] = original[i];
        original = kept;
    }
    std::map<int, std::vector<int>> pieces;
    // Concave runs first. A surface it already split no longer fails NeedsSplit, so the NotPlanar
    // pass passes over it.
    for (const char* c : {code::Concave, code::NotPlanar}) {
        if (!found.count(c)) continue;
        SplitResult split = Split(model, current(c), c);
        told(split.Report, nullptr);
        for (auto& [s, list] : split.Pieces) pieces[s] = list;
        for (int added : split.Report.Added) {
            // Grows the map over the appended pieces; each piece is then told with the checked
            // number of the surface it came from.
            if (size_t(added) >= original.size()) original.resize(size_t(added) + 1, -1);
        }
        for (auto& [s, list] : split.Pieces)
            for (int added : list) original[size_t(added)] = original[size_t(s)];
    }
    // Normal fixes cover each piece of a split surface as well as the surface's own place.
    auto withPieces = [&](std::vector<int> list) {
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            auto it = pieces.find(list[i]);
            if (it != pieces.end()) list.insert(list.end(), it->second.begin(), it->second.end());
        }
        return list;
    };
    // Flips run before the normal fixes, so normals recomputed later follow the turned winding.
    if (found.count(code::WindingDisagrees)) told(Flip(model, current(code::WindingDisagrees), code::WindingDisagrees), nullptr);
    for (const char* c : {code::FaceNormalZero, code::FaceNormalWrong})
        if (found.count(c)) told(FaceNormals(model, withPieces(current(c)), c), nullptr);
    for (const char* c : {code::PointNormalZero, code::PointNormalAway})
        if (found.count(c)) told(PointNormals(model, withPieces(current(c)), options.Normals, c), nullptr);
    // The merge must come first: RemoveVertices keeps any vertex still named, and only the merge
    // stops the duplicates being named.
    if (found.count(code::VertexSamePlace)) {
        told(MergeVerticesAtOnePlace(model), nullptr);
        // Those at the place of an earlier one are no longer used: they go.
        told(RemoveVertices(model, true, code::VertexSamePlace), nullptr);
    }
    if (found.count(code::VertexUnused)) told(RemoveUnusedVertices(model), nullptr);
    // Runs last, so the box is taken from the vertices left after the removals above.
    if (found.count(code::BoundingBox)) told(RecalculateBoundingBox(model), nullptr);
    return report;
}

// A surface takes precedence over a vertex. Example: "fixed Concave surface 12: split into 2
// convex flat surfaces (12, 40)".
std::string FormatFixAction(const FixAction& a) {
    const std::string where = a.Surface >= 0  ? "surface " + std::to_string(a.Surface)
                              : a.Vertex >= 0 ? "vertex " + std::to_string(a.Vertex)
                                              : std::string("model");
    return "fixed " + a.Code + " " + where + ": " + a.Text;
}

}  // namespace moldrake
