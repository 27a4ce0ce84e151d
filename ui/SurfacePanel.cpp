// The "&File Information" tab: the material table (details from the libraries, "ID: ",
// "Replace", "Add", "Remove") and the surface browser with its three per-point lists.
#include <algorithm>
#include <cstring>

#include "ui/GLTestWindow.h"
#include "ui/Seams.h"
#include "ui/FileInfoPanel.h"
#include "ui/MaterialSelectorDialog.h"

namespace moldrake {

namespace {

// Fills both directions; frames and lists built with it take all spare room in their parent.
const FXuint kFill = LAYOUT_FILL_X | LAYOUT_FILL_Y;

// A horizontal row with no padding and default spacing between children. `x` is used as the row's
// x position only when the options include LAYOUT_FIX_X; the surface browser passes 0.
FXHorizontalFrame* HFrame(FXComposite* parent, FXuint options, int x = 0) {
    return new FXHorizontalFrame(parent, options, x, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING);
}

// The value labels built this way are later rewritten in place with setText by the Show functions
// below.
FXLabel* LeftLabel(FXComposite* parent, const char* text) {
    return PageLabel(parent, text, JUSTIFY_LEFT);
}

// The button sends `id` to the window. Text after the tab becomes the tooltip, and the four 3s are
// its inner paddings.
FXButton* TableButton(FXComposite* parent, const char* text, GLTestWindow& window, FXSelector id) {
    return new FXButton(parent, text, nullptr, &window, id, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 3, 3, 3, 3);
}

// Index i here matches MaterialDetailLabels[i] and kDetailEmptyTexts[i], so all three must keep
// nine slots in the same order.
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
    // Example: NumMaterials 12 with 10 loaded entries gives 10. The min is taken in size_t before
    // the cast to int.
    return int(std::min<size_t>(model.NumMaterials, model.Materials.size()));
}

// The same clamp for surfaces. ShowSurface, FillSurfaceLists and onStoreSurfaceMaterial index
// Surfaces only below this count.
int SurfaceCount(const ShpModel& model) { return int(std::min<size_t>(model.NumSurfaces, model.Surfaces.size())); }

// The material selector, run as its calling protocol says; true with a name in `result`.
bool ChooseMaterial(GLTestWindow& window, std::string& result) {
    // Cleared first, so a cancelled run, or one that leaves the string alone, cannot return a name
    // from an earlier run.
    result.clear();
    MaterialSelectorDialog dialog(&window, &result);
    const FXuint accepted = Seams::RunModal(dialog);
    // A non-zero modal result and a non-empty name are both needed: accepting with no name counts
    // as a cancel.
    return accepted != 0 && !result.empty();
}

}  // namespace

// Returns the material side to its first state: an empty ID field, the plain Unknown caption and
// the nine creation captions, as built by BuildMaterialTableGroup.
void ShowMaterialCreationTexts(GLTestWindow& w) {
    w.MaterialIdField->setText("");
    w.MaterialUnknownLabel->setText("Unknown:");
    for (int i = 0; i < 9; ++i) w.MaterialDetailLabels[i]->setText(kDetailCreationTexts[i]);
}

// Builds the material list and, beside it, the detail column: ID field, Unknown label, nine detail
// labels and three buttons. Each widget is stored in the window's fields that the material
// handlers below read.
void BuildMaterialTableGroup(GLTestWindow& w, FXComposite* column) {
    PageLabel(column, "Materials:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    auto* frame = HFrame(column, kFill);
    // Extended selection lets several rows be selected, but the handlers below act on the current
    // item only.
    w.MaterialList = new FXList(frame, &w, GLTestWindow::ID_INFO_LIST, LIST_EXTENDEDSELECT | kFill);
    w.MaterialList->setNumVisible(15);

    auto* detail = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING,
                                       DEFAULT_SPACING);
    auto* idRow = HFrame(detail, kFill);
    LeftLabel(idRow, "ID: ");
    // Three columns are enough for the IDs 0 to 255 that onSetMaterialId accepts.
    w.MaterialIdField = new FXTextField(idRow, 3, &w, GLTestWindow::ID_MATERIAL_ID, 0);
    w.MaterialUnknownLabel = LeftLabel(detail, "Unknown:");
    AddSpacerLabel(detail);
    // Filled in the same slot order as the two caption arrays.
    for (int i = 0; i < 9; ++i) w.MaterialDetailLabels[i] = LeftLabel(detail, kDetailCreationTexts[i]);
    auto* buttons = HFrame(detail, kFill);
    TableButton(buttons, "&Replace\tGive the current entry another library material", w,
                GLTestWindow::ID_MATERIAL_REPLACE);
    TableButton(buttons, "&Add\tAppend an entry with a library material", w, GLTestWindow::ID_MATERIAL_ADD);
    TableButton(buttons, "Rem&ove\tRemove the current entry", w, GLTestWindow::ID_MATERIAL_REMOVE);
}

