// The selection drawn over the model, the view's centre, and picking checked against the pixels
// the renderer draws, on the demo models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "common/Checked.h"
#include "common/TempDir.h"
#include "demo/DemoData.h"
#include "render/Offscreen.h"
#include "render/PictureSupport.h"
#include "render/ReferenceList.h"
#include "render/Renderer.h"
#include "resources/ArchivePaths.h"
#include "scene/Camera.h"
#include "scene/Framing.h"
#include "scene/Picking.h"
#include "scene/SceneRules.h"

namespace moldrake::testing {
namespace {

// The demo data set, written and loaded once.
struct Demo {
    std::filesystem::path Dir;  // the archives are read from here as textures are needed
    GameResources Resources;
    std::map<std::string, ShpModel> Models;
};
Demo* TheDemo = nullptr;

class DemoScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path dir = test::MakeTempDirectory("moldrake-demo-scene");
        ASSERT_FALSE(dir.empty());
        TheDemo = new Demo;
        TheDemo->Dir = dir;
        ASSERT_TRUE(WriteDemoData(dir.string(), test::Checked()));
        std::string hardWar, hardUp;
        ReadArchivePaths((dir / "settings.txt").string(), hardWar, hardUp);
        ASSERT_TRUE(TheDemo->Resources.HardWarRes.Open(hardWar, test::Checked()));
        ASSERT_TRUE(TheDemo->Resources.HardUpRes.Open(hardUp, test::Checked()));
        TheDemo->Resources.LoadLibraries();
        for (const char* name : {"DEMOCUBE.SHP", "DEMOSHIP.SHP", "DEMOTOWER.SHP", "DEMOPOD.SHP"})
            ASSERT_TRUE(TheDemo->Models[name].Load((dir / name).string())) << name;
    }
    static void TearDownTestSuite() {
        if (TheDemo) test::RemoveTempDirectory(TheDemo->Dir);
        delete TheDemo;
        TheDemo = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(TheDemo);
        Diagnostics diag;
        ASSERT_TRUE(Context.Create(kWidth, kHeight, diag)) << diag.Error;
    }

    const ShpModel& Model(const std::string& name) { return TheDemo->Models.at(name); }

    // The model framed about its box's middle, turned by (pitch, yaw) in degrees, upright first
    // when asked.
    ViewParams Framed(const ShpModel& model, int pitch, int yaw, bool upright = false) const {
        ViewParams view;
        view.Width = kWidth;
        view.Height = kHeight;
        view.Pitch = pitch * 100;
        view.Yaw = yaw * 100;
        view.Upright = upright;
        FrameModelCentred(model, view);
        return view;
    }

    CanvasImage Draw(const ShpModel& model, const ViewParams& view) {
        Scene.Draw(model, view);
        return {kWidth, kHeight, Context.ReadRgb()};
    }

    static constexpr int kWidth = 400, kHeight = 300;
    OffscreenContext Context;
    Renderer Scene;
};

bool Differs(const CanvasImage& a, const CanvasImage& b, int x, int y) {
    const Rgb p = a.At(x, y), q = b.At(x, y);
    return p.r != q.r || p.g != q.g || p.b != q.b;
}

// A pixel of the outline's line or of its rim (both unlit, so exactly their colours).
bool OutlineColour(const Rgb& c) {
    auto within = [](int value, float colour) { return std::abs(value - int(std::lround(colour * 255))) <= 1; };
    auto is = [&](const float colour[3]) { return within(c.r, colour[0]) && within(c.g, colour[1]) && within(c.b, colour[2]); };
    return is(kSelectionOutline) || is(kSelectionRim);
}

