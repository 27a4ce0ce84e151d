#include "edit/Edits.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>

#include "common/Names.h"
#include "shp/ShpBounds.h"

namespace moldrake {

namespace {

bool Refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The table as the panel lists it: NumMaterials entries, never more than are held.
std::vector<ShpMaterialRef> ListedTable(const ShpModel& model) {
    const size_t count = std::min<size_t>(model.NumMaterials, model.Materials.size());
    return std::vector<ShpMaterialRef>(model.Materials.begin(), model.Materials.begin() + long(count));
}

Edit TableEdit(std::vector<ShpMaterialRef> table, int focus, std::string label) {
    Edit edit;
    edit.Part = EditPart::MaterialTable;
    edit.NumMaterials = uint16_t(std::min<size_t>(table.size(), 0xFFFF));
    edit.Table = std::move(table);
    edit.Index = focus;
    edit.Label = std::move(label);
    return edit;
}

// The chosen name, cut to 15 characters, written with its NUL over the start of `name` (the old
// name's tail stays behind the NUL); byte 15 becomes NUL; then bytes 0 to 14 are upper-cased.
void StoreChosenName(char name[16], const std::string& chosen) {
    const size_t length = std::min<size_t>(chosen.size(), 15);
    std::memcpy(name, chosen.data(), length);
    name[length] = '\0';
    name[15] = '\0';
    for (int i = 0; i < 15; ++i)
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = char(name[i] - 'a' + 'A');
}

size_t RecordCount(const MatLibrary& library) { return std::min<size_t>(library.NumRecords, library.Records.size()); }

MatLibrary* LibraryOf(EditTarget& target, const Edit& edit, std::string* error) {
    if (edit.Library < 0 || edit.Library > 2 || !target.Libraries[edit.Library]) {
        Refuse(error, "library " + std::to_string(edit.Library) + " is not loaded");
        return nullptr;
    }
    return target.Libraries[edit.Library];
}

}  // namespace

bool ApplyEdit(EditTarget& target, const Edit& edit, Edit& inverse, std::string* error) {
    inverse = edit;
    switch (edit.Part) {
        case EditPart::MaterialTable: {
            if (!target.Model) return Refuse(error, "no model");
            ShpModel& model = *target.Model;
            inverse.Table = ListedTable(model);
            inverse.NumMaterials = model.NumMaterials;
            model.Materials = edit.Table;
            model.NumMaterials = edit.NumMaterials;
            return true;
        }
        case EditPart::Surface: {
            if (!target.Model) return Refuse(error, "no model");
            ShpModel& model = *target.Model;
            const size_t count = std::min<size_t>(model.NumSurfaces, model.Surfaces.size());
            if (edit.Index < 0 || size_t(edit.Index) >= count)
                return Refuse(error, "surface " + std::to_string(edit.Index) + " is not in the model");
            ShpSurface& surface = model.Surfaces[size_t(edit.Index)];
            inverse.Material = surface.Material;
            surface.Material = edit.Material;
            return true;
        }
        case EditPart::BoundingBox: {
            if (!target.Model) return Refuse(error, "no model");
            ShpHeader& header = target.Model->Header;
            for (int axis = 0; axis < 3; ++axis) {
                inverse.BoxMin[axis] = header.BoundingBoxMin[axis];
                inverse.BoxMax[axis] = header.BoundingBoxMax[axis];
                header.BoundingBoxMin[axis] = edit.BoxMin[axis];
                header.BoundingBoxMax[axis] = edit.BoxMax[axis];
            }
            return true;
        }
        case EditPart::LibraryRecord: {
            MatLibrary* library = LibraryOf(target, edit, error);
            if (!library) return false;
            if (edit.Index < 0 || size_t(edit.Index) >= RecordCount(*library))
                return Refuse(error, "record " + std::to_string(edit.Index) + " is not in the library");
            inverse.Record = library->Records[size_t(edit.Index)];
            library->Records[size_t(edit.Index)] = edit.Record;
            return true;
        }
        case EditPart::LibraryInsert: {
            MatLibrary* library = LibraryOf(target, edit, error);
            if (!library) return false;
            if (edit.Index < 0 || size_t(edit.Index) > RecordCount(*library))
                return Refuse(error, "position " + std::to_string(edit.Index) + " is not in the library");
            if (!library->InsertRecord(size_t(edit.Index), edit.Record))
                return Refuse(error, "the library holds 65535 materials, as many as it can");
            inverse.Part = EditPart::LibraryRemove;
            return true;
        }
        case EditPart::LibraryRemove: {
            MatLibrary* library = LibraryOf(target, edit, error);
            if (!library) return false;
            if (edit.Index < 0 || size_t(edit.Index) >= RecordCount(*library))
                return Refuse(error, "record " + std::to_string(edit.Index) + " is not in the library");
            inverse.Record = library->Records[size_t(edit.Index)];
            if (!library->RemoveRecord(size_t(edit.Index)))
                return Refuse(error, "record " + std::to_string(edit.Index) + " is not in the library");
            inverse.Part = EditPart::LibraryInsert;
            return true;
        }
        case EditPart::WholeModel: {
            if (!target.Model || !edit.Whole) return Refuse(error, "no model");
            inverse.Whole = std::make_shared<const ShpModel>(*target.Model);
            // Assigned into the same object: whoever points at the model keeps pointing at it.
            *target.Model = *edit.Whole;
            return true;
        }
        case EditPart::Group: {
            std::vector<Edit> undo;
            undo.reserve(edit.Parts.size());
            for (const Edit& part : edit.Parts) {
                Edit partInverse;
                if (!ApplyEdit(target, part, partInverse, error)) {
                    // The parts done are taken back, newest first: they apply to the state they made.
                    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                        Edit ignored;
                        ApplyEdit(target, *it, ignored);
                    }
                    return false;
                }
                undo.push_back(std::move(partInverse));
            }
            inverse.Parts.assign(std::make_move_iterator(undo.rbegin()), std::make_move_iterator(undo.rend()));
            return true;
        }
        case EditPart::Surfaces: {
            if (!target.Model) return Refuse(error, "no model");
            ShpModel& model = *target.Model;
            const size_t count = std::min<size_t>(model.NumSurfaces, model.Surfaces.size());
            if (edit.Index < 0 || edit.Count < 0 || size_t(edit.Index) + size_t(edit.Count) > count)
                return Refuse(error, "surfaces " + std::to_string(edit.Index) + " to " +
                                         std::to_string(edit.Index + edit.Count - 1) + " are not in the model");
            if (count - size_t(edit.Count) + edit.Surfaces.size() > 0xFFFF)
                return Refuse(error, "the model would hold more than 65535 surfaces");
            // Surfaces held past NumSurfaces are none of the model's: they go.
            model.Surfaces.resize(count);
            const auto first = model.Surfaces.begin() + edit.Index;
            inverse.Count = int(edit.Surfaces.size());
            inverse.Surfaces.assign(std::make_move_iterator(first), std::make_move_iterator(first + edit.Count));
            model.Surfaces.erase(first, first + edit.Count);
            model.Surfaces.insert(model.Surfaces.begin() + edit.Index, edit.Surfaces.begin(), edit.Surfaces.end());
            model.NumSurfaces = uint16_t(model.Surfaces.size());
            return true;
        }
        case EditPart::Vertices: {
            if (!target.Model) return Refuse(error, "no model");
            ShpModel& model = *target.Model;
            if (edit.VertexStride < 3 || edit.Vertices.size() < size_t(edit.NumVertices) * edit.VertexStride)
                return Refuse(error, "the vertices do not fill their count");
            inverse.Vertices = std::move(model.Vertices);
            inverse.NumVertices = model.NumVertices;
            inverse.VertexStride = model.VertexStride;
            model.Vertices = edit.Vertices;
            model.NumVertices = edit.NumVertices;
            model.VertexStride = edit.VertexStride;
            return true;
        }
        case EditPart::ArchiveChange: {
            if (edit.Archive < 0 || edit.Archive > 1 || !target.ArchiveChanges[edit.Archive] ||
                !target.Archives[edit.Archive])
                return Refuse(error, "archive " + std::to_string(edit.Archive) + " is not open");
            std::vector<ResChange>& changes = *target.ArchiveChanges[edit.Archive];
            inverse.Append = !edit.Append;
            inverse.Change = ResChange();
            if (!edit.Append) {
                if (changes.empty()) return Refuse(error, "no change is waiting to be written");
                // The change taken off travels in the inverse, to be put back by it.
                inverse.Change = std::move(changes.back());
                changes.pop_back();
                return true;
            }
            changes.push_back(edit.Change);
            ResPlan plan;
            Diagnostics diag;
            if (!PlanResChanges(*target.Archives[edit.Archive], changes, plan, diag)) {
                changes.pop_back();
                return Refuse(error, diag.Error);
            }
            return true;
        }
    }
    return Refuse(error, "unknown edit");
}

