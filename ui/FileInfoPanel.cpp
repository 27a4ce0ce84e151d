// The "&File Information" page: its frames, the header, the vertex browser and the bounding-box
// editor, and what the page does on the document's notices. The material table and the surface
// browser are in FileInfoSurfaces.cpp.
#include "ui/FileInfoPanel.h"

#include <algorithm>
#include <cstring>

#include "common/TextNumber.h"
#include "edit/FieldChecks.h"

namespace moldrake {

// clang-format off
FXDEFMAP(FileInfoPanel) FileInfoPanelMap[] = {
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_VERTEX_NEXT, FileInfoPanel::onNextVertex),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_VERTEX_PREV, FileInfoPanel::onPreviousVertex),
    FXMAPFUNC(SEL_CHANGED, FileInfoPanel::ID_VERTEX_INDEX, FileInfoPanel::onShowVertex),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_CALCULATE, FileInfoPanel::onCalculate),
    // Each key typed in a box field is an edit; Enter or the focus leaving commits the value.
    FXMAPFUNC(SEL_CHANGED, FileInfoPanel::ID_BOUNDS_FIELD, FileInfoPanel::onBoundsField),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_BOUNDS_FIELD, FileInfoPanel::onBoundsField),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_INFO_LIST, FileInfoPanel::onShowCurrentMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_MATERIAL_ID, FileInfoPanel::onSetMaterialId),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_MATERIAL_REPLACE, FileInfoPanel::onReplaceMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_MATERIAL_ADD, FileInfoPanel::onAddMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_MATERIAL_REMOVE, FileInfoPanel::onRemoveMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_SURFACE_NEXT, FileInfoPanel::onNextSurface),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_SURFACE_PREV, FileInfoPanel::onPreviousSurface),
    FXMAPFUNC(SEL_CHANGED, FileInfoPanel::ID_SURFACE_INDEX, FileInfoPanel::onShowSurface),
    FXMAPFUNC(SEL_CHANGED, FileInfoPanel::ID_SURFACE_MATERIAL, FileInfoPanel::onSurfaceMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_SURFACE_MATERIAL, FileInfoPanel::onSurfaceMaterial),
    FXMAPFUNC(SEL_COMMAND, FileInfoPanel::ID_MATERIAL_USERS, FileInfoPanel::onMaterialUser),
    // The lists offer their keys here first: letters are type-ahead.
    FXMAPFUNC(SEL_KEYPRESS, FileInfoPanel::ID_INFO_LIST, FileInfoPanel::onListKey),
};
// clang-format on

FXIMPLEMENT(FileInfoPanel, FXHorizontalFrame, FileInfoPanelMap, ARRAYNUMBER(FileInfoPanelMap))

long long FieldNumber(const FXTextField* field) { return TextToInteger(field->getText().text()); }

bool FieldEmpty(const FXTextField* field) { return field->getText().empty(); }

FXLabel* PageLabel(FXComposite* parent, const FXString& text, FXuint options) {
    return new FXLabel(parent, text, nullptr, options, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, 0, 0);
}

FXLabel* AddSpacerLabel(FXComposite* parent) {
    FXString spaces;
    while (spaces.length() < 50) spaces.append(' ');
    return PageLabel(parent, spaces, JUSTIFY_LEFT);
}

long long CorrectBrowserIndex(FXTextField* field, long long count) {
    const long long index = FieldNumber(field);
    if (index < 0) {
        field->setText("0");
        return 0;
    }
    if (index > count - 1) {
        field->setText(FormatText("%lld", count - 1));
        return count - 1;
    }
    return index;
}

int SurfaceCount(const ShpModel& model) { return int(std::min<size_t>(model.NumSurfaces, model.Surfaces.size())); }

bool StepBrowserField(FXTextField* field, long long count, int step) {
    if (!field || FieldEmpty(field)) return false;
    const long long index = FieldNumber(field);
    if (step > 0 ? index < count : index > 0) field->setText(FormatText("%lld", index + step));
    return true;
}

