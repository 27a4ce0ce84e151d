// Edits of a model and of the material libraries as values: each one applied returns the edit
// that undoes it. The window's panels make edits and hand them to one apply-and-refresh path;
// its undo list keeps the pairs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/MatLibrary.h"
#include "shp/ShpModel.h"

namespace moldrake {

// What an edit can change: the model and the three libraries (0 DOWNTOWN, 1 MOTHS, 2 MOTHS2).
struct EditTarget {
    ShpModel* Model = nullptr;
    MatLibrary* Libraries[3] = {nullptr, nullptr, nullptr};
};

enum class EditPart {
    MaterialTable,  // the model's whole material table (ID, Replace, Add, Remove)
    Surface,        // one surface's material id
    BoundingBox,    // the header's box (typed or calculated)
    LibraryRecord,  // one record of a library (fields, sliders, colour, rename)
};

struct Edit {
    EditPart Part = EditPart::MaterialTable;
    std::string Label;                    // what the user did, for Undo/Redo ("Remove material")
    std::vector<ShpMaterialRef> Table;    // MaterialTable
    uint16_t NumMaterials = 0;            // MaterialTable
    int Index = -1;                       // Surface: the surface; LibraryRecord: the record;
                                          // MaterialTable: the entry to show afterwards (-1: none)
    uint8_t Material = 0;                 // Surface
    int32_t BoxMin[3] = {0, 0, 0};        // BoundingBox
    int32_t BoxMax[3] = {0, 0, 0};
    int Library = -1;                     // LibraryRecord
    MatMaterial Record;                   // LibraryRecord

    // The document the edit changes: -1 the model, 0..2 a library.
    int Document() const { return Part == EditPart::LibraryRecord ? Library : -1; }
};

// Applies `edit` to the target and sets `inverse` to the edit that restores what was there.
// False (nothing changed) with the reason when the edit names a surface, record or library that
// is not there.
bool ApplyEdit(EditTarget& target, const Edit& edit, Edit& inverse, std::string* error = nullptr);

// Edits of the model's material table. `entry` counts from 0 in the table as the panel lists it.
// Names are stored as the material selector gives them: upper case, cut to 15 characters.
Edit MaterialIdEdit(const ShpModel& model, int entry, uint8_t id);
Edit ReplaceMaterialEdit(const ShpModel& model, int entry, const std::string& name);
Edit AddMaterialEdit(const ShpModel& model, const std::string& name);  // ID 0, Unknown 0
Edit RemoveMaterialEdit(const ShpModel& model, int entry);
Edit SurfaceMaterialEdit(int surface, uint8_t material);
Edit BoundingBoxEdit(const int32_t boxMin[3], const int32_t boxMax[3]);
// The box "&Calculate" gives; the model's own box when it has no vertices.
Edit CalculatedBoundingBoxEdit(const ShpModel& model);
Edit LibraryRecordEdit(int library, int record, const MatMaterial& value, std::string label);

}  // namespace moldrake