Edit MaterialIdEdit(const ShpModel& model, int entry, uint8_t id) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    if (entry >= 0 && size_t(entry) < table.size()) table[size_t(entry)].ID = id;
    return TableEdit(std::move(table), entry, "Material ID");
}

Edit ReplaceMaterialEdit(const ShpModel& model, int entry, const std::string& name) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    // The entry keeps its ID and Unknown; surfaces naming that ID get the new material.
    if (entry >= 0 && size_t(entry) < table.size()) StoreChosenName(table[size_t(entry)].Name, name);
    return TableEdit(std::move(table), entry, "Replace material");
}

Edit AddMaterialEdit(const ShpModel& model, const std::string& name) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    if (table.size() < 0xFFFF) {
        ShpMaterialRef entry;
        StoreChosenName(entry.Name, name);
        table.push_back(entry);
    }
    const int focus = int(table.size()) - 1;
    return TableEdit(std::move(table), focus, "Add material");
}

Edit RemoveMaterialEdit(const ShpModel& model, int entry) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    int focus = -1;
    if (entry >= 0 && size_t(entry) < table.size()) {
        table.erase(table.begin() + entry);
        // The entry that followed the removed one; after the last entry, the new last one.
        focus = std::min(entry, int(table.size()) - 1);
    }
    return TableEdit(std::move(table), focus, "Remove material");
}

