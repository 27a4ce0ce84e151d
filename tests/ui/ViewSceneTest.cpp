// The 3d view as the user sees it: models built in memory, drawn by DrawScene and read back from
// the screen.
#include "ui/ViewTestFixture.h"

#include "common/FileUtil.h"

namespace moldrake::testing {

namespace {

// Palette: 0 white, 1 red, 2 green, 3 blue, 4 yellow.
const std::vector<uint8_t> kColours = {63, 63, 63, 63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 63, 0};

MatMaterial Translucent(const std::string& name, uint8_t colour, uint8_t transparency) {
    MatMaterial m = MakeMatMaterial(name, colour);
    m.Transparency = transparency;
    return m;
}

}  // namespace

TEST_F(ViewTest, DrawsTheModelInItsLibraryColourOnWhite) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("hull", 5);     // names match without regard to case
    b.Material("NOWHERE", 6);  // in no library
    b.Quad(-9000, -2000, -5000, 2000, 0, 6);
    b.Quad(-2000, -2000, 2000, 2000, 0, 5);
    b.Quad(5000, -2000, 9000, 2000, 0, 9);  // no entry in the material table
    UseModel(b);

    CanvasImage shown = Draw();
    EXPECT_TRUE(View()->SceneValid());
    EXPECT_TRUE(shown.AtModel(0, 0).Red()) << shown.AtModel(0, 0);
    // Without a library material the surface keeps the current material: first the blue base,
    // later whatever the surface before it applied.
    EXPECT_TRUE(shown.AtModel(-7000, 0).Blue()) << shown.AtModel(-7000, 0);
    EXPECT_TRUE(shown.AtModel(7000, 0).Red()) << shown.AtModel(7000, 0);
    EXPECT_TRUE(shown.At(2, 2).White()) << shown.At(2, 2);
}

// Libraries read again (another archive chosen, a library changed on disk): the view draws with
// what they hold now, not with the colours it had before.
TEST_F(ViewTest, LibrariesReadAgainAreDrawnAtOnce) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 5);
    b.Quad(-2000, -2000, 2000, 2000, 0, 5);
    UseModel(b);
    CanvasImage shown = Draw();
    ASSERT_TRUE(shown.AtModel(0, 0).Red()) << shown.AtModel(0, 0);

    // Loose files in the working folder are what the loader finds first.
    ASSERT_TRUE(WriteFileAtomic("HARDWAR.PAL", BuildPalette(kColours), test::Checked()));
    ASSERT_TRUE(WriteFileAtomic("DOWNTOWN.MAT", BuildMatCompact({MakeMatMaterial("HULL", 2)}), test::Checked()));
    Doc().LoadLibraries();
    shown = Draw();
    EXPECT_TRUE(shown.AtModel(0, 0).Green()) << shown.AtModel(0, 0);
}

TEST_F(ViewTest, DummyAndAirlockDoorSurfacesAreNeverDrawn) {
    SetGamePalette(kColours);
    SetLibrary(Resources().MothsLibrary,
               {MakeMatMaterial("HULL", 1), MakeMatMaterial("DUMMY", 1), MakeMatMaterial("AIRLOCKDOOR", 1)});
    ModelBuilder b;
    b.Material("dummy", 1);
    b.Material("AirlockDoor", 2);
    b.Material("HULL", 3);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1);
    b.Quad(-9000, -2000, -5000, 2000, 0, 2);
    b.Quad(5000, -2000, 9000, 2000, 0, 3);
    UseModel(b);

    for (bool wire : {false, true}) {
        for (bool textured : {true, false}) {
            SCOPED_TRACE(std::string(wire ? "wireframe" : "filled") + (textured ? ", textured" : ", plain"));
            View()->WireFrameCheck()->setCheck(wire);
            View()->TexturedCheck()->setCheck(textured);
            CanvasImage shown = Draw();
            EXPECT_EQ(shown.CountIn(-2000, -2000, 2000, 2000, NotWhite), 0);
            EXPECT_EQ(shown.CountIn(-9000, -2000, -5000, 2000, NotWhite), 0);
            EXPECT_GT(shown.CountIn(5000, -2000, 9000, 2000, [](const Rgb& c) { return c.Red(); }), 20);
        }
    }
}