// Where a surface shows: its drawable points in window pixels.
std::vector<std::pair<double, double>> Outline(const ShpModel& model, int surface, const ViewParams& view) {
    std::vector<std::pair<double, double>> corners;
    const ShpSurface& s = model.Surfaces[size_t(surface)];
    for (int k : DrawablePoints(model, s)) {
        const int16_t* v = model.Vertex(s.Indices[size_t(k)]);
        double x = 0, y = 0;
        EXPECT_TRUE(ViewCamera(view).ToWindow({double(v[0]), double(v[1]), double(v[2])}, x, y));
        corners.emplace_back(x, y);
    }
    return corners;
}

double DistanceToSegment(double px, double py, std::pair<double, double> a, std::pair<double, double> b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length = dx * dx + dy * dy;
    const double t = length > 0 ? std::clamp(((px - a.first) * dx + (py - a.second) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(px - a.first - t * dx, py - a.second - t * dy);
}

// Inside a convex polygon (either winding), and how far from its sides.
bool Inside(const std::vector<std::pair<double, double>>& polygon, double x, double y, double& margin) {
    int positive = 0, negative = 0;
    margin = 1e9;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first);
        (cross > 0 ? positive : negative) += 1;
        margin = std::min(margin, DistanceToSegment(x, y, a, b));
    }
    return positive == 0 || negative == 0;
}

}  // namespace

// The surface in the middle of the cube's picture, selected: its face changes colour (tinted)
// wherever it shows and nothing changes away from it, in every drawing mode; the selected vertex
// is marked on its spot; nothing is drawn for no selection, for a selection the model does not
// have, or with "Highlight Selection" off.
TEST_F(DemoScene, TheSelectionShowsOnTheSurfaceAndNowhereElse) {
    const ShpModel& cube = Model("DEMOCUBE.SHP");
    Scene.Prepare(cube, TheDemo->Resources, true);
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode == 0 ? "textured" : mode == 1 ? "untextured" : "wireframe");
        ViewParams view = Framed(cube, 30, 40);
        view.Textured = mode == 0;
        view.WireFrame = mode == 2;
        const CanvasImage plain = Draw(cube, view);

        const int surface = Scene.Pick(view, kWidth / 2, kHeight / 2).Surface;
        ASSERT_GE(surface, 0);
        view.Selection.Surface = surface;
        const CanvasImage selected = Draw(cube, view);
        const auto polygon = Outline(cube, surface, view);
        int inside = 0, tinted = 0, stray = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                double margin = 0;
                const bool in = Inside(polygon, x + 0.5, y + 0.5, margin);
                if (in && margin > 3) {
                    ++inside;
                    tinted += Differs(plain, selected, x, y);
                } else if (!in && margin > 3) {
                    stray += Differs(plain, selected, x, y);
                }
            }
        EXPECT_GT(inside, 500);
        EXPECT_EQ(tinted, inside) << "the face is tinted all over";
        EXPECT_EQ(stray, 0) << "nothing changes away from the surface";

        // The vertex: marked where it shows.
        view.Selection.Surface = -1;
        view.Selection.Vertex = cube.Surfaces[size_t(surface)].Indices[0];
        const CanvasImage marked = Draw(cube, view);
        const auto spot = polygon[0];
        int nearby = 0, away = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double d = std::hypot(x + 0.5 - spot.first, y + 0.5 - spot.second);
                (d <= 7 ? nearby : away) += Differs(plain, marked, x, y);
            }
        EXPECT_GE(nearby, 25) << "a mark of several pixels";
        EXPECT_EQ(away, 0);

        for (ViewSelection none : {ViewSelection{-1, -1, true, {}}, ViewSelection{int(cube.Surfaces.size()), 60000, true, {}},
                                   ViewSelection{surface, 0, false, {}}}) {
            view.Selection = none;
            const CanvasImage same = Draw(cube, view);
            EXPECT_EQ(same.Pixels, plain.Pixels) << none.Surface << " " << none.Vertex << " " << none.Highlight;
        }
    }
}