Edit SurfaceMaterialEdit(int surface, uint8_t material) {
    Edit edit;
    edit.Part = EditPart::Surface;
    edit.Index = surface;
    edit.Material = material;
    edit.Label = "Surface material";
    return edit;
}

Edit BoundingBoxEdit(const int32_t boxMin[3], const int32_t boxMax[3]) {
    Edit edit;
    edit.Part = EditPart::BoundingBox;
    std::copy(boxMin, boxMin + 3, edit.BoxMin);
    std::copy(boxMax, boxMax + 3, edit.BoxMax);
    edit.Label = "Bounding box";
    return edit;
}

Edit CalculatedBoundingBoxEdit(const ShpModel& model) {
    ShpModel box;
    box.Header = model.Header;
    box.Vertices = model.Vertices;
    box.NumVertices = model.NumVertices;
    box.VertexStride = model.VertexStride;
    CalculateBoundingBox(box);
    Edit edit = BoundingBoxEdit(box.Header.BoundingBoxMin, box.Header.BoundingBoxMax);
    edit.Label = "Calculate bounding box";
    return edit;
}

Edit ArchiveChangeEdit(int archive, ResChange change, std::string label) {
    Edit edit;
    edit.Part = EditPart::ArchiveChange;
    edit.Archive = archive;
    edit.Append = true;
    edit.Change = std::move(change);
    edit.Label = std::move(label);
    return edit;
}

Edit LibraryRecordEdit(int library, int record, const MatMaterial& value, std::string label) {
    Edit edit;
    edit.Part = EditPart::LibraryRecord;
    edit.Library = library;
    edit.Index = record;
    edit.Record = value;
    edit.Label = std::move(label);
    return edit;
}

Edit InsertRecordEdit(int library, int position, const MatMaterial& record, std::string label) {
    Edit edit = LibraryRecordEdit(library, position, record, std::move(label));
    edit.Part = EditPart::LibraryInsert;
    return edit;
}