TEST_F(ViewTest, ZFightingSurfacesFollowTheirCheckButton) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-9000, -2000, -5000, 2000, 0, 1, 0x4004);
    b.Quad(5000, -2000, 9000, 2000, 0, 1, 0x4001);
    UseModel(b);

    ASSERT_TRUE(View()->ZFightingCheck()->getCheck());
    CanvasImage shown = Draw();
    EXPECT_TRUE(shown.AtModel(-7000, 0).Red());
    EXPECT_TRUE(shown.AtModel(7000, 0).Red());

    View()->ZFightingCheck()->setCheck(false);
    CommandTo(View(), ViewPanel::ID_ZFIGHTING, View()->ZFightingCheck());  // rebuilds and draws at once
    shown = ReadCanvas();
    EXPECT_TRUE(shown.AtModel(-7000, 0).White()) << shown.AtModel(-7000, 0);
    EXPECT_TRUE(shown.AtModel(7000, 0).Red());

    View()->ZFightingCheck()->setCheck(true);
    CommandTo(View(), ViewPanel::ID_ZFIGHTING, View()->ZFightingCheck());
    shown = ReadCanvas();
    EXPECT_TRUE(shown.AtModel(-7000, 0).Red());
}

TEST_F(ViewTest, TranslucentMaterialsAreBlendedOverWhatLiesBehind) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary,
               {Translucent("GLASS", 1, 32), Translucent("BACK", 3, 0), Translucent("GHOST", 2, 64)});
    ModelBuilder b;
    b.Material("GLASS", 1);
    b.Material("BACK", 2);
    b.Material("GHOST", 3);
    // The glass comes first in the model and nearest to the eye; the opaque pass still draws
    // the blue behind it first.
    b.Quad(-4000, -2000, 4000, 2000, 0, 1);
    b.Quad(-8000, -2000, 0, 2000, -100, 2);
    b.Quad(6000, -2000, 9000, 2000, 0, 3);  // alpha 0: opaque pass, not blended
    UseModel(b);

    CanvasImage shown = Draw();
    Rgb overBlue = shown.AtModel(-2000, 0), overWhite = shown.AtModel(2000, 0);
    EXPECT_TRUE(shown.AtModel(-6000, 0).Blue()) << shown.AtModel(-6000, 0);
    EXPECT_GT(overBlue.r, 60) << overBlue;
    EXPECT_GT(overBlue.b, 60) << overBlue;
    EXPECT_LT(overBlue.g, 30) << overBlue;
    EXPECT_GT(overWhite.r, 200) << overWhite;  // half red over white: pink
    EXPECT_GT(overWhite.g, 90) << overWhite;
    EXPECT_LT(overWhite.g, 170) << overWhite;
    EXPECT_TRUE(shown.AtModel(7500, 0).Green()) << shown.AtModel(7500, 0);
}

TEST_F(ViewTest, WireFrameShowsLinesOnlyAndDisablesTextured) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-4000, -4000, 4000, 4000, 0, 1);
    UseModel(b);
    const auto red = [](const Rgb& c) { return c.Red(); };
    const int filled = Draw().Count(red);

    View()->WireFrameCheck()->setCheck(true);
    CommandTo(View(), ViewPanel::ID_WIREFRAME, View()->WireFrameCheck());
    EXPECT_FALSE(View()->TexturedCheck()->isEnabled());
    EXPECT_TRUE(View()->TexturedCheck()->getCheck());  // its state stays
    CanvasImage lines = ReadCanvas();
    EXPECT_TRUE(lines.AtModel(2000, -2000).White()) << "inside the quad, off its edges and diagonal";
    EXPECT_GT(lines.Count(red), 100);
    EXPECT_LT(lines.Count(red), filled / 4);

    View()->WireFrameCheck()->setCheck(false);
    CommandTo(View(), ViewPanel::ID_WIREFRAME, View()->WireFrameCheck());
    EXPECT_TRUE(View()->TexturedCheck()->isEnabled());
    EXPECT_TRUE(ReadCanvas().AtModel(2000, -2000).Red());
}

