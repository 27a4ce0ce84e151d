/*
 * Checks an SHP model and returns Problems in the order they are found, each with a code from the
 * kKinds table and the severity its row gives. CheckModel runs the ModelChecker passes in a fixed
 * order. Surfaces runs the per-surface checks through Checker and records which surfaces have a
 * shape, which vertices are used, each material entry's first user and the edge count. Windings,
 * CoincidentSurfaces, Materials, Vertices and BoundingBox then read those records. CheckSurfaces
 * runs only the per-surface checks on the surfaces asked for, and the functions at the end count,
 * place and format the problems.
 */
#include "check/ModelCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "check/Geometry.h"
#include "scene/SceneRules.h"

namespace moldrake {

using namespace check;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest coordinate that keeps a 5 % margin to the 16-bit limit.
constexpr int kNearLimit = 31129;  // 0.95 x 32767, rounded up

// FindProblemKind looks codes up in this table in order, and Checker::Add reads the row's Level
// without testing the lookup, so every code it is given must have a row here.
const std::vector<ProblemKind> kKinds = {
    {code::IndexOutOfRange, Severity::Error, "Points that name no vertex", false, false},
    {code::TooFewPoints, Severity::Error, "Surfaces with fewer than three points", true, true},
    {code::Degenerate, Severity::Error, "Surfaces without area", true, true},
    {code::RepeatedIndex, Severity::Warning, "Surfaces that name a vertex twice", true, true},
    {code::NotPlanar, Severity::Warning, "Surfaces that are not flat", true, true},
    {code::Concave, Severity::Error, "Concave surfaces", true, true},
    {code::FaceNormalZero, Severity::Error, "Face normals of zero", true, true},
    {code::FaceNormalWrong, Severity::Error, "Face normals against the winding", true, true},
    {code::PointNormalZero, Severity::Error, "Point normals of zero", true, true},
    {code::PointNormalAway, Severity::Warning, "Point normals facing away", true, true},
    {code::WindingDisagrees, Severity::Warning, "Surfaces turned against their neighbours", true, true},
    {code::MaterialIdUnknown, Severity::Error, "Surfaces whose material id has no entry", false, false},
    {code::MaterialMissing, Severity::Error, "Materials missing from every library", false, false},
    {code::NoTexture, Severity::Warning, "Textured surfaces whose material has no texture", false, false},
    {code::TextureNotFound, Severity::Error, "Textures not found", false, false},
    {code::TextureUnreadable, Severity::Error, "Textures that do not read", false, false},
    {code::TextureNotPowerOfTwo, Severity::Error, "Texture sizes that are not a power of two", false, false},
    {code::TextureTooBig, Severity::Warning, "Textures above 256 pixels a side", false, false},
    {code::MaterialUnused, Severity::Note, "Material entries no surface uses", false, false},
    {code::VertexUnused, Severity::Note, "Vertices no surface uses", true, false},
    {code::VertexSamePlace, Severity::Note, "Vertices at the place of another", true, false},
    {code::CoincidentSurfaces, Severity::Warning, "Surfaces on top of each other (z-fighting)", false, false},
    {code::BoundingBox, Severity::Error, "A bounding box that misses vertices", true, true},
    {code::NearLimit, Severity::Warning, "Vertices near the 16-bit limit", false, false},
    {code::NoLibraries, Severity::Note, "Materials not checked", false, false},
};

// Fixed notation with `decimals` places: Num(12.345, 1) gives "12.3", and Num(53.13) gives "53".
std::string Num(double x, int decimals = 0) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << x;
    return out.str();
}

// Joins the first `most` numbers with ", " and appends ", ..." when there are more: {1, 2, 3, 4,
// 5, 6} gives "1, 2, 3, 4, 5, ...".
std::string List(const std::vector<int>& numbers, size_t most = 5) {
    std::string out;
    for (size_t i = 0; i < numbers.size() && i < most; ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > most) out += ", ...";
    return out;
}

