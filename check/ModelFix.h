// Repairs of a model: operations on a list of surfaces (a selection in the window, or the surfaces
// a check found) and on the whole model, each reporting what it did; and FixModel, which applies
// the safe repairs of what CheckModel finds. A surface an operation does not concern keeps every
// field as it was, so it is written byte for byte as before.
#pragma once

#include <string>
#include <vector>

#include "check/ModelCheck.h"
#include "shp/ShpModel.h"

namespace moldrake {

// One thing done to the model.
struct FixAction {
    std::string Code;   // the problem code it repairs (ModelCheck.h), or for an edit asked for by
                        // name: "Flip", "Delete", "Split", "Material", "Normals"
    int Surface = -1;   // the surface, numbered as before the operation; or -1
    int Vertex = -1;    // the vertex, numbered as before the operation; or -1
    std::string Text;   // what was done: "face normal set from the winding: (0, 0, -16384)"
};

struct FixReport {
    std::vector<FixAction> Actions;  // in order; empty when nothing changed
    // When surfaces were removed: for each surface number before, its number after (-1: removed).
    // Empty when no surface was removed (numbers unchanged).
    std::vector<int> SurfaceMap;
    // Surfaces made (the later pieces of a split), numbered after the operation; they are
    // appended at the end, so every other surface keeps its number.
    std::vector<int> Added;
    // When vertices were removed: for each vertex number before, its number after (-1: removed).
    std::vector<int> VertexMap;

    bool Changed() const { return !Actions.empty(); }
    // Appends another report made after this one (maps composed, added surfaces renumbered).
    void Append(const FixReport& later);
};

// Surface numbers that name no surface are ignored by every operation below, and so are repeats.

// Face normal (Normal) = the unit normal of the winding (Newell's), scaled by 16384; surfaces
// without area keep theirs. Reported per surface whose Normal changed.
FixReport RecomputeFaceNormals(ShpModel& model, const std::vector<int>& surfaces);

struct PointNormalOptions {
    bool Smooth = false;        // false: every point takes its surface's winding normal (flat)
    double SmoothDegrees = 30;  // Smooth: a point takes the mean of the winding normals of the
                                // surfaces around its place (vertices at one place count as one)
                                // within this angle of its own surface's
};
// Point normals from the windings. Reported per surface whose PointNormals changed.
FixReport RecomputePointNormals(ShpModel& model, const std::vector<int>& surfaces,
                                const PointNormalOptions& options = {});

// Turns each surface over: points in the other order (the first stays first, so the fan keeps its
// triangles), Normal and point normals negated, texture coordinates following their points.
FixReport FlipSurfaces(ShpModel& model, const std::vector<int>& surfaces);

// Splits each surface that is concave (its fan overlaps itself) or not planar into convex planar
// pieces of at most 8 points, cut along its diagonals (the OBJ import's splitter); every piece
// keeps the surface's fields and its points' normals and texture coordinates, and takes the
// normal of its own winding. The first piece takes the surface's place, the others are appended.
// Surfaces that are convex and planar already are left alone.
FixReport SplitSurfaces(ShpModel& model, const std::vector<int>& surfaces);

// Takes the surfaces out of the model (SurfaceMap tells the new numbers).
FixReport RemoveSurfaces(ShpModel& model, const std::vector<int>& surfaces);
// Takes out every surface with fewer than three points or without area (TooFewPoints, Degenerate).
FixReport RemoveDegenerateSurfaces(ShpModel& model);
// Drops a point whose vertex is the one of the point before it (around the surface), so that no
// vertex follows itself (RepeatedIndex); a surface left with fewer than 3 points is not changed.
FixReport DropRepeatedPoints(ShpModel& model, const std::vector<int>& surfaces);

// Points that name a vertex at the place of an earlier vertex name that earlier one instead
// (VertexSamePlace); the later vertices stay, unused. Only surfaces that named them change.
FixReport MergeVerticesAtOnePlace(ShpModel& model);
// Takes out the vertices no surface names (VertexUnused) and renumbers the indices of every
// surface that names a vertex after one taken out (VertexMap tells the new numbers).
FixReport RemoveUnusedVertices(ShpModel& model);

// The bounding box made to hold every vertex, as "&Calculate" makes it (BoundingBox).
FixReport RecalculateBoundingBox(ShpModel& model);

// The material ID that gives a surface the material `name` (compared as the table compares names):
// that of the first entry with the name whose ID finds it (an entry an earlier entry's ID hides
// serves nobody); -1 when no entry does.
int MaterialIdServing(const ShpModel& model, const std::string& name);
// The smallest ID no entry of the material table has; -1 when all 256 are taken.
int FreeMaterialId(const ShpModel& model);

// Gives the surfaces the material-table entry named `name` (MaterialIdServing); when the table
// has none, an entry is added with FreeMaterialId (refused, nothing changed, when all 256 are
// used).
FixReport AssignMaterial(ShpModel& model, const std::vector<int>& surfaces, const std::string& name);

struct FixOptions {
    // Codes to repair; empty: every code whose ProblemKind is FixedByDefault (the errors and
    // warnings that can be repaired; vertex merging and removal renumber or orphan vertices that
    // other game data may name, so they are done only when named).
    std::vector<std::string> Only;
    PointNormalOptions Normals;  // for PointNormalZero and PointNormalAway
};

// Checks the model, applies the safe repairs of what it finds (in an order where one repair does
// not undo another: points, surfaces removed, split, windings, face normals, point normals,
// vertices, box) and reports each, surfaces numbered as in the model checked (SurfaceMap and Added
// tell the numbers after). VertexSamePlace is repaired by MergeVerticesAtOnePlace, then the
// vertices merged away are removed (VertexMap). Surfaces no repair concerns are not touched.
FixReport FixModel(ShpModel& model, const CheckContext& context, const FixOptions& options = {});

// "fixed Concave surface 12: split into 2 surfaces (12, 40)" as `fix` prints it.
std::string FormatFixAction(const FixAction& action);

}  // namespace moldrake
