// The "&3d View" page: the canvas, the check buttons, the draw and the spin. The mouse, the
// sliders and framing are in ViewMouse.cpp.
#include "ui/ViewPanel.h"

#include "ui/StartPage.h"

#include <GL/gl.h>
#include <fxkeys.h>

#include <cstdlib>
#include <cstring>

#include "edit/SelectionEdits.h"
#include "scene/Framing.h"
#include "ui/GLVisual.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ViewPanel) ViewPanelMap[] = {
    FXMAPFUNC(SEL_PAINT, ViewPanel::ID_CANVAS, ViewPanel::onRedraw),
    FXMAPFUNC(SEL_CONFIGURE, ViewPanel::ID_CANVAS, ViewPanel::onConfigure),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, ViewPanel::ID_CANVAS, ViewPanel::onLeftPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, ViewPanel::ID_CANVAS, ViewPanel::onLeftRelease),
    FXMAPFUNC(SEL_MIDDLEBUTTONPRESS, ViewPanel::ID_CANVAS, ViewPanel::onMiddlePress),
    FXMAPFUNC(SEL_MIDDLEBUTTONRELEASE, ViewPanel::ID_CANVAS, ViewPanel::onMiddleRelease),
    FXMAPFUNC(SEL_MOTION, ViewPanel::ID_CANVAS, ViewPanel::onMotion),
    FXMAPFUNC(SEL_MOUSEWHEEL, ViewPanel::ID_CANVAS, ViewPanel::onWheel),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, ViewPanel::ID_CANVAS, ViewPanel::onRightPress),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, ViewPanel::ID_CANVAS, ViewPanel::onRightRelease),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_SPIN, ViewPanel::onCmdSpin),
    FXMAPFUNC(SEL_UPDATE, ViewPanel::ID_SPIN, ViewPanel::onUpdSpin),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_SPIN_IDLE, ViewPanel::onCmdSpinIdle),
    FXMAPFUNC(SEL_UPDATE, ViewPanel::ID_SPIN_IDLE, ViewPanel::onUpdSpinIdle),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_STOP, ViewPanel::onCmdStop),
    FXMAPFUNC(SEL_UPDATE, ViewPanel::ID_STOP, ViewPanel::onUpdSpin),
    FXMAPFUNC(SEL_TIMEOUT, ViewPanel::ID_SPIN_TIMER, ViewPanel::onSpinTimer),
    FXMAPFUNC(SEL_CHORE, ViewPanel::ID_SPIN_CHORE, ViewPanel::onSpinChore),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_SHOW_BOUNDS, ViewPanel::onRedraw),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_WIREFRAME, ViewPanel::onCmdWireFrame),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_TEXTURED, ViewPanel::onRedraw),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_BACKFACES, ViewPanel::onRedraw),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_ZFIGHTING, ViewPanel::onCmdZFighting),
    FXMAPFUNC(SEL_CHANGED, ViewPanel::ID_ZOOM, ViewPanel::onViewSlider),
    FXMAPFUNC(SEL_CHANGED, ViewPanel::ID_PITCH, ViewPanel::onViewSlider),
    FXMAPFUNC(SEL_CHANGED, ViewPanel::ID_YAW, ViewPanel::onViewSlider),
    // Arrow keys, the wheel and the end of a drag on a slider send a command, not a change.
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_ZOOM, ViewPanel::onViewSlider),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_PITCH, ViewPanel::onViewSlider),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_YAW, ViewPanel::onViewSlider),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_FRAME, ViewPanel::onCmdFrame),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_FRAME_UPRIGHT, ViewPanel::onCmdFrameUpright),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_HIGHLIGHT, ViewPanel::onRedraw),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_SELECT_NONE, ViewPanel::onCmdSelectNone),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_ASSIGN_MATERIAL, ViewPanel::onCmdAssignMaterial),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_FLIP, ViewPanel::onCmdFlip),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_DELETE, ViewPanel::onCmdDelete),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_RECOMPUTE_NORMALS, ViewPanel::onCmdRecomputeNormals),
    FXMAPFUNC(SEL_COMMAND, ViewPanel::ID_SPLIT, ViewPanel::onCmdSplit),
    FXMAPFUNCS(SEL_UPDATE, ViewPanel::ID_SELECT_NONE, ViewPanel::ID_SPLIT, ViewPanel::onUpdSelectionEdit),
    FXMAPFUNCS(SEL_COMMAND, ViewPanel::ID_KEY_SELECT_NONE, ViewPanel::ID_KEY_SPLIT, ViewPanel::onSelectionKey),
};
// clang-format on

FXIMPLEMENT(ViewPanel, FXVerticalFrame, ViewPanelMap, ARRAYNUMBER(ViewPanelMap))

