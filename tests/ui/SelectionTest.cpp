// The selection in the 3d view and the edits on it: clicks, Shift+clicks, the box of a Ctrl+drag,
// Escape, the context menu, the Edit menu and the keys, each edit one undo step that the view and
// File Information show at once.
#include <fxkeys.h>

#include "common/Names.h"
#include "edit/SelectionEdits.h"
#include "ui/MaterialSelectorDialog.h"
#include "ui/ViewTestFixture.h"
#include "ui/WindowMenus.h"

namespace moldrake::testing {
namespace {

// Palette: 0 white, 1 red, 2 green, 3 blue.
const std::vector<uint8_t> kColours = {63, 63, 63, 63, 0, 0, 0, 63, 0, 0, 0, 63};
// The five quads of the model, side by side along x (model units, at z 0, facing the camera).
const int kQuadX[5] = {-8000, -4000, 0, 4000, 8000};

class SelectionTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetGamePalette(kColours);
        SetLibrary(Resources().MothsLibrary, {MakeMatMaterial("HULL", 1), MakeMatMaterial("PAINT", 2)});
        ModelBuilder b;
        b.Material("HULL", 5);
        for (int x : kQuadX) b.Quad(x - 1500, -1500, x + 1500, 1500, 0, 5);
        UseModel(b);
        View()->HighlightCheck()->setCheck(TRUE);
        Shown = Draw();
    }

    FXEvent Event(int quad, FXuint state = 0) {
        FXEvent e{};
        Shown.ToPixel(kQuadX[quad], 0, e.win_x, e.win_y);
        e.click_count = 1;
        e.state = state;
        return e;
    }
    void Mouse(FXSelector type, FXEvent event) { View()->Canvas()->handle(View()->Canvas(), FXSEL(type, 0), &event); }
    void Click(int quad, FXuint state = 0) {
        Mouse(SEL_LEFTBUTTONPRESS, Event(quad, state));
        Mouse(SEL_LEFTBUTTONRELEASE, Event(quad, state));
    }
    // A drag from the middle of one quad to the middle of another.
    void Drag(int from, int to, FXuint state) {
        Mouse(SEL_LEFTBUTTONPRESS, Event(from, state));
        FXEvent e = Event(to, state);
        Mouse(SEL_MOTION, e);
        Mouse(SEL_LEFTBUTTONRELEASE, e);
    }
    // A key pressed while the window has the focus, as the toolkit sends it to the window.
    void PressKey(FXuint code) {
        FXEvent e{};
        e.type = SEL_KEYPRESS;
        e.code = code;
        Window->handle(Window, FXSEL(SEL_KEYPRESS, 0), &e);
    }
    std::vector<int> Selected() { return View()->SelectedSurfaces(); }
    // The quad is drawn in its own red, or tinted as selected.
    bool Plain(const CanvasImage& image, int quad) { return image.AtModel(kQuadX[quad], 0).Red(); }
    bool Tinted(const CanvasImage& image, int quad) {
        const Rgb c = image.AtModel(kQuadX[quad], 0);
        return c.r > 200 && c.g > 60 && c.g < 200 && c.b < 60;
    }
    std::string SurfaceCountText() { return Info()->SurfaceCountLabel()->getText().text(); }

    CanvasImage Shown;
};

TEST_F(SelectionTest, ClicksShiftClicksAndEscapeMakeTheSelectionTheViewHighlights) {
    Click(1);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(Info()->ShownSurface(), 1);
    Click(3, SHIFTMASK);
    Click(4, SHIFTMASK);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Info()->ShownSurface(), 4) << "the surface put in last";
    Click(4, SHIFTMASK);  // out again
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    CanvasImage image = ReadCanvas();
    for (int quad : {1, 3}) EXPECT_TRUE(Tinted(image, quad)) << quad << ": " << image.AtModel(kQuadX[quad], 0);
    for (int quad : {0, 2, 4}) EXPECT_TRUE(Plain(image, quad)) << quad << ": " << image.AtModel(kQuadX[quad], 0);
    EXPECT_EQ(View()->CurrentViewParams().Selection.Surfaces, (std::vector<int>{1, 3}));

    // A plain click makes one surface the selection again.
    Click(0);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));

    // Escape clears it while the view is in front; nothing is highlighted.
    PressKey(KEY_Escape);
    EXPECT_TRUE(Selected().empty());
    image = ReadCanvas();
    for (int quad = 0; quad < 5; ++quad) EXPECT_TRUE(Plain(image, quad)) << quad;

    // Shift-drag still pans, the middle button too: neither selects.
    const Point3 centre = View()->Centre();
    Drag(1, 2, SHIFTMASK);
    EXPECT_TRUE(Selected().empty());
    EXPECT_NE(View()->Centre().X, centre.X);
}

