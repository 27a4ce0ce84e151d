/*
 * Builds the undo steps for edits on a selection of surfaces, and keeps a selection (a rising list
 * of surface indices) in step when surfaces are replaced. Each edit first passes the selection
 * through SortedSelection, so out-of-range and repeated indices drop out. Flip and delete go
 * through ReplaceSurfacesEdit, which groups neighbouring indices into runs and makes one part per
 * run. Recompute normals and split instead change a copy of the model and hand both models to
 * ModelChangeEdit. Assigning a material may add a table entry ahead of the per-surface parts, all
 * in one group.
 */
#include "edit/SelectionEdits.h"

#include <algorithm>

#include "check/ModelFix.h"
#include "common/Names.h"

namespace moldrake {

namespace {

// Bounds selections by the smaller of the stated count and the vector's size, so an index kept
// never reaches past either.
size_t SurfaceCount(const ShpModel& model) { return std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); }

// What a selection edit did, for Undo: "Flip surface 12", "Flip 3 surfaces".
std::string SelectionLabel(const std::string& verb, const ShpModel& model, const std::vector<int>& selection,
                           const std::string& after = std::string()) {
    // Counts only the surfaces that survive SortedSelection: {12, 12, 99} on a 20-surface model
    // gives "Flip surface 12".
    const std::vector<int> chosen = SortedSelection(selection, model);
    const std::string what = chosen.size() == 1 ? "surface " + std::to_string(chosen.front())
                                                : std::to_string(chosen.size()) + " surfaces";
    return verb + " " + what + after;
}

}  // namespace

std::vector<int> SortedSelection(std::vector<int> surfaces, const ShpModel& model) {
    const int count = int(SurfaceCount(model));
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(), [&](int s) { return s < 0 || s >= count; }),
                   surfaces.end());
    std::sort(surfaces.begin(), surfaces.end());
    // std::unique only drops neighbouring repeats, so the sort must come first.
    surfaces.erase(std::unique(surfaces.begin(), surfaces.end()), surfaces.end());
    return surfaces;
}

// The selection must already be rising; lower_bound finds where the surface is or would go, so
// inserting there keeps the order.
bool ToggleSurface(std::vector<int>& selection, int surface) {
    const auto at = std::lower_bound(selection.begin(), selection.end(), surface);
    if (at != selection.end() && *at == surface) {
        selection.erase(at);
        return false;
    }
    selection.insert(at, surface);
    return true;
}

bool IsSelected(const std::vector<int>& selection, int surface) {
    return std::binary_search(selection.begin(), selection.end(), surface);
}

// With selection {1, 5, 8}, first 4, removed 2 and inserted 3: 1 stays, 5 lies in the replaced
// range [4, 6) and the counts differ so it goes, and 8 becomes 8 - 2 + 3 = 9, giving {1, 9}.
void FollowSurfaces(std::vector<int>& selection, int first, int removed, int inserted) {
    std::vector<int> kept;
    kept.reserve(selection.size());
    for (int s : selection) {
        if (s < first)
            kept.push_back(s);
        else if (s >= first + removed)
            kept.push_back(s - removed + inserted);
        else if (removed == inserted)
            kept.push_back(s);
    }
    selection = std::move(kept);
}

