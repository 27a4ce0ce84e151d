// The "&File Information" page: the material table (details from the libraries with swatches of
// their palette colours and the texture, "ID: ", the surfaces that use the entry, "Replace", "Add",
// "Remove") and the surface browser with its material drop-down and three per-point lists.
#include <algorithm>
#include <cstring>

#include "edit/FieldChecks.h"
#include "ui/FileInfoPanel.h"
#include "ui/FittedLabel.h"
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

// A drop-down's tip, on its field and on its arrow alike (the toolkit gives it to the field only).
void DropDownTip(FXComposite* dropDown, const char* tip) {
    for (FXWindow* part = dropDown->getFirst(); part; part = part->getNext()) {
        if (part->isMemberOf(FXMETACLASS(FXLabel))) static_cast<FXLabel*>(part)->setTipText(tip);
        if (part->isMemberOf(FXMETACLASS(FXTextField))) static_cast<FXTextField*>(part)->setTipText(tip);
    }
}

// The rows a list of this page shows in the smallest window; it shows more in a bigger one.
constexpr int kListRowsAtLeast = 3;
constexpr int kTextureSide = 48;  // the texture's picture, pixels a side
constexpr int kSwatchSide = 12;

FXList* SurfaceList(FXComposite* column, FXObject* target) {
    auto* list = new FXList(column, target, FileInfoPanel::ID_INFO_LIST, LIST_NORMAL | kFill);
    list->setNumVisible(kListRowsAtLeast);
    return list;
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


}  // namespace

void FileInfoPanel::ShowMaterialCreationTexts() {
    materialId_->setText("");
    materialUnknown_->setText("Unknown:");
    for (int i = 0; i < 9; ++i) materialDetails_[i]->setText(kDetailCreationTexts[i]);
    ShowSwatch(0, -1);
    ShowSwatch(1, -1);
    texture_->Clear();
    ShowMaterialUsers(-1);
}

void FileInfoPanel::ShowSwatch(int which, int index) {
    FXFrame* swatch = swatches_[which];
    uint8_t rgb[3] = {0, 0, 0};
    if (index < 0 || !doc_->Resources().GamePalette.Colour(index, rgb)) {
        if (swatch->shown()) swatch->hide();
        return;
    }
    // Six-bit components, as the textures take them.
    swatch->setBackColor(FXRGB(rgb[0] << 2, rgb[1] << 2, rgb[2] << 2));
    if (!swatch->shown()) swatch->show();
}

void FileInfoPanel::ShowMaterialUsers(int position) {
    materialUsers_->clearItems();
    const ShpModel& model = doc_->Model();
    std::vector<int> users;
    if (position >= 0) users = model.SurfacesUsingEntry(size_t(position));
    for (int s : users) materialUsers_->appendItem(FormatText("Surface %d", s), nullptr, (void*)(FXival)s);
    materialUsers_->setNumVisible(std::clamp(int(users.size()), 1, 12));
    if (users.empty()) {
        materialUsersLabel_->setText(position >= 0 ? "Used by no surface" : "Used by:");
        materialUsers_->disable();
    } else {
        materialUsersLabel_->setText(users.size() == 1 ? FXString("Used by 1 surface:")
                                                       : FormatText("Used by %d surfaces:", int(users.size())));
        materialUsers_->enable();
    }
}

long FileInfoPanel::onMaterialUser(FXObject*, FXSelector, void* data) {
    const FXint item = FXint(FXival(data));
    if (item < 0 || item >= materialUsers_->getNumItems()) return 1;
    const int surface = int(FXival(materialUsers_->getItemData(item)));
    surfaceChosen_ = true;
    surfaceIndex_->setText(FormatText("%d", surface));
    ShowSurface();
    return 1;
}

void FileInfoPanel::FillMaterialChoices() {
    surfaceMaterial_->clearItems();
    for (const std::string& choice : MaterialChoices(doc_->Model())) surfaceMaterial_->appendItem(choice.c_str());
    surfaceMaterial_->setNumVisible(std::clamp(surfaceMaterial_->getNumItems(), 1, 12));
}

bool FileInfoPanel::ChooseMaterial(bool replacing) {
    selectorResult_.clear();
    // Replacing an entry: its material is where the list starts.
    const int current = materialList_->getCurrentItem();
    std::string name;
    if (replacing && current >= 0 && current < MaterialCount(doc_->Model()))
        name = EntryName(doc_->Model().Materials[size_t(current)]);
    MaterialSelectorDialog dialog(getShell(), doc_->Resources(), &selectorResult_, name);
    const FXuint accepted = DialogSeam::RunModal(dialog);
    return accepted != 0 && !selectorResult_.empty();
}

