// The "&3d View" tab: the OpenGL canvas, the view controls and the spin. The widgets make a
// ViewParams; the renderer draws it.
#include "ui/GLTestWindow.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

namespace moldrake {

namespace {

const FXuint kSpinMilliseconds = 40;
const double kSpinDegreesPerTick = 2.0;

FXCheckButton* ViewCheck(FXComposite* parent, const char* text, FXObject* target, FXSelector id, bool checked) {
    auto* check = new FXCheckButton(parent, text, target, id, CHECKBUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    check->setCheck(checked ? TRUE : FALSE);
    return check;
}

FXSlider* ViewSlider(FXComposite* parent, FXObject* target, FXSelector id, FXuint opts, int low, int high, int value) {
    auto* slider = new FXSlider(parent, target, id, opts, 0, 0, 0, 0, 0, 0, 0, 0);
    slider->setRange(low, high);
    slider->setValue(value);
    return slider;
}

bool CanvasReady(FXGLCanvas* canvas) { return canvas && canvas->id(); }

}  // namespace

ViewParams GLTestWindow::CurrentViewParams() const {
    ViewParams view;
    if (Canvas) {
        view.Width = Canvas->getWidth();
        view.Height = Canvas->getHeight();
    }
    if (ZoomSlider) {
        FXint low = 0, high = 0;
        ZoomSlider->getRange(low, high);
        view.ZoomMax = high;
        view.Zoom = ZoomSlider->getValue();
    }
    if (PitchSlider) view.Pitch = PitchSlider->getValue();
    if (YawSlider) view.Yaw = YawSlider->getValue();
    if (ShowBoundsCheck) view.ShowBounds = ShowBoundsCheck->getCheck() != FALSE;
    if (WireFrameCheck) view.WireFrame = WireFrameCheck->getCheck() != FALSE;
    if (TexturedCheck) view.Textured = TexturedCheck->getCheck() != FALSE;
    if (BackFacesCheck) view.BackFaces = BackFacesCheck->getCheck() != FALSE;
    if (ZFightingCheck) view.ZFighting = ZFightingCheck->getCheck() != FALSE;
    return view;
}

void GLTestWindow::DrawScene() {
    if (!TabBook || TabBook->getCurrent() != 0) return;
    if (!CanvasReady(Canvas)) return;
    if (!Canvas->makeCurrent()) return;
    PrepareScene();

    // The spin accumulated since the last draw turns the yaw slider; the renderer gets the yaw
    // the slider then shows.
    ViewParams view = CurrentViewParams();
    view.SpinDegrees = SpinAngle;
    YawSlider->setValue(view.SpunYaw());
    SpinAngle = 0.0;
    view.Yaw = YawSlider->getValue();
    view.SpinDegrees = 0.0;

    SceneRenderer.Draw(Model, view);

    if (GlVisual && GlVisual->isDoubleBuffer()) Canvas->swapBuffers();
    Canvas->makeNonCurrent();

    // Start-up timing (the process benchmark): the program ends once its first frame is shown.
    static const bool exitAfterFirstFrame = [] {
        const char* value = std::getenv("MOLDRAKE_EXIT_AFTER_FIRST_FRAME");
        return value && std::strcmp(value, "1") == 0;
    }();
    if (exitAfterFirstFrame) getApp()->exit(0);
}

long GLTestWindow::onCanvasConfigure(FXObject*, FXSelector, void*) {
    if (CanvasReady(Canvas) && Canvas->makeCurrent()) {
        glViewport(0, 0, Canvas->getWidth(), Canvas->getHeight());
        Canvas->makeNonCurrent();
    }
    return 1;
}

// Rebuilds the renderer's lists and textures when the model or what it looks like changed.
// Display lists and textures belong to the canvas context: the caller makes it current.
void GLTestWindow::PrepareScene() {
    if (SceneValid) return;
    if (!Canvas || !Canvas->isCurrent()) return;
    SceneValid = true;
    SceneRenderer.Prepare(Model, Resources, ZFightingCheck && ZFightingCheck->getCheck());
}

void GLTestWindow::BuildViewTab() {
    ViewTab = new FXTabItem(TabBook, "&3d View", nullptr, TAB_TOP_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
    auto* page = new FXVerticalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
    new FXLabel(page, "3D SHP Viewer", nullptr, LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
    new FXHorizontalSeparator(page, SEPARATOR_GROOVE | LAYOUT_FILL_X);

    auto* rows = new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto* top = new FXHorizontalFrame(rows, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    auto* sunken = new FXVerticalFrame(top, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                       0, 0, 0, 0, 4, 4);

    GlVisual = new FXGLVisual(getApp(), VISUAL_DOUBLEBUFFER | VISUAL_STEREO);
    Canvas = new FXGLCanvas(sunken, GlVisual, static_cast<FXObject*>(this), ID_CANVAS,
                            LAYOUT_FILL_X | LAYOUT_FILL_Y);

    // Two rows of check buttons: in one row the last is cut at the window's starting size.
    auto* checks = new FXMatrix(sunken, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
    ShowBoundsCheck = ViewCheck(checks, "Show Bounding Box", this, ID_SHOW_BOUNDS, false);
    WireFrameCheck = ViewCheck(checks, "WireFrame", this, ID_WIREFRAME, false);
    TexturedCheck = ViewCheck(checks, "Textured", this, ID_TEXTURED, true);
    BackFacesCheck = ViewCheck(checks, "View BackFaces", this, ID_BACKFACES, false);
    ZFightingCheck = ViewCheck(checks, "View ZFighting Polys", this, ID_ZFIGHTING, true);

    const FXuint vertical = SLIDER_VERTICAL | SLIDER_ARROW_LEFT | LAYOUT_FILL_Y;
    ZoomSlider = ViewSlider(top, this, ID_ZOOM, vertical, 0, 2000, 300);
    PitchSlider = ViewSlider(top, this, ID_PITCH, vertical, -18000, 18000, 1000);

    auto* bottom = new FXHorizontalFrame(rows, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
    YawSlider = ViewSlider(bottom, this, ID_YAW, SLIDER_HORIZONTAL | SLIDER_ARROW_UP | LAYOUT_FILL_X, -18000, 18000,
                           1000);
    SpinButton = new FXButton(bottom, "Spin", nullptr, this, ID_SPIN, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4,
                              1, 1);
}

long GLTestWindow::onCmdWireFrame(FXObject*, FXSelector, void*) {
    DrawScene();
    if (WireFrameCheck->getCheck())
        TexturedCheck->disable();
    else
        TexturedCheck->enable();
    return 1;
}

long GLTestWindow::onCmdZFighting(FXObject*, FXSelector, void*) {
    SceneValid = false;
    // The check state is compiled into the lists: rebuild now, then draw.
    if (Canvas && Canvas->id() && Canvas->makeCurrent()) {
        PrepareScene();
        DrawScene();  // makes the context current and releases it itself
        Canvas->makeNonCurrent();
    }
    return 1;
}

// ---- The spin ----

long GLTestWindow::onCmdSpin(FXObject*, FXSelector, void*) {
    Spinning = 1;
    getApp()->addTimeout(this, ID_SPIN_TIMER, kSpinMilliseconds);
    SpinTimer = true;
    return 1;
}

long GLTestWindow::onCmdSpinIdle(FXObject*, FXSelector, void*) {
    Spinning = 1;
    getApp()->addChore(this, ID_SPIN_CHORE);
    SpinChore = true;
    return 1;
}

long GLTestWindow::onCmdStop(FXObject*, FXSelector, void*) {
    Spinning = 0;
    if (SpinTimer) {
        getApp()->removeTimeout(this, ID_SPIN_TIMER);
        SpinTimer = false;
    }
    if (SpinChore) {
        getApp()->removeChore(this, ID_SPIN_CHORE);
        SpinChore = false;
    }
    return 1;
}

// The button toggles: while spinning it reads "Stop" and sends ID_STOP.
long GLTestWindow::onUpdSpin(FXObject* sender, FXSelector, void*) {
    if (auto* button = dynamic_cast<FXLabel*>(sender)) {
        button->setText(Spinning ? "Stop" : "Spin");
        button->setSelector(Spinning ? ID_STOP : ID_SPIN);
    }
    return 1;
}

long GLTestWindow::onUpdSpinIdle(FXObject* sender, FXSelector, void*) {
    if (sender) sender->handle(this, FXSEL(SEL_COMMAND, Spinning ? FXWindow::ID_DISABLE : FXWindow::ID_ENABLE), nullptr);
    return 1;
}

long GLTestWindow::onSpinTimer(FXObject*, FXSelector, void*) {
    SpinTimer = false;  // this one has fired
    AdvanceSpin();
    DrawScene();
    getApp()->addTimeout(this, ID_SPIN_TIMER, kSpinMilliseconds);
    SpinTimer = true;
    return 1;
}

long GLTestWindow::onSpinChore(FXObject*, FXSelector, void*) {
    SpinChore = false;
    AdvanceSpin();
    DrawScene();
    getApp()->addChore(this, ID_SPIN_CHORE);
    SpinChore = true;
    return 1;
}

// The angle is applied to the yaw slider by the next draw while "&3d View" is in front.
void GLTestWindow::AdvanceSpin() {
    SpinAngle += kSpinDegreesPerTick;
    if (SpinAngle > 360.0) SpinAngle -= 360.0;
}

}  // namespace moldrake
