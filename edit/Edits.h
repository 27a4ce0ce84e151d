// Edits of a model, of the material libraries and of the changes waiting to be written into the
// archives, as values: each one applied returns the edit that undoes it. The window's panels make
// edits and hand them to one apply-and-refresh path; its undo list keeps the pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "obj/NewMaterials.h"
#include "resources/GameResources.h"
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
    LibraryInsert,  // a record put into a library at Index (New, Duplicate; the undo of Delete)
    LibraryRemove,  // the record at Index taken out of a library (Delete; the undo of New)
    Group,          // several edits as one step, applied in order (Parts)
    WholeModel,     // the whole model in place of the one there (a reload of its file: Whole)
    Surfaces,       // a run of surfaces replaced: Count from Index taken out, Surfaces put there
    Vertices,       // the whole vertex array (Vertices, NumVertices, VertexStride)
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
    int Library = -1;                     // LibraryRecord, LibraryInsert, LibraryRemove
    MatMaterial Record;                   // LibraryRecord, LibraryInsert; LibraryRemove: the record
                                          // taken out (set by the apply, for the undo)
    std::vector<Edit> Parts;              // Group
    int Archive = -1;                     // ArchiveChange: 0 HardWar.RES, 1 HardUp.RES
    bool Append = true;                   // ArchiveChange: put `Change` last; false: take the last off
    ResChange Change;                     // ArchiveChange, when appended
    std::shared_ptr<const ShpModel> Whole;  // WholeModel
    int Count = 0;                        // Surfaces: how many are taken out from Index
    std::vector<ShpSurface> Surfaces;     // Surfaces: what is put in their place
    std::vector<int16_t> Vertices;        // Vertices: NumVertices * VertexStride words
    uint16_t NumVertices = 0;             // Vertices
    uint16_t VertexStride = 3;            // Vertices

    bool ChangesLibrary() const {
        return Part == EditPart::LibraryRecord || Part == EditPart::LibraryInsert || Part == EditPart::LibraryRemove;
    }
    // The document the edit changes: -1 the model (archive changes too), 0..2 a library; a group:
    // that of its first part.
    int Document() const {
        if (Part == EditPart::Group) return Parts.empty() ? -1 : Parts.front().Document();
        return ChangesLibrary() ? Library : -1;
    }
};

// Applies `edit` to the target and sets `inverse` to the edit that restores what was there.
// False (nothing changed) with the reason when the edit names a surface, record or library that
// is not there; a group whose part fails takes back the parts before it.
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
// A record put at `position` of a library (at most its number of records), and one taken out.
Edit InsertRecordEdit(int library, int position, const MatMaterial& record, std::string label);
Edit RemoveRecordEdit(int library, int position, std::string label);
// Several edits as one undo step, done in the order given and undone in the other.
Edit GroupEdit(std::vector<Edit> parts, std::string label);
// The `count` surfaces from `first` replaced by `surfaces` (none: taken out; count 0: put in
// before `first`); refused when the run is not in the model or the model would pass 65535 surfaces.
Edit SurfacesEdit(int first, int count, std::vector<ShpSurface> surfaces, std::string label);
// The model's vertices replaced by `vertices` (count * stride words).
Edit VerticesEdit(std::vector<int16_t> vertices, uint16_t count, uint16_t stride, std::string label);
// The edit that turns `before` into `after` (an operation done on a copy of the model), as one
// step that holds only what changed: the vertices, the material table and the box when they
// differ, and the surfaces by runs. `surfaceMap` tells, for each surface of `before`, its number
// in `after` (-1: taken out), in the same order; empty: every surface keeps its number. The
// surfaces of `after` that no surface of `before` became come after the others (appended).
// Other header fields are not compared.
Edit ModelChangeEdit(const ShpModel& before, const ShpModel& after, const std::vector<int>& surfaceMap,
                     std::string label);

// The record a library would get from MatLibrary::AddRecord (its name checked, padded as the
// library pads names, put at the end) as an insert edit; false with the reason in `diag`.
bool AddRecordEdit(const MatLibrary& lib, int library, const std::string& name, const MatMaterial& fields,
                   std::string label, Edit& edit, Diagnostics& diag);
// The planned records put at the end of library `library` (which holds `lib`), in order, as one
// step; an empty group when the plan has none.
Edit NewMaterialsEdit(const MatLibrary& lib, int library, const NewMaterialsPlan& plan, std::string label);
// `base` when no record of the library has that name, else `base` followed by the smallest number
// from 1 that makes it free, the base cut so that the whole stays within 15 characters.
std::string UniqueRecordName(const MatLibrary& lib, const std::string& base);

// The model's material-table entries that take library record `record` of library `library`
// (by name, in the game's order of the libraries) get its name as the library stores it
// (entries keep their ID and Unknown). Index: the first such entry; no entry: an empty table edit
// that changes nothing, Index -1.
Edit RenameEntriesEdit(const ShpModel& model, const GameResources& resources, int library, int record,
                       const char newName[16]);

// What an edit of the libraries (and of the material table) does to the model's look: the
// surfaces whose material-table entry takes another library record afterwards, or none where it
// took one, or one where it took none. One Relink per entry name and pair of records.
struct RecordRef {
    int Library = -1;  // -1: no record
    int Record = -1;   // its position in the library; -1 with a library: a record the edit made
    bool operator==(const RecordRef& o) const { return Library == o.Library && Record == o.Record; }
    bool operator!=(const RecordRef& o) const { return !(*this == o); }
};
struct Relink {
    std::string Entry;       // the table entry's name, without its padding
    RecordRef Before;        // the record it took before the edit (positions before the edit)
    RecordRef After;         // and after (positions after the edit)
    std::string AfterName;   // the name of the record taken after, without its padding
    std::vector<int> Surfaces;  // the surfaces of that entry, in order
};
// The record a material name takes: MOTHS.MAT, then DOWNTOWN.MAT, then MOTHS2.MAT.
RecordRef FindRecord(const GameResources& resources, const std::string& name);
// The relinks `edit` would cause (nothing is changed); none when the edit cannot be applied.
std::vector<Relink> RelinksOf(const ShpModel& model, const GameResources& resources, const Edit& edit);

}  // namespace moldrake