void FileInfoPanel::BuildMaterialTableGroup(FXComposite* column) {
    PageLabel(column, "Materials:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    auto* frame = HFrame(column, kFill);
    // The list is as high as the details beside it less the texture's picture and the surfaces
    // that use the entry below it, and grows with the window.
    auto* listColumn = new FXVerticalFrame(frame, kFill, 0, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING);
    materialList_ = new FXList(listColumn, this, ID_INFO_LIST, LIST_EXTENDEDSELECT | kFill);
    materialList_->setNumVisible(kListRowsAtLeast);
    auto* textureRow = new FXHorizontalFrame(listColumn, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    texture_ = new TexturePicture(textureRow, kTextureSide, FRAME_SUNKEN);
    textureNote_ = new FittedLabel(textureRow, "", FittedLabel::CutEnd, 0, JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_CENTER_Y);
    materialUsersLabel_ = LeftLabel(listColumn, "Used by:");
    materialUsers_ = new FXListBox(listColumn, this, ID_MATERIAL_USERS, FRAME_SUNKEN | FRAME_THICK);
    DropDownTip(materialUsers_, "Show a surface that uses this material");

    auto* detail = new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, DEFAULT_SPACING,
                                       DEFAULT_SPACING);
    auto* idRow = HFrame(detail, LAYOUT_FILL_X);
    LeftLabel(idRow, "ID: ");
    materialId_ = new FXTextField(idRow, 3, this, ID_MATERIAL_ID, 0);
    materialUnknown_ = LeftLabel(detail, "Unknown:");
    AddSpacerLabel(detail);
    for (int i = 0; i < 9; ++i) {
        if (i == 1 || i == 2) {  // palette indices: the colour beside its number
            auto* row = HFrame(detail, LAYOUT_FILL_X);
            materialDetails_[i] = LeftLabel(row, kDetailCreationTexts[i]);
            swatches_[i - 1] = new FXFrame(row, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_CENTER_Y, 0, 0,
                                           kSwatchSide, kSwatchSide);
            swatches_[i - 1]->hide();
        } else {
            materialDetails_[i] = LeftLabel(detail, kDetailCreationTexts[i]);
        }
    }
    auto* buttons = HFrame(detail, LAYOUT_FILL_X);
    TableButton(buttons, "&Replace\tGive the current entry another library material", this, ID_MATERIAL_REPLACE);
    TableButton(buttons, "A&dd\tAppend an entry with a library material", this, ID_MATERIAL_ADD);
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
    auto* materialRow = HFrame(column, LAYOUT_FILL_X);
    LeftLabel(materialRow, "surfaceMaterial:");
    // Editable: an ID typed is checked as it is committed; a choice reads as its ID.
    surfaceMaterial_ = new FXComboBox(materialRow, 12, this, ID_SURFACE_MATERIAL,
                                      COMBOBOX_NORMAL | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    DropDownTip(surfaceMaterial_, "The surface's material: an ID of the table, or a choice of its entries");
    surfaceMaterialUnknown_ = LeftLabel(column, "surfaceMaterialUnknown: 0");
    surfaceNormal_ = LeftLabel(column, "surfaceNormal: 0");
    surfaceNumPoints_ = LeftLabel(column, "surfaceNumPoints: 0");
    surfaceFlags_ = LeftLabel(column, "surfaceFlags: 0");
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Indices: ");
    // The three lists share the column's height beyond its rows, equally.
    surfaceIndices_ = SurfaceList(column, this);
    AddSpacerLabel(column);
    LeftLabel(column, "Surface TextureCoords: ");
    surfaceTexCoords_ = SurfaceList(column, this);
    LeftLabel(column, " ");
    LeftLabel(column, "Surface Normals: ");
    surfaceNormals_ = SurfaceList(column, this);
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
    ShowMaterialUsers(position);
    if (!m) {
        for (int i = 0; i < 9; ++i) materialDetails_[i]->setText(kDetailEmptyTexts[i]);
        ShowSwatch(0, -1);
        ShowSwatch(1, -1);
        texture_->Clear();
        textureNote_->setText("");
        return;
    }
    ShowSwatch(0, m->Colour);
    ShowSwatch(1, m->Unknown);
    // A texture that is missing or cannot be read shows as an empty picture, with its name and
    // why beside it (the whole reason in the tip).
    SprImage image;
    Diagnostics unread;
    std::string note, why;
    if (m->SPRFile[0] && resources.LoadSprImage(m->SprText(), image, unread)) {
        texture_->Show(image, TexturePalette(image, resources.GamePalette));
    } else {
        texture_->Clear();
        Bytes bytes;
        if (!m->SPRFile[0]) {
        } else if (Diagnostics found; !resources.LoadResource(m->SprText(), bytes, found)) {
            note = m->SprText() + ": not in the working folder or the archives";
        } else {
            note = m->SprText() + ": not a texture that can be read";
            why = m->SprText() + ": " + Clause(unread.Error) + ".";
        }
    }
    textureNote_->setText(note.c_str());
    textureNote_->setTipText(why.c_str());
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

// An ID that is no number, out of 0..255 or another entry's is refused: the field shows the entry's
// ID again and the user is told why.
long FileInfoPanel::onSetMaterialId(FXObject*, FXSelector, void*) {
    const ShpModel& model = doc_->Model();
    const int current = materialList_->getCurrentItem();
    if (current < 0 || current >= MaterialCount(model)) return 1;
    const ShpMaterialRef& entry = model.Materials[size_t(current)];
    uint8_t id = 0;
    Diagnostics checked;
    const bool taken = CheckMaterialId(model, current, materialId_->getText().text(), id, checked);
    const int kept = entry.ID;
    materialId_->setText(FormatText("%i", taken ? int(id) : kept));
    if (!taken) {
        host_->TellUser("Material ID", EntryName(entry) + " keeps the ID " + std::to_string(kept) + ": " +
                                           Clause(checked.Error) + ".");
        return 1;
    }
    // Surfaces now find (or no longer find) this entry by its ID.
    if (entry.ID != id) DoEdit(*doc_, *host_, MaterialIdEdit(model, current, id));
    return 1;
}

long FileInfoPanel::onReplaceMaterial(FXObject*, FXSelector, void*) {
    if (ChooseMaterial(true)) {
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
    // Surfaces that find their material here would find none (or a later entry with the same ID):
    // the user hears how many and decides.
    const size_t users = doc_->Model().SurfacesUsingEntry(size_t(current)).size();
    if (users > 0) {
        const ShpMaterialRef& entry = doc_->Model().Materials[size_t(current)];
        const std::string question = std::to_string(users) + (users == 1 ? " surface uses " : " surfaces use ") +
                                     EntryName(entry) + " (ID " + std::to_string(entry.ID) +
                                     "): without the entry " + (users == 1 ? "it finds" : "they find") +
                                     " no material of the table and " + (users == 1 ? "is" : "are") +
                                     " drawn in another colour.\nRemove the entry all the same?";
        if (!DialogSeam::Ask(getShell(), "Remove Material", question)) return 1;
    }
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
    surfaceUnknown_->setText(("Kind: " + SurfaceKindText(surface.Unknown, model.Header.Version)).c_str());
    surfaceMaterial_->setText(MaterialChoiceText(model, surface.Material).c_str());
    surfaceMaterialUnknown_->setText(FormatText("MaterialUnknown: %i", int(surface.MaterialUnknown)));
    surfaceNormal_->setText(FormatText("Normal: (%.2f,%.2f,%.2f)", surface.Normal[0] / 16384.0,
                                       surface.Normal[1] / 16384.0, surface.Normal[2] / 16384.0));
    surfaceNumPoints_->setText(FormatText("NumPoints: %i", int(surface.NumPoints)));
    surfaceFlags_->setText(("Flags: " + FlagsText(surface.Flags)).c_str());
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
    surfaceChosen_ = true;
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
    surfaceChosen_ = true;
    ShowSurface();
    return 1;
}

// Each key typed in the field that makes it an ID of the material table stores the surface's
// material: one undo step for the run of typing, which Enter or the focus leaving the field ends.
// Text on its way to an ID ("", "-", an ID half typed) stores nothing; text that is still no
// material of the table when it is committed is refused: the run is taken back, the field shows
// the surface's material again and the user is told why.
long FileInfoPanel::onSurfaceMaterial(FXObject*, FXSelector sel, void*) {
    const bool committed = FXSELTYPE(sel) == SEL_COMMAND;
    const ShpModel& model = doc_->Model();
    const int count = SurfaceCount(model);
    if (!FieldEmpty(surfaceIndex_) && count > 0) {
        const int s = int(CorrectBrowserIndex(surfaceIndex_, count));
        FillSurfaceLists(s);
        uint8_t material = 0;
        Diagnostics checked;
        if (CheckSurfaceMaterial(model, surfaceMaterial_->getText().text(), material, checked)) {
            if (model.Surfaces[size_t(s)].Material != material) EditTyped(SurfaceMaterialEdit(s, material));
            if (committed) surfaceMaterial_->setText(MaterialChoiceText(doc_->Model(), material).c_str());
        } else if (committed) {
            doc_->RevertTyping(SurfaceMaterialEdit(s, 0));
            const int kept = doc_->Model().Surfaces[size_t(s)].Material;
            surfaceMaterial_->setText(MaterialChoiceText(doc_->Model(), uint8_t(kept)).c_str());
            host_->TellUser("Surface material",
                            "Surface " + std::to_string(s) + " keeps material " + std::to_string(kept) + ": " +
                                Clause(checked.Error) + ".");
        }
    }
    if (committed) doc_->CloseStep();
    return 1;
}

long FileInfoPanel::onNextSurface(FXObject*, FXSelector, void*) {
    surfaceChosen_ = true;
    StepSurface(+1);
    return 1;
}

long FileInfoPanel::onPreviousSurface(FXObject*, FXSelector, void*) {
    surfaceChosen_ = true;
    StepSurface(-1);
    return 1;
}

}  // namespace moldrake
