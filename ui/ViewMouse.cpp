// The 3d view driven by the mouse and the sliders: a left drag turns the model (moving the pitch
// and yaw sliders), the wheel moves the zoom slider, a double-click or Home frames the model.
// Every change of a view slider, however it was made, redraws.
#include "ui/GLTestWindow.h"
#include "scene/Framing.h"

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

void GLTestWindow::UpdateSliderTips() {
    if (!ZoomSlider) return;
    FXString tip;
    tip.format("Zoom: the camera is %.0f units from the model (mouse wheel; Home frames the model)",
               CurrentViewParams().CameraDistance());
    ZoomSlider->setTipText(tip);
    tip.format("Pitch: %.2f degrees about the horizontal axis (drag in the view)", PitchSlider->getValue() / 100.0);
    PitchSlider->setTipText(tip);
    tip.format("Yaw: %.2f degrees about the vertical axis (drag in the view)", YawSlider->getValue() / 100.0);
    YawSlider->setTipText(tip);
}

void GLTestWindow::FrameModel() {
    ZoomSlider->setValue(FramingZoom(Model, CurrentViewParams()));
    UpdateSliderTips();
    DrawScene();
}

long GLTestWindow::onCmdFrame(FXObject*, FXSelector, void*) {
    FrameModel();
    return 1;
}

long GLTestWindow::onViewSlider(FXObject*, FXSelector, void*) {
    UpdateSliderTips();
    DrawScene();
    return 1;
}

long GLTestWindow::onCanvasLeftPress(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    Canvas->setFocus();
    if (event->click_count >= 2) {
        FrameModel();
        return 1;
    }
    Canvas->grab();
    Dragging = true;
    DragX = event->win_x;
    DragY = event->win_y;
    return 1;
}

long GLTestWindow::onCanvasLeftRelease(FXObject*, FXSelector, void*) {
    if (Canvas->grabbed()) Canvas->ungrab();
    Dragging = false;
    return 1;
}

long GLTestWindow::onCanvasMotion(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!Dragging || !event) return 0;
    const FXint dx = event->win_x - DragX, dy = event->win_y - DragY;
    DragX = event->win_x;
    DragY = event->win_y;
    if (dx == 0 && dy == 0) return 1;
    YawSlider->setValue(WrapTurn(YawSlider->getValue() + dx * kSliderStepsPerPixel));
    PitchSlider->setValue(WrapTurn(PitchSlider->getValue() + dy * kSliderStepsPerPixel));
    UpdateSliderTips();
    DrawScene();
    return 1;
}

long GLTestWindow::onCanvasWheel(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event) return 0;
    // Wheel up (a positive code) brings the camera closer; the slider keeps to its range.
    ZoomSlider->setValue(ZoomSlider->getValue() + event->code * kZoomStepsPerWheelNotch / kWheelNotch);
    UpdateSliderTips();
    DrawScene();
    return 1;
}

}  // namespace moldrake
