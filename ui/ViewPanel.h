// The "&3d View" page: the OpenGL canvas, the view's check buttons and sliders, the spin, the
// mouse (a left drag turns the model, the wheel zooms, a double-click or Home frames it). The
// widgets make a ViewParams; the renderer draws the document's model from it. The scene is rebuilt
// when the document says the model or a library changed.
#pragma once

#include <fx.h>
#include <fx3d.h>

#include "render/Renderer.h"
#include "scene/ViewParams.h"
#include "ui/Panel.h"

namespace moldrake {

class ViewPanel : public FXVerticalFrame, public DocumentListener {
    FXDECLARE(ViewPanel)

public:
    enum {
        ID_CANVAS = kWindowIds,
        ID_SPIN,
        ID_SPIN_IDLE,  // no widget sends it: it serves a sender that starts a spin on the idle chore
        ID_STOP,
        ID_SPIN_TIMER,
        ID_SPIN_CHORE,
        ID_SHOW_BOUNDS = kWindowIds + 13,
        ID_WIREFRAME,
        ID_TEXTURED,
        ID_BACKFACES,
        ID_ZFIGHTING,
        ID_ZOOM = kWindowIds + 21,
        ID_PITCH,
        ID_YAW,
        ID_FRAME = kWindowIdsEnd,  // Home
        ID_LAST
    };

    // Makes the tab item "&3d View" and the page in `book`.
    static ViewPanel* Add(FXTabBook* book, Document& doc);
    ~ViewPanel() override;

    // Draws the frame the widgets ask for, rebuilding the scene first when it is stale; only while
    // the page is in front and the canvas exists. The spin accumulated since the last draw turns
    // the yaw slider first.
    void DrawScene();
    // The frame the view's widgets ask for (without the pending spin).
    ViewParams CurrentViewParams() const;
    // Zooms so that the model fills the view, and draws.
    void FrameModel();
    // The scene is rebuilt at the next draw.
    void InvalidateScene() { sceneValid_ = false; }

    FXTabItem* TabItem() const { return TabItemOf(this); }
    FXGLCanvas* Canvas() const { return canvas_; }
    FXGLVisual* GlVisual() const { return glVisual_; }
    FXCheckButton* ShowBoundsCheck() const { return showBounds_; }
    FXCheckButton* WireFrameCheck() const { return wireFrame_; }
    FXCheckButton* TexturedCheck() const { return textured_; }
    FXCheckButton* BackFacesCheck() const { return backFaces_; }
    FXCheckButton* ZFightingCheck() const { return zFighting_; }
    FXSlider* ZoomSlider() const { return zoom_; }
    FXSlider* PitchSlider() const { return pitch_; }
    FXSlider* YawSlider() const { return yaw_; }
    FXButton* SpinButton() const { return spinButton_; }
    bool Spinning() const { return spinning_; }
    // Whether the spin's timer (ID_SPIN_TIMER) is pending.
    bool SpinTimerPending() const { return spinTimer_; }
    // The spin not yet applied to the yaw slider, in degrees.
    double SpinAngle() const { return spinAngle_; }
    // The renderer's lists and textures match the model.
    bool SceneValid() const { return sceneValid_; }
    const Renderer& SceneRenderer() const { return renderer_; }
    Renderer& SceneRenderer() { return renderer_; }

    long onConfigure(FXObject*, FXSelector, void*);
    long onRedraw(FXObject*, FXSelector, void*);
    long onCmdWireFrame(FXObject*, FXSelector, void*);
    long onCmdZFighting(FXObject*, FXSelector, void*);
    long onCmdSpin(FXObject*, FXSelector, void*);
    long onUpdSpin(FXObject*, FXSelector, void*);
    long onCmdSpinIdle(FXObject*, FXSelector, void*);
    long onUpdSpinIdle(FXObject*, FXSelector, void*);
    long onCmdStop(FXObject*, FXSelector, void*);
    long onSpinTimer(FXObject*, FXSelector, void*);
    long onSpinChore(FXObject*, FXSelector, void*);
    long onViewSlider(FXObject*, FXSelector, void*);
    long onCmdFrame(FXObject*, FXSelector, void*);
    long onLeftPress(FXObject*, FXSelector, void*);
    long onLeftRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onWheel(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;

protected:
    ViewPanel() {}

private:
    ViewPanel(FXComposite* book, Document& doc);
    // Rebuilds the renderer's lists and textures when the scene is stale; the caller makes the
    // canvas's context current.
    void PrepareScene();
    // Rebuilds at once (the context made current here), then draws.
    void RebuildScene();
    void AdvanceSpin();
    void UpdateSliderTips();

    Document* doc_ = nullptr;
    FXGLVisual* glVisual_ = nullptr;  // the application's: deleted after the canvas that uses it
    FXGLCanvas* canvas_ = nullptr;
    FXCheckButton* showBounds_ = nullptr;
    FXCheckButton* wireFrame_ = nullptr;
    FXCheckButton* textured_ = nullptr;
    FXCheckButton* backFaces_ = nullptr;
    FXCheckButton* zFighting_ = nullptr;
    FXSlider* zoom_ = nullptr;
    FXSlider* pitch_ = nullptr;
    FXSlider* yaw_ = nullptr;
    FXButton* spinButton_ = nullptr;
    // The toolkit names a pending timer or chore by its target and message: these say whether
    // the spin's timer and chore are pending.
    bool spinTimer_ = false;
    bool spinChore_ = false;
    bool spinning_ = false;
    double spinAngle_ = 0.0;
    // A left drag in the canvas: where the last motion was.
    bool dragging_ = false;
    FXint dragX_ = 0, dragY_ = 0;
    bool sceneValid_ = false;
    // The material tables, display lists and textures of the canvas's context.
    Renderer renderer_;
};

}  // namespace moldrake
