// The renderer on its own: frames drawn from a ViewParams value into an offscreen context (no
// window, no X server) and read back.
#include <gtest/gtest.h>

#include "render/Offscreen.h"
#include "render/PictureSupport.h"
#include "render/Renderer.h"

namespace moldrake::testing {

namespace {

// Palette: 0 white, 1 red, 2 green, 3 blue.
const std::vector<uint8_t> kColours = {63, 63, 63, 63, 0, 0, 0, 63, 0, 0, 0, 63};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Context.Create(View.Width, View.Height, &error)) << error;
        ASSERT_TRUE(Resources.GamePalette.Parse(BuildPalette(kColours)));
        // Looking straight down the z axis: the model's x to the right, y up.
        View.Pitch = 0;
        View.Yaw = 0;
    }

    static void SetLibrary(MatLibrary& library, const std::vector<MatMaterial>& records) {
        library.Records = records;
        library.NumRecords = uint16_t(records.size());
        library.FormatVersion = 2;
    }

    CanvasImage Draw(const ShpModel& model) {
        Scene.Prepare(model, Resources, View.ZFighting);
        Scene.Draw(model, View);
        CanvasImage image;
        image.Width = Context.Width();
        image.Height = Context.Height();
        image.Pixels = Context.ReadRgb();
        return image;
    }

    ViewParams View;
    OffscreenContext Context;
    GameResources Resources;
    Renderer Scene;
};

}  // namespace

TEST_F(RendererTest, DrawsLibraryColoursAndHidesDummySurfaces) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1), MakeMatMaterial("DUMMY", 2)});
    ModelBuilder b;
    b.Material("hull", 1);
    b.Material("Dummy", 2);
    b.Quad(-9000, -2000, -5000, 2000, 0, 7);  // no table entry, drawn first: the blue base material
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    b.Quad(5000, -2000, 9000, 2000, 0, 2);

    CanvasImage shown = Draw(b.Model);
    EXPECT_TRUE(shown.AtModel(0, 0).Red()) << shown.AtModel(0, 0);
    EXPECT_EQ(shown.CountIn(5000, -2000, 9000, 2000, NotWhite), 0) << "DUMMY is never drawn";
    EXPECT_TRUE(shown.AtModel(-7000, 0).Blue()) << shown.AtModel(-7000, 0);
    EXPECT_TRUE(shown.At(2, 2).White());
}

TEST_F(RendererTest, FollowsTheViewValue) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1, 0x4004);  // drawn only while overlapping polygons are shown
    b.Model.Header.BoundingBoxMin[0] = b.Model.Header.BoundingBoxMin[1] = -6000;
    b.Model.Header.BoundingBoxMax[0] = b.Model.Header.BoundingBoxMax[1] = 6000;
    b.Model.Header.BoundingBoxMin[2] = -500;
    b.Model.Header.BoundingBoxMax[2] = 500;
    const auto red = [](const Rgb& c) { return c.Red(); };

    const int filled = Draw(b.Model).Count(red);
    EXPECT_GT(filled, 1000);

    View.ZFighting = false;
    EXPECT_EQ(Draw(b.Model).Count(red), 0);
    View.ZFighting = true;

    View.WireFrame = true;
    const int lines = Draw(b.Model).Count(red);
    EXPECT_GT(lines, 50);
    EXPECT_LT(lines, filled / 4);
    View.WireFrame = false;

    View.ShowBounds = true;
    CanvasImage boxed = Draw(b.Model);
    EXPECT_GT(boxed.CountIn(-6200, -1000, -5800, 1000, red), 10) << "the box's left edge";
    EXPECT_EQ(boxed.CountIn(-5000, -1000, -3000, 1000, red), 0) << "between the box and the quad";
    View.ShowBounds = false;

    // Turned half a circle about the vertical axis, the quad shows its back: culled.
    View.Yaw = 18000;
    EXPECT_EQ(Draw(b.Model).Count(red), 0);
    View.BackFaces = true;
    EXPECT_GT(Draw(b.Model).Count(NotWhite), 1000);
}

TEST_F(RendererTest, NearerZoomDrawsTheModelLarger) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    const auto red = [](const Rgb& c) { return c.Red(); };
    const int far = Draw(b.Model).Count(red);
    View.Zoom = 1000;
    const int near = Draw(b.Model).Count(red);
    // The quad's area grows with the square of the distance ratio (1701 / 1001).
    EXPECT_NEAR(double(near) / far, (1701.0 / 1001.0) * (1701.0 / 1001.0), 0.15);
}

TEST_F(RendererTest, AnotherContextComingAndGoingLeavesThisOneWorking) {
    SetLibrary(Resources.MothsLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    {
        OffscreenContext other;
        std::string error;
        ASSERT_TRUE(other.Create(64, 64, &error)) << error;
    }
    ASSERT_TRUE(Context.MakeCurrent());
    EXPECT_TRUE(Draw(b.Model).AtModel(0, 0).Red());
}

}  // namespace moldrake::testing
