// What a conversion into a ShpModel changed or could not keep, told to the user after a
// successful import: one entry per kind, with a count, the first lines concerned and the names.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace moldrake {

enum class ImportWarningKind {
    FacesSplit,            // more corners than a surface holds: split into several surfaces
    FacesSkipped,          // fewer than 3 corners: no surface
    NamesCut,              // material names longer than 15 characters
    NamesClashed,          // cut names that met another name: made unique with "~1", "~2", ...
    DegenerateFaces,       // fewer than 3 distinct positions: converted as they stand
    FacesWithoutMaterial,  // no material: the surfaces use the entry without a name
    UnknownMaterials,      // no loaded library holds them: drawn in the default colour
};

struct ImportWarning {
    static constexpr size_t kMaxLines = 5;
    static constexpr size_t kMaxNames = 8;

    ImportWarningKind Kind = ImportWarningKind::FacesSplit;
    size_t Count = 0;                // faces or names concerned
    size_t Surfaces = 0;             // FacesSplit: the surfaces made of them
    std::vector<int> Lines;          // the first lines (of faces) concerned, at most kMaxLines
    std::vector<std::string> Names;  // NamesCut / NamesClashed: "long -> SHP name"; UnknownMaterials: names

    // Counts one more case: `line` (0 when unknown) and `name` are kept while there is room.
    void Add(int line, const std::string& name = std::string());
};

using ImportWarnings = std::vector<ImportWarning>;

// The entry of `kind` in `warnings`, made when missing (entries stay in order of creation).
ImportWarning& WarningOf(ImportWarnings& warnings, ImportWarningKind kind);

// "FacesSplit", "FacesSkipped", ... (the JSON "Kind").
const char* ImportWarningKindName(ImportWarningKind kind);

// One sentence for the user, such as
// "2 faces with more than 8 corners were split into 7 surfaces (lines 12, 40)."
std::string FormatImportWarning(const ImportWarning& warning);

}  // namespace moldrake
