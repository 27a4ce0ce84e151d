// Edits of a model, of the material libraries and of the changes waiting to be written into the
// archives, as values: each one applied returns the edit that undoes it. The window's panels make
// edits and hand them to one apply-and-refresh path; its undo list keeps the pairs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/MatLibrary.h"
#include "resources/ResWriter.h"
#include "shp/ShpModel.h"

namespace moldrake {

// What an edit can change: the model, the three libraries (0 DOWNTOWN, 1 MOTHS, 2 MOTHS2), and
// the pending changes of the two archives (0 HardWar.RES, 1 HardUp.RES), which are checked against
// the archives as they were opened.
struct EditTarget {
    ShpModel* Model = nullptr;
    MatLibrary* Libraries[3] = {nullptr, nullptr, nullptr};
    std::vector<ResChange>* ArchiveChanges[2] = {nullptr, nullptr};
    const ResArchive* Archives[2] = {nullptr, nullptr};
};

enum class EditPart {
    MaterialTable,  // the model's whole material table (ID, Replace, Add, Remove)
    Surface,        // one surface's material id
    BoundingBox,    // the header's box (typed or calculated)
    LibraryRecord,  // one record of a library (fields, sliders, colour, rename)
    ArchiveChange,  // a change of an archive put after its pending changes, or the last taken off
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
    int Archive = -1;                     // ArchiveChange: 0 HardWar.RES, 1 HardUp.RES
    bool Append = true;                   // ArchiveChange: put `Change` last; false: take the last off
    ResChange Change;                     // ArchiveChange, when appended

    // The document the edit changes: -1 the model, 0..2 a library (archive changes: -1).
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
// A change of an archive, pending until the archive is saved: refused (nothing changed) when the
// archive with its pending changes and this one would not plan (a put whose name is no 8.3 name,
// a remove of a name the archive does not hold then).
Edit ArchiveChangeEdit(int archive, ResChange change, std::string label);

}  // namespace moldrake
