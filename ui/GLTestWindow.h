// The main window: owns the model, the game data, the viewer objects and every widget.
//
// Its code is split by tab and command, all in ui/: GLTestWindow.cpp (construction, message map,
// the model commands), ArchiveCommands.cpp (the archive paths and "Set" commands),
// SettingsTab.cpp, ViewTab.cpp, FileInfoTab.cpp, SurfacePanel.cpp, MaterialsTab.cpp,
// ObjCommands.cpp. Drawing is the renderer's (render/Renderer.h): the window hands it a
// ViewParams made from its widgets.
#pragma once

#include <fx.h>
#include <fx3d.h>

#include <string>

#include "obj/ObjInterchange.h"
#include "resources/GameResources.h"
#include "shp/ShpModel.h"
#include "edit/Edits.h"
#include "render/Renderer.h"
#include "scene/ViewParams.h"
#include "ui/DiagnosticsText.h"
#include "ui/Seams.h"

namespace moldrake {

class GLTestWindow : public FXMainWindow {
    FXDECLARE(GLTestWindow)

public:
    // Members, in the order the window declares them.
    FXGLCanvas* Canvas = nullptr;
    // The toolkit names a pending timer or chore by its target and message: these say whether
    // the spin's timer (ID_SPIN_TIMER) and chore (ID_SPIN_CHORE) are pending.
    bool SpinTimer = false;
    bool SpinChore = false;
    int Spinning = 0;
    double SpinAngle = 0.0;
    FXGLVisual* GlVisual = nullptr;
    FXTabBook* TabBook = nullptr;
    FXTabItem* ViewTab = nullptr;
    FXTabItem* FileInfoTab = nullptr;
    FXTabItem* MaterialsTab = nullptr;
    FXTabItem* SettingsTab = nullptr;
    FXButton* LoadShpButton = nullptr;
    FXButton* SaveShpButton = nullptr;
    FXButton* LoadObjButton = nullptr;
    FXButton* SaveObjButton = nullptr;
    FXButton* LoadGltfButton = nullptr;
    FXButton* SaveGltfButton = nullptr;
    std::string ModelFolder;
    std::string ResourceFolder;
    std::string HardWarResPath;
    std::string HardUpResPath;
    ShpModel Model;
    GameResources Resources;  // HardWarRes, HardUpRes, the three libraries, GamePalette
    bool SceneValid = false;

    // "&3d View"
    FXCheckButton* ShowBoundsCheck = nullptr;
    FXCheckButton* WireFrameCheck = nullptr;
    FXCheckButton* TexturedCheck = nullptr;
    FXCheckButton* BackFacesCheck = nullptr;
    FXCheckButton* ZFightingCheck = nullptr;
    FXSlider* ZoomSlider = nullptr;
    FXSlider* PitchSlider = nullptr;
    FXSlider* YawSlider = nullptr;
    FXButton* SpinButton = nullptr;

    // "&File Information": header, vertices, bounding box
    FXLabel* HeaderLabels[10] = {};
    FXLabel* VertexCountLabel = nullptr;
    FXTextField* VertexIndexField = nullptr;
    FXLabel* VertexCoordsLabel = nullptr;
    FXTextField* BoundsMinFields[3] = {};
    FXTextField* BoundsMaxFields[3] = {};
    // "&File Information": material table and surfaces
    FXList* MaterialList = nullptr;
    FXTextField* MaterialIdField = nullptr;
    FXLabel* MaterialUnknownLabel = nullptr;
    FXLabel* MaterialDetailLabels[9] = {};
    FXLabel* SurfaceCountLabel = nullptr;
    FXTextField* SurfaceIndexField = nullptr;
    FXLabel* SurfaceUnknownLabel = nullptr;
    FXTextField* SurfaceMaterialField = nullptr;
    FXLabel* SurfaceMaterialUnknownLabel = nullptr;
    FXLabel* SurfaceNormalLabel = nullptr;
    FXLabel* SurfaceNumPointsLabel = nullptr;
    FXLabel* SurfaceFlagsLabel = nullptr;
    FXList* SurfaceIndicesList = nullptr;
    FXList* SurfaceTexCoordsList = nullptr;
    FXList* SurfaceNormalsList = nullptr;

