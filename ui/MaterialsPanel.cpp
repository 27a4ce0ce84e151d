// The "&Materials" page: browses and edits the three material libraries and saves them.
#include "ui/MaterialsPanel.h"

#include <fxkeys.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "common/Names.h"
#include "common/TextNumber.h"
#include "ui/ColourSelectorDialog.h"

namespace moldrake {

// clang-format off
FXDEFMAP(MaterialsPanel) MaterialsPanelMap[] = {
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_LIST_DOWNTOWN, MaterialsPanel::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_LIST_MOTHS, MaterialsPanel::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_LIST_MOTHS2, MaterialsPanel::onLibraryList),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_TABBOOK, MaterialsPanel::onLibraryTab),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_MOTHS, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_MOTHS2, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_MATERIAL_FIELD, MaterialsPanel::onStoreRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_PICK_COLOUR, MaterialsPanel::onPickColour),
    // A drag moves the fields along; its release (or a key, or the wheel) stores them.
    FXMAPFUNC(SEL_CHANGED, MaterialsPanel::ID_MATERIAL_SLIDER, MaterialsPanel::onSliderMoved),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_MATERIAL_SLIDER, MaterialsPanel::onSliderReleased),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_SAVE_CURRENT_LIBRARY, MaterialsPanel::onSaveCurrentLibrary),
};
// clang-format on

FXIMPLEMENT(MaterialsPanel, FXHorizontalFrame, MaterialsPanelMap, ARRAYNUMBER(MaterialsPanelMap))

namespace {

// The three library "Save" buttons share Alt+V: the one of the library in front.
const FXHotKey kSaveKeys[2] = {MKUINT(KEY_v, ALTMASK), MKUINT(KEY_V, ALTMASK)};
const char* const kSaveLabels[3] = {"Sa&ve", "Sa&ve", "Sa&ve (may not work correctly)"};
const char* const kSliderTips[4] = {"AmbientLight: 0 to 64 (64 is full strength)",
                                    "Transparency: 0 to 64 (64 is fully transparent)",
                                    "AmbientColour: 0 to 64 (64 is full strength)",
                                    "Shinniness: 0 to 64 (64 is the shiniest)"};

// Editor rows, top to bottom: the label, the field's columns, and whether a slider follows.
struct EditorRow {
    const char* Label;
    int Columns;
    bool Slider;
};
const EditorRow kEditorRows[MaterialsPanel::kRows] = {
    {"Name: ", 16, false},         {"SPR File: ", 12, false},     {"Colour: ", 3, false},
    {"Unknown: ", 5, false},       {"Unknown1: ", 5, false},      {"Unknown2: ", 5, false},
    {"Padding?: ", 5, false},      {"AmbientLight: ", 5, true},   {"Padding?: ", 5, false},
    {"Transparency: ", 5, true},   {"Padding?: ", 5, false},      {"AmbientColour: ", 5, true},
    {"Padding?: ", 5, false},      {"Shinniness: ", 5, true},     {"Padding?: ", 5, false},
    {"Unknown: ", 5, false},       {"Padding?: ", 5, false},      {"HasTransparency: ", 5, false},
};
constexpr int kNameRow = int(MaterialsPanel::Row::Name);
constexpr int kSprRow = int(MaterialsPanel::Row::SPRFile);
constexpr int kColourRow = int(MaterialsPanel::Row::Colour);
constexpr MaterialsPanel::Row kSliderRows[4] = {MaterialsPanel::Row::AmbientLight, MaterialsPanel::Row::Transparency,
                                                MaterialsPanel::Row::AmbientColour, MaterialsPanel::Row::Shinniness};

// The eight-bit fields of rows 3, 4 and 7 to 18 (rows 5 and 6 hold the two sixteen-bit ones).
uint8_t* ByteField(MatMaterial& m, int row) {
    switch (row) {
        case 2: return &m.Colour;
        case 3: return &m.Unknown;
        case 6: return &m.Padding1;
        case 7: return &m.AmbientLight;
        case 8: return &m.Padding2;
        case 9: return &m.Transparency;
        case 10: return &m.Padding3;
        case 11: return &m.AmbientColour;
        case 12: return &m.Padding4;
        case 13: return &m.Shinniness;
        case 14: return &m.Padding5;
        case 15: return &m.Unknown3;
        case 16: return &m.Padding6;
        case 17: return &m.HasTransparency;
        default: return nullptr;
    }
}

uint16_t* WordField(MatMaterial& m, int row) {
    switch (row) {
        case 4: return &m.Unknown1;
        case 5: return &m.Unknown2;
        default: return nullptr;
    }
}

// Copies the first `width` characters of `text`; the rest of the array becomes NUL.
template <size_t N>
void CopyFixed(char (&to)[N], const std::string& text, size_t width) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), width));
}

