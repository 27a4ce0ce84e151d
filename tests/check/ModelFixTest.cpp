/*
 * Tests the repairs on the broken demo ship. Running FixModel on each broken case must leave no
 * error it could repair, with the case's code as the first action. Surfaces that no action names
 * must be written byte for byte as before, and a clean model must stay unchanged. Single repairs
 * (flip, split, merge and remove vertices, point normals, material assignment, surface removal)
 * are checked by their reports and results. Surfaces are compared in the written file, where
 * SurfaceRecords walks the surface block from offset 82 as the writer lays it out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "check/BrokenModels.h"
#include "check/Geometry.h"
#include "check/ModelFix.h"
#include "common/ByteReader.h"

namespace moldrake {
namespace {

class ModelFixTest : public test::DemoSetTest {};

// The records of the surface block of a file the writer wrote (every surface in the generic
// form: 12 bytes, then 8 or 12 a point).
std::vector<Bytes> SurfaceRecords(const Bytes& file) {
    std::vector<Bytes> records;
    // Records start at byte 82, after a little-endian u16 count.
    size_t at = 82;
    const size_t count = size_t(file[at]) | size_t(file[at + 1]) << 8;
    at += 2;
    for (size_t i = 0; i < count; ++i) {
        // Bytes 10 and 11 of a record are NumPoints and Flags in the writer's layout for version
        // 14 and above. A point takes 12 bytes when textured (index 2, normal 6, coordinates 4)
        // and 8 when not. Example: a textured quad is 12 + 48 = 60 bytes.
        const size_t points = file[at + 10];
        const size_t size = 12 + points * (file[at + 11] == kFlagsTextured ? 12 : 8);
        records.emplace_back(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + size));
        at += size;
    }
    return records;
}

double Area(const ShpModel& m, const ShpSurface& s) {
    std::vector<check::V3> points;
    check::SurfacePlaces(m, s, points);
    // The area is taken as half the length of the winding normal, the measure the split test
    // compares.
    return check::Length(check::WindingNormal(points)) / 2;
}

TEST_F(ModelFixTest, AFixLeavesNoErrorItCanRepair) {
    for (const test::BrokenCase& c : test::BrokenCases()) {
        SCOPED_TRACE(c.Code);
        GameResources res = Res;
        ShpModel model = Ship;
        c.Break(model, res);
        CheckContext context;
        context.Resources = &res;
        const ProblemKind* kind = FindProblemKind(c.Code);
        FixOptions options;
        // A kind that can be fixed but is not fixed by default is fixed only when named in Only;
        // default kinds are fixed anyway.
        if (kind->Fixable && !kind->FixedByDefault) options.Only = {c.Code};
        const FixReport report = FixModel(model, context, options);
        const std::vector<Problem> left = CheckModel(model, context);
        // Nothing may remain that this run would have repaired: a default-fixed kind, or this
        // case's code when fixable.
        for (const Problem& p : left) {
            const ProblemKind* k = FindProblemKind(p.Code);
            EXPECT_FALSE(k->Fixable && (k->FixedByDefault || p.Code == c.Code)) << test::Listed(left);
        }
        if (kind->Fixable) {
            ASSERT_TRUE(report.Changed());
            EXPECT_EQ(report.Actions.front().Code, c.Code) << FormatFixAction(report.Actions.front());
        } else {
            EXPECT_FALSE(report.Changed()) << FormatFixAction(report.Actions.front());
        }
    }
}

TEST_F(ModelFixTest, SurfacesARepairDoesNotConcernAreWrittenAsBefore) {
    for (const test::BrokenCase& c : test::BrokenCases()) {
        SCOPED_TRACE(c.Code);
        GameResources res = Res;
        ShpModel model = Ship;
        c.Break(model, res);
        // SaveToBytes changes the model it saves (kind words, bad indices), so the bytes from
        // before come from a copy, leaving `model` untouched until FixModel.
        ShpModel before = model;
        const std::vector<Bytes> original = SurfaceRecords(before.SaveToBytes());
        CheckContext context;
        context.Resources = &res;
        const FixReport report = FixModel(model, context);
        const std::vector<Bytes> fixed = SurfaceRecords(model.SaveToBytes());
        std::set<int> concerned;
        // Surfaces named by any action are skipped. Model-wide actions only add their Surface
        // value to the set.
        for (const FixAction& a : report.Actions) concerned.insert(a.Surface);
        size_t compared = 0;
        for (size_t i = 0; i < original.size(); ++i) {
            if (concerned.count(int(i))) continue;
            // An empty SurfaceMap means no surface moved. Otherwise it maps old numbers to new
            // ones, with -1 for removed surfaces.
            const int now = report.SurfaceMap.empty() ? int(i) : report.SurfaceMap[i];
            ASSERT_GE(now, 0) << "surface " << i << " was removed, unreported";
            EXPECT_EQ(fixed[size_t(now)], original[i]) << "surface " << i;
            ++compared;
        }
        // At most two surfaces of the original may be concerned by the repair.
        EXPECT_GE(compared, original.size() - 2);
        // Removed surfaces are counted as the -1 entries of the map.
        EXPECT_EQ(fixed.size(), original.size() + report.Added.size() -
                                    (report.SurfaceMap.empty() ? 0 : size_t(std::count(report.SurfaceMap.begin(),
                                                                                        report.SurfaceMap.end(), -1))));
    }
}

TEST_F(ModelFixTest, ACleanModelIsLeftAsItWas) {
    ShpModel model = Ship;
    // A temporary copy is saved, since saving changes the model; the fixed copy must then save to
    // the same bytes.
    const Bytes before = ShpModel(Ship).SaveToBytes();
    EXPECT_FALSE(FixModel(model, Context).Changed());
    EXPECT_EQ(model.SaveToBytes(), before);
}

TEST_F(ModelFixTest, FlipTurnsOverAndBackKeepingTheFirstPoint) {
    ShpModel model = Ship;
    const ShpSurface before = model.Surfaces[0];
    // The duplicate 0 and the 999 past the surfaces produce no extra action: exactly one flip.
    const FixReport flipped = FlipSurfaces(model, {0, 0, 999});
    ASSERT_EQ(flipped.Actions.size(), 1u);
    const ShpSurface& s = model.Surfaces[0];
    EXPECT_EQ(s.Indices[0], before.Indices[0]);
    // Point 0 stays first while points 1 and 3 trade places; texture words 2,3 (point 1) take
    // point 3's words 6,7.
    EXPECT_EQ(s.Indices[1], before.Indices[3]);
    EXPECT_EQ(s.Normal[0], -before.Normal[0]);
    EXPECT_EQ(s.TextureCoords[2], before.TextureCoords[6]);
    // A flipped surface reads as the winding-disagrees case.
    EXPECT_TRUE(test::Finds(CheckModel(model, Context), code::WindingDisagrees, {0}));
    FlipSurfaces(model, {0});
    EXPECT_EQ(model.Surfaces[0].Indices, before.Indices);
    EXPECT_EQ(model.Surfaces[0].PointNormals, before.PointNormals);
    EXPECT_EQ(model.Surfaces[0].TextureCoords, before.TextureCoords);
}

TEST_F(ModelFixTest, SplitMakesConvexFlatPiecesOfTheSameArea) {
    ShpModel model = Ship;
    test::DentQuad(model, 2);
    const double area = Area(model, model.Surfaces[2]);
    const size_t count = model.Surfaces.size();
    // Surface 2 is dented first, so its area is measured as the arrow shape.
    const FixReport report = SplitSurfaces(model, {2, 0});  // 0 is convex: left alone
    ASSERT_EQ(report.Actions.size(), 1u);
    EXPECT_EQ(report.Actions[0].Surface, 2);
    ASSERT_EQ(report.Added.size(), 1u);
    // The new piece is appended, so it takes the old surface count as its number.
    EXPECT_EQ(report.Added[0], int(count));
    EXPECT_EQ(model.NumSurfaces, count + 1);
    double pieces = 0;
    for (int s : {2, int(count)}) {
        pieces += Area(model, model.Surfaces[size_t(s)]);
        for (const Problem& p : CheckSurfaces(model, {s})) ADD_FAILURE() << FormatProblem(p);
        // Both pieces keep surface 0's material; the test expects surface 2 to share it.
        EXPECT_EQ(model.Surfaces[size_t(s)].Material, model.Surfaces[0].Material);
        EXPECT_EQ(model.Surfaces[size_t(s)].TextureCoords.size(), size_t(model.Surfaces[size_t(s)].NumPoints) * 2);
    }
    // The pieces' areas must add up to the whole within one part in a million.
    EXPECT_NEAR(pieces, area, 1e-6 * area);
}

TEST_F(ModelFixTest, VerticesAtOnePlaceMergeAndUnusedOnesGo) {
    ShpModel model = Ship;
    const uint16_t copy = test::AddVertex(model, model.Vertex(5)[0], model.Vertex(5)[1], model.Vertex(5)[2]);
    test::AddVertex(model, 1, 2, 3);
    int user = -1;
    // The first surface that names vertex 5 has every 5 in it redirected to the copy; `user` stops
    // the outer loop after it.
    for (size_t i = 0; i < model.Surfaces.size() && user < 0; ++i)
        for (uint16_t& index : model.Surfaces[i].Indices)
            if (index == 5) index = copy, user = int(i);
    const FixReport merged = MergeVerticesAtOnePlace(model);
    ASSERT_EQ(merged.Actions.size(), 1u);
    EXPECT_EQ(merged.Actions[0].Surface, user);
    // Two removals: the copy, unused after the merge, and the vertex at (1,2,3); the model is then
    // Ship again.
    const FixReport removed = RemoveUnusedVertices(model);
    EXPECT_EQ(removed.Actions.size(), 2u);
    EXPECT_EQ(model.NumVertices, Ship.NumVertices);
    EXPECT_EQ(model.Vertices, Ship.Vertices);
    for (size_t i = 0; i < model.Surfaces.size(); ++i) EXPECT_EQ(model.Surfaces[i].Indices, Ship.Surfaces[i].Indices);
}

TEST_F(ModelFixTest, PointNormalsFlatOrSmoothWithinTheAngle) {
    // Two triangles folded 20 degrees along their shared edge.
    ShpModel m;
    m.VertexStride = 3;
    const double fold = 20 * M_PI / 180;
    test::AddVertex(m, 0, 0, 0);
    test::AddVertex(m, 1000, 0, 0);
    test::AddVertex(m, 500, 1000, 0);
    // Triangle 0 lies in z = 0. Vertex 3 sits at 1000 cos 20 degrees below the x axis and 1000 sin
    // 20 degrees above the plane, so triangle 1 meets it at a 20-degree fold along edge 0-1.
    test::AddVertex(m, 500, int16_t(-std::lround(1000 * std::cos(fold))), int16_t(std::lround(1000 * std::sin(fold))));
    // Triangle 1 runs the shared edge from 1 to 0, the opposite way to triangle 0, so both face
    // the same side.
    for (auto idx : {std::vector<uint16_t>{0, 1, 2}, {1, 0, 3}}) {
        ShpSurface s;
        s.NumPoints = 3;
        s.Flags = kFlagsPlain;
        s.Indices = idx;
        s.PointNormals.assign(9, 0);
        m.Surfaces.push_back(s);
    }
    m.NumSurfaces = 2;
    PointNormalOptions flat;
    // By default each point takes its own surface's normal; word 2 is point 0's z, a full 16384.
    RecomputePointNormals(m, {0, 1}, flat);
    EXPECT_EQ(m.Surfaces[0].PointNormals[2], 16384);
    PointNormalOptions narrow{true, 10};
    // Smoothing limited to 10 degrees leaves the 20-degree fold flat, and the normals are already
    // flat.
    EXPECT_FALSE(RecomputePointNormals(m, {0}, narrow).Changed());
    PointNormalOptions wide{true, 30};
    ASSERT_TRUE(RecomputePointNormals(m, {0}, wide).Changed());
    // Points 0 and 1 are on the fold: half way between the two; point 2 only on surface 0.
    EXPECT_NEAR(m.Surfaces[0].PointNormals[2], 16384 * std::cos(fold / 2), 2);
    // Word 8 is point 2's z, which belongs only to surface 0 and stays 16384.
    EXPECT_EQ(m.Surfaces[0].PointNormals[8], 16384);
}

TEST_F(ModelFixTest, AssignMaterialAddsAnEntryWhenTheTableHasNone) {
    ShpModel model = Ship;
    const uint16_t entries = model.NumMaterials;
    // No entry is named WALL, so one entry is added and both surfaces take its ID.
    FixReport report = AssignMaterial(model, {0, 1}, "WALL");
    ASSERT_EQ(report.Actions.size(), 2u);
    ASSERT_EQ(model.NumMaterials, entries + 1);
    // The name is padded with spaces to 15 characters.
    EXPECT_EQ(model.Materials.back().NameText(), "WALL           ");
    EXPECT_EQ(model.Surfaces[1].Material, model.Materials.back().ID);
    EXPECT_EQ(model.FindMaterialById(model.Materials.back().ID), int(entries));
    AssignMaterial(model, {2}, "wall");  // the table's entry, found without regard to case
    EXPECT_EQ(model.NumMaterials, entries + 1);
    EXPECT_EQ(model.Surfaces[2].Material, model.Materials.back().ID);
}

TEST_F(ModelFixTest, RemovingSurfacesTellsTheNewNumbers) {
    ShpModel model = Ship;
    // The list order does not matter. The map sends 0 to 0, 2 to 1 and 4 to 2, with removed
    // surfaces 1 and 3 at -1.
    const FixReport report = RemoveSurfaces(model, {3, 1});
    ASSERT_EQ(report.SurfaceMap.size(), Ship.Surfaces.size());
    EXPECT_EQ(report.SurfaceMap[0], 0);
    EXPECT_EQ(report.SurfaceMap[1], -1);
    EXPECT_EQ(report.SurfaceMap[2], 1);
    EXPECT_EQ(report.SurfaceMap[4], 2);
    EXPECT_EQ(model.NumSurfaces, Ship.NumSurfaces - 2);
    EXPECT_EQ(model.Surfaces[2].Indices, Ship.Surfaces[4].Indices);
}

}  // namespace
}  // namespace moldrake