    // "&Materials"
    FXTabBook* LibraryTabBook = nullptr;
    FXList* LibraryLists[3] = {};          // DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT
    FXButton* LibrarySaveButtons[3] = {};
    FXTextField* MaterialFields[18] = {};  // the editor rows, top to bottom
    FXSlider* MaterialSliders[4] = {};     // AmbientLight, Transparency, AmbientColour, Shinniness

    std::string MaterialSelectorResult;

    // "&Import/Export Settings"
    FXTextField* ScaleField = nullptr;
    FXTextField* AmbientScaleField = nullptr;
    FXCheckButton* ColourTexturedCheck = nullptr;
    FXCheckButton* ConvertSprsCheck = nullptr;
    FXCheckButton* NarrowObjCheck = nullptr;  // "Read OBJ as the narrow dialect"

    // The command panel's two archive buttons (their text turns red or black).
    FXButton* SetHardWarButton = nullptr;
    FXButton* SetHardUpButton = nullptr;
    // The archive-path file found at start ("settings.txt" when there was none).
    std::string SettingsFileName = "settings.txt";
    std::string SettingsLines[2];  // the two lines read at start

    // Unsaved work: one flag for the model, one per library (0 DOWNTOWN, 1 MOTHS, 2 MOTHS2).
    // Only NoteEdit sets them and NoteSaved clears them.
    enum class Edited { Model, Downtown, Moths, Moths2 };
    bool ModelModified = false;
    bool LibraryModified[3] = {};
    std::string ModelPath;  // the file the model was opened from or last saved to; empty: none
    FXRecentFiles* RecentFiles = nullptr;
    FXMenuPane* RecentMenu = nullptr;
    FXMenuButton* RecentButton = nullptr;
    FXLabel* StatusPathLabel = nullptr;
    FXLabel* StatusCountsLabel = nullptr;
    FXLabel* StatusMessageLabel = nullptr;
    // Undo and redo of every edit of the model and the libraries, across tabs.
    FXUndoList UndoList;
    // Edits applied to each document (the model, then the three libraries) since it was loaded,
    // less those undone, and that count when it was last saved (-1: the saved state was undone
    // and then cut from the redo list by a new edit).
    int EditCount[4] = {};
    int SavedAtCount[4] = {};
    bool EditsMayMerge = false;  // the next edit of the same field may join the last one
    FXButton* UndoButton = nullptr;
    FXButton* RedoButton = nullptr;
    // Mouse drag in the 3d view: where the last motion was.
    bool Dragging = false;
    FXint DragX = 0, DragY = 0;

    // The material tables, display lists and textures of the canvas's context.
    Renderer SceneRenderer;

    enum {
        ID_CANVAS = FXMainWindow::ID_LAST,
        ID_SPIN,
        ID_SPIN_IDLE,
        ID_STOP,
        ID_SPIN_TIMER,
        ID_SPIN_CHORE,
        ID_RESERVED,
        ID_LOAD_SHP,
        ID_SAVE_SHP,
        ID_LOAD_OBJ,
        ID_SAVE_OBJ,
        ID_TABBOOK,
        ID_INFO_LIST,
        ID_SHOW_BOUNDS,
        ID_WIREFRAME,
        ID_TEXTURED,
        ID_BACKFACES,
        ID_ZFIGHTING,
        ID_SET_HARDWAR_RES,
        ID_SET_HARDUP_RES,
        ID_UNUSED_20,  // not used
        ID_ZOOM,
        ID_PITCH,
        ID_YAW,
        ID_VERTEX_NEXT,
        ID_VERTEX_PREV,
        ID_VERTEX_INDEX,
        ID_SURFACE_NEXT,
        ID_SURFACE_PREV,
        ID_SURFACE_INDEX,
        ID_SURFACE_MATERIAL,
        ID_CALCULATE,
        ID_MATERIAL_REPLACE,
        ID_MATERIAL_ADD,
        ID_MATERIAL_REMOVE,
        ID_MATERIAL_ID,
        ID_LIBRARY_LIST_DOWNTOWN,
        ID_LIBRARY_LIST_MOTHS,
        ID_LIBRARY_LIST_MOTHS2,
        ID_LIBRARY_TABBOOK,
        ID_LIBRARY_SAVE_DOWNTOWN,
        ID_LIBRARY_SAVE_MOTHS,
        ID_LIBRARY_SAVE_MOTHS2,
        ID_UNUSED_43,  // not used
        ID_MATERIAL_FIELD,
        ID_PICK_COLOUR,
        ID_MATERIAL_SLIDER,
        ID_LOAD_GLTF,
        ID_SAVE_GLTF,
        ID_UNDO,
        ID_REDO,
        ID_EXIT,
        ID_FRAME,
        ID_OPEN_RECENT,
        ID_BOUNDS_FIELD,
        ID_SAVE_CURRENT_LIBRARY,
        ID_LAST
    };