// Stops at a NUL or after 16 characters, so a name filling the whole field is kept, then drops
// trailing spaces; a name of only spaces becomes empty.
std::string Trimmed(const char* name) {
    std::string s(name, strnlen(name, 16));
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Points is scratch space reused from one surface to the next; each problem goes straight into the
// caller's vector.
class Checker {
public:
    Checker(const ShpModel& model, std::vector<Problem>& out) : M(model), Out(out) {}

    // The severity comes from the code's row in kKinds, never from the caller. Indices left at -1
    // mean "not about that", and ProblemPlace falls back past them.
    void Add(const char* c, int surface, const std::string& text, int point = -1, int vertex = -1, int material = -1,
             int other = -1) {
        Problem p;
        p.Code = c;
        p.Level = FindProblemKind(c)->Level;
        p.Surface = surface;
        p.Point = point;
        p.Vertex = vertex;
        p.Material = material;
        p.Other = other;
        p.Text = text;
        Out.push_back(std::move(p));
    }

    // The surface checks; true when the surface's shape could be checked (its points are places
    // with an area), with its unit winding normal in `unit`.
    bool Surface(int index, V3& unit) {
        // The checks run in order and return early, so a surface with too few points, a bad vertex
        // number or no area gets no flatness, concavity or normal problems.
        const ShpSurface& s = M.Surfaces[size_t(index)];
        const size_t k = PointCount(s);
        if (k < 3) {
            Add(code::TooFewPoints, index,
                "It has " + Plural(k, "point", "points") + "; a surface needs three to be drawn.");
            return false;
        }
        // Only the first point that names no vertex is reported.
        for (size_t p = 0; p < k; ++p) {
            if (VertexThere(M, s.Indices[p])) continue;
            Add(code::IndexOutOfRange, index,
                "Point " + std::to_string(p) + " names vertex " + std::to_string(s.Indices[p]) + ", but the model has " +
                    Plural(M.NumVertices, "vertex", "vertices") + ".",
                int(p));
            return false;
        }
        SurfacePlaces(M, s, Points);
        // Places and repeated vertices.
        int repeatedPoint = -1;
        size_t distinct = 0;
        // distinct counts points whose place differs from every earlier point's. repeatedPoint is
        // the first point naming an earlier point's vertex number; two vertices with equal
        // coordinates share a place but are not a repeat.
        for (size_t p = 0; p < k; ++p) {
            bool newPlace = true;
            for (size_t q = 0; q < p; ++q) {
                if (s.Indices[q] == s.Indices[p] && repeatedPoint < 0) repeatedPoint = int(p);
                const V3 d = Points[q] - Points[p];
                if (d.X == 0 && d.Y == 0 && d.Z == 0) newPlace = false;
            }
            if (newPlace) ++distinct;
        }
        const V3 n = WindingNormal(Points);
        const double twiceArea = Length(n);
        // A quad whose four points sit at two places gives distinct 2 and the first message; three
        // distinct places on one line give a zero Newell normal and the second.
        if (distinct < 3 || !(twiceArea > 0)) {
            Add(code::Degenerate, index,
                distinct < 3 ? "Its points lie at " + Plural(distinct, "place", "places") + " only: it has no area."
                             : "Its points lie on one line: it has no area.");
            return false;
        }
        if (repeatedPoint >= 0)
            Add(code::RepeatedIndex, index,
                "Point " + std::to_string(repeatedPoint) + " names vertex " + std::to_string(s.Indices[size_t(repeatedPoint)]) +
                    " again.",
                repeatedPoint, s.Indices[size_t(repeatedPoint)]);
        // Dividing by twiceArea, the normal's own length, makes unit a unit vector; PlaneDeviation
        // and FanOverlap rely on that.
        unit = n * (1.0 / twiceArea);
        // Triangles skip these tests, since three points always lie in one plane and form a single
        // fan triangle.
        if (k > 3) {
            int worstPoint = 0;
            const double worst = PlaneDeviation(Points, unit, worstPoint);
            const double tolerance = FlatTolerance(Points);
            if (worst > tolerance)
                Add(code::NotPlanar, index,
                    "Point " + std::to_string(worstPoint) + " lies " + Num(worst, 1) +
                        " units off the surface's plane (at most " + Num(tolerance, 1) +
                        " would be flat): the game draws it as a fan of bent triangles.",
                    worstPoint);
            const int against = FanOverlap(Points, unit);
            if (against >= 0)
                Add(code::Concave, index,
                    against > 0 ? "The fan over its points overlaps itself (the triangle of points 0, " +
                                      std::to_string(against) + " and " + std::to_string(against + 1) +
                                      " turns the other way): it is concave, and the game draws it wrong."
                                : "The fan over its points goes round more than once: it crosses itself, and the "
                                  "game draws it wrong.",
                    against > 0 ? against + 1 : -1);
        }
        // The face normal.
        const V3 stored{double(s.Normal[0]), double(s.Normal[1]), double(s.Normal[2])};
        const double storedLength = Length(stored);
        if (!(storedLength > 0)) {
            Add(code::FaceNormalZero, index, "Its face normal is zero: the game cannot light or cull it.");
        } else {
            // c is the cosine between the stored normal and the winding's; cos(45 degrees) is
            // about 0.707. A stored (0, 0, 16384) against unit (0, 0.8, 0.6) gives c = 0.6 and the
            // text "53 degrees". The clamp keeps rounding past 1 out of acos.
            const double c = Dot(stored, unit) / storedLength;
            if (c < std::cos(kPi / 4))
                Add(code::FaceNormalWrong, index,
                    "Its face normal is " + Num(std::acos(std::max(-1.0, std::min(1.0, c))) * 180 / kPi) +
                        " degrees from the normal its winding gives (at most 45 would do).");
        }
        // Point normals.
        std::vector<int> zero, away;
        for (size_t p = 0; p < k; ++p) {
            // Stops at the first point without three stored values, so a short or empty
            // point-normal list checks only the points it covers.
            if ((p + 1) * 3 > s.PointNormals.size()) break;
            const V3 pn{double(s.PointNormals[p * 3]), double(s.PointNormals[p * 3 + 1]), double(s.PointNormals[p * 3 + 2])};
            // A negative dot product means more than 90 degrees from the winding's normal.
            if (pn.X == 0 && pn.Y == 0 && pn.Z == 0)
                zero.push_back(int(p));
            else if (Dot(pn, unit) < 0)
                away.push_back(int(p));
        }
        // The problem names the first such point; the text lists up to five.
        if (!zero.empty())
            Add(code::PointNormalZero, index,
                "The point normal of " + std::string(zero.size() == 1 ? "point " : "points ") + List(zero) +
                    (zero.size() == 1 ? " is" : " are") + " zero: the game lights " +
                    (zero.size() == 1 ? "it" : "them") + " black.",
                zero[0]);
        if (!away.empty())
            Add(code::PointNormalAway, index,
                "The point normal of " + std::string(away.size() == 1 ? "point " : "points ") + List(away) +
                    (away.size() == 1 ? " faces" : " face") + " away from the surface.",
                away[0]);
        return true;
    }

    const ShpModel& M;
    std::vector<Problem>& Out;
    std::vector<V3> Points;
};

// The sets of places of surfaces met so far (their points' places, sorted, any winding).
class PlaceSets {
public:
    // Sized like the tables in Geometry: a power of two at least twice the expected count, at
    // least 16.
    explicit PlaceSets(size_t expected) {
        size_t size = 16;
        while (size < expected * 2) size *= 2;
        Hashes.assign(size, 0);
    }
    // False when a surface with the same places was inserted before.
    bool Insert(const ShpSurface& s, const std::vector<uint32_t>& place) {
        // Holds up to 256 places, so surfaces passed here must have at most 256 points.
        uint32_t sorted[256];
        const size_t k = PointCount(s);
        for (size_t p = 0; p < k; ++p) sorted[p] = place[s.Indices[p]];
        // Sorting makes the same corners in any order or winding give the same hash.
        std::sort(sorted, sorted + k);
        // Only 64-bit hashes are stored and compared, so two surfaces count as the same whenever
        // their hashes are equal.
        uint64_t h = 1469598103934665603ULL;
        for (size_t p = 0; p < k; ++p) h = (h ^ sorted[p]) * 1099511628211ULL;
        h |= 1;  // 0 marks an empty slot
        // Folds high bits into the low ones before masking to the table size.
        size_t slot = size_t(h ^ (h >> 29)) & (Hashes.size() - 1);
        while (Hashes[slot] != 0) {
            if (Hashes[slot] == h) return false;
            slot = (slot + 1) & (Hashes.size() - 1);
        }
        Hashes[slot] = h;
        return true;
    }

private:
    std::vector<uint64_t> Hashes;
};

// 256 gives true; 0 and 96 (96 & 95 is 64) give false.
bool PowerOfTwo(int32_t x) { return x > 0 && (x & (x - 1)) == 0; }

}  // namespace

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    // Reached only for a value outside the three named severities.
    return "note";
}