bool SameRecord(const MatMaterial& a, const MatMaterial& b) {
    auto fields = [](const MatMaterial& m) {
        return std::make_tuple(m.NameText(), m.SprText(), m.Colour, m.Unknown, m.Unknown1, m.Unknown2, m.Padding1,
                               m.AmbientLight, m.Padding2, m.Transparency, m.Padding3, m.AmbientColour, m.Padding4,
                               m.Shinniness, m.Padding5, m.Unknown3, m.Padding6, m.HasTransparency);
    };
    return fields(a) == fields(b) && std::memcmp(a.Name, b.Name, sizeof a.Name) == 0;
}

// The records a library really holds (the count and the array agree in a parsed library).
int RecordCount(const MatLibrary& library) {
    return int(std::min<size_t>(library.NumRecords, library.Records.size()));
}

}  // namespace

MaterialsPanel* MaterialsPanel::Add(FXTabBook* book, Document& doc, PanelHost& host) {
    FXTabItem* tab = new FXTabItem(book, "&Materials");
    auto* panel = new MaterialsPanel(book, doc, host);
    tab->disable();  // until the libraries are loaded
    return panel;
}

MaterialsPanel::MaterialsPanel(FXComposite* book, Document& doc, PanelHost& host)
    : FXHorizontalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10), doc_(&doc), host_(&host) {
    libraryBook_ = new FXTabBook(this, this, ID_LIBRARY_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10,
                                 10, 10);
    for (int i = 0; i < 3; ++i) {
        new FXTabItem(libraryBook_, LibraryFileName(i));
        auto* frame = new FXVerticalFrame(libraryBook_, FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10,
                                          10, 10, 10);
        lists_[i] = new FXList(frame, this, FXSelector(ID_LIBRARY_LIST_DOWNTOWN + i),
                               LIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
        lists_[i]->setNumVisible(10);  // at least; the list fills the page's height
        saveButtons_[i] = new FXButton(frame, kSaveLabels[i], nullptr, this, FXSelector(ID_LIBRARY_SAVE_DOWNTOWN + i),
                                       FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 5, 5);
        saveButtons_[i]->setTipText(
            (std::string("Write ") + LibraryFileName(i) + " into the working folder (Alt+V)").c_str());
    }

    auto* editor = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // Takes the spare height, so the rows sit at the bottom of the editor.
    new FXHorizontalFrame(editor, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
    int slider = 0;
    for (int row = 0; row < kRows; ++row) {
        // No padding above and below: eighteen rows must fit the window's height.
        auto* line = new FXHorizontalFrame(editor, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 0);
        const EditorRow& r = kEditorRows[row];
        new FXLabel(line, r.Label, nullptr, r.Slider ? JUSTIFY_LEFT : JUSTIFY_LEFT | LAYOUT_FILL_X);
        fields_[row] = new FXTextField(line, r.Columns, this, ID_MATERIAL_FIELD, r.Slider ? LAYOUT_RIGHT : 0);
        if (row == kColourRow) {
            new FXButton(line, "...\tChoose the colour from the palette", nullptr, this, ID_PICK_COLOUR,
                         FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4, 1, 1);
        }
        if (r.Slider) {
            sliders_[slider] = new FXSlider(line, this, ID_MATERIAL_SLIDER,
                                            SLIDER_HORIZONTAL | SLIDER_ARROW_UP | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
                                            100, 0);
            sliders_[slider]->setRange(0, 64);
            sliders_[slider]->setTipText(kSliderTips[slider]);
            ++slider;
        }
    }
    for (FXHotKey key : kSaveKeys) AddShortcut(this, key, ID_SAVE_CURRENT_LIBRARY);
    doc_->AddListener(this);
}

MaterialsPanel::~MaterialsPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    for (FXHotKey key : kSaveKeys) RemoveShortcut(this, key);
}

FXTabItem* MaterialsPanel::LibraryTab(int library) const {
    return dynamic_cast<FXTabItem*>(libraryBook_->childAtIndex(2 * library));
}

FXSlider* MaterialsPanel::Slider(Row row) const {
    for (int s = 0; s < 4; ++s)
        if (kSliderRows[s] == row) return sliders_[s];
    return nullptr;
}

void MaterialsPanel::DocumentChanged(const DocumentChange& change) {
    switch (change.What) {
        case DocumentChange::ResourcesReloaded:
            TabItem()->enable();
            FillLibraryLists();
            MarkUnsavedLibraries();
            break;
        case DocumentChange::LibraryRecord: {
            // Fields being stored keep what was typed; otherwise (a rename, undo, redo) the record's
            // item shows its name, becomes current, and the editor shows it when its tab is current.
            const int library = change.Library;
            if (storing_ || library < 0 || library > 2) break;
            FXList* list = lists_[library];
            if (change.Index < 0 || change.Index >= list->getNumItems()) break;
            list->setItemText(change.Index, doc_->Library(library).Records[size_t(change.Index)].NameText().c_str());
            list->setCurrentItem(change.Index);
            list->killSelection();
            list->selectItem(change.Index);
            list->makeItemVisible(change.Index);
            if (libraryBook_->getCurrent() == library) ShowRecord(change.Index, library);
            break;
        }
        case DocumentChange::SaveState:
            MarkUnsavedLibraries();
            break;
        case DocumentChange::ModelReplaced:
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::BoundingBox:
            break;
    }
}

void MaterialsPanel::MarkUnsavedLibraries() {
    for (int i = 0; i < 3; ++i)
        LibraryTab(i)->setText((std::string(LibraryFileName(i)) + (doc_->IsModified(i) ? " *" : "")).c_str());
}

void MaterialsPanel::FillLibraryLists() {
    for (int i = 0; i < 3; ++i) {
        FXList* list = lists_[i];
        const MatLibrary& library = doc_->Library(i);
        list->clearItems();
        const int count = RecordCount(library);
        for (int r = 0; r < count; ++r) list->appendItem(library.Records[r].NameText().c_str());
        if (count > 0) {
            list->setCurrentItem(0);
            list->selectItem(0);
        }
    }
    // The editor shows the record a store would write to: the current tab's current record.
    const int library = libraryBook_->getCurrent();
    if (library >= 0 && library < 3 && RecordCount(doc_->Library(library)) > 0)
        ShowRecord(lists_[library]->getCurrentItem(), library);
}

void MaterialsPanel::ShowRecord(int position, int library) {
    if (library < 0 || library > 2) return;
    const MatLibrary& lib = doc_->Library(library);
    if (position < 0 || position >= RecordCount(lib)) return;
    MatMaterial r = lib.Records[size_t(position)];

    fields_[kNameRow]->setText(r.NameText().c_str());
    fields_[kSprRow]->setText(r.SprText().c_str());
    for (int row = 2; row < kRows; ++row) {
        unsigned value = 0;
        if (uint8_t* b = ByteField(r, row)) value = *b;
        if (uint16_t* w = WordField(r, row)) value = *w;
        fields_[row]->setText(FXStringVal(FXuint(value)));
    }
    // A byte above 64 leaves its slider at the end of its range; the field shows the true value.
    for (int s = 0; s < 4; ++s) sliders_[s]->setValue(*ByteField(r, int(kSliderRows[s])));
}

long MaterialsPanel::onLibraryList(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIBRARY_LIST_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    FXList* list = lists_[library];
    const int position = list->getCurrentItem();
    if (position < 0) return 1;
    list->selectItem(position);
    ShowRecord(position, library);
    return 1;
}

long MaterialsPanel::onLibraryTab(FXObject*, FXSelector, void*) {
    const int library = libraryBook_->getCurrent();
    if (library < 0 || library > 2) return 1;
    ShowRecord(lists_[library]->getCurrentItem(), library);
    return 1;
}

void MaterialsPanel::SlidersToFields() {
    for (int s = 0; s < 4; ++s) fields_[int(kSliderRows[s])]->setText(FXStringVal(sliders_[s]->getValue()));
}

long MaterialsPanel::onSliderMoved(FXObject*, FXSelector, void*) {
    SlidersToFields();
    return 1;
}

long MaterialsPanel::onSliderReleased(FXObject*, FXSelector, void*) {
    SlidersToFields();
    StoreRecord();
    return 1;
}

long MaterialsPanel::onStoreRecord(FXObject*, FXSelector, void*) {
    StoreRecord();
    return 1;
}

void MaterialsPanel::StoreRecord() {
    const int library = libraryBook_->getCurrent();
    if (library < 0 || library > 2) return;
    const MatLibrary& lib = doc_->Library(library);
    const int position = lists_[library]->getCurrentItem();
    if (position < 0 || position >= RecordCount(lib)) return;

    const MatMaterial& before = lib.Records[size_t(position)];
    const std::string name = fields_[kNameRow]->getText().text();
    if (!SameMaterialName(name, before.NameText())) {
        // A rename keeps the record's other values: edits of other fields not stored before it
        // are dropped, and the fields show the record again. The renamed record stays current.
        DoEdit(*doc_, *host_, LibraryRecordEdit(library, position, lib.Renamed(size_t(position), name), "Rename material"));
        return;
    }

    MatMaterial r = before;
    CopyFixed(r.SPRFile, std::string(fields_[kSprRow]->getText().text()), 12);
    for (int row = 2; row < kRows; ++row) {
        const long long value = TextToInteger(fields_[row]->getText().text());
        if (uint8_t* b = ByteField(r, row)) *b = uint8_t(value);    // the low 8 bits
        if (uint16_t* w = WordField(r, row)) *w = uint16_t(value);  // the low 16 bits
    }
    if (SameRecord(before, r)) return;
    storing_ = true;
    DoEdit(*doc_, *host_, LibraryRecordEdit(library, position, r, "Material values"));
    storing_ = false;
}

long MaterialsPanel::onPickColour(FXObject*, FXSelector, void*) {
    // The number as typed, not cut to a byte: a colour outside the palette comes back unchanged.
    const long long typed = TextToInteger(fields_[kColourRow]->getText().text());
    ColourSelectorDialog dialog(getShell(), doc_->Resources().GamePalette, int(int32_t(uint32_t(typed))));
    if (Seams::RunModal(dialog)) {
        fields_[kColourRow]->setText(FXStringVal(dialog.Selected));
        StoreRecord();
    }
    return 1;
}

long MaterialsPanel::onSaveLibrary(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIBRARY_SAVE_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    const std::string file = LibraryFileName(library);
    Diagnostics diag;
    doc_->SaveLibrary(library, diag);
    if (!host_->TellUser("Save " + file, diag,
                         {"", "Any file that was there is unchanged; the edits are still in memory.", ""})) {
        host_->ShowStatus("Could not save " + file);
        return 1;
    }
    host_->ShowStatus("Saved " + file);
    return 1;
}

// Alt+V: the "Save" of the library in front, while this page is in front and the button enabled.
long MaterialsPanel::onSaveCurrentLibrary(FXObject*, FXSelector, void*) {
    const int library = libraryBook_->getCurrent();
    if (!PageInFront(this) || library < 0 || library > 2 || !saveButtons_[library]->isEnabled()) return 1;
    return handle(saveButtons_[library], FXSEL(SEL_COMMAND, ID_LIBRARY_SAVE_DOWNTOWN + library), nullptr);
}

}  // namespace moldrake
