/*
 * Edits one material record as rows built from kEditorRows, four of them with sliders, plus two
 * palette swatches and a texture preview. Show fills the fields from a record, and Read builds a
 * record back from them, refusing numbers out of range; Read leaves the name alone, and TypedName
 * gives it. A committed field, a released slider or a picked colour goes to the target through
 * TellStore, and the target reads the fields back.
 */
#include "ui/RecordEditor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/Diagnostics.h"
#include "common/TextNumber.h"
#include "edit/FieldChecks.h"
#include "ui/ColourSelectorDialog.h"
#include "ui/FittedLabel.h"
#include "ui/PanelHost.h"

namespace moldrake {

// clang-format off
FXDEFMAP(RecordEditor) RecordEditorMap[] = {
    FXMAPFUNC(SEL_COMMAND, RecordEditor::ID_FIELD, RecordEditor::onField),
    FXMAPFUNC(SEL_COMMAND, RecordEditor::ID_PICK_COLOUR, RecordEditor::onPickColour),
    // A drag moves the fields along; its release (or a key, or the wheel) stores them.
    FXMAPFUNC(SEL_CHANGED, RecordEditor::ID_SLIDER, RecordEditor::onSliderMoved),
    FXMAPFUNC(SEL_COMMAND, RecordEditor::ID_SLIDER, RecordEditor::onSliderReleased),
};
// clang-format on

FXIMPLEMENT(RecordEditor, FXVerticalFrame, RecordEditorMap, ARRAYNUMBER(RecordEditorMap))

namespace {

// Indexed by slider, in the order of kSliderRows.
const char* const kSliderTips[4] = {"AmbientLight: 0 to 64 (64 is full strength)",
                                    "Transparency: 0 to 64 (64 is fully transparent)",
                                    "AmbientColour: 0 to 64 (64 is full strength)",
                                    "Shinniness: 0 to 64 (64 is the shiniest)"};

// Rows, top to bottom: the label, the field's columns, and whether a slider follows.
struct EditorRow {
    const char* Label;
    int Columns;
    bool Slider;
};
// Indexed by row number: the order must agree with RecordEditor::Row and with the row numbers in
// ByteField and WordField.
const EditorRow kEditorRows[RecordEditor::kRows] = {
    {"Name: ", 16, false},         {"SPR File: ", 12, false},     {"Colour: ", 3, false},
    {"Unknown: ", 5, false},       {"Unknown1: ", 5, false},      {"Unknown2: ", 5, false},
    {"Padding?: ", 5, false},      {"AmbientLight: ", 5, true},   {"Padding?: ", 5, false},
    {"Transparency: ", 5, true},   {"Padding?: ", 5, false},      {"AmbientColour: ", 5, true},
    {"Padding?: ", 5, false},      {"Shinniness: ", 5, true},     {"Padding?: ", 5, false},
    {"Unknown: ", 5, false},       {"Padding?: ", 5, false},      {"HasTransparency: ", 5, false},
};
constexpr int kNameRow = int(RecordEditor::Row::Name);
constexpr int kSprRow = int(RecordEditor::Row::SPRFile);
constexpr int kColourRow = int(RecordEditor::Row::Colour);
constexpr int kUnknownRow = int(RecordEditor::Row::Unknown);
// BuildRow numbers sliders in row order, so this list must stay in ascending row order for
// sliders_[s] and kSliderTips[s] to belong to kSliderRows[s].
constexpr RecordEditor::Row kSliderRows[4] = {RecordEditor::Row::AmbientLight, RecordEditor::Row::Transparency,
                                              RecordEditor::Row::AmbientColour, RecordEditor::Row::Shinniness};

// The eight-bit fields of rows 3, 4 and 7 to 18 (rows 5 and 6 hold the two sixteen-bit ones).
uint8_t* ByteField(MatMaterial& m, int row) {
    // Rows 0 and 1 hold text and rows 4 and 5 hold sixteen-bit words, so they give nullptr here.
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
    // Clearing first leaves no tail of a longer earlier name; with width 12, "ABCDEFGHIJKLM.SPR"
    // keeps "ABCDEFGHIJKL".
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), width));
}

}  // namespace