namespace {

const FXHotKey kFrameKeys[2] = {MKUINT(KEY_Home, 0), MKUINT(KEY_KP_Home, 0)};
const FXHotKey kFrameUprightKeys[2] = {MKUINT(KEY_Home, SHIFTMASK), MKUINT(KEY_KP_Home, SHIFTMASK)};
const FXuint kSpinMilliseconds = 40;
const double kSpinDegreesPerTick = 2.0;

FXCheckButton* ViewCheck(FXComposite* parent, const char* text, FXObject* target, FXSelector id, bool checked,
                         const char* tip) {
    auto* check = new FXCheckButton(parent, text, target, id, CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    check->setCheck(checked ? TRUE : FALSE);
    check->setTipText(tip);
    return check;
}

FXSlider* ViewSlider(FXComposite* parent, FXObject* target, FXSelector id, FXuint opts, int low, int high, int value) {
    auto* slider = new FXSlider(parent, target, id, opts, 0, 0, 0, 0, 0, 0, 0, 0);
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

}  // namespace

ViewPanel* ViewPanel::Add(FXTabBook* book, Document& doc, PanelHost& host) {
    new FXTabItem(book, "&3d View", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    return new ViewPanel(book, doc, host);
}

ViewPanel::ViewPanel(FXComposite* book, Document& doc, PanelHost& host)
    : FXVerticalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      doc_(&doc),
      host_(&host) {
    new FXLabel(this, "3D SHP Viewer", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXHorizontalSeparator(this, SEPARATOR_GROOVE | LAYOUT_FILL_X);

    auto* rows = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto* top = new FXHorizontalFrame(rows, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    // Until a model is open the view's place shows the start page.
    place_ = new FXSwitcher(top, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* sunken = new FXVerticalFrame(place_, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                       0, 0, 0, 0, 4, 4);
    start_ = new StartPage(place_, host);
    place_->setCurrent(1);

    glVisual_ = NewViewVisual(getApp());
    canvas_ = new FXGLCanvas(sunken, glVisual_, this, ID_CANVAS, LAYOUT_FILL_X | LAYOUT_FILL_Y);

    // Two rows of check buttons: in one row the last is cut at the window's starting size.
    auto* checks = new FXMatrix(sunken, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
    showBounds_ = ViewCheck(checks, "Show Bounding Box", this, ID_SHOW_BOUNDS, false,
                            "Draw the model's bounding box in red");
    wireFrame_ = ViewCheck(checks, "WireFrame", this, ID_WIREFRAME, false, "Draw the surfaces' edges only");
    textured_ = ViewCheck(checks, "Textured", this, ID_TEXTURED, true, "Draw the SPR textures of the materials");
    backFaces_ = ViewCheck(checks, "View BackFaces", this, ID_BACKFACES, false,
                           "Draw surfaces that face away from the camera too");
    zFighting_ = ViewCheck(checks, "View ZFighting Polys", this, ID_ZFIGHTING, true,
                           "Draw the surfaces that overlap others in the same plane");
    highlight_ = ViewCheck(checks, "Highlight Selection", this, ID_HIGHLIGHT, true,
                           "Mark the surface and the vertex File Information shows (a click on the model picks a "
                           "surface; Ctrl+click also shows File Information)");

    const FXuint vertical = SLIDER_VERTICAL | SLIDER_ARROW_LEFT | LAYOUT_FILL_Y;
    zoom_ = ViewSlider(top, this, ID_ZOOM, vertical, 0, 2000, 300);
    pitch_ = ViewSlider(top, this, ID_PITCH, vertical, -18000, 18000, 1000);

    auto* bottom = new FXHorizontalFrame(rows, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    yaw_ = ViewSlider(bottom, this, ID_YAW, SLIDER_HORIZONTAL | SLIDER_ARROW_UP | LAYOUT_FILL_X, -18000, 18000, 1000);
    spinButton_ = new FXButton(bottom, "Spin", nullptr, this, ID_SPIN, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4,
                               1, 1);
    spinButton_->setTipText("Turn the model continuously, or stop it");
    frameButton_ = new FXButton(bottom, "Frame", nullptr, this, ID_FRAME, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4,
                                4, 1, 1);
    frameButton_->setTipText("Fit the model's box in the view, centred (Home or a double-click)");
    frameUprightButton_ = new FXButton(bottom, "Frame Upright", nullptr, this, ID_FRAME_UPRIGHT,
                                       FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4, 1, 1);
    frameUprightButton_->setTipText("Show the model standing upright, from above and in front (Shift+Home)");
    UpdateSliderTips();
    for (FXHotKey key : kFrameKeys) BindKey(this, CommandKey(key, this, ID_FRAME));
    for (FXHotKey key : kFrameUprightKeys) BindKey(this, CommandKey(key, this, ID_FRAME_UPRIGHT));
    for (const auto& [key, id] : SelectionKeys()) BindKey(this, CommandKey(key, this, id));
    doc_->AddListener(this);
}

ViewPanel::~ViewPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    for (FXHotKey key : kFrameKeys) UnbindKey(this, CommandKey(key, this, ID_FRAME));
    for (FXHotKey key : kFrameUprightKeys) UnbindKey(this, CommandKey(key, this, ID_FRAME_UPRIGHT));
    for (const auto& [key, id] : SelectionKeys()) UnbindKey(this, CommandKey(key, this, id));
    if (spinTimer_) getApp()->removeTimeout(this, ID_SPIN_TIMER);
    if (spinChore_) getApp()->removeChore(this, ID_SPIN_CHORE);
    delete contextMenu_;
    // The visual is the application's, not a child widget: it must outlive the canvas that uses
    // it, so the canvas goes first and the visual is deleted here.
    delete canvas_;
    delete glVisual_;
}

void ViewPanel::raise() {
    FXVerticalFrame::raise();
    if (!PageInFront(this)) return;
    // The software driver reads the canvas's size when a frame is shown, for the frame after it:
    // after a resize behind another page the first frame would keep the old size. It is drawn
    // twice, the second time at the size the canvas has now.
    DrawScene();
    DrawScene();
}

void ViewPanel::DocumentChanged(const DocumentChange& change) {
    switch (change.What) {
        case DocumentChange::ModelReplaced: {
            // The canvas takes the start page's place (and its size) at once.
            if (place_->getCurrent() != 0) {
                place_->setCurrent(0);
                place_->layout();
            }
            selected_.clear();
            shown_ = -1;
            // Framed, in the axes the view has now. Rebuilt at once while the view shows; drawn as
            // soon as events are handled, so that a box that remarks on the load shows over the new
            // model. Hidden, the next draw rebuilds.
            sceneValid_ = false;
            ViewParams framed = CurrentViewParams();
            FrameModelCentred(doc_->Model(), framed);
            ApplyFraming(framed);
            UpdateSliderTips();
            if (PageInFront(this) && canvas_->id() && canvas_->makeCurrent()) {
                PrepareScene();
                canvas_->makeNonCurrent();
            }
            canvas_->update();
            break;
        }
        case DocumentChange::Surfaces:
            // The selection follows the surfaces: those replaced by others go.
            FollowSurfaces(selected_, change.Index, change.TakenOut, change.PutIn);
            [[fallthrough]];
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
        case DocumentChange::LibraryRecord:
            sceneValid_ = false;
            if (change.More) break;  // drawn once the last part of the step is told
            DrawScene();  // rebuilds first; draws only while the page is in front
            canvas_->update();
            break;
        case DocumentChange::Archive:            // a texture written into an archive, or
        case DocumentChange::ResourcesReloaded:  // the libraries and palette read again: the
            sceneValid_ = false;                 // lists take them at the next rebuild
            canvas_->update();
            break;
        case DocumentChange::SaveState:
            break;
    }
}

ViewParams ViewPanel::CurrentViewParams() const {
    ViewParams view;
    view.Width = canvas_->getWidth();
    view.Height = canvas_->getHeight();
    FXint low = 0, high = 0;
    zoom_->getRange(low, high);
    view.ZoomMax = high;
    view.Zoom = zoom_->getValue();
    view.Pitch = pitch_->getValue();
    view.Yaw = yaw_->getValue();
    view.ShowBounds = showBounds_->getCheck() != FALSE;
    view.WireFrame = wireFrame_->getCheck() != FALSE;
    view.Textured = textured_->getCheck() != FALSE;
    view.BackFaces = backFaces_->getCheck() != FALSE;
    view.ZFighting = zFighting_->getCheck() != FALSE;
    view.Centre = centre_;
    view.Upright = upright_;
    view.Selection = selection_;
    view.Selection.Surface = IsSelected(selected_, shown_) ? shown_ : -1;
    view.Selection.Surfaces = selected_;
    view.Selection.Highlight = highlight_->getCheck() != FALSE;
    view.SelectBox = box_;
    return view;
}

void ViewPanel::DrawScene() {
    if (!PageInFront(this) || !canvas_->id() || !canvas_->makeCurrent()) return;
    PrepareScene();

    // The spin accumulated since the last draw turns the yaw slider; the renderer gets the yaw
    // the slider then shows.
    ViewParams view = CurrentViewParams();
    view.SpinDegrees = spinAngle_;
    if (spinAngle_ != 0.0) {
        yaw_->setValue(view.SpunYaw());
        UpdateSliderTips();  // the yaw's tip tells the angle the spin left
    }
    spinAngle_ = 0.0;
    view.Yaw = yaw_->getValue();
    view.SpinDegrees = 0.0;

    renderer_.Draw(doc_->Model(), view);

    if (glVisual_->isDoubleBuffer()) canvas_->swapBuffers();
    canvas_->makeNonCurrent();

    // Start-up timing (the process benchmark): the program ends once its first frame is shown.
    static const bool exitAfterFirstFrame = [] {
        const char* value = std::getenv("MOLDRAKE_EXIT_AFTER_FIRST_FRAME");
        return value && std::strcmp(value, "1") == 0;
    }();
    if (exitAfterFirstFrame) getApp()->exit(0);
}

// Display lists and textures belong to the canvas's context: the caller makes it current.
void ViewPanel::PrepareScene() {
    if (sceneValid_ || !canvas_->isCurrent()) return;
    sceneValid_ = true;
    renderer_.Prepare(doc_->Model(), doc_->Resources(), zFighting_->getCheck());
}

void ViewPanel::RebuildScene() {
    sceneValid_ = false;
    if (PageInFront(this) && canvas_->id() && canvas_->makeCurrent()) {
        PrepareScene();
        DrawScene();  // makes the context current and releases it itself
        canvas_->makeNonCurrent();
    }
}

// While another page is in front the context is left alone: the software driver takes the window's
// size at the first use of the context after a frame was shown, and a use while hidden made the
// frame drawn when the page came back keep the size of the window at that use. Every draw sets
// the viewport itself.
long ViewPanel::onConfigure(FXObject*, FXSelector, void*) {
    if (PageInFront(this) && canvas_->id() && canvas_->makeCurrent()) {
        glViewport(0, 0, canvas_->getWidth(), canvas_->getHeight());
        canvas_->makeNonCurrent();
    }
    return 1;
}

long ViewPanel::onRedraw(FXObject*, FXSelector, void*) {
    DrawScene();
    return 1;
}

long ViewPanel::onCmdWireFrame(FXObject*, FXSelector, void*) {
    DrawScene();
    if (wireFrame_->getCheck())
        textured_->disable();
    else
        textured_->enable();
    return 1;
}

// The check state is compiled into the lists: rebuilt now, then drawn.
long ViewPanel::onCmdZFighting(FXObject*, FXSelector, void*) {
    RebuildScene();
    return 1;
}

// ---- The spin ----

long ViewPanel::onCmdSpin(FXObject*, FXSelector, void*) {
    spinning_ = true;
    getApp()->addTimeout(this, ID_SPIN_TIMER, kSpinMilliseconds);
    spinTimer_ = true;
    return 1;
}

long ViewPanel::onCmdSpinIdle(FXObject*, FXSelector, void*) {
    spinning_ = true;
    getApp()->addChore(this, ID_SPIN_CHORE);
    spinChore_ = true;
    return 1;
}

long ViewPanel::onCmdStop(FXObject*, FXSelector, void*) {
    spinning_ = false;
    if (spinTimer_) {
        getApp()->removeTimeout(this, ID_SPIN_TIMER);
        spinTimer_ = false;
    }
    if (spinChore_) {
        getApp()->removeChore(this, ID_SPIN_CHORE);
        spinChore_ = false;
    }
    return 1;
}

// The button toggles: while spinning it reads "Stop" and sends ID_STOP.
long ViewPanel::onUpdSpin(FXObject* sender, FXSelector, void*) {
    if (auto* button = dynamic_cast<FXLabel*>(sender)) {
        button->setText(spinning_ ? "Stop" : "Spin");
        button->setSelector(spinning_ ? ID_STOP : ID_SPIN);
    }
    return 1;
}

long ViewPanel::onUpdSpinIdle(FXObject* sender, FXSelector, void*) {
    if (sender) sender->handle(this, FXSEL(SEL_COMMAND, spinning_ ? FXWindow::ID_DISABLE : FXWindow::ID_ENABLE), nullptr);
    return 1;
}

long ViewPanel::onSpinTimer(FXObject*, FXSelector, void*) {
    spinTimer_ = false;  // this one has fired
    AdvanceSpin();
    DrawScene();
    getApp()->addTimeout(this, ID_SPIN_TIMER, kSpinMilliseconds);
    spinTimer_ = true;
    return 1;
}

long ViewPanel::onSpinChore(FXObject*, FXSelector, void*) {
    spinChore_ = false;
    AdvanceSpin();
    DrawScene();
    getApp()->addChore(this, ID_SPIN_CHORE);
    spinChore_ = true;
    return 1;
}

// The angle is applied to the yaw slider by the next draw while the page is in front.
void ViewPanel::AdvanceSpin() {
    spinAngle_ += kSpinDegreesPerTick;
    if (spinAngle_ > 360.0) spinAngle_ -= 360.0;
}

}  // namespace moldrake
