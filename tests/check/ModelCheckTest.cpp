/*
 * Tests the model check against the demo set. The demo models must report no errors or warnings.
 * Each case from BrokenCases must be reported at the place its case returns, with the kind's level
 * and one sentence. Every kind has a case, and the check with no libraries, kind-word stripes, fan
 * concavity and problem text are covered as well. Each case works on its own copies of the
 * fixture's resources and ship, under a context that points at the copy.
 */
#include <gtest/gtest.h>

#include <array>

#include "check/BrokenModels.h"
#include "check/ModelCheck.h"
#include "demo/DemoData.h"

namespace moldrake {
namespace {

using test::BrokenCases;

class ModelCheckTest : public test::DemoSetTest {};

TEST_F(ModelCheckTest, TheDemoModelsHaveNoErrorsNorWarnings) {
    for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP"}) {
        ShpModel model;
        ASSERT_TRUE(model.Load(P(name), test::Checked()));
        const std::vector<Problem> problems = Check(model);
        const ProblemCounts counts = CountProblems(problems);
        EXPECT_EQ(counts.Errors, 0u) << name << "\n" << test::Listed(problems);
        EXPECT_EQ(counts.Warnings, 0u) << name << "\n" << test::Listed(problems);
    }
}

TEST_F(ModelCheckTest, EachBrokenShipIsReportedWhereItIsBroken) {
    // The intact ship has no errors, so an error found below comes from the case's break.
    ASSERT_EQ(CountProblems(Check(Ship)).Errors, 0u);
    for (const test::BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.Code);
        // Copies, so one case's breaks do not reach the next. The fixture's Context points at Res,
        // so a new context is made for the copy.
        GameResources res = Res;
        ShpModel model = Ship;
        const test::Expected where = c.Break(model, res);
        CheckContext context;
        context.Resources = &res;
        const std::vector<Problem> problems = CheckModel(model, context);
        EXPECT_TRUE(test::Finds(problems, c.Code, where))
            << "expected at surface " << where.Surface << ", vertex " << where.Vertex << ", material " << where.Material
            << "; found:\n" << test::Listed(problems);
        // The severity is the kind's, and the sentence is one.
        for (const Problem& p : problems) {
            // FindProblemKind is dereferenced, so every reported code must be a known kind.
            EXPECT_EQ(p.Level, FindProblemKind(p.Code)->Level);
            EXPECT_FALSE(p.Text.empty());
            EXPECT_EQ(p.Text.back(), '.') << p.Text;
        }
    }
}

TEST_F(ModelCheckTest, EveryKindHasACaseAndStableCodes) {
    std::vector<std::string> covered;
    for (const test::BrokenCase& c : BrokenCases()) covered.push_back(c.Code);
    for (const ProblemKind& kind : ProblemKinds()) {
        // NoLibraries has no broken case; the next test covers it.
        if (std::string(kind.Code) == code::NoLibraries) continue;  // below
        EXPECT_NE(std::find(covered.begin(), covered.end(), kind.Code), covered.end()) << kind.Code;
    }
    EXPECT_STREQ(SeverityName(FindProblemKind("Concave")->Level), "error");
    EXPECT_EQ(FindProblemKind("NoSuchCode"), nullptr);
}

TEST_F(ModelCheckTest, WithoutLibrariesMaterialsAreANoteNotErrors) {
    // An empty GameResources has no libraries loaded. Material checks then give way to a single
    // NoLibraries note, and Expected{} matches it with no place.
    GameResources none;
    CheckContext context;
    context.Resources = &none;
    const std::vector<Problem> problems = CheckModel(Ship, context);
    EXPECT_EQ(CountProblems(problems).Errors, 0u) << test::Listed(problems);
    EXPECT_TRUE(test::Finds(problems, code::NoLibraries, {}));
    // Without resources at all, nothing about materials.
    EXPECT_FALSE(test::Finds(CheckModel(Ship, CheckContext{}), code::NoLibraries, {}));
}

TEST_F(ModelCheckTest, OverlappingSurfacesMarkedByTheirKindWordAreTheGamesOwn) {
    // The pod's stripes lie on its sides with kind 0x4004; written again (kind words cleared)
    // they are z-fighting pairs.
    ShpModel pod;
    ASSERT_TRUE(pod.Load(P("DEMOPOD.SHP"), test::Checked()));
    // Loaded as written, the stripes carry their kind word and are not reported.
    EXPECT_FALSE(test::Finds(Check(pod), code::CoincidentSurfaces, {0}));
    ShpModel resaved;
    // SaveToBytes clears the kind words, so the reloaded pod shows two overlapping pairs.
    ASSERT_TRUE(resaved.LoadFromBytes(pod.SaveToBytes()));
    size_t pairs = 0;
    for (const Problem& p : Check(resaved)) pairs += p.Code == code::CoincidentSurfaces;
    EXPECT_EQ(pairs, 2u);
}

TEST_F(ModelCheckTest, TheFanTestKnowsConcaveFromStarShaped) {
    // An arrow's tail: concave at point 2, which the fans from point 0 and from point 2 itself
    // still cover once; started at point 1 instead, the fan overlaps itself.
    ShpModel m;
    m.VertexStride = 3;
    // An arrow tail: point 2 at (50,30) is the reflex corner between (100,0) and (100,100).
    for (auto v : {std::array<int16_t, 3>{0, 0, 0}, {100, 0, 0}, {50, 30, 0}, {100, 100, 0}, {0, 100, 0}})
        test::AddVertex(m, v[0], v[1], v[2]);
    ShpSurface s;
    s.NumPoints = 5;
    s.Flags = kFlagsPlain;
    s.Normal[2] = 16384;
    s.Indices = {0, 1, 2, 3, 4};
    s.PointNormals.assign(15, 0);
    for (size_t p = 0; p < 5; ++p) s.PointNormals[p * 3 + 2] = 16384;
    m.Surfaces = {s};
    m.NumSurfaces = 1;
    EXPECT_FALSE(test::Finds(CheckSurfaces(m, {0}), code::Concave, {0}));
    // The indices are rotated so the fan starts at vertex 2, the reflex corner.
    m.Surfaces[0].Indices = {2, 3, 4, 0, 1};
    EXPECT_FALSE(test::Finds(CheckSurfaces(m, {0}), code::Concave, {0}));
    // Starting at vertex 1, the fan's triangles through the reflex corner overlap.
    m.Surfaces[0].Indices = {1, 2, 3, 4, 0};
    EXPECT_TRUE(test::Finds(CheckSurfaces(m, {0}), code::Concave, {0}));
}

TEST(ProblemText, PlacesAndCounts) {
    Problem p;
    p.Code = code::Concave;
    p.Surface = 12;
    p.Text = "It overlaps.";
    // The severity, code and place come before the text.
    EXPECT_EQ(FormatProblem(p), "error Concave surface 12: It overlaps.");
    p.Surface = -1, p.Vertex = 7;
    EXPECT_EQ(ProblemPlace(p), "vertex 7");
    p.Vertex = -1, p.Material = 2;
    EXPECT_EQ(ProblemPlace(p), "material 2");
    // Only errors and warnings are counted in the text, singular for one; the third count never
    // shows, so {0,0,3} reads "no problems".
    EXPECT_EQ(CountsText({2, 1, 5}), "2 errors, 1 warning");
    EXPECT_EQ(CountsText({0, 0, 3}), "no problems");
}

}  // namespace
}  // namespace moldrake
