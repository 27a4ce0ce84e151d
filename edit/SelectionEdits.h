// A selection of surfaces (the 3d view's) and the edits made on it: assign a material, flip,
// delete, and any replacement of each selected surface by pieces (recomputed normals, a split).
// Each edit is one undo step. A selection is a list of surface indices, rising, each once, all in
// the model (SortedSelection makes one so).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edit/Edits.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The surfaces of `surfaces` that are in the model, rising, each once.
std::vector<int> SortedSelection(std::vector<int> surfaces, const ShpModel& model);
// Puts `surface` into the selection or takes it out; true when it is in now.
bool ToggleSurface(std::vector<int>& selection, int surface);
bool IsSelected(const std::vector<int>& selection, int surface);
// The selection after `removed` surfaces from `first` were replaced by `inserted` others: those
// before stay, those after move with them; those replaced stay when as many came back (the same
// surfaces changed in place) and go otherwise.
void FollowSurfaces(std::vector<int>& selection, int first, int removed, int inserted);

// Makes the surfaces that take the place of selected surface `index`: none removes it.
using SurfaceReplacer = std::function<std::vector<ShpSurface>(int index, const ShpSurface& surface)>;
// One step that replaces each selected surface by what `replace` makes of it; a run of
// neighbouring surfaces is one part. `after` (when given) gets the indices the surfaces made have
// once the edit is done.
Edit ReplaceSurfacesEdit(const ShpModel& model, const std::vector<int>& selection, const SurfaceReplacer& replace,
                         std::string label, std::vector<int>* after = nullptr);
// "Flip": each selected surface turned to face the other way (FlipSurfaces of check/ModelFix.h:
// the first point stays first, so the game's fan covers the same triangles).
Edit FlipSurfacesEdit(const ShpModel& model, const std::vector<int>& selection);
// "Delete": the selected surfaces taken out; the vertices stay.
Edit DeleteSurfacesEdit(const ShpModel& model, const std::vector<int>& selection);
// "Recompute Normals": each selected surface's face normal and point normals (flat) from its
// winding (check/ModelFix.h).
Edit RecomputeNormalsEdit(const ShpModel& model, const std::vector<int>& selection);
// "Split": each selected surface that is concave or not planar cut into convex planar pieces
// (check/ModelFix.h: the first piece in its place, the others after the model's surfaces).
// `after` (when given) gets the selected surfaces with the pieces made.
Edit SplitSurfacesEdit(const ShpModel& model, const std::vector<int>& selection, std::vector<int>* after = nullptr);
// "Assign Material": the selected surfaces take the material `name`. When no entry of the table
// serves that name, one is added (with the lowest ID no entry has) in the same step. False with
// the reason in `diag` when every ID is taken or the selection is empty.
bool AssignMaterialEdit(const ShpModel& model, const std::vector<int>& selection, const std::string& name,
                        Edit& edit, Diagnostics& diag);

}  // namespace moldrake