namespace {

// Frames of this page have no padding unless one is given, and the toolkit's spacing of 4.
FXHorizontalFrame* HFrame(FXComposite* parent, FXuint options, int top = 0, int x = 0) {
    return new FXHorizontalFrame(parent, options, x, 0, 0, 0, 0, 0, top, 0, DEFAULT_SPACING, DEFAULT_SPACING);
}

FXVerticalFrame* VFrame(FXComposite* parent, FXuint options, int top = 0) {
    return new FXVerticalFrame(parent, options, 0, 0, 0, 0, 0, 0, top, 0, DEFAULT_SPACING, DEFAULT_SPACING);
}

const FXuint kFill = LAYOUT_FILL_X | LAYOUT_FILL_Y;
// Below the page's last rows: the lists end above the window's status line, not under it.
const int kPageBottomPadding = 6;
const FXuint kArrowOptions = FRAME_RAISED | FRAME_THICK;

const char* const kHeaderCreationTexts[10] = {
    "headerVersion",    "headerUnknown1",     "headerUnknown2",     "headerUnknown3",
    "headerFileSize",   "headerUnknown4",     "headerPointsOffset", "headerFacesOffset",
    "headerMaterialOffset", "headerUnknown5",
};

// One row of the bounding-box editor: "<title>" x "," y "," z ")". Its seven parts are spaced
// closer than the toolkit's 4: the row sets the vertices column's width, and the page's width
// must fit the window's starting width of 800.
void BoundsRow(FXObject* target, FXComposite* parent, const char* title, FXTextField* fields[3]) {
    auto* row = new FXHorizontalFrame(parent, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 2, DEFAULT_SPACING);
    PageLabel(row, title, JUSTIFY_LEFT);
    for (int axis = 0; axis < 3; ++axis) {
        fields[axis] = new FXTextField(row, kBoundsFieldColumns, target, FileInfoPanel::ID_BOUNDS_FIELD, 0);
        PageLabel(row, axis < 2 ? "," : ")", JUSTIFY_LEFT);
    }
}

}  // namespace

FileInfoPanel* FileInfoPanel::Add(FXTabBook* book, Document& doc, PanelHost& host) {
    (new FXTabItem(book, "File &Information"))->disable();  // until a model exists
    return new FileInfoPanel(book, doc, host);
}