// A surface the view never draws (the ship's DUMMY plane) shows its outline only: where it would
// be, the model and the background keep their colours.
TEST_F(DemoScene, AHiddenSurfaceIsOutlinedNotTinted) {
    const ShpModel& ship = Model("DEMOSHIP.SHP");
    int dummy = -1;
    for (size_t i = 0; i < ship.Surfaces.size(); ++i)
        if (ResolveSurfaceMaterial(ship, ship.Surfaces[i].Material).Hidden) dummy = int(i);
    ASSERT_GE(dummy, 0);
    Scene.Prepare(ship, TheDemo->Resources, true);
    ViewParams view = Framed(ship, -40, 20);  // from below: the plane lies under the ship
    const CanvasImage plain = Draw(ship, view);
    view.Selection.Surface = dummy;
    const CanvasImage selected = Draw(ship, view);
    const auto polygon = Outline(ship, dummy, view);
    int onOutline = 0, elsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double margin = 0;
            Inside(polygon, x + 0.5, y + 0.5, margin);
            if (!Differs(plain, selected, x, y)) continue;
            (margin <= 3 ? onOutline : elsewhere) += 1;
            EXPECT_TRUE(OutlineColour(selected.At(x, y))) << x << "," << y << " " << selected.At(x, y);
        }
    EXPECT_GT(onOutline, 200);
    EXPECT_EQ(elsewhere, 0);
}

// Each surface of each demo model highlighted in turn tells which pixels show it: its tint
// changes them (near its outline, drawn over everything, nothing is known). Wherever one surface alone shows
// (away from its edges), picking that pixel finds it; where the picture is background, picking
// finds nothing. Framed about each model's middle, turned several ways, with back faces shown
// and overlapping surfaces hidden in some views; upright as the pictures are framed, then panned
// off the box's middle.
TEST_F(DemoScene, PicksAgreeWithThePixelsDrawn) {
    struct Case {
        const char* model;
        int pitch, yaw;
        bool backFaces, zFighting;
        bool upright = false;
    } cases[] = {
        {"DEMOCUBE.SHP", 30, 40, false, true},   {"DEMOCUBE.SHP", -50, 200, true, true},
        {"DEMOSHIP.SHP", 10, 10, false, true},   {"DEMOSHIP.SHP", 45, -150, false, true},
        {"DEMOSHIP.SHP", -70, 30, true, true},   {"DEMOTOWER.SHP", 100, 30, false, true},
        {"DEMOTOWER.SHP", 45, 160, false, true}, {"DEMOPOD.SHP", 35, 20, false, true},
        {"DEMOPOD.SHP", 35, 20, false, false},   {"DEMOPOD.SHP", -70, -100, true, true},
        {"DEMOSHIP.SHP", 25, -35, false, true, true},  {"DEMOTOWER.SHP", 25, -35, false, true, true},
        {"DEMOPOD.SHP", -30, 120, true, true, true},   {"DEMOCUBE.SHP", 35, 130, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pitch) + " " + std::to_string(c.yaw) +
                     (c.upright ? " upright" : ""));
        const ShpModel& model = Model(c.model);
        ViewParams view = Framed(model, c.pitch, c.yaw, c.upright);
        if (c.upright) {
            FrameModelAsTurned(model, view);
            view.Centre = PannedCentre(view, 30, -20);
            ASSERT_GT(std::fabs(view.Centre.X) + std::fabs(view.Centre.Y) + std::fabs(view.Centre.Z), 100.0);
        }
        view.BackFaces = c.backFaces;
        view.ZFighting = c.zFighting;
        Scene.Prepare(model, TheDemo->Resources, view.ZFighting);
        const CanvasImage plain = Draw(model, view);

        // -1: no surface shows there; -2: more than one changes it.
        std::vector<int> owner(size_t(kWidth) * kHeight, -1);
        for (int s = 0; s < int(model.Surfaces.size()); ++s) {
            view.Selection.Surface = s;
            const CanvasImage selected = Draw(model, view);
            std::vector<bool> outline(owner.size(), false);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (Differs(plain, selected, x, y) && OutlineColour(selected.At(x, y)))
                        for (int dy = -2; dy <= 2; ++dy)
                            for (int dx = -2; dx <= 2; ++dx)
                                if (x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight)
                                    outline[size_t(y + dy) * kWidth + size_t(x + dx)] = true;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // Near an outline the tint cannot be told: no owner is known there.
                    const size_t i = size_t(y) * kWidth + size_t(x);
                    if (outline[i]) owner[i] = -2;
                    else if (Differs(plain, selected, x, y)) owner[i] = owner[i] == -1 ? s : -2;
                }
        }
        view.Selection.Surface = -1;

        const SurfacePicker picker(model, TheDemo->Resources, view.ZFighting);
        int checked = 0, background = 0, wrong = 0;
        std::set<int> found;
        for (int y = 1; y + 1 < kHeight; ++y)
            for (int x = 1; x + 1 < kWidth; ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                bool alone = true;  // the pixel and its eight neighbours have one owner
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        alone = alone && owner[size_t(y + dy) * kWidth + size_t(x + dx)] == owner[i];
                        alone = alone && (owner[i] != -1 || plain.At(x + dx, y + dy).White());
                    }
                if (!alone || owner[i] == -2) continue;
                const int picked = picker.Pick(view, x, y).Surface;
                if (owner[i] == -1) ++background;
                else ++checked, found.insert(owner[i]);
                if (picked != owner[i]) {
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << "," << y << " shows " << owner[i] << ", picked " << picked;
                }
                if (wrong > 5) return;
            }
        EXPECT_GT(checked, 300);
        EXPECT_GT(background, 300);
        EXPECT_GE(found.size(), 3u);
    }
}