    explicit GLTestWindow(FXApp* app);
    ~GLTestWindow() override;
    void create() override;

    // Application shell
    long onCmdLoadShp(FXObject*, FXSelector, void*);
    long onCmdSaveShp(FXObject*, FXSelector, void*);
    long onCmdReserved(FXObject*, FXSelector, void*);
    long onRedraw(FXObject*, FXSelector, void*);
    long onCmdSetHardWarRes(FXObject*, FXSelector, void*);
    long onCmdSetHardUpRes(FXObject*, FXSelector, void*);
    void ReadArchivePathsAtStart(int line);  // 0: HardWar.RES, 1: HardUp.RES
    void WriteArchivePathsAtExit();
    void LoadLibraries();
    void SetArchive(int which, FXButton* button);
    void RefreshAfterModelChange();  // the panel refresh after "&Load SHP" / "Load Obj"
    void BuildSettingsTab();
    ImportExportSettings ReadImportExportSettings() const;

    // "&3d View"
    void BuildViewTab();
    void DrawScene();
    void PrepareScene();
    // The frame the view's widgets ask for (without the pending spin).
    ViewParams CurrentViewParams() const;
    long onCanvasConfigure(FXObject*, FXSelector, void*);
    long onCmdWireFrame(FXObject*, FXSelector, void*);
    long onCmdZFighting(FXObject*, FXSelector, void*);
    long onCmdSpin(FXObject*, FXSelector, void*);
    long onUpdSpin(FXObject*, FXSelector, void*);
    long onCmdSpinIdle(FXObject*, FXSelector, void*);
    long onUpdSpinIdle(FXObject*, FXSelector, void*);
    long onCmdStop(FXObject*, FXSelector, void*);
    long onSpinTimer(FXObject*, FXSelector, void*);
    long onSpinChore(FXObject*, FXSelector, void*);
    void AdvanceSpin();

    // "&File Information"
    void BuildFileInfoTab();
    void ShowHeader();
    long onShowVertex(FXObject*, FXSelector, void*);
    long onNextVertex(FXObject*, FXSelector, void*);
    long onPreviousVertex(FXObject*, FXSelector, void*);
    long onCalculateBoundingBox(FXObject*, FXSelector, void*);
    void ShowVertex();
    void NextVertex();
    void PreviousVertex();
    void CalculateBoundingBox();
    void StoreBoundingBox();
    void FillMaterialList();
    void ShowMaterialEntry(int position);
    // Makes `position` the material list's current and selected item and shows its details.
    void ShowCurrentMaterial(int position);
    long onShowCurrentMaterialEntry(FXObject*, FXSelector, void*);
    long onSetMaterialId(FXObject*, FXSelector, void*);
    long onReplaceMaterial(FXObject*, FXSelector, void*);
    long onAddMaterial(FXObject*, FXSelector, void*);
    long onRemoveMaterial(FXObject*, FXSelector, void*);
    long onShowSurface(FXObject*, FXSelector, void*);
    long onStoreSurfaceMaterial(FXObject*, FXSelector, void*);
    long onNextSurface(FXObject*, FXSelector, void*);
    long onPreviousSurface(FXObject*, FXSelector, void*);
    void ShowSurface();
    void FillSurfaceLists(int surface);
    void NextSurface();
    void PreviousSurface();

    // "&Materials"
    void BuildMaterialsTab();
    void FillLibraryLists();
    void ShowLibraryMaterial(int position, int library);  // library: 0 DOWNTOWN, 1 MOTHS, 2 MOTHS2
    MatLibrary& LibraryAt(int library);
    long onLibraryList(FXObject*, FXSelector, void*);
    long onShowTabMaterial(FXObject*, FXSelector, void*);
    long onSlidersToFields(FXObject*, FXSelector, void*);
    long onStoreLibraryMaterial(FXObject*, FXSelector, void*);
    long onPickColour(FXObject*, FXSelector, void*);
    long onSaveLibrary(FXObject*, FXSelector, void*);
    void StoreLibraryMaterial();