Edit RemoveRecordEdit(int library, int position, std::string label) {
    Edit edit = LibraryRecordEdit(library, position, MatMaterial(), std::move(label));
    edit.Part = EditPart::LibraryRemove;
    return edit;
}

Edit GroupEdit(std::vector<Edit> parts, std::string label) {
    Edit edit;
    edit.Part = EditPart::Group;
    edit.Parts = std::move(parts);
    edit.Label = std::move(label);
    return edit;
}

Edit SurfacesEdit(int first, int count, std::vector<ShpSurface> surfaces, std::string label) {
    Edit edit;
    edit.Part = EditPart::Surfaces;
    edit.Index = first;
    edit.Count = count;
    edit.Surfaces = std::move(surfaces);
    edit.Label = std::move(label);
    return edit;
}

Edit VerticesEdit(std::vector<int16_t> vertices, uint16_t count, uint16_t stride, std::string label) {
    Edit edit;
    edit.Part = EditPart::Vertices;
    edit.Vertices = std::move(vertices);
    edit.NumVertices = count;
    edit.VertexStride = stride;
    edit.Label = std::move(label);
    return edit;
}

namespace {

bool SameSurface(const ShpSurface& a, const ShpSurface& b) {
    return a.Unknown == b.Unknown && a.Material == b.Material && a.MaterialUnknown == b.MaterialUnknown &&
           std::equal(a.Normal, a.Normal + 3, b.Normal) && a.NumPoints == b.NumPoints && a.Flags == b.Flags &&
           a.Indices == b.Indices && a.PointNormals == b.PointNormals && a.TextureCoords == b.TextureCoords;
}

bool SameTable(const std::vector<ShpMaterialRef>& a, const std::vector<ShpMaterialRef>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(a[i].Name, b[i].Name, sizeof a[i].Name) != 0 || a[i].ID != b[i].ID ||
            a[i].Unknown != b[i].Unknown)
            return false;
    return true;
}

}  // namespace

Edit ModelChangeEdit(const ShpModel& before, const ShpModel& after, const std::vector<int>& surfaceMap,
                     std::string label) {
    std::vector<Edit> parts;
    const size_t oldCount = std::min<size_t>(before.NumSurfaces, before.Surfaces.size());
    const size_t newCount = std::min<size_t>(after.NumSurfaces, after.Surfaces.size());
    std::vector<int> map = surfaceMap;
    if (map.empty())
        for (size_t i = 0; i < oldCount; ++i) map.push_back(i < newCount ? int(i) : -1);
    // The map must keep the order and leave only surfaces at the end unmapped; otherwise the
    // surfaces are replaced whole.
    bool ordered = map.size() == oldCount;
    int last = -1;
    size_t kept = 0;
    for (size_t i = 0; ordered && i < oldCount; ++i) {
        if (map[i] < 0) continue;
        ordered = map[i] == last + 1 && size_t(map[i]) < newCount;
        last = map[i];
        ++kept;
    }
    if (!ordered) {
        parts.push_back(SurfacesEdit(0, int(oldCount),
                                     std::vector<ShpSurface>(after.Surfaces.begin(), after.Surfaces.begin() + long(newCount)),
                                     label));
    } else {
        // The surfaces appended first (after every old one), then the runs of surfaces taken out or
        // changed, the last first: each part meets the surfaces before it where they were.
        if (newCount > kept)
            parts.push_back(SurfacesEdit(
                int(oldCount), 0,
                std::vector<ShpSurface>(after.Surfaces.begin() + long(kept), after.Surfaces.begin() + long(newCount)),
                label));
        size_t i = oldCount;
        while (i > 0) {
            auto changed = [&](size_t s) { return map[s] < 0 || !SameSurface(before.Surfaces[s], after.Surfaces[size_t(map[s])]); };
            if (!changed(i - 1)) {
                --i;
                continue;
            }
            const size_t end = i;
            while (i > 0 && changed(i - 1)) --i;
            std::vector<ShpSurface> made;
            for (size_t s = i; s < end; ++s)
                if (map[s] >= 0) made.push_back(after.Surfaces[size_t(map[s])]);
            parts.push_back(SurfacesEdit(int(i), int(end - i), std::move(made), label));
        }
    }
    const size_t oldWords = std::min(before.Vertices.size(), size_t(before.NumVertices) * before.VertexStride);
    const size_t newWords = std::min(after.Vertices.size(), size_t(after.NumVertices) * after.VertexStride);
    if (before.NumVertices != after.NumVertices || before.VertexStride != after.VertexStride || oldWords != newWords ||
        !std::equal(before.Vertices.begin(), before.Vertices.begin() + long(oldWords), after.Vertices.begin()))
        parts.push_back(VerticesEdit(std::vector<int16_t>(after.Vertices.begin(), after.Vertices.begin() + long(newWords)),
                                     after.NumVertices, after.VertexStride, label));
    const std::vector<ShpMaterialRef> table = ListedTable(after);
    if (!SameTable(ListedTable(before), table)) parts.push_back(TableEdit(table, -1, label));
    if (!std::equal(before.Header.BoundingBoxMin, before.Header.BoundingBoxMin + 3, after.Header.BoundingBoxMin) ||
        !std::equal(before.Header.BoundingBoxMax, before.Header.BoundingBoxMax + 3, after.Header.BoundingBoxMax)) {
        Edit box = BoundingBoxEdit(after.Header.BoundingBoxMin, after.Header.BoundingBoxMax);
        box.Label = label;
        parts.push_back(std::move(box));
    }
    return GroupEdit(std::move(parts), std::move(label));
}

