// What a load, a save or a conversion has to tell: why it failed, or the remarks on work that was
// done all the same (faces split, names cut, materials made, ...). Every reader, writer and
// converter of the library reports through this one type; the window and moldrake-cli each turn it
// into text in one place.
//
// The convention: an operation returns true when it did its work and takes `Diagnostics& diag`
// after its inputs and outputs (only defaulted options follow it). It adds to `diag` and never
// clears it: on failure the Error (`return diag.Fail("...");`), and whatever it has to remark on
// as warnings. The Error is a sentence about the file the operation was given, which the front
// ends name before it ("moldrake-cli: ship.glb: it is not a glTF file: ..."): it says "it" for
// that file, names any other file it concerns, and never passes on a library's own message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace moldrake {

enum class WarningKind {
    FacesSplit,            // more corners than a surface holds: split into several surfaces
    FacesSkipped,          // fewer than 3 corners: no surface
    NamesCut,              // material names longer than 15 characters
    NamesClashed,          // cut names that met another name: made unique with "~1", "~2", ...
    DegenerateFaces,       // fewer than 3 distinct positions: converted as they stand
    FacesWithoutMaterial,  // no material: the surfaces use the entry without a name
    UnknownMaterials,      // no loaded library holds them: drawn in the default colour
    LeftOut,               // parts of a file the conversion does not take (glTF animations, ...)
    MaterialCreated,       // a library record (and its texture) made for a material of the model
    TextureSize,           // an image side that is not a power of two, or above the usual sizes
    PaletteRemapped,       // an indexed image whose palette is not the game's: remapped
    NotWritten,            // parts a save could not write or leaves to the user (textures, ...)
    Other,                 // anything else, told by its Text
};

struct Warning {
    static constexpr size_t kMaxLines = 5;
    static constexpr size_t kMaxNames = 8;

    WarningKind Kind = WarningKind::Other;
    size_t Count = 0;                // faces, names or parts concerned
    size_t Surfaces = 0;             // FacesSplit: the surfaces made of them
    std::vector<int> Lines;          // the first lines concerned, at most kMaxLines
    std::vector<std::string> Names;  // names concerned, at most kMaxNames
    std::string Text;                // the sentence, for kinds that are not told from the counts

    // Counts one more case: `line` (0 when unknown) and `name` are kept while there is room.
    void Add(int line, const std::string& name = std::string());
};

using Warnings = std::vector<Warning>;

struct Diagnostics {
    std::string Error;  // empty while nothing failed: one sentence about the file otherwise
    Warnings List;      // in order of creation, one entry per kind (Other: one per remark)

    bool Ok() const { return Error.empty(); }
    bool HasWarnings() const { return !List.empty(); }
    // Sets the error (the first one stays when there already is one) and returns false, so that
    // `return diag.Fail("...");` ends a reader.
    bool Fail(const std::string& reason);
    // The entry of `kind`, made when missing.
    Warning& Of(WarningKind kind);
    // A remark told by its own sentence; `count` how many things it concerns.
    void Remark(WarningKind kind, const std::string& text, size_t count = 1);
    // Appends the warnings of another report (the error too when this one has none).
    void Merge(const Diagnostics& other);
};

// "1 face", "3 faces".
std::string Plural(size_t n, const char* one, const char* many);

// A sentence set inside another one: the first letter of a plain first word made lower case ("It
// is too short" becomes "it is too short"; "HULL.SPR is", "HardWar.RES is" stay), the closing full
// stop dropped.
std::string Clause(const std::string& sentence);
// A text made a sentence: its first letter upper case, a full stop at its end when it has none.
std::string Sentence(const std::string& text);

// The entry of `kind` in `warnings`, made when missing (entries stay in order of creation).
Warning& WarningOf(Warnings& warnings, WarningKind kind);

// "FacesSplit", "FacesSkipped", ... (the JSON "Kind").
const char* WarningKindName(WarningKind kind);

// One sentence for the user, such as
// "2 faces with more than 8 corners were split into 7 surfaces (lines 12, 40)."
std::string FormatWarning(const Warning& warning);

}  // namespace moldrake