// As wide as its rows: a wider window gives the room to the lists, and labels stay by their fields.
RecordEditor::RecordEditor(FXComposite* parent, const GameResources& resources, FXObject* target,
                           FXSelector selector, FXObject* textureTarget, FXSelector textureId)
    : FXVerticalFrame(parent, LAYOUT_FILL_Y), resources_(&resources) {
    // TellStore sends SEL_COMMAND with this selector to this target.
    setTarget(target);
    setSelector(selector);
    // Takes the spare height, so the rows sit at the bottom of the editor.
    new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10);
    // The texture of the record shown, above its rows.
    auto* texture = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 4);
    picture_ = new TexturePicture(texture, kPictureSide);
    textureLabel_ = new FittedLabel(texture, "No texture", FittedLabel::CutEnd, 0,
                                    JUSTIFY_LEFT | LAYOUT_CENTER_Y | LAYOUT_FILL_X);
    // Counts the slider rows met so far, giving each slider its index.
    int slider = 0;
    for (int row = 0; row < kRows; ++row) BuildRow(row, slider, textureTarget, textureId);
}

void RecordEditor::BuildRow(int row, int& slider, FXObject* textureTarget, FXSelector textureId) {
    // No padding above and below: eighteen rows must fit the window's height.
    auto* line = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, DEFAULT_SPACING, DEFAULT_SPACING, 0, 0);
    const EditorRow& r = kEditorRows[row];
    new FXLabel(line, r.Label, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    // Swatch 0 shows the Colour row's palette entry and swatch 1 the Unknown row's; ShowColours
    // fills them.
    if (row == kColourRow || row == kUnknownRow) {
        swatches_[row == kColourRow ? 0 : 1] =
            new FXLabel(line, "", nullptr, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FILL_Y, 0, 0, 24, 0, 0, 0, 0, 0);
    }
    // In a slider row the number comes before its slider, which sits at the right.
    fields_[row] = new FXTextField(line, r.Columns, this, ID_FIELD, 0);
    if (row == kSprRow) {
        // The texture button goes straight to the caller's target, not to this editor.
        textureButton_ = new FXButton(line, "Textu&re...\tMake a texture of a picture (PNG, JPEG, BMP, TGA) in "
                                            "the working folder, for this material",
                                      nullptr, textureTarget, textureId, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4,
                                      1, 1);
    }
    if (row == kColourRow) {
        new FXButton(line, "...\tChoose the colour from the palette", nullptr, this, ID_PICK_COLOUR,
                     FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0, 4, 4, 1, 1);
    }
    if (r.Slider) {
        sliders_[slider] = new FXSlider(line, this, ID_SLIDER,
                                        SLIDER_HORIZONTAL | SLIDER_ARROW_UP | LAYOUT_RIGHT | LAYOUT_FIX_WIDTH, 0, 0,
                                        100, 0);
        // The range 0 to 64 follows the tips; the field itself accepts up to 255 in Read.
        sliders_[slider]->setRange(0, 64);
        sliders_[slider]->setTipText(kSliderTips[slider]);
        ++slider;
    }
}

// Maps a row to its slider through kSliderRows; nullptr for a row without one.
FXSlider* RecordEditor::Slider(Row row) const {
    for (int s = 0; s < 4; ++s)
        if (kSliderRows[s] == row) return sliders_[s];
    return nullptr;
}

FXLabel* RecordEditor::Swatch(Row row) const {
    return row == Row::Colour ? swatches_[0] : row == Row::Unknown ? swatches_[1] : nullptr;
}

void RecordEditor::Show(const MatMaterial& record) {
    // A copy, since ByteField and WordField take a record they can write through.
    MatMaterial r = record;
    fields_[kNameRow]->setText(r.NameText().c_str());
    fields_[kSprRow]->setText(r.SprText().c_str());
    for (int row = 2; row < kRows; ++row) {
        unsigned value = 0;
        if (uint8_t* b = ByteField(r, row)) value = *b;
        // From row 2 on, exactly one of the two is non-null for each row, so value holds that
        // row's field.
        if (uint16_t* w = WordField(r, row)) value = *w;
        fields_[row]->setText(FXStringVal(FXuint(value)));
    }
    // A byte above 64 leaves its slider at the end of its range; the field shows the true value.
    for (int s = 0; s < 4; ++s) sliders_[s]->setValue(*ByteField(r, int(kSliderRows[s])));
    ShowColours(r);
    ShowTexture(r);
}

// Leaves an empty editor: blank fields, sliders at 0, swatches in the base colour and the texture
// of an empty record.
void RecordEditor::Clear() {
    for (FXTextField* field : fields_) field->setText("");
    for (FXSlider* slider : sliders_) slider->setValue(0);
    for (FXLabel* swatch : swatches_) swatch->setBackColor(getApp()->getBaseColor());
    ShowTexture(MatMaterial());
}

// Read keeps the name of the record it is given, so the caller takes the typed name from here.
std::string RecordEditor::TypedName() const { return fields_[kNameRow]->getText().text(); }

