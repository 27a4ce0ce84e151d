// The 3d view driven by the mouse and the sliders: a left drag turns the model (moving the pitch
// and yaw sliders), a shift-drag or a middle drag pans the centre, the wheel zooms (scene/Framing.h
// says how far), a double-click or "Frame" (Home) frames the model, "Frame Upright" (Shift+Home)
// shows it standing, a click picks the surface under the pointer. Every change of a view slider,
// however it was made, redraws.
#include <fxkeys.h>

#include <cstdlib>

#include "edit/SelectionEdits.h"
#include "scene/Camera.h"
#include "scene/Framing.h"
#include "ui/ViewPanel.h"

namespace moldrake {

namespace {

const int kSliderStepsPerPixel = 50;  // half a degree per pixel of drag
const int kWheelNotch = 120;
const int kClickJitter = 3;  // pixels a click may move and still pick

// Turns keep within the sliders' range [-18000, 18000): past one end they come in at the other.
FXint WrapTurn(FXint value) {
    while (value >= 18000) value -= 36000;
    while (value < -18000) value += 36000;
    return value;
}

}  // namespace

void ViewPanel::UpdateSliderTips() {
    FXString tip;
    tip.format("Zoom: the camera is %.0f units from the centre (mouse wheel; Home frames the model)",
               CurrentViewParams().CameraDistance());
    zoom_->setTipText(tip);
    tip.format("Pitch: %.2f degrees about the horizontal axis (drag in the view)", pitch_->getValue() / 100.0);
    pitch_->setTipText(tip);
    tip.format("Yaw: %.2f degrees about the vertical axis (drag in the view)", yaw_->getValue() / 100.0);
    yaw_->setTipText(tip);
}

void ViewPanel::SetCamera(const ViewParams& camera) {
    centre_ = camera.Centre;
    upright_ = camera.Upright;
    pitch_->setValue(camera.Pitch);
    yaw_->setValue(camera.Yaw);
    FXint low = 0, high = 0;
    zoom_->getRange(low, high);
    if (camera.Zoom < low) zoom_->setRange(camera.Zoom, high);
    zoom_->setValue(camera.Zoom);
}

void ViewPanel::ApplyFraming(const ViewParams& framed) {
    FXint low = 0, high = 0;
    zoom_->getRange(low, high);
    zoom_->setRange(LowestZoom(framed, framed.CameraDistance()), high);
    SetCamera(framed);
}

void ViewPanel::FrameModel() {
    upright_ = false;
    ViewParams view = CurrentViewParams();
    FrameModelCentred(doc_->Model(), view);
    ApplyFraming(view);
    UpdateSliderTips();
    DrawScene();
}

void ViewPanel::FrameModelUpright() {
    ApplyFraming(UprightView(doc_->Model(), CurrentViewParams()));
    UpdateSliderTips();
    DrawScene();
}

void ViewPanel::SetSelection(int surface, int vertex) {
    const bool other = surface != shown_;
    if (!other && selection_.Vertex == vertex) return;
    shown_ = surface;
    selection_.Vertex = vertex;
    if (other && !showing_) selected_ = surface >= 0 ? std::vector<int>{surface} : std::vector<int>();
    DrawScene();
}

long ViewPanel::onCmdFrame(FXObject*, FXSelector, void*) {
    FrameModel();
    return 1;
}

long ViewPanel::onCmdFrameUpright(FXObject*, FXSelector, void*) {
    FrameModelUpright();
    return 1;
}

long ViewPanel::onViewSlider(FXObject*, FXSelector, void*) {
    UpdateSliderTips();
    DrawScene();
    return 1;
}

void ViewPanel::StartDrag(const FXEvent& event, bool pan) {
    canvas_->setFocus();
    canvas_->grab();
    dragging_ = true;
    panning_ = pan;
    moved_ = false;
    dragX_ = pressX_ = event.win_x;
    dragY_ = pressY_ = event.win_y;
}

long ViewPanel::onLeftPress(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    if (event->click_count >= 2) {
        canvas_->setFocus();
        dragging_ = false;
        FrameModel();
        return 1;
    }
    // Ctrl draws a box (with Shift, one that adds); Shift alone pans.
    const bool shift = (event->state & SHIFTMASK) != 0, control = (event->state & CONTROLMASK) != 0;
    StartDrag(*event, shift && !control);
    boxing_ = control;
    boxAdd_ = control && shift;
    return 1;
}

long ViewPanel::onLeftRelease(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (canvas_->grabbed()) canvas_->ungrab();
    const bool click = dragging_ && !moved_;
    const bool boxed = dragging_ && boxing_ && moved_;
    dragging_ = false;
    boxing_ = false;
    if (box_.Shown) {
        box_.Shown = false;
        if (!boxed) DrawScene();
    }
    if (boxed) {
        SelectInBox(boxAdd_);
    } else if (click && event) {
        // A click picks; Shift+click puts the surface into the selection or takes it out.
        if (event->state & SHIFTMASK)
            ToggleAt(pressX_, pressY_);
        else
            PickAt(pressX_, pressY_, (event->state & CONTROLMASK) != 0);
    }
    return 1;
}

long ViewPanel::onMiddlePress(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    StartDrag(*event, true);
    return 1;
}

long ViewPanel::onMiddleRelease(FXObject*, FXSelector, void*) {
    if (canvas_->grabbed()) canvas_->ungrab();
    dragging_ = false;
    return 1;
}

long ViewPanel::onMotion(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!dragging_ || !event) return 0;
    const FXint dx = event->win_x - dragX_, dy = event->win_y - dragY_;
    dragX_ = event->win_x;
    dragY_ = event->win_y;
    if (std::abs(event->win_x - pressX_) + std::abs(event->win_y - pressY_) > kClickJitter) moved_ = true;
    if (boxing_) {
        box_ = ViewBox{moved_, pressX_, pressY_, event->win_x, event->win_y};
        DrawScene();
        return 1;
    }
    if (dx == 0 && dy == 0) return 1;
    if (panning_) {
        centre_ = PannedCentre(CurrentViewParams(), dx, dy);
    } else {
        yaw_->setValue(WrapTurn(yaw_->getValue() + dx * kSliderStepsPerPixel));
        pitch_->setValue(WrapTurn(pitch_->getValue() + dy * kSliderStepsPerPixel));
        UpdateSliderTips();
    }
    DrawScene();
    return 1;
}

long ViewPanel::onWheel(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event || event->code == 0) return 0;
    // Wheel up (a positive code) brings the camera closer.
    const int notches = event->code / kWheelNotch != 0 ? event->code / kWheelNotch : (event->code > 0 ? 1 : -1);
    FXint low = 0, high = 0;
    zoom_->getRange(low, high);
    zoom_->setValue(WheelZoom(doc_->Model(), CurrentViewParams(), notches, low));
    UpdateSliderTips();
    DrawScene();
    return 1;
}

// The surface drawn at the pixel, as the renderer's lists draw it (they match the model while the
// scene is valid; otherwise the model is picked afresh).
int ViewPanel::SurfaceAt(int x, int y) {
    const ViewParams view = CurrentViewParams();
    const SurfaceHit hit = sceneValid_ ? renderer_.Pick(view, x, y) : PickSurface(doc_->Model(), doc_->Resources(), view, x, y);
    return hit.Surface;
}

void ViewPanel::PickAt(int x, int y, bool showPage) {
    const int surface = SurfaceAt(x, y);
    if (surface < 0) return;
    selected_ = {surface};
    ShowInFileInformation(surface, showPage);
    SelectionChanged();
}

}  // namespace moldrake
