// The repaired model draws the same picture as the broken one wherever nothing was wrong: for
// each problem `fix` repairs, the demo ship broken that way and repaired is drawn from two sides,
// and the pictures differ only where the surfaces the repair concerned are drawn.
#include <gtest/gtest.h>

#include <set>

#include "check/BrokenModels.h"
#include "check/ModelFix.h"
#include "render/Offscreen.h"
#include "scene/Framing.h"
#include "scene/ViewParams.h"

namespace moldrake {
namespace {

class FixPictureTest : public test::DemoSetTest {};

std::vector<uint8_t> Picture(const ShpModel& model, const GameResources& res, const ViewParams& view) {
    std::vector<uint8_t> rgb;
    Diagnostics diag;
    EXPECT_TRUE(RenderModelImage(model, res, view, rgb, diag)) << diag.Error;
    return rgb;
}

// The model without the surfaces listed.
ShpModel Without(ShpModel model, const std::set<int>& surfaces) {
    RemoveSurfaces(model, std::vector<int>(surfaces.begin(), surfaces.end()));
    return model;
}

TEST_F(FixPictureTest, ARepairChangesThePictureOnlyWhereTheSurfacesItConcernedAreDrawn) {
    size_t cases = 0;
    for (const test::BrokenCase& c : test::BrokenCases()) {
        const ProblemKind* kind = FindProblemKind(c.Code);
        if (!kind->FixedByDefault) continue;
        SCOPED_TRACE(c.Code);
        ++cases;
        GameResources res = Res;
        ShpModel broken = Ship;
        c.Break(broken, res);
        CheckContext context;
        context.Resources = &res;
        ShpModel fixed = broken;
        const FixReport report = FixModel(fixed, context);
        ASSERT_TRUE(report.Changed());
        std::set<int> before, after;  // the surfaces concerned, numbered in each model
        for (const FixAction& a : report.Actions) {
            if (a.Surface < 0) continue;
            before.insert(a.Surface);
            const int now = report.SurfaceMap.empty() ? a.Surface : report.SurfaceMap[size_t(a.Surface)];
            if (now >= 0) after.insert(now);
        }
        after.insert(report.Added.begin(), report.Added.end());
        for (const auto& [pitch, yaw] : {std::pair{30, 40}, std::pair{-150, 200}}) {
            ViewParams view;
            view.Width = 240;
            view.Height = 180;
            view.Pitch = pitch * 100;
            view.Yaw = yaw * 100;
            FrameModelCentred(Ship, view);
            const std::vector<uint8_t> a = Picture(broken, res, view), b = Picture(fixed, res, view);
            const std::vector<uint8_t> a0 = Picture(Without(broken, before), res, view);
            const std::vector<uint8_t> b0 = Picture(Without(fixed, after), res, view);
            ASSERT_EQ(a.size(), b.size());
            size_t same = 0, different = 0;
            for (size_t i = 0; i + 2 < a.size(); i += 3) {
                auto differs = [&](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
                    return x[i] != y[i] || x[i + 1] != y[i + 1] || x[i + 2] != y[i + 2];
                };
                if (differs(a, a0) || differs(b, b0)) continue;  // where the concerned surfaces show
                ++same;
                different += differs(a, b);
            }
            EXPECT_EQ(different, 0u) << "view " << pitch << ", " << yaw;
            EXPECT_GT(same, a.size() / 3 / 2);  // most of the picture is compared
        }
    }
    EXPECT_GE(cases, 10u);
}

TEST_F(FixPictureTest, AConcaveSurfaceRepairedDrawsWhatItsOutlineHolds) {
    // The dented quad's fan covers the dent; split into convex pieces, it no longer does, and
    // the picture loses the pixels of the dent only.
    ShpModel broken = Ship;
    test::DentQuad(broken, 2);  // the hull's floor, which the starting camera sees from below
    ShpModel fixed = broken;
    ASSERT_TRUE(SplitSurfaces(fixed, {2}).Changed());
    ViewParams view;
    view.Width = 240;
    view.Height = 180;
    FrameModelCentred(Ship, view);
    size_t changed = 0;
    const std::vector<uint8_t> a = Picture(broken, Res, view), b = Picture(fixed, Res, view);
    for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    EXPECT_GT(changed, 0u);
}

}  // namespace
}  // namespace moldrake