const std::vector<ProblemKind>& ProblemKinds() { return kKinds; }

const ProblemKind* FindProblemKind(const std::string& c) {
    for (const ProblemKind& k : kKinds)
        if (c == k.Code) return &k;
    return nullptr;
}

// Numbers outside the surfaces the model holds are skipped without a problem; a number listed
// twice is checked twice. The unit normal is discarded.
std::vector<Problem> CheckSurfaces(const ShpModel& model, const std::vector<int>& surfaces) {
    std::vector<Problem> out;
    Checker checker(model, out);
    V3 unit;
    const int count = int(std::min<size_t>(model.NumSurfaces, model.Surfaces.size()));
    for (int s : surfaces)
        if (s >= 0 && s < count) checker.Surface(s, unit);
    return out;
}

namespace {

// The whole model's check: the surfaces one by one first, gathering on the way what the checks of
// the model as a whole need (which surfaces have a shape, which vertices are used, each material
// entry's first surface), then those checks in turn.
class ModelChecker {
public:
    // Members initialise in declaration order, so place is built before numVertices reads its
    // size, and the counts are set before the vectors sized from them.
    ModelChecker(const ShpModel& model, std::vector<Problem>& out)
        : model(model), checker(model, out), numSurfaces(std::min<size_t>(model.NumSurfaces, model.Surfaces.size())),
          numMaterials(std::min<size_t>(model.NumMaterials, model.Materials.size())), place(VertexPlaces(model)),
          numVertices(place.size()), shaped(numSurfaces, 0), vertexUsed(numVertices, 0), firstUser(numMaterials, -1),
          firstTextured(numMaterials, -1) {
        // Each id maps to its first table entry: the loop runs backwards so that earlier entries
        // overwrite later ones with the same ID. IDs are used as indices below 256.
        for (int id = 0; id < 256; ++id) entryOfId[id] = -1;
        for (size_t e = numMaterials; e-- > 0;) entryOfId[model.Materials[e].ID] = int(e);
    }

