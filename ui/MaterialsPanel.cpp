// The "&Materials" page: browses and edits the three material libraries and saves them.
#include "ui/MaterialsPanel.h"

#include <fxkeys.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "common/Diagnostics.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/TextNumber.h"
#include "edit/FieldChecks.h"
#include "resources/ImageImport.h"
#include "resources/NewMaterials.h"
#include "resources/ResArchive.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/FittedLabel.h"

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
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_NEW, MaterialsPanel::onNewRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_DUPLICATE, MaterialsPanel::onDuplicateRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_DELETE, MaterialsPanel::onDeleteRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_PICK_TEXTURE, MaterialsPanel::onPickTexture),
    FXMAPFUNC(SEL_CHANGED, MaterialsPanel::ID_FILTER, MaterialsPanel::onFilter),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_FILTER, MaterialsPanel::onFilter),
    FXMAPFUNC(SEL_KEYPRESS, MaterialsPanel::ID_FILTER, MaterialsPanel::onFilterKey),
    FXMAPFUNCS(SEL_COMMAND, MaterialsPanel::ID_SHORTCUT_NEW, MaterialsPanel::ID_SHORTCUT_DELETE,
               MaterialsPanel::onRecordShortcut),
    // A list offers its key presses to its target first: letters are the type-ahead.
    FXMAPFUNC(SEL_KEYPRESS, MaterialsPanel::ID_LIBRARY_LIST_DOWNTOWN, MaterialsPanel::onListKey),
    FXMAPFUNC(SEL_KEYPRESS, MaterialsPanel::ID_LIBRARY_LIST_MOTHS, MaterialsPanel::onListKey),
    FXMAPFUNC(SEL_KEYPRESS, MaterialsPanel::ID_LIBRARY_LIST_MOTHS2, MaterialsPanel::onListKey),
};
// clang-format on

FXIMPLEMENT(MaterialsPanel, FXHorizontalFrame, MaterialsPanelMap, ARRAYNUMBER(MaterialsPanelMap))

