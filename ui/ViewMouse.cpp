// The 3d view driven by the mouse and the sliders: a left drag turns the model (moving the pitch
// and yaw sliders), the wheel moves the zoom slider, a double-click or Home frames the model.
// Every change of a view slider, however it was made, redraws.
#include "scene/Framing.h"
#include "ui/ViewPanel.h"

namespace moldrake {

namespace {

const int kSliderStepsPerPixel = 50;  // half a degree per pixel of drag
const int kZoomStepsPerWheelNotch = 25;
const int kWheelNotch = 120;

// Turns keep within the sliders' range [-18000, 18000): past one end they come in at the other.
FXint WrapTurn(FXint value) {
    while (value >= 18000) value -= 36000;
    while (value < -18000) value += 36000;
    return value;
}

}  // namespace

void ViewPanel::UpdateSliderTips() {
    FXString tip;
    tip.format("Zoom: the camera is %.0f units from the model (mouse wheel; Home frames the model)",
               CurrentViewParams().CameraDistance());
    zoom_->setTipText(tip);
    tip.format("Pitch: %.2f degrees about the horizontal axis (drag in the view)", pitch_->getValue() / 100.0);
    pitch_->setTipText(tip);
    tip.format("Yaw: %.2f degrees about the vertical axis (drag in the view)", yaw_->getValue() / 100.0);
    yaw_->setTipText(tip);
}

void ViewPanel::FrameModel() {
    zoom_->setValue(FramingZoom(doc_->Model(), CurrentViewParams()));
    UpdateSliderTips();
    DrawScene();
}

long ViewPanel::onCmdFrame(FXObject*, FXSelector, void*) {
    FrameModel();
    return 1;
}

long ViewPanel::onViewSlider(FXObject*, FXSelector, void*) {
    UpdateSliderTips();
    DrawScene();
    return 1;
}

long ViewPanel::onLeftPress(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    canvas_->setFocus();
    if (event->click_count >= 2) {
        FrameModel();
        return 1;
    }
    canvas_->grab();
    dragging_ = true;
    dragX_ = event->win_x;
    dragY_ = event->win_y;
    return 1;
}

long ViewPanel::onLeftRelease(FXObject*, FXSelector, void*) {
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
    if (dx == 0 && dy == 0) return 1;
    yaw_->setValue(WrapTurn(yaw_->getValue() + dx * kSliderStepsPerPixel));
    pitch_->setValue(WrapTurn(pitch_->getValue() + dy * kSliderStepsPerPixel));
    UpdateSliderTips();
    DrawScene();
    return 1;
}

long ViewPanel::onWheel(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    // Wheel up (a positive code) brings the camera closer; the slider keeps to its range.
    zoom_->setValue(zoom_->getValue() + event->code * kZoomStepsPerWheelNotch / kWheelNotch);
    UpdateSliderTips();
    DrawScene();
    return 1;
}

}  // namespace moldrake
