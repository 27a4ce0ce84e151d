// The "&File Information" page: the model's header, the vertex browser and the bounding-box editor
// (FileInfoPanel.cpp), the material table with "ID: ", the surfaces that use the entry, its
// texture and colours, "Replace", "Add" and "Remove", and the surface browser with its material
// drop-down and its three point lists (FileInfoSurfaces.cpp). It is enabled once a model
// exists and shows the document's model; its edits go through the document.
#pragma once

#include <fx.h>

#include <string>

#include "ui/ListTypeAhead.h"
#include "ui/PanelHost.h"
#include "ui/TexturePicture.h"

namespace moldrake {

class FileInfoPanel : public FXHorizontalFrame, public DocumentListener, public TypedInput {
    FXDECLARE(FileInfoPanel)

public:
    enum {
        ID_INFO_LIST = FXHorizontalFrame::ID_LAST,  // the material list and the three surface lists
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
        ID_BOUNDS_FIELD,    // the six box fields
        ID_MATERIAL_USERS,  // the drop-down of the surfaces that use the entry shown
        ID_LAST
    };

    // Makes the tab item "&File Information" (disabled until a model exists) and the page.
    static FileInfoPanel* Add(FXTabBook* book, Document& doc, PanelHost& host);
    ~FileInfoPanel() override;

    // Takes the box the six fields show into the model (an edit) when it differs: what a save
    // writes is what the page shows. A field that holds no coordinate is refused as when it is
    // committed. Every save and export does it first (DocumentSaver).
    void CommitBoundingBox();
    void CommitTyping() override { CommitBoundingBox(); }
    // The surface and the vertex the page shows: the number in the index field while it names one
    // of the model's, -1 otherwise. The host hears of each change (PanelHost::SelectionShown).
    int ShownSurface() const;
    int ShownVertex() const;
    // What the user has selected: the surface and vertex shown once the user picked a surface in
    // the view or chose one on the page; -1 (no selection) for a model just opened, until then.
    // Only the selection is highlighted in the view.
    int SelectedSurface() const { return surfaceChosen_ ? ShownSurface() : -1; }
    int SelectedVertex() const { return vertexChosen_ ? ShownVertex() : -1; }
    // Nothing selected any more (the page still shows what it showed).
    void ClearSelection();
    // Shows surface `surface` (picked in the view); nothing when the model has no such surface.
    void ShowSurfaceAt(int surface);
    // Shows vertex `vertex` (chosen in the Problems list); nothing when the model has no such vertex.
    void ShowVertexAt(int vertex);