bool AddRecordEdit(const MatLibrary& lib, int library, const std::string& name, const MatMaterial& fields,
                   std::string label, Edit& edit, Diagnostics& diag) {
    MatLibrary copy = lib;  // the library's own rules name and place the record
    const int position = copy.AddRecord(name, fields, diag);
    if (position < 0) return false;
    edit = InsertRecordEdit(library, position, copy.Records[size_t(position)], std::move(label));
    return true;
}

Edit NewMaterialsEdit(const MatLibrary& lib, int library, const NewMaterialsPlan& plan, std::string label) {
    std::vector<Edit> parts;
    for (const MatMaterial& record : plan.Records)
        parts.push_back(InsertRecordEdit(library, int(lib.Records.size() + parts.size()), record, label));
    return GroupEdit(std::move(parts), std::move(label));
}

std::string UniqueRecordName(const MatLibrary& lib, const std::string& base) {
    const std::string trimmed = TrimName(base).substr(0, 15);
    if (lib.FindByName(trimmed) < 0) return trimmed;
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = trimmed.substr(0, 15 - number.size()) + number;
        if (lib.FindByName(name) < 0) return name;
    }
}

RecordRef FindRecord(const GameResources& resources, const std::string& name) {
    const MatMaterial* found = resources.FindMaterial(name);
    const MatLibrary* libraries[3] = {&resources.DowntownLibrary, &resources.MothsLibrary, &resources.Moths2Library};
    for (int library = 0; library < 3 && found; ++library) {
        const std::vector<MatMaterial>& records = libraries[library]->Records;
        if (!records.empty() && found >= records.data() && found < records.data() + records.size())
            return RecordRef{library, int(found - records.data())};
    }
    return RecordRef();
}

Edit RenameEntriesEdit(const ShpModel& model, const GameResources& resources, int library, int record,
                       const char newName[16]) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    int first = -1;
    for (size_t entry = 0; entry < table.size(); ++entry) {
        if (FindRecord(resources, table[entry].NameText()) != RecordRef{library, record}) continue;
        std::memcpy(table[entry].Name, newName, 15);
        table[entry].Name[15] = '\0';
        if (first < 0) first = int(entry);
    }
    Edit edit = TableEdit(first < 0 ? ListedTable(model) : std::move(table), first, "Rename model material");
    return edit;
}

