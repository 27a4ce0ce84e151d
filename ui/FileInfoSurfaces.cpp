// The "&File Information" page: the material table (details from the libraries, "ID: ",
// "Replace", "Add", "Remove") and the surface browser with its three per-point lists.
#include <algorithm>
#include <cstring>

#include "ui/FileInfoPanel.h"
#include "ui/MaterialSelectorDialog.h"

namespace moldrake {

namespace {

const FXuint kFill = LAYOUT_FILL_X | LAYOUT_FILL_Y;

FXHorizontalFrame* HFrame(FXComposite* parent, FXuint options, int x = 0) {
    return new FXHorizontalFrame(parent, options, x, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING);
}

FXLabel* LeftLabel(FXComposite* parent, const char* text) {
    return PageLabel(parent, text, JUSTIFY_LEFT);
}

FXButton* TableButton(FXComposite* parent, const char* text, FXObject* target, FXSelector id) {
    return new FXButton(parent, text, nullptr, target, id, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 3, 3, 3, 3);
}

const char* const kDetailCreationTexts[9] = {
    "materialSPRFile: ",       "materialColour: ",        "materialUnknown2: ",
    "materialAmbientLight1: ", "materialAmbientLight2: ", "materialTransparency1: ",
    "materialTransparency2: ", "materialDiffuse2: ",      "materialShinniness2: ",
};

// The detail formats without their values: shown for an entry whose name no library holds.
const char* const kDetailEmptyTexts[9] = {
    "SPRFile: (not in any library)", "Colour: ", "Unknown: ", "AmbientLight1: ", "AmbientLight2: ",
    "Transparency/Diffuse 1: ", "Transparency/Diffuse 2: ", "Ambient2: ", "Shinniness2: ",
};

// The entries of the material table that really exist (NumMaterials and the array agree after a
// load; this keeps every access inside the array when they do not).
int MaterialCount(const ShpModel& model) {
    return int(std::min<size_t>(model.NumMaterials, model.Materials.size()));
}

int SurfaceCount(const ShpModel& model) { return int(std::min<size_t>(model.NumSurfaces, model.Surfaces.size())); }

}  // namespace

void FileInfoPanel::ShowMaterialCreationTexts() {
    materialId_->setText("");
    materialUnknown_->setText("Unknown:");
    for (int i = 0; i < 9; ++i) materialDetails_[i]->setText(kDetailCreationTexts[i]);
}

bool FileInfoPanel::ChooseMaterial() {
    selectorResult_.clear();
    MaterialSelectorDialog dialog(getShell(), doc_->Resources(), &selectorResult_);
    const FXuint accepted = Seams::RunModal(dialog);
    return accepted != 0 && !selectorResult_.empty();
}

void FileInfoPanel::BuildMaterialTableGroup(FXComposite* column) {
    PageLabel(column, "Materials:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    auto* frame = HFrame(column, kFill);
    materialList_ = new FXList(frame, this, ID_INFO_LIST, LIST_EXTENDEDSELECT | kFill);
    materialList_->setNumVisible(15);

    auto* detail = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING,
                                       DEFAULT_SPACING);
    auto* idRow = HFrame(detail, kFill);
    LeftLabel(idRow, "ID: ");
    materialId_ = new FXTextField(idRow, 3, this, ID_MATERIAL_ID, 0);
    materialUnknown_ = LeftLabel(detail, "Unknown:");
    AddSpacerLabel(detail);
    for (int i = 0; i < 9; ++i) materialDetails_[i] = LeftLabel(detail, kDetailCreationTexts[i]);
    auto* buttons = HFrame(detail, kFill);
    TableButton(buttons, "&Replace\tGive the current entry another library material", this, ID_MATERIAL_REPLACE);
    TableButton(buttons, "&Add\tAppend an entry with a library material", this, ID_MATERIAL_ADD);
    TableButton(buttons, "Rem&ove\tRemove the current entry", this, ID_MATERIAL_REMOVE);
}

void FileInfoPanel::BuildSurfaceGroup(FXComposite* column) {
    PageLabel(column, "Surfaces:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    surfaceCount_ = LeftLabel(column, "NumSurfaces: 0");
    auto* browser = HFrame(column, LAYOUT_FIX_X, 0);
    const FXuint arrow = FRAME_RAISED | FRAME_THICK;
    (new FXArrowButton(browser, this, ID_SURFACE_PREV, arrow | ARROW_LEFT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Previous surface");
    surfaceIndex_ = new FXTextField(browser, kIndexFieldColumns, this, ID_SURFACE_INDEX, 0);
    (new FXArrowButton(browser, this, ID_SURFACE_NEXT, arrow | ARROW_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Next surface");
    surfaceUnknown_ = LeftLabel(column, "surfaceUnknown: 0");
    auto* materialRow = HFrame(column, kFill);
    LeftLabel(materialRow, "surfaceMaterial:");
    surfaceMaterial_ = new FXTextField(materialRow, 3, this, ID_SURFACE_MATERIAL, 0);
    surfaceMaterialUnknown_ = LeftLabel(column, "surfaceMaterialUnknown: 0");
    surfaceNormal_ = LeftLabel(column, "surfaceNormal: 0");
    surfaceNumPoints_ = LeftLabel(column, "surfaceNumPoints: 0");
    surfaceFlags_ = LeftLabel(column, "surfaceFlags: 0");
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Indices: ");
    surfaceIndices_ = new FXList(column, this, ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    surfaceIndices_->setNumVisible(4);
    AddSpacerLabel(column);
    LeftLabel(column, "Surface TextureCoords: ");
    surfaceTexCoords_ = new FXList(column, this, ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    surfaceTexCoords_->setNumVisible(4);
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Normals: ");
    surfaceNormals_ = new FXList(column, this, ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    surfaceNormals_->setNumVisible(4);
}

// ---- material table ----

void FileInfoPanel::FillMaterialList() {
    const ShpModel& model = doc_->Model();
    materialList_->clearItems();
    const int count = MaterialCount(model);
    for (int i = 0; i < count; ++i) materialList_->appendItem(model.Materials[size_t(i)].NameText().c_str());
    if (count > 0) materialList_->setCurrentItem(0);
}

void FileInfoPanel::ShowCurrentMaterial(int position) {
    if (position < 0 || position >= materialList_->getNumItems()) return;
    materialList_->setCurrentItem(position);
    materialList_->killSelection();
    materialList_->selectItem(position);
    materialList_->makeItemVisible(position);
    ShowMaterialEntry(position);
}

void FileInfoPanel::ShowMaterialEntry(int position) {
    const ShpModel& model = doc_->Model();
    if (position < 0 || position >= MaterialCount(model)) return;
    const ShpMaterialRef& entry = model.Materials[size_t(position)];
    materialId_->setText(FormatText("%i", int(entry.ID)));
    materialUnknown_->setText(FormatText("Unknown: %i", int(entry.Unknown)));
    ShowMaterialDetails(position);
}

void FileInfoPanel::ShowMaterialDetails(int position) {
    const GameResources& resources = doc_->Resources();
    const MatMaterial* m = resources.FindMaterial(doc_->Model().Materials[size_t(position)].NameText());
    if (!m) {
        for (int i = 0; i < 9; ++i) materialDetails_[i]->setText(kDetailEmptyTexts[i]);
        return;
    }
    const std::string spr(m->SPRFile, strnlen(m->SPRFile, sizeof m->SPRFile));
    materialDetails_[0]->setText(FormatText("SPRFile: %s", spr.c_str()));
    uint8_t rgb[3] = {0, 0, 0};
    if (resources.GamePalette.Colour(m->Colour, rgb))
        materialDetails_[1]->setText(FormatText("Colour: %i (%.2f,%.2f,%.2f)", int(m->Colour), rgb[0] * 0.015625,
                                                rgb[1] * 0.015625, rgb[2] * 0.015625));
    else
        materialDetails_[1]->setText(FormatText("Colour: %i (no colour)", int(m->Colour)));
    materialDetails_[2]->setText(FormatText("Unknown: %i", int(m->Unknown)));
    materialDetails_[3]->setText(FormatText("AmbientLight1: %i", int(m->Padding1)));
    materialDetails_[4]->setText(FormatText("AmbientLight2: %i", int(m->AmbientLight)));
    materialDetails_[5]->setText(FormatText("Transparency/Diffuse 1: %i", int(m->Padding2)));
    materialDetails_[6]->setText(FormatText("Transparency/Diffuse 2: %i", int(m->Transparency)));
    materialDetails_[7]->setText(FormatText("Ambient2: %i", int(m->AmbientColour)));
    materialDetails_[8]->setText(FormatText("Shinniness2: %i", int(m->Shinniness)));
}

long FileInfoPanel::onShowCurrentMaterial(FXObject*, FXSelector, void*) {
    const int current = materialList_->getCurrentItem();
    if (current >= 0) ShowMaterialEntry(current);
    return 1;
}

long FileInfoPanel::onSetMaterialId(FXObject*, FXSelector, void*) {
    const ShpModel& model = doc_->Model();
    const int current = materialList_->getCurrentItem();
    if (current < 0 || current >= MaterialCount(model)) return 1;
    const ShpMaterialRef& entry = model.Materials[size_t(current)];
    const long long id = FieldNumber(materialId_);
    if (id < 0 || id > 255) {
        materialId_->setText(FormatText("%i", int(entry.ID)));
        return 1;
    }
    // Surfaces now find (or no longer find) this entry by its ID.
    if (entry.ID != uint8_t(id)) DoEdit(*doc_, *host_, MaterialIdEdit(model, current, uint8_t(id)));
    return 1;
}

long FileInfoPanel::onReplaceMaterial(FXObject*, FXSelector, void*) {
    if (ChooseMaterial()) {
        const int current = materialList_->getCurrentItem();
        // The entry keeps its ID and Unknown; surfaces naming that ID get the new material.
        if (current >= 0 && current < MaterialCount(doc_->Model()) &&
            DoEdit(*doc_, *host_, ReplaceMaterialEdit(doc_->Model(), current, selectorResult_)))
            materialList_->setItemText(current, selectorResult_.c_str());  // as chosen
    }
    selectorResult_.clear();
    return 1;
}

long FileInfoPanel::onAddMaterial(FXObject*, FXSelector, void*) {
    // The new entry (ID 0, Unknown 0) becomes the current one, ready for its ID.
    if (ChooseMaterial() && MaterialCount(doc_->Model()) < 0xFFFF)
        DoEdit(*doc_, *host_, AddMaterialEdit(doc_->Model(), selectorResult_));
    selectorResult_.clear();
    return 1;
}

long FileInfoPanel::onRemoveMaterial(FXObject*, FXSelector, void*) {
    const int current = materialList_->getCurrentItem();
    if (current < 0 || current >= MaterialCount(doc_->Model())) return 1;
    // The entry that followed the removed one (after the last entry, the new last one) is the
    // current item and the one shown.
    DoEdit(*doc_, *host_, RemoveMaterialEdit(doc_->Model(), current));
    return 1;
}

// ---- surfaces ----

void FileInfoPanel::ShowSurface() {
    const ShpModel& model = doc_->Model();
    if (FieldEmpty(surfaceIndex_)) return;
    const int count = SurfaceCount(model);
    if (count == 0) return;
    const long long s = CorrectBrowserIndex(surfaceIndex_, count);
    if (s < 0) return;

    const ShpSurface& surface = model.Surfaces[size_t(s)];
    surfaceUnknown_->setText(FormatText("Unknown: %i", int(surface.Unknown)));
    surfaceMaterial_->setText(FormatText("%i", int(surface.Material)));
    surfaceMaterialUnknown_->setText(FormatText("MaterialUnknown: %i", int(surface.MaterialUnknown)));
    surfaceNormal_->setText(FormatText("Normal: (%.2f,%.2f,%.2f)", surface.Normal[0] / 16384.0,
                                       surface.Normal[1] / 16384.0, surface.Normal[2] / 16384.0));
    surfaceNumPoints_->setText(FormatText("NumPoints: %i", int(surface.NumPoints)));
    surfaceFlags_->setText(FormatText("Flags: %i", int(int8_t(surface.Flags))));
    surfaceCount_->setText(FormatText("Number of Surfaces: %i", int(model.NumSurfaces)));
    FillSurfaceLists(int(s));
    host_->SelectionShown();
}

int FileInfoPanel::ShownSurface() const {
    const long long s = FieldNumber(surfaceIndex_);
    return !FieldEmpty(surfaceIndex_) && s >= 0 && s < SurfaceCount(doc_->Model()) ? int(s) : -1;
}

void FileInfoPanel::ShowSurfaceAt(int surface) {
    if (surface < 0 || surface >= SurfaceCount(doc_->Model())) return;
    surfaceIndex_->setText(FormatText("%d", surface));
    ShowSurface();
}

void FileInfoPanel::FillSurfaceLists(int s) {
    const ShpModel& model = doc_->Model();
    surfaceNormals_->clearItems();
    surfaceTexCoords_->clearItems();
    surfaceIndices_->clearItems();
    if (s < 0 || s >= SurfaceCount(model)) return;

    // Lists in a file may be shorter than NumPoints says, and an index may name no vertex:
    // only what is there is read.
    const ShpSurface& surface = model.Surfaces[size_t(s)];
    const size_t n = surface.NumPoints;
    const size_t stride = model.VertexStride;
    for (size_t k = 0; k < n && k < surface.Indices.size(); ++k) {
        const unsigned index = surface.Indices[k];
        const size_t first = size_t(index) * stride;
        if (index < model.NumVertices && first + 3 <= model.Vertices.size()) {
            const int16_t* w = &model.Vertices[first];
            surfaceIndices_->appendItem(FormatText("%u (%i,%i,%i)", index, w[0], w[1], w[2]));
        } else {
            surfaceIndices_->appendItem(FormatText("%u (no vertex)", index));
        }
    }
    if (!surface.HasTextureCoords() || surface.TextureCoords.empty()) {
        surfaceTexCoords_->appendItem("<No TextureCoords>");
    } else {
        for (size_t k = 0; k < n && 2 * k + 1 < surface.TextureCoords.size(); ++k)
            surfaceTexCoords_->appendItem(
                FormatText("(%i,%i)", surface.TextureCoords[2 * k], surface.TextureCoords[2 * k + 1]));
    }
    for (size_t k = 0; k < n && 3 * k + 2 < surface.PointNormals.size(); ++k)
        surfaceNormals_->appendItem(FormatText("(%i,%i,%i)", surface.PointNormals[3 * k],
                                               surface.PointNormals[3 * k + 1], surface.PointNormals[3 * k + 2]));
}

void FileInfoPanel::StepSurface(int step) {
    if (StepBrowserField(surfaceIndex_, doc_->Model().NumSurfaces, step)) ShowSurface();
}

long FileInfoPanel::onShowSurface(FXObject*, FXSelector, void*) {
    ShowSurface();
    return 1;
}

// Each key typed in the field stores the surface's material: one undo step for the run of typing,
// which Enter or the focus leaving the field ends.
long FileInfoPanel::onSurfaceMaterial(FXObject*, FXSelector sel, void*) {
    const ShpModel& model = doc_->Model();
    const int count = SurfaceCount(model);
    if (!FieldEmpty(surfaceIndex_) && count > 0) {
        const long long s = CorrectBrowserIndex(surfaceIndex_, count);
        // The low 8 bits, no range check: 300 stores 44, -1 stores 255, an empty field 0.
        const uint8_t material = uint8_t(FieldNumber(surfaceMaterial_) & 0xFF);
        FillSurfaceLists(int(s));
        if (model.Surfaces[size_t(s)].Material != material) EditTyped(SurfaceMaterialEdit(int(s), material), 0);
    }
    if (FXSELTYPE(sel) == SEL_COMMAND) doc_->CloseStep();
    return 1;
}

long FileInfoPanel::onNextSurface(FXObject*, FXSelector, void*) {
    StepSurface(+1);
    return 1;
}

long FileInfoPanel::onPreviousSurface(FXObject*, FXSelector, void*) {
    StepSurface(-1);
    return 1;
}

}  // namespace moldrake
