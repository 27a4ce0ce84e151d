// Pieces shared by the two files of the "&File Information" tab: panels/FileInfoTab.cpp (the page,
// header, vertices, bounding box) and panels/SurfacePanel.cpp (material table and surfaces).
#pragma once

#include <fx.h>

#include <string>

namespace moldrake {

class GLTestWindow;

// printf-style text for a label or field.
FXString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number in a field, read the way every panel reads its fields (TextToInteger); not cut.
long long FieldNumber(const FXTextField* field);
bool FieldEmpty(const FXTextField* field);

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
constexpr int kIndexFieldColumns = 5;    // vertex and surface indices: 0..65534
constexpr int kBoundsFieldColumns = 6;  // bounding box: any 16-bit coordinate, sign included

// One press of an index browser's "Next" (step +1) or "Previous" (step -1): a missing or empty
// field does nothing and gives false; otherwise the number rises by one while it is below
// `count`, or falls by one while it is above 0, and the result is true: the caller then shows
// the item of the field.
bool StepBrowserField(FXTextField* field, long long count, int step);

// The material table group (in the materials column) and the surface group (in the surfaces
// column), created by BuildFileInfoTab.
void BuildMaterialTableGroup(GLTestWindow& window, FXComposite* column);
// The detail labels of an empty material table.
void ShowMaterialCreationTexts(GLTestWindow& window);
void BuildSurfaceGroup(GLTestWindow& window, FXComposite* column);

}  // namespace moldrake