// The wireframe shows how each surface is cut: a quad, drawn as a fan from its first point, shows
// the diagonal from that point (bottom left to top right here) and not the other one.
TEST_F(ViewTest, WireFrameShowsTheQuadsDiagonalFromItsFirstPoint) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(-4000, -4000, 4000, 4000, 0, 1);
    UseModel(b);
    View()->WireFrameCheck()->setCheck(true);
    CommandTo(View(), ViewPanel::ID_WIREFRAME, View()->WireFrameCheck());
    CanvasImage lines = ReadCanvas();
    const auto red = [](const Rgb& c) { return c.Red(); };
    for (int at : {-2000, 0, 2000}) {
        SCOPED_TRACE(at);
        EXPECT_GT(lines.CountIn(at - 300, at - 300, at + 300, at + 300, red), 0) << "on the diagonal from the first point";
        if (at != 0) {
            EXPECT_EQ(lines.CountIn(at - 300, -at - 300, at + 300, -at + 300, red), 0) << "on the other diagonal";
        }
    }
    // Its four sides show as well.
    EXPECT_GT(lines.CountIn(-300, -4300, 300, -3700, red), 0);
    EXPECT_GT(lines.CountIn(3700, -300, 4300, 300, red), 0);
    EXPECT_GT(lines.CountIn(-300, 3700, 300, 4300, red), 0);
    EXPECT_GT(lines.CountIn(-4300, -300, -3700, 300, red), 0);
}

TEST_F(ViewTest, TexturedMaterialsShowTheirSprTexelsOnlyInTheTexturedList) {
    SetGamePalette(kColours);
    // Pixel value 3 is green in the image's own palette (blue in the game's).
    WriteFile("GRASS.SPR", BuildSpr(4, 4, Bytes(16, 3), std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 0}));
    SetLibrary(Resources().MothsLibrary, {MakeMatMaterial("TURF", 1, "GRASS.SPR"),
                                                MakeMatMaterial("MOSS", 4, "grass.spr"),
                                                MakeMatMaterial("SHORT", 1, "G")});
    ModelBuilder b;
    b.Material("TURF", 1);
    b.Material("MOSS", 2);
    b.Material("SHORT", 3);
    b.Quad(-2000, -2000, 2000, 2000, 0, 1, 0x4001, true);
    b.Quad(-9000, -2000, -5000, 2000, 0, 2, 0x4001, true);
    b.Quad(5000, -2000, 9000, 2000, 0, 3, 0x4001, true);
    UseModel(b);

    CanvasImage shown = Draw();
    EXPECT_TRUE(shown.AtModel(0, 0).Green()) << shown.AtModel(0, 0);
    EXPECT_TRUE(shown.AtModel(-7000, 0).Green()) << "names differing in case share the texture";
    EXPECT_TRUE(shown.AtModel(7000, 0).Red()) << "a one-letter SPR name is never loaded";
    EXPECT_EQ(View()->SceneRenderer().Textures.FindOrAddTexture("GRASS.SPR"),
              View()->SceneRenderer().Textures.FindOrAddTexture("grass.spr"));
    EXPECT_NE(View()->SceneRenderer().Textures.FindOrAddTexture("Grass.Spr")->texture, 0u);

    View()->TexturedCheck()->setCheck(false);
    CommandTo(View(), ViewPanel::ID_TEXTURED, View()->TexturedCheck());
    shown = ReadCanvas();
    EXPECT_TRUE(shown.AtModel(0, 0).Red()) << shown.AtModel(0, 0);
    Rgb moss = shown.AtModel(-7000, 0);
    EXPECT_TRUE(moss.r > 150 && moss.g > 150 && moss.b < 60) << "yellow: " << moss;
}