namespace {

// Follows the records of the libraries through the parts of an edit: per library, the position
// each record had before the edit (-1 for records the edit made).
void FollowRecords(const Edit& edit, std::vector<int> origin[3]) {
    if (edit.Part == EditPart::Group) {
        for (const Edit& part : edit.Parts) FollowRecords(part, origin);
        return;
    }
    if (edit.Library < 0 || edit.Library > 2) return;
    std::vector<int>& positions = origin[edit.Library];
    if (edit.Index < 0) return;
    if (edit.Part == EditPart::LibraryInsert && size_t(edit.Index) <= positions.size())
        positions.insert(positions.begin() + edit.Index, -1);
    else if (edit.Part == EditPart::LibraryRemove && size_t(edit.Index) < positions.size())
        positions.erase(positions.begin() + edit.Index);
}

}  // namespace

std::vector<Relink> RelinksOf(const ShpModel& model, const GameResources& resources, const Edit& edit) {
    // The edit done on copies of what it can change: the table (not the vertices and surfaces) and
    // the libraries.
    ShpModel table;
    table.Materials = ListedTable(model);
    table.NumMaterials = uint16_t(table.Materials.size());
    GameResources after;
    after.DowntownLibrary = resources.DowntownLibrary;
    after.MothsLibrary = resources.MothsLibrary;
    after.Moths2Library = resources.Moths2Library;
    EditTarget target;
    target.Model = &table;
    target.Libraries[0] = &after.DowntownLibrary;
    target.Libraries[1] = &after.MothsLibrary;
    target.Libraries[2] = &after.Moths2Library;
    Edit inverse;
    if (!ApplyEdit(target, edit, inverse)) return {};

    std::vector<int> origin[3];
    for (int library = 0; library < 3; ++library) {
        const MatLibrary& old = library == 0 ? resources.DowntownLibrary
                                : library == 1 ? resources.MothsLibrary
                                               : resources.Moths2Library;
        for (size_t i = 0; i < RecordCount(old); ++i) origin[library].push_back(int(i));
    }
    FollowRecords(edit, origin);

    // Per surface: the record its entry takes before, and after in the old positions, so that a
    // record that only moved is the same record.
    std::vector<Relink> relinks;
    std::map<std::tuple<std::string, int, int, int, int>, size_t> found;
    const size_t surfaces = std::min<size_t>(model.NumSurfaces, model.Surfaces.size());
    for (size_t s = 0; s < surfaces; ++s) {
        const uint8_t id = model.Surfaces[s].Material;
        const int entryBefore = model.FindMaterialById(id);
        const int entryAfter = table.FindMaterialById(id);
        const std::string nameBefore =
            entryBefore >= 0 && size_t(entryBefore) < model.Materials.size() ? model.Materials[size_t(entryBefore)].NameText() : "";
        const std::string nameAfter = entryAfter >= 0 ? table.Materials[size_t(entryAfter)].NameText() : "";
        const RecordRef before = entryBefore >= 0 ? FindRecord(resources, nameBefore) : RecordRef();
        const RecordRef afterNow = entryAfter >= 0 ? FindRecord(after, nameAfter) : RecordRef();
        RecordRef afterOld = afterNow;
        if (afterNow.Library >= 0) {
            const std::vector<int>& positions = origin[afterNow.Library];
            afterOld.Record = size_t(afterNow.Record) < positions.size() ? positions[size_t(afterNow.Record)] : -1;
        }
        if (before == afterOld) continue;
        const std::string entry = TrimName(nameBefore.empty() ? nameAfter : nameBefore);
        const auto key = std::make_tuple(entry, before.Library, before.Record, afterNow.Library, afterNow.Record);
        auto at = found.find(key);
        if (at == found.end()) {
            Relink relink;
            relink.Entry = entry;
            relink.Before = before;
            relink.After = afterNow;
            if (afterNow.Library >= 0)
                relink.AfterName =
                    TrimName(target.Libraries[afterNow.Library]->Records[size_t(afterNow.Record)].NameText());
            at = found.emplace(key, relinks.size()).first;
            relinks.push_back(std::move(relink));
        }
        relinks[at->second].Surfaces.push_back(int(s));
    }
    return relinks;
}

}  // namespace moldrake