TEST_F(SelectionTest, ACtrlDragDrawsABoxThatSelectsTheSurfacesItTouches) {
    // While the button is down the box is drawn over the view.
    Mouse(SEL_LEFTBUTTONPRESS, Event(1, CONTROLMASK));
    Mouse(SEL_MOTION, Event(3, CONTROLMASK));
    EXPECT_TRUE(View()->CurrentViewParams().SelectBox.Shown);
    const CanvasImage during = ReadCanvas();
    int px = 0, py = 0;
    during.ToPixel(kQuadX[2], 0, px, py);
    // The box's top edge runs through the middle of quad 2: the outline's yellow is there.
    const Rgb edge = during.At(px, py);
    EXPECT_TRUE(edge.r > 200 && edge.g > 200 && edge.b < 60) << edge;
    Mouse(SEL_LEFTBUTTONRELEASE, Event(3, CONTROLMASK));
    EXPECT_FALSE(View()->CurrentViewParams().SelectBox.Shown);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Window->TabBook()->getCurrent(), 0) << "a box stays on the view";
    EXPECT_EQ(std::string(Window->StatusMessageLabel()->getText().text()), "3 surfaces selected");

    // Ctrl+Shift+drag adds; a Ctrl+click without a drag still shows File Information.
    Drag(4, 4, CONTROLMASK | SHIFTMASK);  // no move: a Ctrl+Shift+click puts 4 in
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
    Mouse(SEL_LEFTBUTTONPRESS, Event(0, CONTROLMASK | SHIFTMASK));
    FXEvent away = Event(0, CONTROLMASK | SHIFTMASK);
    away.win_x -= 20;
    Mouse(SEL_MOTION, away);
    Mouse(SEL_LEFTBUTTONRELEASE, away);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4}));
    Click(2, CONTROLMASK);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_EQ(Window->TabBook()->getCurrent(), 1);
}

// Flip and Delete from the context menu, the Edit menu and the keys: each one step, shown at once
// by the view and File Information, and taken back by Undo.
TEST_F(SelectionTest, FlipAndDeleteFromTheContextMenuTheEditMenuAndTheKeys) {
    const std::vector<uint8_t> before = ModelBytes();
    // A right click on a surface outside the selection selects it and opens the menu.
    Click(1);
    FXEvent right = Event(3);
    Mouse(SEL_RIGHTBUTTONPRESS, right);
    Mouse(SEL_RIGHTBUTTONRELEASE, right);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    FXMenuPane* menu = View()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->shown());
    std::vector<std::string> texts;
    for (FXWindow* child = menu->getFirst(); child; child = child->getNext())
        if (auto* entry = dynamic_cast<FXMenuCommand*>(child)) {
            texts.push_back(std::string(entry->getText().text()) + " " + entry->getAccelText().text());
            Refresh();
            EXPECT_TRUE(entry->isEnabled()) << texts.back();
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Assign Material... M", "Flip F", "Delete Del", "Recompute Normals N",
                                               "Split K", "Clear Selection Esc"}));
    // "Flip" from the menu.
    menu->popdown();
    CommandTo(View(), ViewPanel::ID_FLIP, menu->getFirst()->getNext());
    EXPECT_EQ(Model().Surfaces[3].Normal[2], -16384);
    EXPECT_EQ(Model().Surfaces[1].Normal[2], 16384);
    EXPECT_EQ(std::string(Info()->SurfaceNormalLabel()->getText().text()), "Normal: (0.00,0.00,-1.00)");
    CanvasImage image = ReadCanvas();
    EXPECT_TRUE(image.AtModel(kQuadX[3], 0).White()) << "flipped away: culled " << image.AtModel(kQuadX[3], 0);
    EXPECT_EQ(Doc().UndoLabel(), "Flip surface 3");

    // Delete from the Edit menu, with two selected.
    Click(0, SHIFTMASK);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 3}));
    FXMenuCommand* del = Window->Menus()->Entry("Edit", "Delete");
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(std::string(del->getAccelText().text()), "Del");
    del->getTarget()->handle(del, FXSEL(SEL_COMMAND, del->getSelector()), nullptr);
    EXPECT_EQ(Model().NumSurfaces, 3);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(SurfaceCountText(), "Number of Surfaces: 3");
    image = ReadCanvas();
    EXPECT_TRUE(image.AtModel(kQuadX[0], 0).White()) << image.AtModel(kQuadX[0], 0);
    EXPECT_TRUE(Plain(image, 1));
    Refresh();
    EXPECT_FALSE(del->isEnabled()) << "nothing is selected";

    // The keys: F flips, Delete deletes, only while something is selected.
    Click(2);  // the third surface left (once quad 2)
    PressKey(KEY_f);
    EXPECT_EQ(Model().Surfaces[1].Normal[2], -16384);
    PressKey(KEY_Delete);
    EXPECT_EQ(Model().NumSurfaces, 2);
    PressKey(KEY_Delete);
    EXPECT_EQ(Model().NumSurfaces, 2) << "nothing selected: the key is not the view's";

    // Each edit was one step.
    for (int step = 0; step < 4; ++step) Command(GLTestWindow::ID_UNDO);
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(SurfaceCountText(), "Number of Surfaces: 5");
    image = Draw();
    for (int quad = 0; quad < 5; ++quad) EXPECT_FALSE(image.AtModel(kQuadX[quad], 0).White()) << quad;
}

