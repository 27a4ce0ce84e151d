// The demo set written into the test's folder with its archives and libraries loaded, and the
// demo ship broken on purpose, one way per problem kind, for the check, the repairs and the
// pictures of both.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "check/ModelCheck.h"
#include "common/Checked.h"
#include "common/FileUtil.h"
#include "common/TempDir.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "resources/GameResources.h"
#include "shp/ShpModel.h"

namespace moldrake::test {

// Each test gets a fresh copy of the demo files in its folder, with both archives opened and the
// libraries loaded. Two loose sprites sit beside them, and the demo ship is loaded into Ship.
// Context points at this fixture's Res, so a test that checks a copy of Res needs a context of its
// own.
class DemoSetTest : public TempDir {
protected:
    void SetUp() override {
        // Runs first because the demo data is written into Dir, which TempDir's setup provides.
        TempDir::SetUp();
        ASSERT_TRUE(WriteDemoData(Dir.string(), Checked()));
        Diagnostics archives;
        ASSERT_TRUE(Res.OpenArchives(P("HardWar.RES"), P("HardUp.RES"), archives)) << archives.Error;
        Res.LoadLibraries();
        // Loose textures beside the archives: one of a size that is not a power of two, one above 256.
        ASSERT_TRUE(WriteFileAtomic(P("ODD.SPR"), BuildSpr(48, 40, Bytes(48 * 40, 7)), Checked()));
        ASSERT_TRUE(WriteFileAtomic(P("BIG.SPR"), BuildSpr(512, 512, Bytes(512 * 512, 7)), Checked()));
        // Every broken case starts from this ship; tests copy it before they break it.
        ASSERT_TRUE(Ship.Load(P("DEMOSHIP.SHP"), Checked()));
        Context.Resources = &Res;
    }

    // Uses the fixture's Context, so it sees only Res and not any edited copy of it.
    std::vector<Problem> Check(const ShpModel& model) const { return CheckModel(model, Context); }