    // OBJ interchange
    long onCmdLoadObj(FXObject*, FXSelector, void*);
    long onCmdSaveObj(FXObject*, FXSelector, void*);
    long onCmdLoadGltf(FXObject*, FXSelector, void*);
    long onCmdSaveGltf(FXObject*, FXSelector, void*);

    // Tells the user something went wrong (through the message-box seam).
    void TellUser(const std::string& title, const std::string& text, MessageKind kind = MessageKind::Failure);
    // Tells the user what a load, save or conversion reported (DiagnosticsText), as a failure or
    // as a remark; nothing when there is nothing to tell. Returns diag.Ok().
    bool TellUser(const std::string& title, const Diagnostics& diag, const MessageWords& words);

    // Edits, saves and the user's files (app/WindowFiles.cpp)
    // Every edit path calls NoteEdit: it sets the flag, updates the title and, when the edit
    // changes what the 3d view shows, rebuilds and redraws the view. NoteSaved is the save point.
    void NoteEdit(Edited what, bool changesView);
    // Edits (ui/EditCommands.cpp): DoEdit applies an edit through the library, keeps it for Undo
    // and refreshes what shows it; ReplayEdit is Undo's and Redo's way back in.
    // `refreshPanels` false: the edit was typed in a field, which keeps what was typed.
    bool DoEdit(const Edit& edit, bool refreshPanels = true);
    void ReplayEdit(const Edit& edit, Edit& inverse, int step);
    void RefreshAfterEdit(const Edit& edit, bool refreshPanels);
    EditTarget EditDocuments();  // the model and the three libraries, as edits see them
    // A model or the libraries were loaded: the history is dropped; unsaved library edits stay
    // unsaved.
    void ClearEditHistory();
    long onCmdUndo(FXObject*, FXSelector, void*);
    long onCmdRedo(FXObject*, FXSelector, void*);
    long onUpdUndo(FXObject*, FXSelector, void*);
    long onUpdRedo(FXObject*, FXSelector, void*);
    void NoteSaved(Edited what);
    bool IsModified(Edited what) const;
    void UpdateTitle();
    void ShowStatus(const std::string& message);
    // Asks before unsaved edits are dropped; true to go ahead.
    bool ConfirmDiscard(bool model, bool libraries);
    // Asks before `path` is overwritten, unless it is the model's own file or missing.
    bool ConfirmOverwrite(const std::string& path);
    // Opens an SHP (or WHP) or OBJ file as the model: "Load SHP", "Load Obj", recent files, drag
    // and drop and the command line all come here. Asks before unsaved edits are dropped and
    // tells the user when the file cannot be read; false when the model was not replaced.
    bool OpenModelFile(const std::string& path);
    bool LoadShpFile(const std::string& path);
    bool LoadObjModelFile(const std::string& path);
    bool LoadGltfModelFile(const std::string& path);
    void ShowOpenedModel(const std::string& path, const std::string& verb);  // after a load
    // A text/uri-list from a drop: opens the first .shp, .whp or .obj file in it.
    bool OpenDroppedFiles(const std::string& uriList);
    void BuildStatusLine();
    void AddShortcutsAndTips();
    long onCmdExit(FXObject*, FXSelector, void*);
    long onClose(FXObject*, FXSelector, void*);
    long onCmdOpenRecent(FXObject*, FXSelector, void*);
    long onBoundsField(FXObject*, FXSelector, void*);
    long onCmdSaveCurrentLibrary(FXObject*, FXSelector, void*);
    long onDndMotion(FXObject*, FXSelector, void*);
    long onDndDrop(FXObject*, FXSelector, void*);

    // Mouse and framing in the 3d view (viewer/ViewMouse.cpp)
    void FrameModel();
    void UpdateSliderTips();
    long onCmdFrame(FXObject*, FXSelector, void*);
    long onCanvasLeftPress(FXObject*, FXSelector, void*);
    long onCanvasLeftRelease(FXObject*, FXSelector, void*);
    long onCanvasMotion(FXObject*, FXSelector, void*);
    long onCanvasWheel(FXObject*, FXSelector, void*);
    long onViewSlider(FXObject*, FXSelector, void*);

protected:
    GLTestWindow() {}
};

}  // namespace moldrake