// The wireframe draws the edges of each surface's fan (its sides and the diagonals from its first
// point) as the plain list drawn in line mode with every surface one triangle fan draws them: the
// same lines, the same colours, culled the same way. Where triangles share an edge it is drawn
// once, so the only pixels that may differ are where a shared edge's two drawings would have
// differed: its end pixels. (A translucent edge shared by two triangles is blended once, not
// twice: the libraries are made opaque here to compare.)
TEST_F(DemoScene, TheWireFrameShowsEachSurfacesFanEdges) {
    GameResources opaque = TheDemo->Resources;
    for (MatLibrary* library : {&opaque.DowntownLibrary, &opaque.MothsLibrary, &opaque.Moths2Library})
        for (MatMaterial& record : library->Records) record.Transparency = 0;
    struct Case {
        const char* model;
        int pitch, yaw;
        bool backFaces;
        bool upright = false;
    } cases[] = {
        {"DEMOCUBE.SHP", 30, 40, false},   {"DEMOSHIP.SHP", 45, -150, false},    {"DEMOSHIP.SHP", -70, 30, true},
        {"DEMOTOWER.SHP", 100, 30, false}, {"DEMOPOD.SHP", 35, 20, false},       {"DEMOSHIP.SHP", 25, -35, false, true},
        {"DEMOTOWER.SHP", -20, 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pitch) + " " + std::to_string(c.yaw) +
                     (c.upright ? " upright" : ""));
        const ShpModel& model = Model(c.model);
        ViewParams view = Framed(model, c.pitch, c.yaw, c.upright);
        view.BackFaces = c.backFaces;
        Scene.Prepare(model, opaque, true);
        view.WireFrame = true;
        const CanvasImage wire = Draw(model, view);

        view.WireFrame = false;
        view.Textured = false;
        Scene.EnsureList(false);
        glDeleteLists(Scene.Lists.PlainList, 1);
        Scene.Lists.PlainList = CompileReferenceList(Scene.Lists, model, false, GL_TRIANGLE_FAN);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        const CanvasImage polygons = Draw(model, view);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

        const int drawn = polygons.Count(NotWhite);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += Differs(wire, polygons, x, y);
        EXPECT_GT(drawn, 500);
        EXPECT_LE(differing, drawn / 50) << "of " << drawn;
    }
}