    // Surfaces one by one; what the later checks need is gathered on the way.
    void Surfaces() {
        // Vertices are marked used even by surfaces that failed their checks, as long as the
        // number is in range. edges adds up the edge counts of the shaped surfaces only, which
        // sizes the table in Windings.
        for (size_t i = 0; i < numSurfaces; ++i) {
            const ShpSurface& s = model.Surfaces[i];
            V3 unit;
            shaped[i] = checker.Surface(int(i), unit);
            const size_t k = PointCount(s);
            for (size_t p = 0; p < k; ++p)
                if (s.Indices[p] < numVertices) vertexUsed[s.Indices[p]] = 1;
            if (shaped[i]) edges += k;
            const int entry = entryOfId[s.Material];
            if (entry < 0) {
                checker.Add(code::MaterialIdUnknown, int(i),
                            "Its material id " + std::to_string(s.Material) +
                                " names no entry of the material table: the game draws it in whatever material came before.");
            } else {
                if (firstUser[size_t(entry)] < 0) firstUser[size_t(entry)] = int(i);
                if (s.HasTextureCoords() && firstTextured[size_t(entry)] < 0) firstTextured[size_t(entry)] = int(i);
            }
        }
    }

    // Windings against the neighbours': an edge between two places is met once each way in a
    // surface that turns as its neighbours do.
    void Windings() {
        // With no shaped surface there is nothing to compare.
        if (edges == 0) return;
        KeyCounter directed(edges);
        // Two place numbers packed 16 bits each, so key(a, b) and key(b, a) are different keys:
        // direction counts.
        auto key = [&](size_t a, size_t b) { return uint32_t(place[a] << 16 | place[b]); };
        // A surface at the places of an earlier one (a coincident copy) adds no edges of its own,
        // or it would set the neighbours of both against them.
        std::vector<char> counted(numSurfaces, 0);
        {
            // counted is true only for the first shaped surface at each set of places.
            PlaceSets sets(numSurfaces);
            for (size_t i = 0; i < numSurfaces; ++i)
                if (shaped[i]) counted[i] = sets.Insert(model.Surfaces[i], place);
        }
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!counted[i]) continue;
            const ShpSurface& s = model.Surfaces[i];
            const size_t k = PointCount(s);
            for (size_t p = 0; p < k; ++p) {
                const size_t a = s.Indices[p], b = s.Indices[(p + 1) % k];
                // An edge between two points at the same place has no direction and is skipped,
                // here and in the count below.
                if (place[a] != place[b]) directed.Add(key(a, b));
            }
        }
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!shaped[i]) continue;
            const ShpSurface& s = model.Surfaces[i];
            const size_t k = PointCount(s);
            uint32_t same = 0, opposite = 0;
            for (size_t p = 0; p < k; ++p) {
                const size_t a = s.Indices[p], b = s.Indices[(p + 1) % k];
                if (place[a] == place[b]) continue;
                // A counted surface added its own edges, so one is taken off each. Two triangles
                // sharing an edge and turning alike run it opposite ways: each sees same 0 and
                // opposite 1. A triangle flipped against neighbours on all three edges sees same 3
                // and opposite 0 and is reported, while each neighbour sees only one such edge and
                // is not.
                same += directed.Count(key(a, b)) - (counted[i] ? 1 : 0);
                opposite += directed.Count(key(b, a));
            }
            // Most of its edges, and at least two: one edge met three times (a fin, a surface inside
            // another) says nothing.
            if (same >= 2 && same > 2 * opposite)
                checker.Add(code::WindingDisagrees, int(i),
                            "It runs along " + std::to_string(same) +
                                " edges the way its neighbours run along them: it is turned inside out against them.");
        }
    }

    // Coincident surfaces: two drawn surfaces that share three places not on one line lie in one
    // plane and overlap there, and the game draws them fighting for depth. A surface whose kind
    // word has bit 2 is the file's own mark of such a surface, which the game handles.
    void CoincidentSurfaces() {
        // Surfaces in a hidden material are left out of this check, like those carrying bit 2.
        std::vector<char> hidden(numMaterials, 0);
        for (size_t e = 0; e < numMaterials; ++e) hidden[e] = IsHiddenMaterialName(model.Materials[e].NameText());
        auto candidate = [&](size_t i) {
            const int entry = entryOfId[model.Surfaces[i].Material];
            return shaped[i] && (model.Surfaces[i].Unknown & 4) == 0 && !(entry >= 0 && hidden[size_t(entry)]);
        };
        // Builds, for each place, the list of candidate surfaces at it: counts stored one slot
        // ahead, a running sum into start offsets, then a second pass that fills `at`.
        std::vector<uint32_t> start(numVertices + 1, 0);
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!candidate(i)) continue;
            const ShpSurface& s = model.Surfaces[i];
            for (size_t p = 0, k = PointCount(s); p < k; ++p) ++start[place[s.Indices[p]] + 1];
        }
        for (size_t v = 0; v < numVertices; ++v) start[v + 1] += start[v];
        std::vector<uint32_t> at(start[numVertices]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!candidate(i)) continue;
            const ShpSurface& s = model.Surfaces[i];
            for (size_t p = 0, k = PointCount(s); p < k; ++p) {
                const uint32_t v = place[s.Indices[p]];
                // Surfaces are filled in increasing order, so a surface naming one place twice
                // would add itself twice in a row; comparing with the last entry stops that.
                // fill[v] then marks where each list ends.
                if (fill[v] == start[v] || at[fill[v] - 1] != i) at[fill[v]++] = uint32_t(i);
            }
        }
        std::vector<std::pair<uint32_t, uint32_t>> shared;  // (other surface, places shared)
        // Each pair is counted from its lower surface only (t > i skips the rest), so it is
        // reported once, on the lower number, with the other in Other.
        for (size_t i = 0; i < numSurfaces; ++i) {
            if (!candidate(i)) continue;
            const ShpSurface& s = model.Surfaces[i];
            shared.clear();
            for (size_t p = 0, k = PointCount(s); p < k; ++p) {
                const uint32_t v = place[s.Indices[p]];
                bool again = false;
                // A place this surface names twice is counted only once.
                for (size_t q = 0; q < p && !again; ++q) again = place[s.Indices[q]] == v;
                if (again) continue;
                for (uint32_t j = start[v]; j < fill[v]; ++j) {
                    const uint32_t t = at[j];
                    if (t <= i) continue;
                    auto it = std::find_if(shared.begin(), shared.end(), [&](const auto& e) { return e.first == t; });
                    if (it == shared.end())
                        shared.push_back({t, 1});
                    else
                        ++it->second;
                }
            }
            for (const auto& [t, count] : shared) {
                // Three or more shared places count as lying on top of each other.
                if (count < 3) continue;
                checker.Add(code::CoincidentSurfaces, int(i),
                            "It lies on surface " + std::to_string(t) + " (they share " + std::to_string(count) +
                                " corners in one plane): the game draws them fighting for depth.",
                            -1, -1, -1, int(t));
            }
        }
    }

    // Material-table entries, with the libraries and their textures.
    void Materials(const CheckContext& context) {
        const GameResources* res = context.Resources;
        // Libraries count as loaded when any of the three has a record count or records. With no
        // resources at all, neither this note nor any material check appears.
        const bool libraries = res && (res->MothsLibrary.NumRecords || res->DowntownLibrary.NumRecords ||
                                       res->Moths2Library.NumRecords || !res->MothsLibrary.Records.empty() ||
                                       !res->DowntownLibrary.Records.empty() || !res->Moths2Library.Records.empty());
        if (res && !libraries && numMaterials > 0)
            checker.Add(code::NoLibraries, -1,
                        "No material library was loaded (no archives or settings.txt): materials and textures were not checked.");
        struct TextureResult {
            std::string Code, Text;
        };
        std::map<std::string, TextureResult> textures;
        for (size_t e = 0; e < numMaterials; ++e) {
            const ShpMaterialRef& entry = model.Materials[e];
            const std::string name = Trimmed(entry.Name);
            const int user = firstUser[e];
            // An entry whose ID repeats an earlier entry's can never have users, because entryOfId
            // points at the earlier one; the text then says so.
            if (user < 0) {
                bool duplicate = false;
                for (size_t f = 0; f < e && !duplicate; ++f) duplicate = model.Materials[f].ID == entry.ID;
                checker.Add(code::MaterialUnused, -1,
                            "No surface uses the entry \"" + name + "\" (ID " + std::to_string(entry.ID) + ")" +
                                (duplicate ? ": an earlier entry has the same ID." : "."),
                            -1, -1, int(e));
            }
            if (!libraries) continue;
            const MatMaterial* record = res->FindMaterial(entry.Name);
            if (!record) {
                // user is -1 for an unused entry, so the problem's place falls back to the
                // material entry.
                checker.Add(code::MaterialMissing, user,
                            "No library (MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT) holds the material \"" + name +
                                "\": the game cannot draw " + (user < 0 ? "it." : "its surfaces."),
                            -1, -1, int(e));
                continue;
            }
            // Unused entries get no texture checks.
            if (user < 0) continue;
            const std::string spr(record->SPRFile, strnlen(record->SPRFile, 13));
            // A texture name shorter than two characters counts as no texture.
            if (spr.size() < 2) {
                if (firstTextured[e] >= 0)
                    checker.Add(code::NoTexture, firstTextured[e],
                                "It has texture coordinates (Flags 0xC0), but its material \"" + name +
                                    "\" has no texture: the game draws it in the material's colour.",
                                -1, -1, int(e));
                continue;
            }
            // Results are kept per file name, so each texture is loaded and judged once, and every
            // entry using a bad one gets its own problem. The first failing test wins; a result
            // with an empty Code means the texture passed.
            auto found = textures.find(spr);
            if (found == textures.end()) {
                TextureResult result;
                Bytes bytes;
                SprImage image;
                Diagnostics diag;
                if (!res->LoadResource(spr, bytes, diag)) {
                    result = {code::TextureNotFound, "was found neither in the working folder nor in HardWar.RES or HardUp.RES"};
                } else if (!image.Load(std::move(bytes), diag)) {
                    result = {code::TextureUnreadable, "is not an SPR image: " + Clause(diag.Error)};
                } else if (!PowerOfTwo(image.Width) || !PowerOfTwo(image.Height)) {
                    result = {code::TextureNotPowerOfTwo, "is " + std::to_string(image.Width) + " x " +
                                                              std::to_string(image.Height) +
                                                              " pixels; the game needs each side a power of two"};
                } else if (image.Width > 256 || image.Height > 256) {
                    result = {code::TextureTooBig, "is " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                                                       " pixels, above the 256 a side the game's textures have"};
                }
                found = textures.emplace(spr, result).first;
            }
            if (!found->second.Code.empty())
                checker.Add(found->second.Code.c_str(), user,
                            "The texture " + spr + " of the material \"" + name + "\" " + found->second.Text + ".", -1, -1,
                            int(e));
        }
    }

    // Vertices no surface uses, vertices at the place of another, vertices near the 16-bit limit.
    void Vertices() {
        for (size_t v = 0; v < numVertices; ++v) {
            const int16_t* w = model.Vertex(v);
            if (!vertexUsed[v]) checker.Add(code::VertexUnused, -1, "No surface uses it.", -1, int(v));
            // place[v] differs from v only when an earlier vertex has the same three coordinates.
            if (place[v] != v)
                checker.Add(code::VertexSamePlace, -1,
                            "It lies at the place of vertex " + std::to_string(place[v]) + " (" + std::to_string(w[0]) + ", " +
                                std::to_string(w[1]) + ", " + std::to_string(w[2]) + ").",
                            -1, int(v), -1, int(place[v]));
            // Widening to int before abs keeps -32768 in range; -31200 is flagged.
            if (std::abs(int(w[0])) >= kNearLimit || std::abs(int(w[1])) >= kNearLimit || std::abs(int(w[2])) >= kNearLimit)
                checker.Add(code::NearLimit, -1,
                            "It lies at (" + std::to_string(w[0]) + ", " + std::to_string(w[1]) + ", " + std::to_string(w[2]) +
                                "), within 5 % of the 16-bit limit of 32767: a scaled or moved copy would wrap around.",
                            -1, int(v));
        }
    }

    // The header's box against the vertices it should hold.
    void BoundingBox() {
        const ShpHeader& h = model.Header;
        int first = -1;
        size_t outside = 0;
        for (size_t v = 0; v < numVertices; ++v) {
            const int16_t* w = model.Vertex(v);
            bool in = true;
            // Both box ends count as inside.
            for (int a = 0; a < 3; ++a) in = in && w[a] >= h.BoundingBoxMin[a] && w[a] <= h.BoundingBoxMax[a];
            if (in) continue;
            if (first < 0) first = int(v);
            ++outside;
        }
        if (outside > 0)
            checker.Add(code::BoundingBox, -1,
                        "The bounding box (" + std::to_string(h.BoundingBoxMin[0]) + ", " + std::to_string(h.BoundingBoxMin[1]) +
                            ", " + std::to_string(h.BoundingBoxMin[2]) + ") to (" + std::to_string(h.BoundingBoxMax[0]) +
                            ", " + std::to_string(h.BoundingBoxMax[1]) + ", " + std::to_string(h.BoundingBoxMax[2]) +
                            ") does not hold " + Plural(outside, "vertex", "vertices") + " (vertex " +
                            std::to_string(first) + " first).",
                        -1, first);
    }