    GameResources Res;
    ShpModel Ship;
    CheckContext Context;
};

// Where a problem is expected.
struct Expected {
    // The value -1 means no place. Finds compares Surface exactly, so -1 there matches only
    // problems that name no surface. Vertex and Material are compared only when they are 0 or
    // above.
    int Surface = -1, Vertex = -1, Material = -1;
};

// One way of breaking the ship: what it does, and where the check must find `Code`.
struct BrokenCase {
    // A problem code, compared as a string with Problem::Code.
    const char* Code;
    // Breaks the model and/or the resources it is given and returns where the problem must be
    // reported. The index-out-of-range, too-few-points and texture cases are one-liners whose
    // expected place is written inline.
    std::function<Expected(ShpModel&, GameResources&)> Break;
};

// Appends x, y, z, then zeros up to the stride, so the vertex fills a whole stride. It returns the
// count before the increment, which is the new vertex's index. Example: stride 6 and 30 vertices
// appends 6 words and returns 30. This relies on Vertices holding exactly NumVertices times the
// stride.
inline uint16_t AddVertex(ShpModel& m, int16_t x, int16_t y, int16_t z) {
    m.Vertices.insert(m.Vertices.end(), {x, y, z});
    m.Vertices.insert(m.Vertices.end(), m.VertexStride - 3, 0);
    return m.NumVertices++;
}

// The coordinates of point `point` of s, looked up through its index; Indices is not
// range-checked.
inline const int16_t* Place(const ShpModel& m, const ShpSurface& s, size_t point) { return m.Vertex(s.Indices[point]); }

// The first surface whose material entry is named `name`.
inline int SurfaceOf(const ShpModel& m, const std::string& name) {
    // A surface matches when its material ID has an entry whose name starts with `name` (rfind at
    // 0). Surfaces whose ID has no entry are skipped, and -1 comes back when none match.
    for (size_t i = 0; i < m.Surfaces.size(); ++i) {
        const int e = m.FindMaterialById(m.Surfaces[i].Material);
        if (e >= 0 && m.Materials[size_t(e)].NameText().rfind(name, 0) == 0) return int(i);
    }
    return -1;
}

inline MatMaterial* HullRecord(GameResources& res) {
    // Null when the library has no HULL record; the texture cases dereference it without a check.
    const int i = res.MothsLibrary.FindByName("HULL");
    return i < 0 ? nullptr : &res.MothsLibrary.Records[size_t(i)];
}

// A point of a quad moved into it past the diagonal of its neighbours, as a new vertex: the
// quad becomes an arrow whose fan from point 0 overlaps itself.
inline Expected DentQuad(ShpModel& m, int surface) {
    // Only the first four points are used, so the surface must have at least four.
    ShpSurface& s = m.Surfaces[size_t(surface)];
    int c[3] = {0, 0, 0};
    for (size_t p = 0; p < 4; ++p)
        for (int a = 0; a < 3; ++a) c[a] += Place(m, s, p)[a];
    const int16_t* p1 = Place(m, s, 1);
    int16_t dent[3];
    // Point 1 is mirrored through the centre, half way. Example: square corners (0,0), (100,0),
    // (100,100), (0,100) with point 1 at (100,0) give centre (50,50) and a dent at (25,75). That
    // lies beyond the diagonal from point 0 to point 2.
    for (int a = 0; a < 3; ++a) dent[a] = int16_t(c[a] / 4 + (c[a] / 4 - p1[a]) / 2);
    // A new vertex, so other surfaces that share the old point 1 keep their shape.
    s.Indices[1] = AddVertex(m, dent[0], dent[1], dent[2]);
    return {surface};
}

// The cases use fixed surface numbers of the demo ship, so they rely on its layout (at least 14
// surfaces, quads where points 1 and 3 are swapped). A case that only edits the HULL record
// expects surface 0 and material entry 0.
inline std::vector<BrokenCase> BrokenCases() {
    return {
        {code::IndexOutOfRange, [](ShpModel& m, GameResources&) { m.Surfaces[3].Indices[1] = uint16_t(m.NumVertices + 5); return Expected{3}; }},
        {code::TooFewPoints, [](ShpModel& m, GameResources&) { m.Surfaces[4].NumPoints = 2; return Expected{4}; }},
        {code::Degenerate, [](ShpModel& m, GameResources&) {
             ShpSurface& s = m.Surfaces[5];
             // The comma operator does both assignments. Points 2 and 3 repeat 0 and 1, so the
             // polygon has no area left.
             s.Indices[2] = s.Indices[0], s.Indices[3] = s.Indices[1];
             return Expected{5};
         }},
        {code::RepeatedIndex, [](ShpModel& m, GameResources&) {
             // Unlike the degenerate case, only one point repeats; the three distinct points still
             // span an area.
             ShpSurface& s = m.Surfaces[4];  // a quad: it keeps its area
             s.Indices[2] = s.Indices[1];
             return Expected{4};
         }},
        {code::NotPlanar, [](ShpModel& m, GameResources&) {
             // Point 2 pushed 300 units into the hull, as a vertex of its own.
             ShpSurface& s = m.Surfaces[0];
             const int16_t* p = Place(m, s, 2);
             int16_t q[3];
             // Normals are scaled so that 16384 is unit length. Example: normal (0,0,16384) gives
             // q = p minus (0,0,300). The product is computed in int, so it cannot overflow int16.
             for (int a = 0; a < 3; ++a) q[a] = int16_t(p[a] - s.Normal[a] * 300 / 16384);
             s.Indices[2] = AddVertex(m, q[0], q[1], q[2]);
             return Expected{0};
         }},
        {code::Concave, [](ShpModel& m, GameResources&) { return DentQuad(m, 2); }},
        {code::FaceNormalZero, [](ShpModel& m, GameResources&) {
             std::fill(m.Surfaces[7].Normal, m.Surfaces[7].Normal + 3, int16_t(0));
             return Expected{7};
         }},
        {code::FaceNormalWrong, [](ShpModel& m, GameResources&) {
             for (int16_t& n : m.Surfaces[8].Normal) n = int16_t(-n);
             return Expected{8};
         }},
        {code::PointNormalZero, [](ShpModel& m, GameResources&) {
             // Words 0 to 2 are point 0's normal; point normals take three words a point.
             std::fill(m.Surfaces[9].PointNormals.begin(), m.Surfaces[9].PointNormals.begin() + 3, int16_t(0));
             return Expected{9};
         }},
        {code::PointNormalAway, [](ShpModel& m, GameResources&) {
             // Words 3 to 5 are point 1's normal, turned to point away from the surface.
             for (size_t a = 3; a < 6; ++a) m.Surfaces[10].PointNormals[a] = int16_t(-m.Surfaces[10].PointNormals[a]);
             return Expected{10};
         }},
        {code::WindingDisagrees, [](ShpModel& m, GameResources&) {
             // Turned over as a modeller's "flip" does: the other winding, normals negated.
             ShpSurface& s = m.Surfaces[3];
             // Swapping points 1 and 3 of a quad reverses its winding while point 0 stays first.
             std::swap(s.Indices[1], s.Indices[3]);
             // Point normals (three words each) and texture coordinates (two words each) follow
             // their points, so every vertex keeps its own data.
             for (size_t a = 0; a < 3; ++a) std::swap(s.PointNormals[3 + a], s.PointNormals[9 + a]);
             std::swap(s.TextureCoords[2], s.TextureCoords[6]), std::swap(s.TextureCoords[3], s.TextureCoords[7]);
             for (int16_t& n : s.Normal) n = int16_t(-n);
             for (int16_t& n : s.PointNormals) n = int16_t(-n);
             return Expected{3};
         }},
        {code::MaterialIdUnknown, [](ShpModel& m, GameResources&) { m.Surfaces[11].Material = 200; return Expected{11}; }},
        {code::MaterialMissing, [](ShpModel& m, GameResources&) {
             // Only the first 15 bytes are overwritten, so byte 15 keeps its value.
             std::memcpy(m.Materials[1].Name, "NOSUCHMATERIAL ", 15);
             // SurfaceOf runs after the rename, so it finds a surface through the renamed entry 1.
             return Expected{SurfaceOf(m, "NOSUCH"), -1, 1};
         }},
        {code::NoTexture, [](ShpModel& m, GameResources&) {
             // SurfaceOf must find the canopy, since -1 would index past the array.
             const int canopy = SurfaceOf(m, "CANOPY");
             ShpSurface& s = m.Surfaces[size_t(canopy)];
             s.Flags = kFlagsTextured;
             // Zero coordinates, two words a point, matching the textured flag.
             s.TextureCoords.assign(size_t(s.NumPoints) * 2, 0);
             return Expected{canopy, -1, 1};
         }},
        {code::TextureNotFound, [](ShpModel&, GameResources& res) { SetSprFile(*HullRecord(res), "NOPE.SPR"); return Expected{0, -1, 0}; }},
        {code::TextureUnreadable, [](ShpModel&, GameResources& res) { SetSprFile(*HullRecord(res), "MOTHS.MAT"); return Expected{0, -1, 0}; }},
        {code::TextureNotPowerOfTwo, [](ShpModel&, GameResources& res) { SetSprFile(*HullRecord(res), "ODD.SPR"); return Expected{0, -1, 0}; }},
        {code::TextureTooBig, [](ShpModel&, GameResources& res) { SetSprFile(*HullRecord(res), "BIG.SPR"); return Expected{0, -1, 0}; }},
        {code::MaterialUnused, [](ShpModel& m, GameResources&) {
             // The extra entry gets ID 77, which no surface uses.
             m.ResizeMaterials(uint16_t(m.NumMaterials + 1));
             std::memcpy(m.Materials.back().Name, "WING           ", 15);
             m.Materials.back().ID = 77;
             return Expected{-1, -1, int(m.NumMaterials) - 1};
         }},
        {code::VertexUnused, [](ShpModel& m, GameResources&) { return Expected{-1, AddVertex(m, 10, 20, 30)}; }},
        {code::VertexSamePlace, [](ShpModel& m, GameResources&) {
             // The last surface that names vertex 5 names a copy of it instead.
             const uint16_t copy = AddVertex(m, m.Vertex(5)[0], m.Vertex(5)[1], m.Vertex(5)[2]);
             // The `i-- > 0` form counts an unsigned index down to 0. Only the first 5 in the last
             // surface that has one is redirected, then the loop stops.
             for (size_t i = m.Surfaces.size(); i-- > 0;) {
                 auto& list = m.Surfaces[i].Indices;
                 auto it = std::find(list.begin(), list.end(), uint16_t(5));
                 if (it == list.end()) continue;
                 *it = copy;
                 break;
             }
             return Expected{-1, copy};
         }},
        {code::CoincidentSurfaces, [](ShpModel& m, GameResources&) {
             // Same points with a different material: it overlaps surface 13 rather than repeating
             // it, and NumSurfaces is kept in step.
             ShpSurface copy = m.Surfaces[13];
             copy.Material = m.Materials[3].ID;
             m.Surfaces.push_back(copy);
             m.NumSurfaces++;
             return Expected{13};
         }},
        {code::BoundingBox, [](ShpModel& m, GameResources&) {
             m.Header.BoundingBoxMax[2] -= 100;
             // The loop finds the first vertex now above the lowered top of the box. It has no end
             // check, so some vertex must have z above the new maximum.
             int first = 0;
             while (m.Vertex(size_t(first))[2] <= m.Header.BoundingBoxMax[2]) ++first;
             return Expected{-1, first};
         }},
        {code::NearLimit, [](ShpModel& m, GameResources&) {
             // The box is widened first so the vertex near the int16 limit of 32767 shows only as
             // near the limit, not outside the box.
             m.Header.BoundingBoxMax[0] = 31500;  // the box holds it
             return Expected{-1, AddVertex(m, 31500, 0, 0)};
         }},
    };
}

// Whether `problems` hold `code` where `where` says.
inline bool Finds(const std::vector<Problem>& problems, const std::string& c, const Expected& where) {
    for (const Problem& p : problems)
        if (p.Code == c && p.Surface == where.Surface && (where.Vertex < 0 || p.Vertex == where.Vertex) &&
            (where.Material < 0 || p.Material == where.Material))
            return true;
    return false;
}

inline std::string Listed(const std::vector<Problem>& problems) {
    std::string out;
    // One formatted problem a line, for failure messages.
    for (const Problem& p : problems) out += FormatProblem(p) + "\n";
    return out;
}

}  // namespace moldrake::test