// Starts from before, so the name and anything Read does not touch keep their values; a number
// outside 0 to 255 (0 to 65535 for the two word rows) is refused.
MatMaterial RecordEditor::Read(const MatMaterial& before, std::string& refused) {
    MatMaterial r = before;
    CopyFixed(r.SPRFile, std::string(fields_[kSprRow]->getText().text()), 12);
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
        // On a refusal the field shows the kept value again and a sentence joins refused; with 40
        // in the record and 300 typed for Transparency, it reads "Transparency keeps 40: " and the
        // error's clause.
        const int kept = b ? int(*b) : int(*w);
        fields_[row]->setText(FXStringVal(kept));
        std::string field = kEditorRows[row].Label;
        // Trims trailing colons and spaces from the label: "Padding?: " becomes "Padding?".
        field.erase(field.find_last_not_of(": ") + 1);
        refused += (refused.empty() ? "" : "\n") + field + " keeps " + std::to_string(kept) + ": " +
                   Clause(checked.Error) + ".";
    }
    return r;
}

void RecordEditor::SetTextureName(const std::string& name) { fields_[kSprRow]->setText(name.c_str()); }

// Selects the whole name and puts the cursor at its end, so typing replaces it.
void RecordEditor::FocusName() {
    FXTextField* name = fields_[kNameRow];
    name->setFocus();
    name->selectAll();
    name->setCursorPos(name->getText().length());
}

void RecordEditor::ShowColours(const MatMaterial& record) {
    const Palette& palette = resources_->GamePalette;
    // Swatch 0 for Colour and swatch 1 for Unknown, as made in BuildRow; an index the palette
    // lacks is said in the swatch's tip.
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

void RecordEditor::ShowTexture(const MatMaterial& record) {
    const std::string name = record.SprText();
    SprImage image;
    std::string text = "No texture", why;
    // An empty SPR name leaves the label at "No texture".
    if (!name.empty()) {
        // A short line beside the picture; the whole reason in its tip.
        Bytes bytes;
        Diagnostics diag;
        // Three outcomes: not found, found but unreadable (the only case with a tip), or read,
        // when the label gives its size, alpha and own palette.
        if (!resources_->LoadResource(name, bytes, diag)) {
            text = name + ": not in the working folder or the archives";
        } else if (!image.Load(std::move(bytes), diag)) {
            text = name + ": not a texture that can be read";
            why = name + ": " + Clause(diag.Error) + ".";
        } else {
            text = name + FormatText(": %d x %d", image.Width, image.Height).text() +
                   (image.HasAlpha() ? ", with alpha" : "") +
                   (image.OwnPalette.NumColours && !image.UsesDefaultPalette ? ", own palette" : "");
        }
    }
    textureLabel_->setText(text.c_str());
    // The tip is set each time, so an old reason does not stay on after another texture.
    textureLabel_->setTipText(why.c_str());
    if (image.HasPixels())
        picture_->Show(image, TexturePalette(image, resources_->GamePalette));
    else
        picture_->Clear();
}

void RecordEditor::TellStore() {
    // The target does the storing; an editor without a target does nothing here.
    if (getTarget()) getTarget()->tryHandle(this, FXSEL(SEL_COMMAND, getSelector()), nullptr);
}

void RecordEditor::SliderToField(FXObject* sender) {
    // Only the field of the slider that sent the message changes.
    for (int s = 0; s < 4; ++s)
        if (sender == sliders_[s]) fields_[int(kSliderRows[s])]->setText(FXStringVal(sliders_[s]->getValue()));
}

long RecordEditor::onSliderMoved(FXObject* sender, FXSelector, void*) {
    SliderToField(sender);
    return 1;
}

long RecordEditor::onSliderReleased(FXObject* sender, FXSelector, void*) {
    SliderToField(sender);
    TellStore();
    return 1;
}

long RecordEditor::onField(FXObject*, FXSelector, void*) {
    TellStore();
    return 1;
}

long RecordEditor::onPickColour(FXObject*, FXSelector, void*) {
    // The number as typed, not cut to a byte: a colour outside the palette comes back unchanged.
    const long long typed = TextToInteger(fields_[kColourRow]->getText().text());
    // The typed number is cut to 32 bits and read as signed, so 300 stays 300 and a typed -1 stays
    // -1 for the dialog.
    ColourSelectorDialog dialog(getShell(), resources_->GamePalette, int(int32_t(uint32_t(typed))));
    if (DialogSeam::RunModal(dialog)) {
        // Only an accepted dialog changes the field and stores; a cancel leaves both as they were.
        fields_[kColourRow]->setText(FXStringVal(dialog.Selected));
        TellStore();
    }
    return 1;
}

}  // namespace moldrake
