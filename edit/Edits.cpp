#include "edit/Edits.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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
            if (edit.Library < 0 || edit.Library > 2 || !target.Libraries[edit.Library])
                return Refuse(error, "library " + std::to_string(edit.Library) + " is not loaded");
            MatLibrary& library = *target.Libraries[edit.Library];
            const size_t count = std::min<size_t>(library.NumRecords, library.Records.size());
            if (edit.Index < 0 || size_t(edit.Index) >= count)
                return Refuse(error, "record " + std::to_string(edit.Index) + " is not in the library");
            inverse.Record = library.Records[size_t(edit.Index)];
            library.Records[size_t(edit.Index)] = edit.Record;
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

}  // namespace moldrake