    FXTabItem* TabItem() const { return TabItemOf(this); }
    // Header: 0 Version ... 9 Unknown5.
    FXLabel* HeaderLabel(int i) const { return header_[i]; }
    FXLabel* VertexCountLabel() const { return vertexCount_; }
    FXTextField* VertexIndexField() const { return vertexIndex_; }
    FXLabel* VertexCoordsLabel() const { return vertexCoords_; }
    FXTextField* BoundsMinField(int axis) const { return boundsMin_[axis]; }
    FXTextField* BoundsMaxField(int axis) const { return boundsMax_[axis]; }
    FXList* MaterialList() const { return materialList_; }
    FXTextField* MaterialIdField() const { return materialId_; }
    FXLabel* MaterialUnknownLabel() const { return materialUnknown_; }
    // Details of the current entry from the libraries: 0 SPRFile ... 8 Shinniness2.
    FXLabel* MaterialDetailLabel(int i) const { return materialDetails_[i]; }
    // The swatch of the palette colour beside detail 1 (Colour) or 2 (Unknown: the ambient
    // colour's index); hidden when the palette has no such colour. Null for other details.
    FXFrame* MaterialSwatch(int detail) const { return detail == 1 || detail == 2 ? swatches_[detail - 1] : nullptr; }
    // The texture of the entry shown (its library record's SPR file).
    TexturePicture* MaterialTexture() const { return texture_; }
    // Beside the picture: the texture's name and why it shows nothing, when it is missing or
    // cannot be read; empty otherwise.
    FXLabel* MaterialTextureNote() const { return textureNote_; }
    // "Used by N surfaces:" and the drop-down of those surfaces; choosing one shows it.
    FXLabel* MaterialUsersLabel() const { return materialUsersLabel_; }
    FXListBox* MaterialUsersBox() const { return materialUsers_; }
    FXLabel* SurfaceCountLabel() const { return surfaceCount_; }
    FXTextField* SurfaceIndexField() const { return surfaceIndex_; }
    FXLabel* SurfaceUnknownLabel() const { return surfaceUnknown_; }
    // The surface's material: typed as an ID, or chosen among the table's entries ("ID: NAME").
    FXComboBox* SurfaceMaterialField() const { return surfaceMaterial_; }
    FXLabel* SurfaceMaterialUnknownLabel() const { return surfaceMaterialUnknown_; }
    FXLabel* SurfaceNormalLabel() const { return surfaceNormal_; }
    FXLabel* SurfaceNumPointsLabel() const { return surfaceNumPoints_; }
    FXLabel* SurfaceFlagsLabel() const { return surfaceFlags_; }
    FXList* SurfaceIndicesList() const { return surfaceIndices_; }
    FXList* SurfaceTexCoordsList() const { return surfaceTexCoords_; }
    FXList* SurfaceNormalsList() const { return surfaceNormals_; }
    // The material selector's buffer: empty between two runs of the selector.
    const std::string& SelectorResult() const { return selectorResult_; }

