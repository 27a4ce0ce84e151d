// The "&3d View" page: the OpenGL canvas, the view's check buttons and sliders, the spin, the
// mouse (a left drag turns the model, a shift- or middle-drag pans the point the view turns about,
// the wheel zooms, a double-click or Home frames the model, a click picks a surface). The widgets,
// the view's centre and the selection make a ViewParams; the renderer draws the document's model
// from it. The scene is rebuilt when the document says the model or a library changed; every
// model opened is framed.
//
// The selection (ViewSelection.cpp): a click selects the surface under the pointer (File
// Information shows it), Shift+click puts one in or takes it out, a Ctrl+drag draws a box that
// selects the surfaces it touches (Ctrl+Shift+drag adds them), Escape clears it. The edits on the
// selection ("Assign Material...", "Flip", "Delete", "Recompute Normals", "Split") come from the
// view's context menu (a right click), the Edit menu and keys on the view, each one undo step.
#pragma once

#include <fx.h>
#include <fx3d.h>

#include <utility>
#include <vector>

#include "render/Renderer.h"
#include "scene/ViewParams.h"
#include "ui/PanelHost.h"

namespace moldrake {

class StartPage;

class ViewPanel : public FXVerticalFrame, public DocumentListener {
    FXDECLARE(ViewPanel)

public:
    enum {
        ID_CANVAS = FXVerticalFrame::ID_LAST,
        ID_SPIN,
        ID_SPIN_IDLE,  // no widget sends it: it serves a sender that starts a spin on the idle chore
        ID_STOP,
        ID_SPIN_TIMER,
        ID_SPIN_CHORE,
        ID_SHOW_BOUNDS,
        ID_WIREFRAME,
        ID_TEXTURED,
        ID_BACKFACES,
        ID_ZFIGHTING,
        ID_ZOOM,
        ID_PITCH,
        ID_YAW,
        ID_FRAME,                  // "Frame", Home
        ID_FRAME_UPRIGHT,          // "Frame Upright", Shift+Home
        ID_HIGHLIGHT,              // "Highlight Selection"
        ID_SELECT_NONE,            // "Clear Selection", Escape
        ID_ASSIGN_MATERIAL,        // "Assign Material...", M
        ID_FLIP,                   // "Flip", F
        ID_DELETE,                 // "Delete", Delete
        ID_RECOMPUTE_NORMALS,      // "Recompute Normals", N
        ID_SPLIT,                  // "Split", K
        // The keys of the six above, which act while the page is in front.
        ID_KEY_SELECT_NONE,
        ID_KEY_SPLIT = ID_KEY_SELECT_NONE + (ID_SPLIT - ID_SELECT_NONE),
        ID_LAST
    };

    // Makes the tab item "&3d View" and the page in `book`.
    static ViewPanel* Add(FXTabBook* book, Document& doc, PanelHost& host);
    ~ViewPanel() override;
    // The tab book raises the page when its tab comes to the front (and at each layout while it is
    // there): it is drawn then, at the size the canvas has now, whether or not the display sends
    // the canvas an exposure.
    void raise() override;