// The page's height goes to its lists: the header, vertex and box groups keep their own height,
// and the material list and the three surface lists take what the window has beyond it. Nothing
// else fills height, so a bigger window shows longer lists instead of gaps between the rows.
FileInfoPanel::FileInfoPanel(FXComposite* book, Document& doc, PanelHost& host)
    : FXHorizontalFrame(book, kFill, 0, 0, 0, 0, 0, 0, 0, kPageBottomPadding, DEFAULT_SPACING, DEFAULT_SPACING),
      doc_(&doc),
      host_(&host) {
    auto* left = VFrame(this, kFill);
    auto* upper = HFrame(left, LAYOUT_FILL_X, 10);
    auto* headerColumn = VFrame(upper, LAYOUT_FILL_X, 10);
    auto* verticesColumn = VFrame(upper, LAYOUT_FILL_X, 10);
    auto* lower = HFrame(left, kFill);
    auto* materialsColumn = VFrame(lower, kFill);
    auto* surfacesColumn = VFrame(this, kFill, 10);

    // Header
    PageLabel(headerColumn, "Header:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(headerColumn, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    for (int i = 0; i < 10; ++i)
        header_[i] = PageLabel(headerColumn, kHeaderCreationTexts[i], JUSTIFY_LEFT | LAYOUT_FILL_X);

    // Vertices
    auto* vertexGroup = VFrame(verticesColumn, LAYOUT_FILL_X);
    PageLabel(vertexGroup, "Vertices:", LAYOUT_FILL_X);
    new FXHorizontalSeparator(vertexGroup, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    vertexCount_ = PageLabel(vertexGroup, "Number of Vertices: 0", JUSTIFY_LEFT | LAYOUT_FILL_X);
    auto* browser = HFrame(vertexGroup, LAYOUT_FIX_X, 0, 0);
    (new FXArrowButton(browser, this, ID_VERTEX_PREV, kArrowOptions | ARROW_LEFT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Previous vertex");
    vertexIndex_ = new FXTextField(browser, kIndexFieldColumns, this, ID_VERTEX_INDEX, 0);
    (new FXArrowButton(browser, this, ID_VERTEX_NEXT, kArrowOptions | ARROW_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Next vertex");
    vertexCoords_ = PageLabel(browser, " = (0,0,0)", JUSTIFY_LEFT);
    AddSpacerLabel(vertexGroup);

    // Bounding box
    PageLabel(verticesColumn, "Bounding Box:", LAYOUT_FILL_X);
    new FXHorizontalSeparator(verticesColumn, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    BoundsRow(this, verticesColumn, "Min:  (", boundsMin_);
    BoundsRow(this, verticesColumn, "Max: (", boundsMax_);
    new FXButton(verticesColumn, "&Calculate\tRecompute the bounding box from the vertices", nullptr, this,
                 ID_CALCULATE, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 3, 3, 3, 3);
    ShowHeader();

    BuildMaterialTableGroup(materialsColumn);
    BuildSurfaceGroup(surfacesColumn);
    doc_->AddListener(this);
    host_->Saver().AddTypedInput(this);
}

FileInfoPanel::~FileInfoPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    host_->Saver().RemoveTypedInput(this);
}

long FileInfoPanel::onListKey(FXObject* sender, FXSelector, void* data) {
    return typeAhead_.Key(dynamic_cast<FXList*>(sender), *static_cast<const FXEvent*>(data)) ? 1 : 0;
}

void FileInfoPanel::DocumentChanged(const DocumentChange& change) {
    const ShpModel& model = doc_->Model();
    switch (change.What) {
        case DocumentChange::ModelReplaced:
            ShowModel();
            break;
        case DocumentChange::BoundingBox:
            if (!typing_) ShowHeader();  // a field typed in keeps what was typed
            break;
        case DocumentChange::MaterialTable: {
            FillMaterialList();
            FillMaterialChoices();
            const int count = int(std::min<size_t>(model.NumMaterials, model.Materials.size()));
            if (count > 0)
                ShowCurrentMaterial(std::clamp(change.Index, 0, count - 1));
            else
                ShowMaterialCreationTexts();
            ShowSurface();
            break;
        }
        case DocumentChange::Surface: {
            // Undo and redo show the surface they changed.
            if (!typing_ && change.Index >= 0) {
                surfaceChosen_ = true;
                surfaceIndex_->setText(FormatText("%d", change.Index));
                ShowSurface();
            }
            // The surfaces that use the entry shown may be others now.
            const int current = materialList_->getCurrentItem();
            if (current >= 0) ShowMaterialUsers(current);
            break;
        }
        case DocumentChange::Surfaces: {
            // Surfaces put in or taken out: the index shown stays while the model has it.
            if (FieldEmpty(surfaceIndex_)) surfaceIndex_->setText("0");
            if (SurfaceCount(model) > 0) {
                ShowSurface();
            } else {
                surfaceCount_->setText("Number of Surfaces: 0");
                FillSurfaceLists(-1);
                host_->SelectionShown();
            }
            const int current = materialList_->getCurrentItem();
            if (current >= 0) ShowMaterialUsers(current);
            break;
        }
        case DocumentChange::Vertices:
            if (model.NumVertices > 0) {
                if (FieldEmpty(vertexIndex_)) vertexIndex_->setText("0");
                ShowVertex();
            } else {
                vertexCount_->setText("Number of Vertices: 0");
                vertexCoords_->setText("");
                host_->SelectionShown();
            }
            if (SurfaceCount(model) > 0) ShowSurface();  // the points' coordinates
            break;
        case DocumentChange::LibraryRecord:
        case DocumentChange::ResourcesReloaded: {
            // The details of the entry shown come from the libraries.
            const int current = materialList_->getCurrentItem();
            if (current >= 0 && current < int(std::min<size_t>(model.NumMaterials, model.Materials.size())))
                ShowMaterialDetails(current);
            break;
        }
        case DocumentChange::SaveState:
        case DocumentChange::Archive:
            break;
    }
}

bool FileInfoPanel::EditTyped(const Edit& edit) {
    typing_ = true;
    const bool done = DoEdit(*doc_, *host_, edit, true);
    typing_ = false;
    return done;
}

void FileInfoPanel::ShowModel() {
    ShowHeader();
    FillMaterialList();
    FillMaterialChoices();
    if (doc_->Model().NumMaterials > 0)
        ShowMaterialEntry(0);
    else
        ShowMaterialCreationTexts();
    vertexIndex_->setText("1");
    StepVertex(-1);
    surfaceIndex_->setText("1");
    StepSurface(-1);
    surfaceChosen_ = vertexChosen_ = false;
    TabItem()->enable();
    host_->SelectionShown();  // also when the model has no surface or vertex to show
}

void FileInfoPanel::ShowHeader() {
    const ShpHeader& h = doc_->Model().Header;
    header_[0]->setText(FormatText("Version: %i", int(h.Version)));
    header_[1]->setText(FormatText("Unknown1: %i", int(h.Unknown1)));
    header_[2]->setText(FormatText("Unknown2: %i", int(h.Unknown2)));
    header_[3]->setText(FormatText("Unknown3: %i", int(h.Unknown3)));
    header_[4]->setText(FormatText("FileSize: %i", int(h.FileSize)));
    header_[5]->setText(FormatText("Unknown4: %i", int(h.Unknown4)));
    header_[6]->setText(FormatText("PointsOffset: %i", int(h.PointsOffset)));
    header_[7]->setText(FormatText("FacesOffset: %i", int(h.FacesOffset)));
    header_[8]->setText(FormatText("MaterialOffset: %i", int(h.MaterialOffset)));
    header_[9]->setText(FormatText("Unknown5: %i", int(h.Unknown5)));
    for (int axis = 0; axis < 3; ++axis) {
        boundsMin_[axis]->setText(FormatText("%i", int(h.BoundingBoxMin[axis])));
        boundsMax_[axis]->setText(FormatText("%i", int(h.BoundingBoxMax[axis])));
    }
}

void FileInfoPanel::ShowVertex() {
    const ShpModel& model = doc_->Model();
    if (FieldEmpty(vertexIndex_) || model.NumVertices == 0) return;
    const long long i = CorrectBrowserIndex(vertexIndex_, model.NumVertices);
    if (i < 0) return;

    // Only words that are really in Vertices are read (a file may hold fewer than it claims).
    const size_t stride = model.VertexStride;
    const size_t shown = stride == 6 ? 6 : 3;
    const size_t first = size_t(i) * stride;
    if (first + shown > model.Vertices.size()) {
        vertexCoords_->setText(" = (no vertex)");
    } else {
        const int16_t* w = &model.Vertices[first];
        if (stride == 6)
            vertexCoords_->setText(FormatText(" = (%i,%i,%i)\n (%i,%i,%i)", w[0], w[1], w[2], w[3], w[4], w[5]));
        else
            vertexCoords_->setText(FormatText(" = (%i,%i,%i)", w[0], w[1], w[2]));
    }
    vertexCount_->setText(FormatText("Number of Vertices: %i", int(model.NumVertices)));
    host_->SelectionShown();
}

void FileInfoPanel::ShowVertexAt(int vertex) {
    if (vertex < 0 || vertex >= int(doc_->Model().NumVertices)) return;
    vertexChosen_ = true;
    vertexIndex_->setText(FormatText("%d", vertex));
    ShowVertex();
}

int FileInfoPanel::ShownVertex() const {
    const long long i = FieldNumber(vertexIndex_);
    return !FieldEmpty(vertexIndex_) && i >= 0 && i < (long long)doc_->Model().NumVertices ? int(i) : -1;
}

void FileInfoPanel::StepVertex(int step) {
    if (StepBrowserField(vertexIndex_, doc_->Model().NumVertices, step)) ShowVertex();
}

FXTextField* FileInfoPanel::BoxField(int field) const {
    return field < 3 ? boundsMin_[field] : boundsMax_[field - 3];
}

int32_t& FileInfoPanel::ModelBoxValue(ShpHeader& header, int field) {
    return field < 3 ? header.BoundingBoxMin[field] : header.BoundingBoxMax[field - 3];
}

bool FileInfoPanel::BoxInFields(int32_t boxMin[3], int32_t boxMax[3]) const {
    ShpHeader box = doc_->Model().Header;
    for (int field = 0; field < 6; ++field) {
        int32_t value = 0;
        Diagnostics checked;
        // A field that holds no coordinate (yet) stands for the model's value.
        if (CheckBoxCoordinate(BoxField(field)->getText().text(), value, checked)) ModelBoxValue(box, field) = value;
    }
    std::copy(box.BoundingBoxMin, box.BoundingBoxMin + 3, boxMin);
    std::copy(box.BoundingBoxMax, box.BoundingBoxMax + 3, boxMax);
    const ShpHeader& h = doc_->Model().Header;
    return !std::equal(boxMin, boxMin + 3, h.BoundingBoxMin) || !std::equal(boxMax, boxMax + 3, h.BoundingBoxMax);
}

bool FileInfoPanel::CommitBoxField(int field) {
    int32_t value = 0;
    Diagnostics checked;
    const bool taken = CheckBoxCoordinate(BoxField(field)->getText().text(), value, checked);
    if (!taken) {
        int32_t boxMin[3], boxMax[3];
        BoxInFields(boxMin, boxMax);
        doc_->RevertTyping(BoundingBoxEdit(boxMin, boxMax, field));
    }
    ShpHeader header = doc_->Model().Header;
    const int32_t held = ModelBoxValue(header, field);
    BoxField(field)->setText(FormatText("%i", int(held)));  // "12abc" shows as the 12 it is
    if (!taken) {
        static const char* const kNames[6] = {"Min x", "Min y", "Min z", "Max x", "Max y", "Max z"};
        host_->TellUser("Bounding box", std::string(kNames[field]) + " keeps " + std::to_string(held) + ": " +
                                            Clause(checked.Error) + ".");
    } else {
        // Taken as typed, but a box inside out is most likely a slip: say so.
        const std::string warning = InvertedBoxWarning(header.BoundingBoxMin, header.BoundingBoxMax, field % 3);
        if (!warning.empty()) host_->TellUser("Bounding box", warning, MessageKind::Remark);
    }
    return taken;
}

void FileInfoPanel::CommitBoundingBox() {
    for (int field = 0; field < 6; ++field) {
        int32_t value = 0;
        Diagnostics checked;
        if (!CheckBoxCoordinate(BoxField(field)->getText().text(), value, checked)) CommitBoxField(field);
    }
    int32_t boxMin[3], boxMax[3];
    if (BoxInFields(boxMin, boxMax)) DoEdit(*doc_, *host_, BoundingBoxEdit(boxMin, boxMax));
}

void FileInfoPanel::ClearSelection() {
    surfaceChosen_ = vertexChosen_ = false;
    host_->SelectionShown();
}

long FileInfoPanel::onShowVertex(FXObject*, FXSelector, void*) {
    vertexChosen_ = true;
    ShowVertex();
    return 1;
}

long FileInfoPanel::onNextVertex(FXObject*, FXSelector, void*) {
    vertexChosen_ = true;
    StepVertex(+1);
    return 1;
}

long FileInfoPanel::onPreviousVertex(FXObject*, FXSelector, void*) {
    vertexChosen_ = true;
    StepVertex(-1);
    return 1;
}

long FileInfoPanel::onCalculate(FXObject*, FXSelector, void*) {
    // A model without vertices keeps its box and fields.
    const ShpModel& model = doc_->Model();
    if (model.NumVertices == 0) return 1;
    const Edit edit = CalculatedBoundingBoxEdit(model);
    const BoundingBoxChange& box = std::get<BoundingBoxChange>(edit.What);
    if (std::memcmp(box.Min, model.Header.BoundingBoxMin, sizeof box.Min) != 0 ||
        std::memcmp(box.Max, model.Header.BoundingBoxMax, sizeof box.Max) != 0)
        DoEdit(*doc_, *host_, edit);
    else
        ShowHeader();
    return 1;
}

// A key in a box field makes the six fields the model's box, one undo step for the run of typing
// in that field; Enter or the focus leaving the field ends the run. Text that holds no coordinate
// changes nothing while it is typed, and is refused when it is committed (the run is taken back).
long FileInfoPanel::onBoundsField(FXObject* sender, FXSelector sel, void*) {
    int field = 6;  // a sender that is none of the six: the box as a whole
    for (int axis = 0; axis < 3; ++axis) {
        if (sender == boundsMin_[axis]) field = axis;
        if (sender == boundsMax_[axis]) field = 3 + axis;
    }
    int32_t boxMin[3], boxMax[3];
    if (BoxInFields(boxMin, boxMax)) EditTyped(BoundingBoxEdit(boxMin, boxMax, field));
    if (FXSELTYPE(sel) == SEL_COMMAND) {
        if (field < 6) CommitBoxField(field);
        doc_->CloseStep();
    }
    return 1;
}

}  // namespace moldrake