namespace {

// The three library "Save" buttons share Ctrl+Shift+S: the one of the library in front. (Every Alt
// letter of "Save" belongs to the menus or the window's buttons.)
const FXHotKey kSaveKeys[2] = {MKUINT(KEY_s, CONTROLMASK | SHIFTMASK), MKUINT(KEY_S, CONTROLMASK | SHIFTMASK)};
// So do "New" (Alt+W), "Duplicate" (Alt+C) and "Delete" (Alt+D; the Delete key in a list deletes
// too); "Texture..." (Alt+R) acts only on this page too.
const std::pair<FXHotKey, FXSelector> kRecordKeys[8] = {
    {MKUINT(KEY_w, ALTMASK), MaterialsPanel::ID_SHORTCUT_NEW},       {MKUINT(KEY_W, ALTMASK), MaterialsPanel::ID_SHORTCUT_NEW},
    {MKUINT(KEY_c, ALTMASK), MaterialsPanel::ID_SHORTCUT_DUPLICATE}, {MKUINT(KEY_C, ALTMASK), MaterialsPanel::ID_SHORTCUT_DUPLICATE},
    {MKUINT(KEY_r, ALTMASK), MaterialsPanel::ID_SHORTCUT_TEXTURE},   {MKUINT(KEY_R, ALTMASK), MaterialsPanel::ID_SHORTCUT_TEXTURE},
    {MKUINT(KEY_d, ALTMASK), MaterialsPanel::ID_SHORTCUT_DELETE},    {MKUINT(KEY_D, ALTMASK), MaterialsPanel::ID_SHORTCUT_DELETE}};
const char* const kSaveLabels[3] = {"Save", "Save", "Save (may not work correctly)"};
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
constexpr int kUnknownRow = int(MaterialsPanel::Row::Unknown);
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
    // The filter over the three libraries, above their tabs.
    auto* libraries = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* filterLine = new FXHorizontalFrame(libraries, LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 0, 0);
    new FXLabel(filterLine, "Filter:", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
    filter_ = new FXTextField(filterLine, 12, this, ID_FILTER, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_CENTER_Y);
    filter_->setTipText("Show only the materials whose name or SPR file holds this text, in all three libraries "
                        "(Escape shows them all)");
    filterCount_ = new FXLabel(filterLine, "", nullptr, JUSTIFY_LEFT | LAYOUT_CENTER_Y);
    libraryBook_ = new FXTabBook(libraries, this, ID_LIBRARY_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10,
                                 10, 10, 10);
    for (int i = 0; i < 3; ++i) {
        new FXTabItem(libraryBook_, LibraryFileName(i));
        auto* frame = new FXVerticalFrame(libraryBook_, FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10,
                                          10, 10, 10);
        lists_[i] = new FXList(frame, this, FXSelector(ID_LIBRARY_LIST_DOWNTOWN + i),
                               LIST_SINGLESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
        lists_[i]->setNumVisible(10);  // at least; the list fills the page's height
        auto* commands = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
        const char* const labels[3] = {"Ne&w\tA new material at the end of the library, named NEW (type its name)",
                                       "Dupli&cate\tA copy of the material shown, at the end of the library",
                                       "&Delete\tTakes the material shown out of the library (Delete in the list)"};
        for (int b = 0; b < 3; ++b)
            recordButtons_[i][b] = new FXButton(commands, labels[b], nullptr, this, FXSelector(ID_RECORD_NEW + b),
                                                FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 6, 6, 3, 3);
        saveButtons_[i] = new FXButton(frame, kSaveLabels[i], nullptr, this, FXSelector(ID_LIBRARY_SAVE_DOWNTOWN + i),
                                       FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 5, 5);
        saveButtons_[i]->setTipText(
            (std::string("Write ") + LibraryFileName(i) + " into the working folder (Ctrl+Shift+S)").c_str());
    }

    // As wide as its rows: a wider window gives the room to the lists, and labels stay by their fields.
    auto* editor = new FXVerticalFrame(this, LAYOUT_FILL_Y);
    // Takes the spare height, so the rows sit at the bottom of the editor.
    new FXHorizontalFrame(editor, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
    // The texture of the record shown, above its rows.
    auto* texture = new FXHorizontalFrame(editor, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 4);
    previewImage_ = new FXImage(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, kPictureSide, kPictureSide);
    preview_ = new FXImageFrame(texture, previewImage_, FRAME_SUNKEN | FRAME_THICK, 0, 0, 0, 0, 0, 0, 0, 0);
    previewLabel_ = new FittedLabel(texture, "No texture", FittedLabel::CutEnd, 0,
                                    JUSTIFY_LEFT | LAYOUT_CENTER_Y | LAYOUT_FILL_X);
    int slider = 0;
    for (int row = 0; row < kRows; ++row) {
        // No padding above and below: eighteen rows must fit the window's height.
        auto* line = new FXHorizontalFrame(editor, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 0);
        const EditorRow& r = kEditorRows[row];
        new FXLabel(line, r.Label, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
        if (row == kColourRow || row == kUnknownRow) {
            swatches_[row == kColourRow ? 0 : 1] =
                new FXLabel(line, "", nullptr, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 24, 0, 0, 0, 0, 0);
        }
        // In a slider row the number comes before its slider, which sits at the right.
        fields_[row] = new FXTextField(line, r.Columns, this, ID_MATERIAL_FIELD, 0);
        if (row == kSprRow) {
            textureButton_ = new FXButton(line, "Textu&re...\tMake a texture of a picture (PNG, JPEG, BMP, TGA) in "
                                                "the working folder, for this material",
                                          nullptr, this, ID_PICK_TEXTURE, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4,
                                          4, 1, 1);
        }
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
    for (const auto& [key, id] : kRecordKeys) AddShortcut(this, key, id);
    doc_->AddListener(this);
}

MaterialsPanel::~MaterialsPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    for (FXHotKey key : kSaveKeys) RemoveShortcut(this, key);
    for (const auto& shortcut : kRecordKeys) RemoveShortcut(this, shortcut.first);
    preview_->setImage(nullptr);
    delete previewImage_;
}

FXLabel* MaterialsPanel::Swatch(Row row) const {
    return row == Row::Colour ? swatches_[0] : row == Row::Unknown ? swatches_[1] : nullptr;
}

FXTabItem* MaterialsPanel::LibraryTab(int library) const {
    return dynamic_cast<FXTabItem*>(libraryBook_->childAtIndex(2 * library));
}

FXSlider* MaterialsPanel::Slider(Row row) const {
    for (int s = 0; s < 4; ++s)
        if (kSliderRows[s] == row) return sliders_[s];
    return nullptr;
}

void MaterialsPanel::DropMadeTextures() { madeTextures_.Tidy(*doc_, true); }

void MaterialsPanel::DocumentChanged(const DocumentChange& change) {
    // A record's edit undone, redone or dropped takes the texture made for it along.
    if (change.What == DocumentChange::LibraryRecord || change.What == DocumentChange::ResourcesReloaded ||
        change.What == DocumentChange::SaveState)
        madeTextures_.Tidy(*doc_);
    switch (change.What) {
        case DocumentChange::ResourcesReloaded:
            TabItem()->enable();
            for (int& pinned : pinned_) pinned = -1;
            FillLibraryLists();
            MarkLibraryTabs();
            break;
        case DocumentChange::LibraryRecord: {
            // The record's item shows its name, becomes current, and the editor shows it when its
            // tab is current.
            // The record stays listed whatever the filter (a record taken out leaves none).
            const int library = change.Library;
            if (library < 0 || library > 2) break;
            pinned_[library] = change.Record == DocumentChange::Removed ? -1 : change.Index;
            FXList* list = lists_[library];
            const int item = ItemOfRecord(library, change.Index);
            if (change.Record != DocumentChange::Changed || item < 0) {
                // Put in or taken out (or not listed): the list again, the record put in (or the
                // one that followed the record taken out) current.
                FillLibraryList(library, change.Index);
                if (libraryBook_->getCurrent() == library) {
                    int front = -1, position = -1;
                    if (CurrentRecord(front, position))
                        ShowRecord(position, front);
                    else
                        ClearEditor();
                }
                break;
            }
            list->setItemText(item, doc_->Library(library).Records[size_t(change.Index)].NameText().c_str());
            list->setCurrentItem(item);
            list->killSelection();
            list->selectItem(item);
            list->makeItemVisible(item);
            if (libraryBook_->getCurrent() == library) ShowRecord(change.Index, library);
            break;
        }
        case DocumentChange::SaveState:
            MarkLibraryTabs();
            break;
        case DocumentChange::ModelReplaced:
        case DocumentChange::Archive:
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Surfaces:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
            break;
    }
}

void MaterialsPanel::MarkLibraryTabs() {
    int listed = 0, records = 0;
    for (int i = 0; i < 3; ++i) {
        LibraryTab(i)->setText((std::string(LibraryFileName(i)) + (doc_->IsModified(i) ? " *" : "")).c_str());
        listed += lists_[i]->getNumItems();
        records += RecordCount(doc_->Library(i));
    }
    const bool filtering = !TrimName(filter_->getText().text()).empty();
    filterCount_->setText(filtering ? FormatText("%d of %d materials", listed, records) : FXString());
}

void MaterialsPanel::FillLibraryLists() {
    for (int i = 0; i < 3; ++i) FillLibraryList(i, 0);
    // The editor shows the record a store would write to: the current tab's current record.
    int library = -1, position = -1;
    if (CurrentRecord(library, position)) ShowRecord(position, library);
}

int MaterialsPanel::RecordOfItem(int library, int item) const {
    if (library < 0 || library > 2 || item < 0 || item >= lists_[library]->getNumItems()) return -1;
    return int(FXival(lists_[library]->getItemData(item)));
}

int MaterialsPanel::ItemOfRecord(int library, int position) const {
    if (library < 0 || library > 2) return -1;
    for (int item = 0; item < lists_[library]->getNumItems(); ++item)
        if (RecordOfItem(library, item) == position) return item;
    return -1;
}

void MaterialsPanel::FillLibraryList(int library, int current) {
    FXList* list = lists_[library];
    const MatLibrary& lib = doc_->Library(library);
    list->clearItems();
    std::vector<int> shown = lib.MatchingRecords(filter_->getText().text());
    const int pinned = pinned_[library];
    if (pinned >= 0 && pinned < RecordCount(lib) && !std::binary_search(shown.begin(), shown.end(), pinned))
        shown.insert(std::lower_bound(shown.begin(), shown.end(), pinned), pinned);
    for (int r : shown) list->appendItem(lib.Records[size_t(r)].NameText().c_str(), nullptr, (void*)(FXival)r);
    if (!shown.empty()) {
        const int item = std::min(int(std::lower_bound(shown.begin(), shown.end(), current) - shown.begin()),
                                  int(shown.size()) - 1);
        list->setCurrentItem(item);
        list->selectItem(item);
        list->makeItemVisible(item);
    }
    MarkLibraryTabs();
}

void MaterialsPanel::ApplyFilter() {
    for (int& pinned : pinned_) pinned = -1;
    for (int i = 0; i < 3; ++i) {
        const int current = RecordOfItem(i, lists_[i]->getCurrentItem());
        FillLibraryList(i, current < 0 ? 0 : current);
    }
    int library = libraryBook_->getCurrent();
    if (library >= 0 && library < 3 && lists_[library]->getNumItems() == 0) {
        for (int i = 0; i < 3; ++i) {
            if (lists_[i]->getNumItems() == 0) continue;
            libraryBook_->setCurrent(i);
            break;
        }
    }
    int position = -1;
    if (CurrentRecord(library, position))
        ShowRecord(position, library);
    else
        ClearEditor();
}

long MaterialsPanel::onFilter(FXObject*, FXSelector, void*) {
    ApplyFilter();
    return 1;
}

long MaterialsPanel::onFilterKey(FXObject*, FXSelector, void* ptr) {
    const auto* event = static_cast<const FXEvent*>(ptr);
    if (!event || event->code != KEY_Escape || filter_->getText().empty()) return 0;
    filter_->setText("");
    ApplyFilter();
    return 1;
}

long MaterialsPanel::onRecordShortcut(FXObject*, FXSelector sel, void*) {
    const int library = libraryBook_->getCurrent();
    if (!PageInFront(this) || library < 0 || library > 2) return 1;
    const int which = int(FXSELID(sel)) - ID_SHORTCUT_NEW;
    FXButton* button = which < 2 ? recordButtons_[library][which] : which == 3 ? recordButtons_[library][2] : textureButton_;
    if (!button->isEnabled()) return 1;
    const FXSelector id = which < 2 ? ID_RECORD_NEW + which : which == 3 ? ID_RECORD_DELETE : ID_PICK_TEXTURE;
    return handle(button, FXSEL(SEL_COMMAND, id), nullptr);
}

long MaterialsPanel::onListKey(FXObject* sender, FXSelector, void* ptr) {
    auto* list = dynamic_cast<FXList*>(sender);
    const auto* event = static_cast<const FXEvent*>(ptr);
    int library = 0;
    while (library < 3 && lists_[library] != list) ++library;
    if (library == 3 || !event || (event->state & (CONTROLMASK | ALTMASK | METAMASK))) return 0;
    if (event->code == KEY_Delete || event->code == KEY_KP_Delete) return onDeleteRecord(list, 0, nullptr);
    const std::string text = event->text.text();
    // Printable letters only: the list keeps its arrows, Home, End, Page Up and Down and space.
    if (text.size() != 1 || !std::isgraph((unsigned char)text[0])) return 0;
    // A pause longer than the typing speed starts a new word, searched after the current item,
    // so that typing the same letter again goes on to the next name that starts with it.
    const bool fresh = typed_.empty() || event->time - typedTime_ > getApp()->getTypingSpeed();
    typed_ = fresh ? text : typed_ + text;
    typedTime_ = event->time;
    const int current = list->getCurrentItem();
    const int start = fresh && current >= 0 ? current + 1 : std::max(current, 0);
    const int count = list->getNumItems();
    for (int k = 0; k < count; ++k) {
        const int item = (start + k) % count;
        const std::string name = list->getItemText(item).text();
        if (name.size() < typed_.size() || !SameMaterialName(name.substr(0, typed_.size()), typed_)) continue;
        list->setCurrentItem(item);
        list->killSelection();
        list->selectItem(item);
        list->makeItemVisible(item);
        ShowRecord(RecordOfItem(library, item), library);
        break;
    }
    return 1;  // a letter that starts no name changes nothing
}

bool MaterialsPanel::RecordToActOn(int& library, int& position, const char* action) {
    if (CurrentRecord(library, position)) return true;
    host_->ShowStatus(std::string("No material to ") + action);
    return false;
}

bool MaterialsPanel::CurrentRecord(int& library, int& position) const {
    library = libraryBook_->getCurrent();
    if (library < 0 || library > 2) return false;
    position = RecordOfItem(library, lists_[library]->getCurrentItem());
    return position >= 0 && position < RecordCount(doc_->Library(library));
}

void MaterialsPanel::ClearEditor() {
    for (FXTextField* field : fields_) field->setText("");
    for (FXSlider* slider : sliders_) slider->setValue(0);
    for (FXLabel* swatch : swatches_) swatch->setBackColor(getApp()->getBaseColor());
    ShowTexture(MatMaterial());
}

void MaterialsPanel::ShowColours(const MatMaterial& record) {
    const Palette& palette = doc_->Resources().GamePalette;
    const int indices[2] = {record.Colour, record.Unknown};
    for (int i = 0; i < 2; ++i) {
        FXColor colour = getApp()->getBaseColor();
        const bool there = PaletteSwatchColour(palette, indices[i], colour);
        swatches_[i]->setBackColor(colour);
        swatches_[i]->setTipText(there ? FormatText("Palette colour %d: %d, %d, %d", indices[i], FXREDVAL(colour),
                                                    FXGREENVAL(colour), FXBLUEVAL(colour))
                                       : FormatText("Palette colour %d is not in the palette", indices[i]));
    }
}

void MaterialsPanel::ShowTexture(const MatMaterial& record) {
    const std::string name = record.SprText();
    SprImage image;
    std::string text = "No texture", why;
    if (!name.empty()) {
        // A short line beside the picture; the whole reason in its tip.
        Bytes bytes;
        Diagnostics diag;
        if (!doc_->Resources().LoadResource(name, bytes, diag)) {
            text = name + ": not in the working folder or the archives";
        } else if (!image.Load(std::move(bytes), diag)) {
            text = name + ": not a texture that can be read";
            why = name + ": " + Clause(diag.Error) + ".";
        } else {
            text = name + FormatText(": %d x %d", image.Width, image.Height).text() +
                   (image.HasAlpha() ? ", with alpha" : "") + (image.OwnPalette.NumColours && !image.UsesDefaultPalette ? ", own palette" : "");
        }
    }
    previewLabel_->setText(text.c_str());
    previewLabel_->setTipText(why.c_str());
    const std::vector<FXColor> pixels = TexturePicture(image, doc_->Resources().GamePalette);
    std::copy(pixels.begin(), pixels.end(), previewImage_->getData());
    if (previewImage_->id()) previewImage_->render();
    preview_->update();
}

std::vector<FXColor> MaterialsPanel::TexturePicture(const SprImage& image, const Palette& game) {
    const int side = kPictureSide;
    std::vector<FXColor> out(size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) out[size_t(y) * side + x] = ((x / 8 + y / 8) & 1) ? FXRGB(150, 150, 150) : FXRGB(210, 210, 210);
    if (!image.HasPixels() || image.Width <= 0 || image.Height <= 0) return out;
    int components = 3;
    const std::vector<uint8_t> rgb = SprToRgb(image, TexturePalette(image, game), components);
    const size_t w = size_t(image.Width), h = size_t(image.Height);
    if (rgb.size() < w * h * size_t(components)) return out;
    // The whole image in proportion, its longer side the picture's.
    const size_t longest = std::max(w, h);
    const int width = int(std::max<size_t>(1, w * side / longest)), height = int(std::max<size_t>(1, h * side / longest));
    const int left = (side - width) / 2, top = (side - height) / 2;
    for (int y = 0; y < height; ++y) {
        const size_t sy = size_t(y) * h / size_t(height);
        for (int x = 0; x < width; ++x) {
            const size_t sx = size_t(x) * w / size_t(width);
            const uint8_t* p = &rgb[(sy * w + sx) * size_t(components)];
            const int alpha = components == 4 ? p[3] : 255;
            FXColor& at = out[size_t(top + y) * side + size_t(left + x)];
            auto blend = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
            at = FXRGB(blend(p[0], FXREDVAL(at)), blend(p[1], FXGREENVAL(at)), blend(p[2], FXBLUEVAL(at)));
        }
    }
    return out;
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
    ShowColours(r);
    ShowTexture(r);
}

long MaterialsPanel::onLibraryList(FXObject*, FXSelector sel, void*) {
    const int library = int(FXSELID(sel)) - ID_LIBRARY_LIST_DOWNTOWN;
    if (library < 0 || library > 2) return 1;
    FXList* list = lists_[library];
    const int item = list->getCurrentItem();
    if (item < 0) return 1;
    list->selectItem(item);
    ShowRecord(RecordOfItem(library, item), library);
    return 1;
}

long MaterialsPanel::onLibraryTab(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (CurrentRecord(library, position))
        ShowRecord(position, library);
    else if (library >= 0 && library < 3 && lists_[library]->getNumItems() == 0 && RecordCount(doc_->Library(library)) > 0)
        ClearEditor();  // the filter hides every record of this library
    return 1;
}

void MaterialsPanel::SliderToField(FXObject* sender) {
    for (int s = 0; s < 4; ++s)
        if (sender == sliders_[s]) fields_[int(kSliderRows[s])]->setText(FXStringVal(sliders_[s]->getValue()));
}

long MaterialsPanel::onSliderMoved(FXObject* sender, FXSelector, void*) {
    SliderToField(sender);
    return 1;
}

long MaterialsPanel::onSliderReleased(FXObject* sender, FXSelector, void*) {
    SliderToField(sender);
    StoreRecord();
    return 1;
}

long MaterialsPanel::onStoreRecord(FXObject*, FXSelector, void*) {
    StoreRecord();
    return 1;
}

void MaterialsPanel::StoreRecord() {
    int library = -1, position = -1;
    if (!CurrentRecord(library, position)) return;
    const MatLibrary& lib = doc_->Library(library);

    const MatMaterial& before = lib.Records[size_t(position)];
    const std::string name = fields_[kNameRow]->getText().text();
    if (!SameMaterialName(name, before.NameText())) {
        // A rename keeps the record's other values: edits of other fields not stored before it
        // are dropped, and the fields show the record again. The renamed record stays current.
        RenameRecord(library, position, name);
        return;
    }

    MatMaterial r = before;
    CopyFixed(r.SPRFile, std::string(fields_[kSprRow]->getText().text()), 12);
    // Each number is checked against what its field holds (a byte, or sixteen bits); one that does
    // not fit is refused and the field keeps its value.
    std::string refused;
    for (int row = 2; row < kRows; ++row) {
        uint8_t* b = ByteField(r, row);
        uint16_t* w = WordField(r, row);
        if (!b && !w) continue;
        long long value = 0;
        Diagnostics checked;
        if (CheckRecordNumber(fields_[row]->getText().text(), 0, w ? 0xFFFF : 0xFF, value, checked)) {
            if (b) *b = uint8_t(value);
            if (w) *w = uint16_t(value);
            continue;
        }
        const int kept = b ? int(*b) : int(*w);
        fields_[row]->setText(FXStringVal(kept));
        std::string field = kEditorRows[row].Label;
        field.erase(field.find_last_not_of(": ") + 1);
        refused += (refused.empty() ? "" : "\n") + field + " keeps " + std::to_string(kept) + ": " +
                   Clause(checked.Error) + ".";
    }
    if (!refused.empty()) host_->TellUser("Material values", refused);
    // Committed: the editor shows the record as stored (numbers cut to their field, the sliders
    // where the values are), whether or not anything changed.
    if (SameRecord(before, r) || !DoEdit(*doc_, *host_, RecordValuesEdit(lib, library, position, r)))
        ShowRecord(position, library);
}

namespace {

std::string RecordText(const RecordRef& ref, const std::string& name) {
    if (ref.Library < 0) return "no library material (the default colour)";
    return name + " of " + LibraryFileName(ref.Library);
}

// "12 surfaces (0, 1, 2, 3, 4 and 7 more)"
std::string SurfacesText(const std::vector<int>& surfaces) {
    std::string text = std::to_string(surfaces.size()) + (surfaces.size() == 1 ? " surface (" : " surfaces (");
    const size_t shown = std::min<size_t>(surfaces.size(), 5);
    for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(surfaces[i]);
    if (surfaces.size() > shown) text += " and " + std::to_string(surfaces.size() - shown) + " more";
    return text + ")";
}

}  // namespace

std::string MaterialsPanel::DescribeRelinks(const std::vector<Relink>& relinks) const {
    std::string text;
    for (const Relink& r : relinks) {
        if (!text.empty()) text += "\n";
        text += "- " + SurfacesText(r.Surfaces) + " of the model's entry " + r.Entry + " would take " +
                RecordText(r.After, r.AfterName) + " instead.";
    }
    return text;
}

void MaterialsPanel::RenameRecord(int library, int position, const std::string& typed) {
    const MatLibrary& lib = doc_->Library(library);
    const std::string name = typed.substr(0, 15);  // a longer name keeps its first 15 characters
    const std::string problem = lib.RecordNameProblem(name, size_t(position));
    if (!problem.empty()) {
        host_->TellUser("Rename material", "The material cannot be renamed: " + problem + ".");
        ShowRecord(position, library);
        return;
    }
    const std::string old = TrimName(lib.Records[size_t(position)].NameText());
    const Edit rename = RecordValuesEdit(lib, library, position, lib.Renamed(size_t(position), name));
    const std::vector<Relink> relinks = RelinksOf(doc_->Model(), doc_->Resources(), rename);
    if (relinks.empty()) {
        DoEdit(*doc_, *host_, rename);
        return;
    }
    // The model would silently take other records: say which surfaces, and offer to rename the
    // model's entries that name this record with it (one step).
    const MatMaterial& renamed = std::get<RecordChange>(rename.What).Value;
    const std::string newName = TrimName(renamed.NameText());
    const Edit entries = RenameEntriesEdit(doc_->Model(), doc_->Resources(), library, position, renamed.Name);
    std::string text = "The model uses " + old + " of " + LibraryFileName(library) + ". Renamed " + newName +
                       ":\n" + DescribeRelinks(relinks);
    std::vector<std::string> answers;
    Edit both;
    if (std::get<MaterialTableChange>(entries.What).Focus >= 0) {
        both = GroupEdit({rename, entries}, rename.Label + " with the model's entry");
        const std::vector<Relink> still = RelinksOf(doc_->Model(), doc_->Resources(), both);
        text += "\n\n\"Rename both\" renames the model's entry " + old + " to " + newName + " too" +
                (still.empty() ? ", and no surface changes." : ":\n" + DescribeRelinks(still));
        answers.push_back("Rename both");
    }
    answers.push_back("Rename the material only");
    answers.push_back("Cancel");
    const int answer = Seams::Choose(getShell(), "Rename material", text, answers);
    const int only = int(answers.size()) - 2;
    if (answer == only)
        DoEdit(*doc_, *host_, rename);
    else if (answer >= 0 && answer < only)
        DoEdit(*doc_, *host_, both);
    else
        ShowRecord(position, library);  // the name stays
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

long MaterialsPanel::onNewRecord(FXObject*, FXSelector, void*) {
    const int library = libraryBook_->getCurrent();
    if (library < 0 || library > 2) return 1;
    const MatLibrary& lib = doc_->Library(library);
    Edit edit;
    Diagnostics diag;
    if (!AddRecordEdit(lib, library, UniqueRecordName(lib, "NEW"), NewMatMaterial(), "New material", edit, diag)) {
        host_->TellUser("New material", "No material was added to " + std::string(LibraryFileName(library)) + ": " +
                                            diag.Error + ".");
        return 1;
    }
    if (!DoEdit(*doc_, *host_, edit)) return 1;
    // Its name is selected in the Name field: typing replaces it, Enter renames the record.
    FXTextField* name = fields_[kNameRow];
    name->setFocus();
    name->selectAll();
    name->setCursorPos(name->getText().length());
    return 1;
}

long MaterialsPanel::onDuplicateRecord(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "duplicate")) return 1;
    const MatLibrary& lib = doc_->Library(library);
    const MatMaterial& record = lib.Records[size_t(position)];
    Edit edit;
    Diagnostics diag;
    if (!AddRecordEdit(lib, library, UniqueRecordName(lib, record.NameText()), record, "Duplicate material", edit,
                       diag)) {
        host_->TellUser("Duplicate material", "No copy was added to " + std::string(LibraryFileName(library)) + ": " +
                                                  diag.Error + ".");
        return 1;
    }
    DoEdit(*doc_, *host_, edit);
    return 1;
}

long MaterialsPanel::onDeleteRecord(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "delete")) return 1;
    const std::string name = TrimName(doc_->Library(library).Records[size_t(position)].NameText());
    const Edit edit = RemoveRecordEdit(library, position, "Delete material " + name);
    const std::vector<Relink> relinks = RelinksOf(doc_->Model(), doc_->Resources(), edit);
    if (!relinks.empty()) {
        size_t surfaces = 0;
        for (const Relink& r : relinks) surfaces += r.Surfaces.size();
        const std::string text = "The model uses " + name + " of " + LibraryFileName(library) + " on " +
                                 std::to_string(surfaces) + (surfaces == 1 ? " surface" : " surfaces") +
                                 ". Deleted:\n" + DescribeRelinks(relinks) + "\n\nDelete " + name + "?";
        if (!Seams::Ask(getShell(), "Delete material", text)) return 1;
    }
    DoEdit(*doc_, *host_, edit);
    return 1;
}

namespace {

// A name for a texture made from `picture`: its base name without the extension, made a free
// 8.3 ".SPR" name of the working folder as the textures of new materials are (FreeTextureName), so
// that no texture in use is replaced.
std::string FreeSprName(const std::string& picture, const GameResources& res) {
    std::string stem = BaseName(picture);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    return FreeTextureName(stem, ".", res);
}

}  // namespace

long MaterialsPanel::onPickTexture(FXObject*, FXSelector, void*) {
    int library = -1, position = -1;
    if (!RecordToActOn(library, position, "give a texture")) return 1;
    const Palette& palette = doc_->Resources().GamePalette;
    if (palette.NumColours == 0) {
        host_->TellUser("Texture", "No texture can be made without the game palette: HARDWAR.PAL is not in the "
                                   "working folder or the archives.");
        return 1;
    }
    FileDialogRequest request("Select Texture Picture", "Pictures(*.png,*.jpg,*.jpeg,*.bmp,*.tga)\nAll Files(*)",
                              true, textureFolder_);
    const FileDialogResult chosen = Seams::FileDialog(getShell(), request);
    if (!chosen.Accepted) return 1;
    textureFolder_ = chosen.Folder;
    const std::string picture = BaseName(chosen.Path);

    // Made in the game palette as `spr from-image` makes it, written into the working folder,
    // where the loader looks first, and the record names it (one undo step; the file stays).
    Bytes spr;
    Diagnostics diag;
    if (!ImageFileToSpr(chosen.Path, palette, TextureOptions(), spr, diag)) {
        host_->TellUser("Texture", diag, {"No texture was made of " + picture + ":", "The material is unchanged.", ""});
        return 1;
    }
    const std::string name = FreeSprName(picture, doc_->Resources());
    Diagnostics written;
    if (!WriteFileAtomic(name, spr, written)) {
        host_->TellUser("Texture", written, {"", "The material is unchanged.", ""});
        return 1;
    }
    // The file goes with the record's edit: removed when it is undone or not stored at all.
    madeTextures_.Made(name, spr);
    fields_[kSprRow]->setText(name.c_str());
    StoreRecord();
    madeTextures_.Tidy(*doc_);
    host_->ShowStatus("Texture " + name + " made of " + picture);
    host_->TellUser("Texture", diag, {"", "", "The texture " + name + " was made of " + picture + ":"});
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

// Ctrl+Shift+S: the "Save" of the library in front, while this page is in front and the button enabled.
long MaterialsPanel::onSaveCurrentLibrary(FXObject*, FXSelector, void*) {
    const int library = libraryBook_->getCurrent();
    if (!PageInFront(this) || library < 0 || library > 2 || !saveButtons_[library]->isEnabled()) return 1;
    return handle(saveButtons_[library], FXSEL(SEL_COMMAND, ID_LIBRARY_SAVE_DOWNTOWN + library), nullptr);
}

}  // namespace moldrake