// Builds the surface browser and stores its widgets in the window for ShowSurface and
// FillSurfaceLists. It has previous and next arrows around an index field, the surface's value
// labels, a material field and three four-row lists for indices, texture coordinates and normals.
void BuildSurfaceGroup(GLTestWindow& w, FXComposite* column) {
    PageLabel(column, "Surfaces:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    w.SurfaceCountLabel = LeftLabel(column, "NumSurfaces: 0");
    // LAYOUT_FIX_X with x 0 pins the browser row at the left of the column instead of stretching
    // it.
    auto* browser = HFrame(column, LAYOUT_FIX_X, 0);
    const FXuint arrow = FRAME_RAISED | FRAME_THICK;
    (new FXArrowButton(browser, &w, GLTestWindow::ID_SURFACE_PREV, arrow | ARROW_LEFT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Previous surface");
    w.SurfaceIndexField = new FXTextField(browser, kIndexFieldColumns, &w, GLTestWindow::ID_SURFACE_INDEX, 0);
    (new FXArrowButton(browser, &w, GLTestWindow::ID_SURFACE_NEXT, arrow | ARROW_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Next surface");
    // ShowSurface later replaces these initial captions with shorter ones, such as "Unknown: 3".
    w.SurfaceUnknownLabel = LeftLabel(column, "surfaceUnknown: 0");
    auto* materialRow = HFrame(column, kFill);
    LeftLabel(materialRow, "surfaceMaterial:");
    w.SurfaceMaterialField = new FXTextField(materialRow, 3, &w, GLTestWindow::ID_SURFACE_MATERIAL, 0);
    w.SurfaceMaterialUnknownLabel = LeftLabel(column, "surfaceMaterialUnknown: 0");
    w.SurfaceNormalLabel = LeftLabel(column, "surfaceNormal: 0");
    w.SurfaceNumPointsLabel = LeftLabel(column, "surfaceNumPoints: 0");
    w.SurfaceFlagsLabel = LeftLabel(column, "surfaceFlags: 0");
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Indices: ");
    // The per-point lists send the same ID_INFO_LIST as the material list.
    w.SurfaceIndicesList = new FXList(column, &w, GLTestWindow::ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    w.SurfaceIndicesList->setNumVisible(4);
    AddSpacerLabel(column);
    LeftLabel(column, "Surface TextureCoords: ");
    w.SurfaceTexCoordsList = new FXList(column, &w, GLTestWindow::ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    w.SurfaceTexCoordsList->setNumVisible(4);
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Normals: ");
    w.SurfaceNormalsList = new FXList(column, &w, GLTestWindow::ID_INFO_LIST, LIST_NORMAL | LAYOUT_FILL_X);
    w.SurfaceNormalsList->setNumVisible(4);
}

// ---- material table ----

void GLTestWindow::FillMaterialList() {
    // Row i of the rebuilt list is Materials[i]. The first row becomes current but is not selected
    // or scrolled to; ShowCurrentMaterial does that.
    if (!MaterialList) return;
    MaterialList->clearItems();
    const int count = MaterialCount(Model);
    for (int i = 0; i < count; ++i) MaterialList->appendItem(Model.Materials[size_t(i)].NameText().c_str());
    if (count > 0) MaterialList->setCurrentItem(0);
}

void GLTestWindow::ShowCurrentMaterial(int position) {
    // Bounded by the list's rows, not the model. ShowMaterialEntry checks the model again, so a
    // row with no model entry is selected but shows no details.
    if (!MaterialList || position < 0 || position >= MaterialList->getNumItems()) return;
    MaterialList->setCurrentItem(position);
    // The old selection is killed first, so in the extended-selection list only this row ends up
    // selected.
    MaterialList->killSelection();
    MaterialList->selectItem(position);
    MaterialList->makeItemVisible(position);
    ShowMaterialEntry(position);
}

// Fills the ID field and the Unknown label from entry `position`, then the nine details from the
// library material with the same name. When no library holds that name, the details fall back to
// kDetailEmptyTexts.
void GLTestWindow::ShowMaterialEntry(int position) {
    if (!MaterialList || position < 0 || position >= MaterialCount(Model)) return;
    const ShpMaterialRef& entry = Model.Materials[size_t(position)];
    MaterialIdField->setText(FormatText("%i", int(entry.ID)));
    MaterialUnknownLabel->setText(FormatText("Unknown: %i", int(entry.Unknown)));

    const MatMaterial* m = Resources.FindMaterial(entry.NameText());
    if (!m) {
        for (int i = 0; i < 9; ++i) MaterialDetailLabels[i]->setText(kDetailEmptyTexts[i]);
        return;
    }
    // SPRFile is a fixed-size array that need not end in a zero. strnlen stops at its size, so a
    // name filling the whole array is still read within it.
    const std::string spr(m->SPRFile, strnlen(m->SPRFile, sizeof m->SPRFile));
    MaterialDetailLabels[0]->setText(FormatText("SPRFile: %s", spr.c_str()));
    // Colour returns false when the palette has no entry for the index. Each channel is scaled by
    // 0.015625, so 32 shows as 0.50 and 63 as 0.98.
    uint8_t rgb[3] = {0, 0, 0};
    if (Resources.GamePalette.Colour(m->Colour, rgb))
        MaterialDetailLabels[1]->setText(FormatText("Colour: %i (%.2f,%.2f,%.2f)", int(m->Colour),
                                                    rgb[0] * 0.015625, rgb[1] * 0.015625, rgb[2] * 0.015625));
    else
        MaterialDetailLabels[1]->setText(FormatText("Colour: %i (no colour)", int(m->Colour)));
    MaterialDetailLabels[2]->setText(FormatText("Unknown: %i", int(m->Unknown)));
    // Captions and fields differ in name here: AmbientLight1 shows Padding1, Transparency/Diffuse
    // 1 shows Padding2 and Ambient2 shows AmbientColour.
    MaterialDetailLabels[3]->setText(FormatText("AmbientLight1: %i", int(m->Padding1)));
    MaterialDetailLabels[4]->setText(FormatText("AmbientLight2: %i", int(m->AmbientLight)));
    MaterialDetailLabels[5]->setText(FormatText("Transparency/Diffuse 1: %i", int(m->Padding2)));
    MaterialDetailLabels[6]->setText(FormatText("Transparency/Diffuse 2: %i", int(m->Transparency)));
    MaterialDetailLabels[7]->setText(FormatText("Ambient2: %i", int(m->AmbientColour)));
    MaterialDetailLabels[8]->setText(FormatText("Shinniness2: %i", int(m->Shinniness)));
}

long GLTestWindow::onShowCurrentMaterialEntry(FXObject*, FXSelector, void*) {
    // With no list, or no current item (-1), nothing changes; the message still counts as handled.
    const int current = MaterialList ? MaterialList->getCurrentItem() : -1;
    if (current >= 0) ShowMaterialEntry(current);
    return 1;
}

long GLTestWindow::onSetMaterialId(FXObject*, FXSelector, void*) {
    const int current = MaterialList ? MaterialList->getCurrentItem() : -1;
    if (current < 0 || current >= MaterialCount(Model)) return 1;
    const ShpMaterialRef& entry = Model.Materials[size_t(current)];
    const long long id = FieldNumber(MaterialIdField);
    // A value outside 0 to 255, such as 300 or -1, puts the entry's stored ID back into the field
    // and changes nothing. No edit is made when the number equals the stored ID.
    if (id < 0 || id > 255) {
        MaterialIdField->setText(FormatText("%i", int(entry.ID)));
        return 1;
    }
    // Surfaces now find (or no longer find) this entry by its ID.
    if (entry.ID != uint8_t(id)) DoEdit(MaterialIdEdit(Model, current, uint8_t(id)));
    return 1;
}

long GLTestWindow::onReplaceMaterial(FXObject*, FXSelector, void*) {
    if (ChooseMaterial(*this, MaterialSelectorResult)) {
        // The current row is read after the dialog closes and is checked against the loaded
        // entries, so -1 or a row past them never reaches the edit.
        const int current = MaterialList->getCurrentItem();
        // The entry keeps its ID and Unknown; surfaces naming that ID get the new material.
        if (current >= 0 && current < MaterialCount(Model) &&
            DoEdit(ReplaceMaterialEdit(Model, current, MaterialSelectorResult)))
            MaterialList->setItemText(current, MaterialSelectorResult.c_str());  // as chosen
    }
    // Cleared whether or not a name was chosen, so the next run starts from an empty result.
    MaterialSelectorResult.clear();
    return 1;
}

long GLTestWindow::onAddMaterial(FXObject*, FXSelector, void*) {
    // The new entry (ID 0, Unknown 0) becomes the current one, ready for its ID.
    if (ChooseMaterial(*this, MaterialSelectorResult) && MaterialCount(Model) < 0xFFFF)
        DoEdit(AddMaterialEdit(Model, MaterialSelectorResult));
    MaterialSelectorResult.clear();
    return 1;
}

long GLTestWindow::onRemoveMaterial(FXObject*, FXSelector, void*) {
    const int count = MaterialCount(Model);
    const int current = MaterialList ? MaterialList->getCurrentItem() : -1;
    // Nothing is removed unless there is a current row within the loaded entries.
    if (current < 0 || current >= count) return 1;
    // The entry that followed the removed one (after the last entry, the new last one) is the
    // current item and the one shown.
    DoEdit(RemoveMaterialEdit(Model, current));
    return 1;
}

// ---- surfaces ----

void GLTestWindow::ShowSurface() {
    // An empty index field, or a model with no surfaces, leaves every surface widget as it is.
    if (!SurfaceIndexField || FieldEmpty(SurfaceIndexField)) return;
    const int count = SurfaceCount(Model);
    if (count == 0) return;
    // Given the clamped count. A negative result means no surface is shown and the widgets stay
    // unchanged.
    const long long s = CorrectBrowserIndex(SurfaceIndexField, count);
    if (s < 0) return;

    const ShpSurface& surface = Model.Surfaces[size_t(s)];
    SurfaceUnknownLabel->setText(FormatText("Unknown: %i", int(surface.Unknown)));
    SurfaceMaterialField->setText(FormatText("%i", int(surface.Material)));
    SurfaceMaterialUnknownLabel->setText(FormatText("MaterialUnknown: %i", int(surface.MaterialUnknown)));
    // Each component is divided by 16384, so 16384 shows as 1.00 and -8192 as -0.50.
    SurfaceNormalLabel->setText(FormatText("Normal: (%.2f,%.2f,%.2f)", surface.Normal[0] / 16384.0,
                                           surface.Normal[1] / 16384.0, surface.Normal[2] / 16384.0));
    SurfaceNumPointsLabel->setText(FormatText("NumPoints: %i", int(surface.NumPoints)));
    // The low 8 bits are read as signed: 255 shows as -1 and 128 as -128.
    SurfaceFlagsLabel->setText(FormatText("Flags: %i", int(int8_t(surface.Flags))));
    // Shows NumSurfaces as stored, not the clamped count used for browsing.
    SurfaceCountLabel->setText(FormatText("Number of Surfaces: %i", int(Model.NumSurfaces)));
    FillSurfaceLists(int(s));
}

void GLTestWindow::FillSurfaceLists(int s) {
    // The null check covers only the indices list, so the three lists must be built together.
    if (!SurfaceIndicesList) return;
    SurfaceNormalsList->clearItems();
    SurfaceTexCoordsList->clearItems();
    // All three lists are cleared before the range check, so an out-of-range `s` leaves them empty
    // instead of showing an older surface.
    SurfaceIndicesList->clearItems();
    if (s < 0 || s >= SurfaceCount(Model)) return;

    // Lists in a file may be shorter than NumPoints says, and an index may name no vertex:
    // only what is there is read.
    const ShpSurface& surface = Model.Surfaces[size_t(s)];
    const size_t n = surface.NumPoints;
    // Each vertex takes `stride` int16 values in Vertices, and the first three are shown. With
    // stride 4, index 5 reads Vertices[20] to Vertices[22].
    const size_t stride = Model.VertexStride;
    for (size_t k = 0; k < n && k < surface.Indices.size(); ++k) {
        const unsigned index = surface.Indices[k];
        const size_t first = size_t(index) * stride;
        // The vertex must be inside both NumVertices and the array; otherwise the raw index is
        // listed with "(no vertex)".
        if (index < Model.NumVertices && first + 3 <= Model.Vertices.size()) {
            const int16_t* w = &Model.Vertices[first];
            SurfaceIndicesList->appendItem(FormatText("%u (%i,%i,%i)", index, w[0], w[1], w[2]));
        } else {
            SurfaceIndicesList->appendItem(FormatText("%u (no vertex)", index));
        }
    }
    // A surface flagged without texture coordinates, or with an empty array, shows one placeholder
    // row instead.
    if (!surface.HasTextureCoords() || surface.TextureCoords.empty()) {
        SurfaceTexCoordsList->appendItem("<No TextureCoords>");
    } else {
        // Pairs stop at NumPoints or the last complete pair, whichever comes first. With NumPoints
        // 4 and 7 values, three pairs are listed.
        for (size_t k = 0; k < n && 2 * k + 1 < surface.TextureCoords.size(); ++k)
            SurfaceTexCoordsList->appendItem(
                FormatText("(%i,%i)", surface.TextureCoords[2 * k], surface.TextureCoords[2 * k + 1]));
    }
    // Triples stop the same way. With NumPoints 3 and 8 values, only k 0 and 1 are listed, since
    // the third triple needs index 8.
    for (size_t k = 0; k < n && 3 * k + 2 < surface.PointNormals.size(); ++k)
        SurfaceNormalsList->appendItem(FormatText("(%i,%i,%i)", surface.PointNormals[3 * k],
                                                  surface.PointNormals[3 * k + 1], surface.PointNormals[3 * k + 2]));
}

void GLTestWindow::NextSurface() {
    // Steps by the stored NumSurfaces, while ShowSurface clamps to the loaded surfaces. The
    // surface is redrawn only when the step returns true.
    if (StepBrowserField(SurfaceIndexField, Model.NumSurfaces, +1)) ShowSurface();
}

void GLTestWindow::PreviousSurface() {
    if (StepBrowserField(SurfaceIndexField, Model.NumSurfaces, -1)) ShowSurface();
}

long GLTestWindow::onShowSurface(FXObject*, FXSelector, void*) {
    ShowSurface();
    return 1;
}

long GLTestWindow::onStoreSurfaceMaterial(FXObject*, FXSelector, void*) {
    if (!SurfaceIndexField || FieldEmpty(SurfaceIndexField)) return 1;
    const int count = SurfaceCount(Model);
    if (count == 0) return 1;
    const long long s = CorrectBrowserIndex(SurfaceIndexField, count);
    // The low 8 bits, no range check: 300 stores 44, -1 stores 255, an empty field 0.
    const uint8_t material = uint8_t(FieldNumber(SurfaceMaterialField) & 0xFF);
    FillSurfaceLists(int(s));
    // The edit is made only when the byte differs from the surface's material. DoEdit receives
    // false as its second argument here.
    if (Model.Surfaces[size_t(s)].Material != material) DoEdit(SurfaceMaterialEdit(int(s), material), false);
    return 1;
}

long GLTestWindow::onNextSurface(FXObject*, FXSelector, void*) {
    NextSurface();
    return 1;
}

long GLTestWindow::onPreviousSurface(FXObject*, FXSelector, void*) {
    PreviousSurface();
    return 1;
}

}  // namespace moldrake
