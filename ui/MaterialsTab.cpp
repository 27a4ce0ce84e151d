// The "&Materials" tab: browses and edits the three material libraries and saves them.
//
// The current library is the one whose tab is current in the inner tab book; its current record
// is the current item of that tab's list (items are the record names in record order).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "ui/GLTestWindow.h"
#include "ui/Seams.h"
#include "common/Names.h"
#include "common/TextNumber.h"
#include "ui/ColourSelectorDialog.h"

namespace moldrake {

namespace {

const char* const kLibraryTabs[3] = {"DOWNTOWN.MAT", "MOTHS.MAT", "MOTHS2.MAT"};
const char* const kSaveLabels[3] = {"Sa&ve", "Sa&ve", "Sa&ve (may not work correctly)"};

// Editor rows, top to bottom: the label, the field's columns, and whether a slider follows.
struct EditorRow {
    const char* Label;
    int Columns;
    bool Slider;
};
const EditorRow kRows[18] = {
    {"Name: ", 16, false},         {"SPR File: ", 12, false},     {"Colour: ", 3, false},
    {"Unknown: ", 5, false},       {"Unknown1: ", 5, false},      {"Unknown2: ", 5, false},
    {"Padding?: ", 5, false},      {"AmbientLight: ", 5, true},   {"Padding?: ", 5, false},
    {"Transparency: ", 5, true},   {"Padding?: ", 5, false},      {"AmbientColour: ", 5, true},
    {"Padding?: ", 5, false},      {"Shinniness: ", 5, true},     {"Padding?: ", 5, false},
    {"Unknown: ", 5, false},       {"Padding?: ", 5, false},      {"HasTransparency: ", 5, false},
};
constexpr int kNameRow = 0;
constexpr int kSprRow = 1;
constexpr int kColourRow = 2;
constexpr int kSliderRows[4] = {7, 9, 11, 13};  // AmbientLight, Transparency, AmbientColour, Shinniness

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

void GLTestWindow::BuildMaterialsTab() {
    MaterialsTab = new FXTabItem(TabBook, "&Materials");
    auto* page = new FXHorizontalFrame(TabBook, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);

    LibraryTabBook = new FXTabBook(page, this, ID_LIBRARY_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10,
                                   10, 10, 10);
    for (int i = 0; i < 3; ++i) {
        new FXTabItem(LibraryTabBook, kLibraryTabs[i]);
        auto* frame = new FXVerticalFrame(LibraryTabBook, FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                                          10, 10, 10, 10);
        LibraryLists[i] = new FXList(frame, this, FXSelector(ID_LIBRARY_LIST_DOWNTOWN + i),
                                     LIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
        LibraryLists[i]->setNumVisible(40);
        LibrarySaveButtons[i] =
            new FXButton(frame, kSaveLabels[i], nullptr, this, FXSelector(ID_LIBRARY_SAVE_DOWNTOWN + i),
                         FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 5, 5);
    }

    auto* editor = new FXVerticalFrame(page, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // Takes the spare height, so the rows sit at the bottom of the editor.
    new FXHorizontalFrame(editor, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
    int slider = 0;
    for (int row = 0; row < 18; ++row) {
        // No padding above and below: eighteen rows must fit the window's height.
        auto* line = new FXHorizontalFrame(editor, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 0);
        const EditorRow& r = kRows[row];
        new FXLabel(line, r.Label, nullptr, r.Slider ? JUSTIFY_LEFT : JUSTIFY_LEFT | LAYOUT_FILL_X);
        MaterialFields[row] = new FXTextField(line, r.Columns, this, ID_MATERIAL_FIELD, r.Slider ? LAYOUT_RIGHT : 0);
        if (row == kColourRow) {
            new FXButton(line, "...\tChoose the colour from the palette", nullptr, this, ID_PICK_COLOUR, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4,
                         1, 1);
        }
        if (r.Slider) {
            MaterialSliders[slider] =
                new FXSlider(line, this, ID_MATERIAL_SLIDER,
                             SLIDER_HORIZONTAL | SLIDER_ARROW_UP | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0, 100, 0);
            MaterialSliders[slider]->setRange(0, 64);
            ++slider;
        }
    }
    MaterialsTab->disable();
}

MatLibrary& GLTestWindow::LibraryAt(int library) {
    return library == 0 ? Resources.DowntownLibrary : library == 1 ? Resources.MothsLibrary : Resources.Moths2Library;
}

void GLTestWindow::FillLibraryLists() {
    for (int i = 0; i < 3; ++i) {
        FXList* list = LibraryLists[i];
        if (!list) return;
        const MatLibrary& library = LibraryAt(i);
        list->clearItems();
        const int count = RecordCount(library);
        for (int r = 0; r < count; ++r) list->appendItem(library.Records[r].NameText().c_str());
        if (count > 0) {
            list->setCurrentItem(0);
            list->selectItem(0);
        }
    }
    // The editor shows the record a store would write to: the current tab's current record.
    const int library = LibraryTabBook->getCurrent();
    if (library >= 0 && library < 3 && RecordCount(LibraryAt(library)) > 0) {
        ShowLibraryMaterial(LibraryLists[library]->getCurrentItem(), library);
    }
}

void GLTestWindow::ShowLibraryMaterial(int position, int library) {
    if (library < 0 || library > 2 || !MaterialFields[0]) return;
    MatLibrary& lib = LibraryAt(library);
    if (position < 0 || position >= RecordCount(lib)) return;
    MatMaterial& r = lib.Records[position];

    MaterialFields[kNameRow]->setText(r.NameText().c_str());
    MaterialFields[kSprRow]->setText(r.SprText().c_str());
    for (int row = 2; row < 18; ++row) {
        unsigned value = 0;
        if (uint8_t* b = ByteField(r, row)) value = *b;
        if (uint16_t* w = WordField(r, row)) value = *w;
        MaterialFields[row]->setText(FXStringVal(FXuint(value)));
    }
    // A byte above 64 leaves its slider at the end of its range; the field shows the true value.
    for (int s = 0; s < 4; ++s) MaterialSliders[s]->setValue(*ByteField(r, kSliderRows[s]));
}

long GLTestWindow::onLibraryList(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIBRARY_LIST_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    FXList* list = LibraryLists[library];
    const int position = list->getCurrentItem();
    if (position < 0) return 1;
    list->selectItem(position);
    ShowLibraryMaterial(position, library);
    return 1;
}

long GLTestWindow::onShowTabMaterial(FXObject*, FXSelector, void*) {
    const int library = LibraryTabBook->getCurrent();
    if (library < 0 || library > 2) return 1;
    ShowLibraryMaterial(LibraryLists[library]->getCurrentItem(), library);
    return 1;
}

long GLTestWindow::onSlidersToFields(FXObject*, FXSelector, void*) {
    for (int s = 0; s < 4; ++s) {
        MaterialFields[kSliderRows[s]]->setText(FXStringVal(MaterialSliders[s]->getValue()));
    }
    return 1;
}

long GLTestWindow::onStoreLibraryMaterial(FXObject*, FXSelector, void*) {
    StoreLibraryMaterial();
    return 1;
}

void GLTestWindow::StoreLibraryMaterial() {
    const int library = LibraryTabBook->getCurrent();
    if (library < 0 || library > 2) return;
    MatLibrary& lib = LibraryAt(library);
    const int position = LibraryLists[library]->getCurrentItem();
    if (position < 0 || position >= RecordCount(lib)) return;

    const MatMaterial& before = lib.Records[position];
    const std::string name = MaterialFields[kNameRow]->getText().text();
    if (!SameMaterialName(name, before.NameText())) {
        // A rename keeps the record's other values: edits of other fields not stored before it
        // are dropped, and the fields show the record again. The renamed record stays current.
        DoEdit(LibraryRecordEdit(library, position, lib.Renamed(size_t(position), name), "Rename material"));
        return;
    }

    MatMaterial r = before;
    CopyFixed(r.SPRFile, std::string(MaterialFields[kSprRow]->getText().text()), 12);
    for (int row = 2; row < 18; ++row) {
        const long long value = TextToInteger(MaterialFields[row]->getText().text());
        if (uint8_t* b = ByteField(r, row)) *b = uint8_t(value);    // the low 8 bits
        if (uint16_t* w = WordField(r, row)) *w = uint16_t(value);  // the low 16 bits
    }
    if (!SameRecord(before, r)) DoEdit(LibraryRecordEdit(library, position, r, "Material values"), false);
}

long GLTestWindow::onPickColour(FXObject*, FXSelector, void*) {
    // The number as typed, not cut to a byte: a colour outside the palette comes back unchanged.
    const long long typed = TextToInteger(MaterialFields[kColourRow]->getText().text());
    ColourSelectorDialog dialog(this, int(int32_t(uint32_t(typed))));
    if (Seams::RunModal(dialog)) {
        MaterialFields[kColourRow]->setText(FXStringVal(dialog.Selected));
        StoreLibraryMaterial();
    }
    return 1;
}

long GLTestWindow::onSaveLibrary(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIBRARY_SAVE_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    const std::string file = kLibraryTabs[library];
    Diagnostics diag;
    LibraryAt(library).Save(file, diag);
    if (!TellUser("Save " + file, diag, {"", "Any file that was there is unchanged; the edits are still in memory.", ""})) {
        ShowStatus("Could not save " + file);
        return 1;
    }
    NoteSaved(Edited(int(Edited::Downtown) + library));
    ShowStatus("Saved " + file);
    return 1;
}

}  // namespace moldrake
