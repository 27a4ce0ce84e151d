// The model check: everything in a model that the game would draw wrong or could not load, and
// what is likely a mistake, each as one Problem with a stable code, a severity, the surface,
// vertex or material-table entry it concerns and a sentence. The window's Problems list,
// `moldrake-cli check`, `thumbs`, `gallery` and `res add` all use this one check.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "resources/GameResources.h"
#include "shp/ShpModel.h"

namespace moldrake {

enum class Severity {
    Error,    // the game draws it wrong or cannot load it
    Warning,  // likely wrong
    Note,     // worth knowing, harmless to the game
};
// "error", "warning", "note".
const char* SeverityName(Severity severity);

// The codes, stable: scripts and the window match on them. The table in check/ModelCheck.cpp
// (ProblemKinds) gives each its severity, a title for a group of them and whether `fix` repairs it.
namespace code {
constexpr const char* IndexOutOfRange = "IndexOutOfRange";            // a point names no vertex
constexpr const char* TooFewPoints = "TooFewPoints";                  // fewer than three points
constexpr const char* Degenerate = "Degenerate";                      // fewer than 3 places, or no area
constexpr const char* RepeatedIndex = "RepeatedIndex";                // one vertex twice in a surface
constexpr const char* NotPlanar = "NotPlanar";                        // points off the surface's plane
constexpr const char* Concave = "Concave";                            // its fan overlaps itself
constexpr const char* FaceNormalZero = "FaceNormalZero";
constexpr const char* FaceNormalWrong = "FaceNormalWrong";            // > 45 degrees from the winding's
constexpr const char* PointNormalZero = "PointNormalZero";
constexpr const char* PointNormalAway = "PointNormalAway";            // faces away from the surface
constexpr const char* WindingDisagrees = "WindingDisagrees";          // turned against its neighbours
constexpr const char* MaterialIdUnknown = "MaterialIdUnknown";        // no table entry has the id
constexpr const char* MaterialMissing = "MaterialMissing";            // no library holds the name
constexpr const char* NoTexture = "NoTexture";                        // textured, material has no SPR
constexpr const char* TextureNotFound = "TextureNotFound";            // not in the folder nor archives
constexpr const char* TextureUnreadable = "TextureUnreadable";        // found, but no SPR image
constexpr const char* TextureNotPowerOfTwo = "TextureNotPowerOfTwo";
constexpr const char* TextureTooBig = "TextureTooBig";                // a side above 256
constexpr const char* MaterialUnused = "MaterialUnused";              // a table entry no surface uses
constexpr const char* VertexUnused = "VertexUnused";
constexpr const char* VertexSamePlace = "VertexSamePlace";            // at the place of an earlier one
constexpr const char* CoincidentSurfaces = "CoincidentSurfaces";      // z-fighting pair
constexpr const char* BoundingBox = "BoundingBox";                    // the box misses vertices
constexpr const char* NearLimit = "NearLimit";                        // within 5 % of the 16-bit limit
constexpr const char* NoLibraries = "NoLibraries";                    // materials could not be checked
}  // namespace code

struct Problem {
    std::string Code;
    Severity Level = Severity::Error;
    int Surface = -1;   // the surface concerned, or -1
    int Vertex = -1;    // the vertex concerned, or -1
    int Material = -1;  // the material-table entry concerned (its position in Materials), or -1
    int Point = -1;     // the point of Surface concerned (0 .. NumPoints - 1), or -1
    int Other = -1;     // the second of a pair: the earlier vertex at the same place, the other
                        // surface of a coincident pair; or -1
    std::string Text;   // one sentence
};

// What a kind of problem is, for the lists and the command line.
struct ProblemKind {
    const char* Code;
    Severity Level;
    const char* Title;  // a group's heading: "Concave surfaces"
    bool Fixable;       // FixModel repairs it
    bool FixedByDefault;  // FixModel repairs it without being named in FixOptions::Only
};
const std::vector<ProblemKind>& ProblemKinds();
// The kind of `code`; nullptr for a code that is not one.
const ProblemKind* FindProblemKind(const std::string& code);

struct CheckContext {
    // The libraries (materials) and the loader (textures) the model is checked against; nullptr:
    // materials and textures are not checked. Libraries that are all empty give one NoLibraries
    // note instead of a MaterialMissing error per entry.
    const GameResources* Resources = nullptr;
};

// Every problem of the model, in a fixed order: surfaces in order (each surface's problems in
// the order of the codes above), then coincident pairs, then material entries, then vertices,
// then the bounding box. Never changes the model; reads nothing outside its arrays.
std::vector<Problem> CheckModel(const ShpModel& model, const CheckContext& context);

// The problems of the listed surfaces alone (what the surface checks find; no pairs, no entries,
// no vertices), for a list kept current after an edit of a few surfaces.
std::vector<Problem> CheckSurfaces(const ShpModel& model, const std::vector<int>& surfaces);

struct ProblemCounts {
    size_t Errors = 0, Warnings = 0, Notes = 0;
};
ProblemCounts CountProblems(const std::vector<Problem>& problems);

// "surface 12", "vertex 7", "material 2" or "model": where a problem is, as `check` prints it.
std::string ProblemPlace(const Problem& problem);
// "error Concave surface 12: ..." as `check` prints it (without a line end).
std::string FormatProblem(const Problem& problem);
// "2 errors, 1 warning" (notes left out); "no problems" when there are none of either.
std::string CountsText(const ProblemCounts& counts);

}  // namespace moldrake