    // Draws the frame the widgets ask for, rebuilding the scene first when it is stale; only while
    // the page is in front and the canvas exists. The spin accumulated since the last draw turns
    // the yaw slider first.
    void DrawScene();
    // The frame the view's widgets ask for (without the pending spin).
    ViewParams CurrentViewParams() const;
    // "Frame": the model's box centred and zoomed to fill the view whatever the turn, in the model's
    // own axes (not upright); the pitch and yaw stay. Draws.
    void FrameModel();
    // "Frame Upright": the model's up shown up, seen from a three-quarter view above and in front,
    // its box filling the view. Draws.
    void FrameModelUpright();
    // The surface and vertex File Information shows (-1: none), drawn highlighted. Another
    // surface than it showed before becomes the whole selection (unless the view itself asked File
    // Information to show it). Draws.
    void SetSelection(int surface, int vertex);
    // The selected surfaces, rising.
    const std::vector<int>& SelectedSurfaces() const { return selected_; }
    // Makes `surfaces` the selection (File Information shows the first); draws.
    void SelectSurfaces(const std::vector<int>& surfaces);
    // The context menu of the view (made at the first right click; null before).
    FXMenuPane* ContextMenu() const { return contextMenu_; }
    // The edits of the selection as the menus show them: the text, the key shown and the command.
    struct SelectionCommand {
        const char* Text;
        const char* Key;
        FXSelector Id;
    };
    static const std::vector<SelectionCommand>& SelectionCommands();
    // The window's keys of those commands (and the keypad's Delete), with the identifiers they send.
    static std::vector<std::pair<FXHotKey, FXSelector>> SelectionKeys();
    // Puts the view's camera where `camera` has it: centre, axes (upright or not), pitch, yaw and
    // zoom (the zoom slider's range grows to take it). Nothing else changes; no draw.
    void SetCamera(const ViewParams& camera);
    // The point the view looks at and turns the model about.
    const Point3& Centre() const { return centre_; }
    bool Upright() const { return upright_; }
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
    FXButton* FrameButton() const { return frameButton_; }
    FXButton* FrameUprightButton() const { return frameUprightButton_; }
    FXCheckButton* HighlightCheck() const { return highlight_; }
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
    long onCmdFrameUpright(FXObject*, FXSelector, void*);
    long onLeftPress(FXObject*, FXSelector, void*);
    long onLeftRelease(FXObject*, FXSelector, void*);
    long onMiddlePress(FXObject*, FXSelector, void*);
    long onMiddleRelease(FXObject*, FXSelector, void*);
    long onMotion(FXObject*, FXSelector, void*);
    long onWheel(FXObject*, FXSelector, void*);
    long onRightPress(FXObject*, FXSelector, void*);
    long onRightRelease(FXObject*, FXSelector, void*);
    long onSelectionKey(FXObject*, FXSelector, void*);
    long onCmdSelectNone(FXObject*, FXSelector, void*);
    long onCmdAssignMaterial(FXObject*, FXSelector, void*);
    long onCmdFlip(FXObject*, FXSelector, void*);
    long onCmdDelete(FXObject*, FXSelector, void*);
    long onCmdRecomputeNormals(FXObject*, FXSelector, void*);
    long onCmdSplit(FXObject*, FXSelector, void*);
    long onUpdSelectionEdit(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;

    // The start page in the view's place until a model is open.
    StartPage* Start() const { return start_; }
    bool ShowsStartPage() const { return place_->getCurrent() == 1; }

protected:
    ViewPanel() {}

private:
    ViewPanel(FXComposite* book, Document& doc, PanelHost& host);
    // Rebuilds the renderer's lists and textures when the scene is stale; the caller makes the
    // canvas's context current.
    void PrepareScene();
    // Rebuilds at once (the context made current here), then draws.
    void RebuildScene();
    void AdvanceSpin();
    void UpdateSliderTips();
    // Takes a framing's camera into the widgets (SetCamera); the zoom slider's range then reaches
    // out to kZoomOutReach times its distance.
    void ApplyFraming(const ViewParams& framed);
    // A press in the canvas starts a drag: it turns the model, or pans its centre.
    void StartDrag(const FXEvent& event, bool pan);
    // A click without a drag at (x, y): the surface there shows in File Information.
    void PickAt(int x, int y, bool showPage);
    // The surface drawn at (x, y), -1 for none.
    int SurfaceAt(int x, int y);
    // Shift+click: the surface at (x, y) put into the selection (File Information shows it) or
    // taken out.
    void ToggleAt(int x, int y);
    // The end of a Ctrl+drag: the surfaces the box touches become the selection, or join it.
    void SelectInBox(bool add);
    // File Information shows `surface` because the view asked (the selection stays as it is).
    void ShowInFileInformation(int surface, bool showPage);
    // The selection changed in the view: draws.
    void SelectionChanged();
    // Applies an edit of the selection; `after` becomes the selection when it is applied.
    bool EditSelection(const Edit& edit, const std::vector<int>* after = nullptr);

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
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
    FXButton* frameButton_ = nullptr;
    FXButton* frameUprightButton_ = nullptr;
    FXCheckButton* highlight_ = nullptr;
    FXSwitcher* place_ = nullptr;
    StartPage* start_ = nullptr;
    Point3 centre_;
    bool upright_ = false;
    ViewSelection selection_;
    // The selection, rising; the surface File Information showed when last told (-1: none); the
    // view is asking File Information to show a surface.
    std::vector<int> selected_;
    int shown_ = -1;
    bool showing_ = false;
    // A Ctrl+drag draws a box (boxAdd_: Ctrl+Shift, its surfaces join the selection).
    bool boxing_ = false;
    bool boxAdd_ = false;
    ViewBox box_;
    FXMenuPane* contextMenu_ = nullptr;
    // The toolkit names a pending timer or chore by its target and message: these say whether
    // the spin's timer and chore are pending.
    bool spinTimer_ = false;
    bool spinChore_ = false;
    bool spinning_ = false;
    double spinAngle_ = 0.0;
    // A drag in the canvas: whether it pans, where the last motion was, where it started and
    // whether it went farther than a click's jitter.
    bool dragging_ = false;
    bool panning_ = false;
    bool moved_ = false;
    FXint dragX_ = 0, dragY_ = 0;
    FXint pressX_ = 0, pressY_ = 0;
    bool sceneValid_ = false;
    // The material tables, display lists and textures of the canvas's context.
    Renderer renderer_;
};

}  // namespace moldrake