    long onShowVertex(FXObject*, FXSelector, void*);
    long onNextVertex(FXObject*, FXSelector, void*);
    long onPreviousVertex(FXObject*, FXSelector, void*);
    long onCalculate(FXObject*, FXSelector, void*);
    long onBoundsField(FXObject*, FXSelector, void*);
    long onShowCurrentMaterial(FXObject*, FXSelector, void*);
    long onSetMaterialId(FXObject*, FXSelector, void*);
    long onReplaceMaterial(FXObject*, FXSelector, void*);
    long onAddMaterial(FXObject*, FXSelector, void*);
    long onRemoveMaterial(FXObject*, FXSelector, void*);
    long onShowSurface(FXObject*, FXSelector, void*);
    long onNextSurface(FXObject*, FXSelector, void*);
    long onPreviousSurface(FXObject*, FXSelector, void*);
    long onSurfaceMaterial(FXObject*, FXSelector, void*);
    long onMaterialUser(FXObject*, FXSelector, void*);
    long onListKey(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;

protected:
    FileInfoPanel() {}

private:
    FileInfoPanel(FXComposite* book, Document& doc, PanelHost& host);
    void BuildMaterialTableGroup(FXComposite* column);
    void BuildSurfaceGroup(FXComposite* column);
    // The whole page from the model, vertex 0 and surface 0 shown.
    void ShowModel();
    void ShowHeader();
    void ShowVertex();
    void StepVertex(int step);
    // Box field 0..5: min x, y, z, max x, y, z; and its value in a header.
    FXTextField* BoxField(int field) const;
    static int32_t& ModelBoxValue(ShpHeader& header, int field);
    // The box the six fields show (a field with no coordinate in it: the model's value); true
    // when it is not the model's.
    bool BoxInFields(int32_t boxMin[3], int32_t boxMax[3]) const;
    // A box field's value committed: a coordinate stays (the field shows it as the model holds
    // it); text that is none is refused (its run of typing taken back, the user told). True when
    // it was a coordinate.
    bool CommitBoxField(int field);
    void FillMaterialList();
    // Makes `position` the material list's current and selected item and shows its entry.
    void ShowCurrentMaterial(int position);
    void ShowMaterialEntry(int position);
    // The detail labels of an entry, from the libraries.
    void ShowMaterialDetails(int position);
    // The labels of an empty material table.
    void ShowMaterialCreationTexts();
    // A swatch beside a detail: the palette's colour `index`, hidden when there is none.
    void ShowSwatch(int which, int index);
    void ShowMaterialUsers(int position);
    // The surface material drop-down's items, from the table.
    void FillMaterialChoices();
    void ShowSurface();
    void FillSurfaceLists(int surface);
    void StepSurface(int step);
    // Runs the material selector as its calling protocol says; true with a name in the buffer.
    bool ChooseMaterial(bool replacing = false);
    // An edit typed in a field of this page: the field keeps what was typed.
    bool EditTyped(const Edit& edit);

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
    bool typing_ = false;  // an edit typed here is being applied
    bool surfaceChosen_ = false;  // the surface shown is the user's selection
    bool vertexChosen_ = false;   // and the vertex
    FXLabel* header_[10] = {};
    FXLabel* vertexCount_ = nullptr;
    FXTextField* vertexIndex_ = nullptr;
    FXLabel* vertexCoords_ = nullptr;
    FXTextField* boundsMin_[3] = {};
    FXTextField* boundsMax_[3] = {};
    FXList* materialList_ = nullptr;
    FXTextField* materialId_ = nullptr;
    FXLabel* materialUnknown_ = nullptr;
    FXLabel* materialDetails_[9] = {};
    FXFrame* swatches_[2] = {};
    TexturePicture* texture_ = nullptr;
    FXLabel* textureNote_ = nullptr;
    FXLabel* materialUsersLabel_ = nullptr;
    FXListBox* materialUsers_ = nullptr;
    FXLabel* surfaceCount_ = nullptr;
    FXTextField* surfaceIndex_ = nullptr;
    FXLabel* surfaceUnknown_ = nullptr;
    FXComboBox* surfaceMaterial_ = nullptr;
    FXLabel* surfaceMaterialUnknown_ = nullptr;
    FXLabel* surfaceNormal_ = nullptr;
    FXLabel* surfaceNumPoints_ = nullptr;
    FXLabel* surfaceFlags_ = nullptr;
    FXList* surfaceIndices_ = nullptr;
    FXList* surfaceTexCoords_ = nullptr;
    FXList* surfaceNormals_ = nullptr;
    std::string selectorResult_;
    ListTypeAhead typeAhead_;
};

// Pieces shared by the two files of the page.

// The number in a field, read the way every panel reads its fields (TextToInteger); not cut.
long long FieldNumber(const FXTextField* field);
bool FieldEmpty(const FXTextField* field);
// The surfaces the model holds.
int SurfaceCount(const ShpModel& model);

// A label of this page: the toolkit's padding left and right, none above and below, so that the
// surfaces column (nineteen rows) and the left part fit the window's starting height of 600;
// with the default padding the rows that fill height were squeezed to nothing and the
// surfaceMaterial field could not be seen.
FXLabel* PageLabel(FXComposite* parent, const FXString& text, FXuint options);

// A left-justified label of 50 spaces that keeps its column at least that wide.
FXLabel* AddSpacerLabel(FXComposite* parent);

// The index browsers (vertex and surface fields): the index in the field kept within
// 0..count - 1 (count > 0). A corrected index is written back into the field, so the field always
// names what is shown.
long long CorrectBrowserIndex(FXTextField* field, long long count);

// Widths of the number fields, in digits: every value the field can show fits.
constexpr int kIndexFieldColumns = 5;   // vertex and surface indices: 0..65534
constexpr int kBoundsFieldColumns = 6;  // bounding box: any 16-bit coordinate, sign included

// One press of an index browser's "Next" (step +1) or "Previous" (step -1): a missing or empty
// field does nothing and gives false; otherwise the number rises by one while it is below
// `count`, or falls by one while it is above 0, and the result is true: the caller then shows
// the item of the field.
bool StepBrowserField(FXTextField* field, long long count, int step);

}  // namespace moldrake
