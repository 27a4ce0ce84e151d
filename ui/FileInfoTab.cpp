// The "&File Information" tab: the page and its frames, the header, the vertex browser and the
// bounding-box editor. The material table and the surface browser are in SurfacePanel.cpp.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include <cstring>

#include "ui/GLTestWindow.h"
#include "common/TextNumber.h"
#include "ui/FileInfoPanel.h"
#include "shp/ShpBounds.h"

namespace moldrake {

// The first vsnprintf both fills the 256-byte buffer and returns the full length the text needs,
// not counting the terminator. A length of 256 or more means the text was cut, so the arguments
// are walked again after a fresh va_start, into a buffer of length+1 bytes. A negative result, a
// formatting error, yields an empty string.
FXString FormatText(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return FXString();
    if (size_t(length) < sizeof small) return FXString(small);
    std::vector<char> big(size_t(length) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    return FXString(big.data());
}

long long FieldNumber(const FXTextField* field) { return TextToInteger(field->getText().text()); }

bool FieldEmpty(const FXTextField* field) { return field->getText().empty(); }

FXLabel* PageLabel(FXComposite* parent, const FXString& text, FXuint options) {
    return new FXLabel(parent, text, nullptr, options, 0, 0, 0, 0, DEFAULT_PAD, DEFAULT_PAD, 0, 0);
}

// A label of fifty spaces keeps the vertex group at least that wide in the label's font, whatever
// its other labels hold.
FXLabel* AddSpacerLabel(FXComposite* parent) {
    FXString spaces;
    while (spaces.length() < 50) spaces.append(' ');
    return PageLabel(parent, spaces, JUSTIFY_LEFT);
}

// Clamps the field's number into 0..count-1 and writes the clamped value back into the field: with
// count 5, text 9 becomes 4 and 4 is returned. With count 0 any non-negative text yields -1, which
// is written and returned, and ShowVertex checks for that case both before and after the call.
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

// Moves the index by step, upward only while it is below count and downward only while it is above
// 0, so it can reach count itself: with count 5, 4 steps to 5, and ShowVertex's
// CorrectBrowserIndex then writes 4 back. Returns true whenever the field has text, moved or not,
// so the caller redraws.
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
const FXuint kArrowOptions = FRAME_RAISED | FRAME_THICK;

// These are the labels' texts when made. ShowHeader, called at the end of BuildFileInfoTab,
// replaces entry i with the field it writes to HeaderLabels[i].
const char* const kHeaderCreationTexts[10] = {
    "headerVersion",    "headerUnknown1",     "headerUnknown2",     "headerUnknown3",
    "headerFileSize",   "headerUnknown4",     "headerPointsOffset", "headerFacesOffset",
    "headerMaterialOffset", "headerUnknown5",
};

// One row of the bounding-box editor: "<title>" x "," y "," z ")".
void BoundsRow(GLTestWindow& window, FXComposite* parent, const char* title, FXTextField* fields[3]) {
    auto* row = HFrame(parent, LAYOUT_FILL_X);
    PageLabel(row, title, JUSTIFY_LEFT);
    for (int axis = 0; axis < 3; ++axis) {
        // No target: nothing happens while the user types; the box is read at save time.
        fields[axis] = new FXTextField(row, kBoundsFieldColumns, &window, GLTestWindow::ID_BOUNDS_FIELD, 0);
        PageLabel(row, axis < 2 ? "," : ")", JUSTIFY_LEFT);
    }
}

}  // namespace

// The tab item is added to TabBook before its page frame, since the tab book pairs each tab item
// with the child made right after it. The left half holds the header and the vertices above the
// material table, and the surfaces take the right column.
void GLTestWindow::BuildFileInfoTab() {
    FileInfoTab = new FXTabItem(TabBook, "&File Information");
    FileInfoTab->disable();  // until a model exists

    auto* page = HFrame(TabBook, kFill);
    auto* left = VFrame(page, kFill);
    auto* upper = HFrame(left, kFill, 10);
    auto* headerColumn = VFrame(upper, kFill, 10);
    auto* verticesColumn = VFrame(upper, kFill, 10);
    auto* lower = HFrame(left, kFill);
    auto* materialsColumn = VFrame(lower, kFill);
    auto* surfacesColumn = VFrame(page, kFill, 10);

    // Header
    PageLabel(headerColumn, "Header:", LAYOUT_FILL_X | JUSTIFY_CENTER_X);
    new FXHorizontalSeparator(headerColumn, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    for (int i = 0; i < 10; ++i)
        HeaderLabels[i] = PageLabel(headerColumn, kHeaderCreationTexts[i], JUSTIFY_LEFT | LAYOUT_FILL_X);

    // Vertices
    auto* vertexGroup = VFrame(verticesColumn, kFill);
    PageLabel(vertexGroup, "Vertices:", LAYOUT_FILL_X);
    new FXHorizontalSeparator(vertexGroup, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    VertexCountLabel = PageLabel(vertexGroup, "Number of Vertices: 0", JUSTIFY_LEFT | LAYOUT_FILL_X);
    auto* browser = HFrame(vertexGroup, LAYOUT_FIX_X | LAYOUT_FILL_Y, 0, 0);
    (new FXArrowButton(browser, this, ID_VERTEX_PREV, kArrowOptions | ARROW_LEFT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Previous vertex");
    VertexIndexField = new FXTextField(browser, kIndexFieldColumns, this, ID_VERTEX_INDEX, 0);
    (new FXArrowButton(browser, this, ID_VERTEX_NEXT, kArrowOptions | ARROW_RIGHT, 0, 0, 0, 0, 2, 2, 2, 2))
        ->setTipText("Next vertex");
    VertexCoordsLabel = PageLabel(browser, " = (0,0,0)", JUSTIFY_LEFT);
    AddSpacerLabel(vertexGroup);

    // Bounding box
    PageLabel(verticesColumn, "Bounding Box:", LAYOUT_FILL_X);
    new FXHorizontalSeparator(verticesColumn, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    BoundsRow(*this, verticesColumn, "Min:  (", BoundsMinFields);
    BoundsRow(*this, verticesColumn, "Max: (", BoundsMaxFields);
    new FXButton(verticesColumn, "&Calculate\tRecompute the bounding box from the vertices", nullptr, this, ID_CALCULATE, FRAME_RAISED | FRAME_THICK, 0, 0, 0, 0,
                 3, 3, 3, 3);
    // This runs after both bounds rows exist, because ShowHeader writes all six bounds fields and
    // only checks that the header labels are made.
    ShowHeader();

    BuildMaterialTableGroup(*this, materialsColumn);
    BuildSurfaceGroup(*this, surfacesColumn);
}

void GLTestWindow::ShowHeader() {
    // Guards calls made before BuildFileInfoTab has made the labels.
    if (!HeaderLabels[0]) return;
    const ShpHeader& h = Model.Header;
    HeaderLabels[0]->setText(FormatText("Version: %i", int(h.Version)));
    HeaderLabels[1]->setText(FormatText("Unknown1: %i", int(h.Unknown1)));
    HeaderLabels[2]->setText(FormatText("Unknown2: %i", int(h.Unknown2)));
    HeaderLabels[3]->setText(FormatText("Unknown3: %i", int(h.Unknown3)));
    HeaderLabels[4]->setText(FormatText("FileSize: %i", int(h.FileSize)));
    HeaderLabels[5]->setText(FormatText("Unknown4: %i", int(h.Unknown4)));
    HeaderLabels[6]->setText(FormatText("PointsOffset: %i", int(h.PointsOffset)));
    HeaderLabels[7]->setText(FormatText("FacesOffset: %i", int(h.FacesOffset)));
    HeaderLabels[8]->setText(FormatText("MaterialOffset: %i", int(h.MaterialOffset)));
    HeaderLabels[9]->setText(FormatText("Unknown5: %i", int(h.Unknown5)));
    for (int axis = 0; axis < 3; ++axis) {
        BoundsMinFields[axis]->setText(FormatText("%i", int(h.BoundingBoxMin[axis])));
        BoundsMaxFields[axis]->setText(FormatText("%i", int(h.BoundingBoxMax[axis])));
    }
}

void GLTestWindow::ShowVertex() {
    if (!VertexIndexField || FieldEmpty(VertexIndexField)) return;
    // With no vertices CorrectBrowserIndex would return -1, so the field and labels keep their
    // texts.
    if (Model.NumVertices == 0) return;
    const long long i = CorrectBrowserIndex(VertexIndexField, Model.NumVertices);
    if (i < 0) return;

    // Only words that are really in Vertices are read (a file may hold fewer than it claims).
    const size_t stride = Model.VertexStride;
    // A stride of 6 shows all six words on two lines; any other stride shows only its first three.
    const size_t shown = stride == 6 ? 6 : 3;
    // For i=2 and stride 6 the words 12 to 17 are read, so a Vertices of 15 words shows no vertex.
    const size_t first = size_t(i) * stride;
    if (first + shown > Model.Vertices.size()) {
        VertexCoordsLabel->setText(" = (no vertex)");
    } else {
        const int16_t* w = &Model.Vertices[first];
        if (stride == 6)
            VertexCoordsLabel->setText(
                FormatText(" = (%i,%i,%i)\n (%i,%i,%i)", w[0], w[1], w[2], w[3], w[4], w[5]));
        else
            VertexCoordsLabel->setText(FormatText(" = (%i,%i,%i)", w[0], w[1], w[2]));
    }
    // The count is refreshed on each call, so a new model's count appears once a vertex is shown.
    VertexCountLabel->setText(FormatText("Number of Vertices: %i", int(Model.NumVertices)));
}

void GLTestWindow::NextVertex() {
    if (StepBrowserField(VertexIndexField, Model.NumVertices, +1)) ShowVertex();
}

void GLTestWindow::PreviousVertex() {
    if (StepBrowserField(VertexIndexField, Model.NumVertices, -1)) ShowVertex();
}

void GLTestWindow::CalculateBoundingBox() {
    // The box goes into the model at once; a model without vertices keeps box and fields.
    if (moldrake::CalculateBoundingBox(Model)) ShowHeader();
}

// Does nothing before the fields exist; otherwise each of the six numbers is narrowed to int32_t
// and written straight into the header.
void GLTestWindow::StoreBoundingBox() {
    if (!BoundsMinFields[0]) return;
    for (int axis = 0; axis < 3; ++axis) {
        Model.Header.BoundingBoxMax[axis] = int32_t(FieldNumber(BoundsMaxFields[axis]));
        Model.Header.BoundingBoxMin[axis] = int32_t(FieldNumber(BoundsMinFields[axis]));
    }
}

// Each handler returns 1 so the toolkit treats the message as handled.
long GLTestWindow::onShowVertex(FXObject*, FXSelector, void*) {
    ShowVertex();
    return 1;
}

long GLTestWindow::onNextVertex(FXObject*, FXSelector, void*) {
    NextVertex();
    return 1;
}

long GLTestWindow::onPreviousVertex(FXObject*, FXSelector, void*) {
    PreviousVertex();
    return 1;
}

long GLTestWindow::onCalculateBoundingBox(FXObject*, FXSelector, void*) {
    // A model without vertices keeps its box and fields.
    if (Model.NumVertices == 0) return 1;
    // The box is computed without being stored, and only a box that differs byte for byte from the
    // stored one goes through DoEdit. An equal box makes no edit, but ShowHeader still rewrites
    // the six fields, so numbers typed there since are replaced by the stored box.
    const Edit edit = CalculatedBoundingBoxEdit(Model);
    if (std::memcmp(edit.BoxMin, Model.Header.BoundingBoxMin, sizeof edit.BoxMin) != 0 ||
        std::memcmp(edit.BoxMax, Model.Header.BoundingBoxMax, sizeof edit.BoxMax) != 0)
        DoEdit(edit);
    else
        ShowHeader();
    return 1;
}

}  // namespace moldrake