Edit ReplaceSurfacesEdit(const ShpModel& model, const std::vector<int>& selection, const SurfaceReplacer& replace,
                         std::string label, std::vector<int>* after) {
    const std::vector<int> chosen = SortedSelection(selection, model);
    // Runs of neighbouring surfaces, each with what takes its place.
    struct Run {
        int First = 0, Count = 0;
        std::vector<ShpSurface> Made;
    };
    std::vector<Run> runs;
    for (int s : chosen) {
        // A run starts wherever s does not follow the last run's end: chosen {2, 3, 4, 7} gives
        // runs (2, count 3) and (7, count 1).
        if (runs.empty() || runs.back().First + runs.back().Count != s) runs.push_back(Run{s, 0, {}});
        Run& run = runs.back();
        ++run.Count;
        std::vector<ShpSurface> pieces = replace(s, model.Surfaces[size_t(s)]);
        for (ShpSurface& piece : pieces) run.Made.push_back(std::move(piece));
    }
    if (after) {
        after->clear();
        int moved = 0;
        for (const Run& run : runs) {
            // `moved` is the shift the earlier runs cause, pieces made minus surfaces replaced. A
            // run (2, count 2) making 3 pieces yields 2, 3, 4 and moved 1, so a later run (7,
            // count 1) making 1 piece yields 8.
            for (size_t i = 0; i < run.Made.size(); ++i) after->push_back(run.First + moved + int(i));
            moved += int(run.Made.size()) - run.Count;
        }
    }
    // The last run first: each part meets the surfaces before it where they were.
    std::vector<Edit> parts;
    // Later runs are applied first, so a run's removal or insertion never shifts the First of any
    // part still to come.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        parts.push_back(SurfacesEdit(run->First, run->Count, std::move(run->Made), label));
    return GroupEdit(std::move(parts), std::move(label));
}

Edit FlipSurfacesEdit(const ShpModel& model, const std::vector<int>& selection) {
    // The flip is done once on a whole copy, and the replacer takes each selected surface from
    // that copy.
    ShpModel flipped = model;
    FlipSurfaces(flipped, selection);
    return ReplaceSurfacesEdit(
        model, selection,
        [&flipped](int s, const ShpSurface&) { return std::vector<ShpSurface>{flipped.Surfaces[size_t(s)]}; },
        SelectionLabel("Flip", model, selection));
}

Edit DeleteSurfacesEdit(const ShpModel& model, const std::vector<int>& selection) {
    return ReplaceSurfacesEdit(
        model, selection, [](int, const ShpSurface&) { return std::vector<ShpSurface>(); },
        SelectionLabel("Delete", model, selection));
}

Edit RecomputeNormalsEdit(const ShpModel& model, const std::vector<int>& selection) {
    ShpModel after = model;
    RecomputeFaceNormals(after, selection);
    RecomputePointNormals(after, selection);
    return ModelChangeEdit(model, after, {}, SelectionLabel("Recompute normals of", model, selection));
}

Edit SplitSurfacesEdit(const ShpModel& model, const std::vector<int>& selection, std::vector<int>* after) {
    ShpModel split = model;
    const FixReport report = SplitSurfaces(split, selection);
    if (after) {
        *after = SortedSelection(selection, model);
        after->insert(after->end(), report.Added.begin(), report.Added.end());
    }
    return ModelChangeEdit(model, split, report.SurfaceMap, SelectionLabel("Split", model, selection));
}

bool AssignMaterialEdit(const ShpModel& model, const std::vector<int>& selection, const std::string& name,
                        Edit& edit, Diagnostics& diag) {
    const std::vector<int> chosen = SortedSelection(selection, model);
    if (chosen.empty()) return diag.Fail("No surface is selected.");
    std::vector<Edit> parts;
    // An entry that already serves the name is reused. Otherwise a free ID is taken, and the edit
    // is refused when there is none or the table already counts 0xFFFF entries.
    int id = MaterialIdServing(model, name);
    if (id < 0) {
        id = FreeMaterialId(model);
        if (id < 0 || std::min<size_t>(model.NumMaterials, model.Materials.size()) >= 0xFFFF)
            return diag.Fail("Every material ID of the table is taken.");
        Edit table = AddMaterialEdit(model, name);
        // The added entry is the last one in the edit's table; it gets the free ID, which the
        // surface parts below also store as a byte.
        std::get<MaterialTableChange>(table.What).Table.back().ID = uint8_t(id);
        parts.push_back(std::move(table));
    }
    for (int s : chosen)
        if (model.Surfaces[size_t(s)].Material != id) parts.push_back(SurfaceMaterialEdit(s, uint8_t(id)));
    edit = GroupEdit(std::move(parts), SelectionLabel("Assign " + TrimName(name) + " to", model, selection));
    return true;
}

}  // namespace moldrake