// A library material the model's table lacks comes into the table with the assignment, in the
// same step; the view draws the surfaces in it at once.
TEST_F(SelectionTest, AssignMaterialAddsTheLibraryMaterialToTheTable) {
    Click(0);
    Click(2, SHIFTMASK);
    AnswerModal([](FXDialogBox& box) -> FXuint {
        auto& dialog = dynamic_cast<MaterialSelectorDialog&>(box);
        for (int i = 0; i < dialog.MaterialList->getNumItems(); ++i)
            if (std::string(dialog.MaterialList->getItemText(i).text()).rfind("PAINT", 0) == 0)
                dialog.MaterialList->setCurrentItem(i);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        return 1;
    });
    PressKey(KEY_m);
    EXPECT_EQ(ModalRuns, 1);
    ASSERT_EQ(Model().NumMaterials, 2);
    EXPECT_EQ(TrimName(Model().Materials[1].NameText()), "PAINT");
    const uint8_t id = Model().Materials[1].ID;
    EXPECT_NE(id, 5);
    EXPECT_EQ(Model().Surfaces[0].Material, id);
    EXPECT_EQ(Model().Surfaces[2].Material, id);
    EXPECT_EQ(Model().Surfaces[1].Material, 5);
    EXPECT_EQ(Info()->MaterialList()->getNumItems(), 2) << "File Information lists the new entry";
    View()->HighlightCheck()->setCheck(FALSE);
    const CanvasImage image = Draw();
    EXPECT_TRUE(image.AtModel(kQuadX[0], 0).Green()) << image.AtModel(kQuadX[0], 0);
    EXPECT_TRUE(image.AtModel(kQuadX[2], 0).Green());
    EXPECT_TRUE(image.AtModel(kQuadX[1], 0).Red());
    Command(GLTestWindow::ID_UNDO);
    EXPECT_EQ(Model().NumMaterials, 1);
    EXPECT_EQ(Model().Surfaces[0].Material, 5);
    EXPECT_FALSE(Doc().CanUndo()) << "one step";
}

// A concave "dart" whose stored normals face away: Recompute Normals (N) sets them from the
// winding, Split (K) cuts it into convex pieces, which stay selected; the notch the game's fan
// drew over is empty afterwards. Each is one step.
TEST_F(SelectionTest, RecomputeNormalsAndSplitAConcaveSurface) {
    ModelBuilder b;
    b.Material("HULL", 5);
    b.Quad(-3000, -3000, 3000, 3000, 0, 5);
    // A(-3000, 3000), B(-3000, -3000), C(3000, -3000), D(-1000, -1000): concave at D; the fan
    // from A covers the notch about (0, -1000).
    const uint16_t a = b.Vertex(-3000, 3000, 0), bb = b.Vertex(-3000, -3000, 0), c = b.Vertex(3000, -3000, 0),
                   d = b.Vertex(-1000, -1000, 0);
    ShpSurface& s = b.Model.Surfaces[0];
    s.Indices = {a, bb, c, d};
    s.Normal[2] = -16384;
    s.PointNormals = {0, 0, -16384, 0, 0, -16384, 0, 0, -16384, 0, 0, -16384};
    b.Quad(5000, -1000, 7000, 1000, 0, 5);
    UseModel(b);
    const std::vector<uint8_t> before = ModelBytes();
    View()->HighlightCheck()->setCheck(FALSE);  // the model's own colours
    CanvasImage image = Draw();
    // Drawn, dark: its normals face away from the light.
    EXPECT_FALSE(image.AtModel(0, -1000).White()) << "the fan covers the notch " << image.AtModel(0, -1000);

    FXEvent e{};
    image.ToPixel(-2500, -2000, e.win_x, e.win_y);
    e.click_count = 1;
    Mouse(SEL_LEFTBUTTONPRESS, e);
    Mouse(SEL_LEFTBUTTONRELEASE, e);
    ASSERT_EQ(Selected(), (std::vector<int>{0}));
    PressKey(KEY_n);
    EXPECT_EQ(Model().Surfaces[0].Normal[2], 16384);
    EXPECT_EQ(Model().Surfaces[0].PointNormals[2], 16384);
    EXPECT_EQ(std::string(Info()->SurfaceNormalLabel()->getText().text()), "Normal: (0.00,0.00,1.00)");
    EXPECT_EQ(Doc().UndoLabel(), "Recompute normals of surface 0");

    FXMenuCommand* split = Window->Menus()->Entry("Edit", "Split");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(std::string(split->getAccelText().text()), "K");
    PressKey(KEY_k);
    ASSERT_EQ(Model().NumSurfaces, 3);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 2})) << "the pieces stay selected";
    EXPECT_EQ(SurfaceCountText(), "Number of Surfaces: 3");
    image = Draw();
    EXPECT_TRUE(image.AtModel(0, -1000).White()) << image.AtModel(0, -1000);
    EXPECT_TRUE(image.AtModel(-2500, -2000).Red());
    EXPECT_TRUE(image.AtModel(6000, 0).Red()) << "the quad is as it was";

    Command(GLTestWindow::ID_UNDO);
    Command(GLTestWindow::ID_UNDO);
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_EQ(ModelBytes(), before);
}

}  // namespace
}  // namespace moldrake::testing