private:
    const ShpModel& model;
    Checker checker;
    const size_t numSurfaces;
    const size_t numMaterials;
    const std::vector<uint32_t> place;
    const size_t numVertices;
    int entryOfId[256];
    std::vector<char> shaped;
    std::vector<char> vertexUsed;
    std::vector<int> firstUser;
    std::vector<int> firstTextured;
    size_t edges = 0;
};

}  // namespace

// The order matters: Surfaces fills shaped, vertexUsed, firstUser, firstTextured and edges, which
// every later pass reads.
std::vector<Problem> CheckModel(const ShpModel& model, const CheckContext& context) {
    std::vector<Problem> out;
    ModelChecker check(model, out);
    check.Surfaces();
    check.Windings();
    check.CoincidentSurfaces();
    check.Materials(context);
    check.Vertices();
    check.BoundingBox();
    return out;
}

ProblemCounts CountProblems(const std::vector<Problem>& problems) {
    ProblemCounts c;
    for (const Problem& p : problems) {
        // Any level other than Error or Warning counts as a note.
        if (p.Level == Severity::Error) ++c.Errors;
        else if (p.Level == Severity::Warning) ++c.Warnings;
        else ++c.Notes;
    }
    return c;
}

// A problem with a surface is placed there first, then by vertex, then by material, else on the
// model.
std::string ProblemPlace(const Problem& p) {
    if (p.Surface >= 0) return "surface " + std::to_string(p.Surface);
    if (p.Vertex >= 0) return "vertex " + std::to_string(p.Vertex);
    if (p.Material >= 0) return "material " + std::to_string(p.Material);
    return "model";
}

// Joins the severity name, code and place with spaces, then a colon and the text.
std::string FormatProblem(const Problem& p) {
    return std::string(SeverityName(p.Level)) + " " + p.Code + " " + ProblemPlace(p) + ": " + p.Text;
}

std::string CountsText(const ProblemCounts& c) {
    // Notes are never mentioned: a list holding only notes reads "no problems".
    if (c.Errors == 0 && c.Warnings == 0) return "no problems";
    return Plural(c.Errors, "error", "errors") + ", " + Plural(c.Warnings, "warning", "warnings");
}

}  // namespace moldrake