TEST_F(ViewTest, ForgedIndicesAreLeftOutOfTheirSurface) {
    SetGamePalette(kColours);
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("HULL", 1)});
    ModelBuilder b;
    b.Material("HULL", 1);
    ShpSurface& quad = b.Quad(-4000, -4000, 4000, 4000, 0, 1);
    quad.Indices[3] = 60000;  // the top left corner names no vertex: a triangle remains
    ShpSurface& two = b.Quad(5000, -2000, 9000, 2000, 0, 1);
    two.Indices[0] = two.Indices[1] = 65535;  // two points left: not drawn
    UseModel(b);

    CanvasImage shown = Draw();
    EXPECT_TRUE(shown.AtModel(2500, -2500).Red());
    EXPECT_TRUE(shown.AtModel(-2500, 2500).White());
    EXPECT_EQ(shown.CountIn(5000, -2000, 9000, 2000, NotWhite), 0);
}

TEST_F(ViewTest, BoundingBoxIsDrawnInRed) {
    // A textured quad inside a larger box: the texture the list bound last does not tint the box.
    SetGamePalette(kColours);
    WriteFile("GRASS.SPR", BuildSpr(2, 2, Bytes(4, 2)));
    SetLibrary(Resources().DowntownLibrary, {MakeMatMaterial("TURF", 1, "GRASS.SPR")});
    ModelBuilder b;
    b.Material("TURF", 1);
    b.Quad(-1000, -1000, 1000, 1000, 0, 1, 0x4001, true);
    for (int axis = 0; axis < 3; ++axis) {
        b.Model.Header.BoundingBoxMin[axis] = -5000;
        b.Model.Header.BoundingBoxMax[axis] = 5000;
    }
    UseModel(b);
    const auto outsideTheQuad = [](const CanvasImage& image, auto pred) {
        return image.Count(pred) - image.CountIn(-1000, -1000, 1000, 1000, pred);
    };
    CanvasImage shown = Draw();
    ASSERT_TRUE(shown.AtModel(0, 0).Green()) << shown.AtModel(0, 0);
    EXPECT_EQ(outsideTheQuad(shown, NotWhite), 0);

    View()->ShowBoundsCheck()->setCheck(true);
    CommandTo(View(), ViewPanel::ID_SHOW_BOUNDS, View()->ShowBoundsCheck());
    shown = ReadCanvas();
    EXPECT_GT(outsideTheQuad(shown, [](const Rgb& c) { return c.Red(); }), 400);  // edges and diagonals
    // The faces seen edge-on are lit less: every line is a shade of red.
    EXPECT_EQ(outsideTheQuad(shown, NotWhite), outsideTheQuad(shown, [](const Rgb& c) { return c.RedHue(); }));
    EXPECT_TRUE(shown.AtModel(2500, -1000).White()) << "the box is drawn in lines";
}

TEST_F(ViewTest, NothingIsDrawnWhileAnotherTabIsInFront) {
    Window->TabBook()->setCurrent(1);
    View()->InvalidateScene();
    for (int tick = 0; tick < 2; ++tick) SendTo(View(), nullptr, SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER);  // 4 degrees
    CommandTo(View(), ViewPanel::ID_STOP);
    View()->DrawScene();
    EXPECT_FALSE(View()->SceneValid()) << "no rebuild";
    EXPECT_EQ(View()->YawSlider()->getValue(), 0) << "no spin applied";
    EXPECT_EQ(View()->SpinAngle(), 4.0);

    Window->TabBook()->setCurrent(0);
    View()->DrawScene();
    EXPECT_TRUE(View()->SceneValid());
    EXPECT_EQ(View()->YawSlider()->getValue(), 400);
    EXPECT_EQ(View()->SpinAngle(), 0.0);
}

}  // namespace moldrake::testing