// A model far from the origin, framed about its middle, shows in the middle of the view; a pan
// moves it with the pointer.
TEST_F(DemoScene, TheViewLooksAtItsCentre) {
    GameResources resources;
    const std::vector<uint8_t> colours = {63, 63, 63, 63, 0, 0};
    ASSERT_TRUE(resources.GamePalette.Parse(BuildPalette(colours), test::Checked()));
    resources.MothsLibrary.Records = {MakeMatMaterial("HULL", 1)};
    resources.MothsLibrary.NumRecords = 1;
    ModelBuilder b;
    b.Material("HULL", 1);
    b.Quad(20000, 9000, 24000, 13000, 0, 1);
    for (int axis = 0; axis < 3; ++axis) {
        b.Model.Header.BoundingBoxMin[axis] = axis == 0 ? 20000 : axis == 1 ? 9000 : 0;
        b.Model.Header.BoundingBoxMax[axis] = axis == 0 ? 24000 : axis == 1 ? 13000 : 0;
    }
    Scene.Prepare(b.Model, resources, true);
    ViewParams view;
    view.Width = kWidth;
    view.Height = kHeight;
    view.Pitch = view.Yaw = 0;
    EXPECT_TRUE(Draw(b.Model, view).Centre().White()) << "about the origin it is off to a corner";
    FrameModelCentred(b.Model, view);
    CanvasImage framed = Draw(b.Model, view);
    EXPECT_TRUE(framed.Centre().Red()) << framed.Centre();
    const int shown = framed.Count([](const Rgb& c) { return c.Red(); });
    EXPECT_GT(shown, kWidth * kHeight / 8) << "framed: a good part of the view";

    view.Centre = PannedCentre(view, 60, 0);
    CanvasImage panned = Draw(b.Model, view);
    EXPECT_TRUE(panned.At(kWidth / 2 + 60, kHeight / 2).Red());
    EXPECT_TRUE(panned.At(kWidth / 2 - 60, kHeight / 2).White()) << "the quad moved right with the pointer";
}

// Upright, as the pictures are framed: a pan moves the model with the pointer (the middle of its
// pixels follows the drag).
TEST_F(DemoScene, AnUprightPanMovesTheModelWithThePointer) {
    const ShpModel& tower = Model("DEMOTOWER.SHP");
    Scene.Prepare(tower, TheDemo->Resources, true);
    ViewParams view;
    view.Width = kWidth;
    view.Height = kHeight;
    view = UprightView(tower, view);
    view.Zoom -= int(view.CameraDistance() * 0.7 / ViewParams::kDistancePerZoomStep);  // room to move in
    const auto middle = [](const CanvasImage& image, double& x, double& y) {
        double sumX = 0, sumY = 0;
        int shown = 0;
        for (int py = 0; py < image.Height; ++py)
            for (int px = 0; px < image.Width; ++px) {
                if (image.At(px, py).White()) continue;
                EXPECT_TRUE(px > 0 && py > 0 && px + 1 < image.Width && py + 1 < image.Height) << "all in view";
                sumX += px + 0.5, sumY += py + 0.5, ++shown;
            }
        ASSERT_GT(shown, 2000);
        x = sumX / shown, y = sumY / shown;
    };
    double x0, y0;
    middle(Draw(tower, view), x0, y0);
    for (const auto& drag : {std::pair{50.0, 0.0}, {0.0, -40.0}, {-45.0, 35.0}}) {
        SCOPED_TRACE(std::to_string(drag.first) + ", " + std::to_string(drag.second));
        ViewParams panned = view;
        panned.Centre = PannedCentre(view, drag.first, drag.second);
        double x, y;
        middle(Draw(tower, panned), x, y);
        EXPECT_NEAR(x - x0, drag.first, 2.0);
        EXPECT_NEAR(y - y0, drag.second, 2.0);
    }
}

}  // namespace moldrake::testing
