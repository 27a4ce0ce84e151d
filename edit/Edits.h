// Edits of a model, of the material libraries and of the changes waiting to be written into the
// archives, as values: each one applied returns the edit that undoes it. The window's panels make
// edits and hand them to one apply-and-refresh path; its undo list keeps the pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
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

struct Edit;

// The kinds of edit. Each one applied puts its value in place and hands back the kind that undoes
// it, holding the value it found there (the old value is taken when the edit is done, not when it
// is made). Each says which of its kind a value still being typed may join (Merges): the history
// asks the last step's edit before it adds a new one.

// The model's whole material table (ID, Replace, Add, Remove).
struct MaterialTableChange {
    std::vector<ShpMaterialRef> Table;
    uint16_t NumMaterials = 0;
    int Focus = -1;  // the entry to show afterwards (-1: none)
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const MaterialTableChange&) const { return false; }
};

// One surface's material id (typed or chosen in File Information).
struct SurfaceMaterialChange {
    int Surface = -1;
    uint8_t Material = 0;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    // Typing in the material field of the same surface.
    bool Merges(const SurfaceMaterialChange& newer) const { return newer.Surface == Surface; }
};

// The header's box, typed or calculated.
struct BoundingBoxChange {
    int32_t Min[3] = {0, 0, 0};
    int32_t Max[3] = {0, 0, 0};
    // The field typed in: 0..2 Min x, y, z, 3..5 Max x, y, z; -1 the box as a whole.
    int Coordinate = -1;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    // Typing in the same field of the box.
    bool Merges(const BoundingBoxChange& newer) const { return newer.Coordinate == Coordinate; }
};

// One record of a library (fields, sliders, colour, texture, rename).
struct RecordChange {
    int Library = -1;
    int Record = -1;
    MatMaterial Value;
    // The field changed (its label names it): the same field of the same record.
    std::string Field;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const RecordChange& newer) const {
        return newer.Library == Library && newer.Record == Record && newer.Field == Field;
    }
};

// A record put into a library at Position (New, Duplicate; the undo of a delete).
struct RecordInsert {
    int Library = -1;
    int Position = -1;
    MatMaterial Record;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const RecordInsert&) const { return false; }
};

// The record at Position taken out of a library (Delete; the undo of New).
struct RecordRemove {
    int Library = -1;
    int Position = -1;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const RecordRemove&) const { return false; }
};

// A change put after an archive's pending changes (refused when the list would not plan), and the
// last pending change taken off (its undo).
struct ArchiveAppend {
    int Archive = -1;
    ResChange Change;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const ArchiveAppend&) const { return false; }
};
struct ArchiveTakeLast {
    int Archive = -1;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const ArchiveTakeLast&) const { return false; }
};

// The whole model in place of the one there (a reload of its file).
struct WholeModelChange {
    std::shared_ptr<const ShpModel> Model;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const WholeModelChange&) const { return false; }
};

// A run of surfaces replaced: Count from First taken out, Surfaces put in their place.
struct SurfaceRunChange {
    int First = 0;
    int Count = 0;
    std::vector<ShpSurface> Surfaces;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const SurfaceRunChange&) const { return false; }
};

// The whole vertex array (NumVertices * VertexStride words).
struct VerticesChange {
    std::vector<int16_t> Vertices;
    uint16_t NumVertices = 0;
    uint16_t VertexStride = 3;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const VerticesChange&) const { return false; }
};

// Several edits as one step, done in order and undone in the other; a part that fails takes back
// the parts before it.
struct EditGroup {
    std::vector<Edit> Parts;
    bool Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const;
    bool Merges(const EditGroup&) const { return false; }
};

// An edit: one of the kinds, with what the user did in words, for the Undo and Redo commands
// ("AmbientLight of CONCRETE", "Delete 3 surfaces").
struct Edit {
    using Kind = std::variant<EditGroup, MaterialTableChange, SurfaceMaterialChange, BoundingBoxChange, RecordChange,
                              RecordInsert, RecordRemove, ArchiveAppend, ArchiveTakeLast, WholeModelChange,
                              SurfaceRunChange, VerticesChange>;

    Kind What;          // an empty group changes nothing
    std::string Label;

    Edit() = default;
    Edit(Kind what, std::string label) : What(std::move(what)), Label(std::move(label)) {}

    template <class T>
    const T* As() const { return std::get_if<T>(&What); }
    template <class T>
    bool Is() const { return std::holds_alternative<T>(What); }

    // A value still being typed: true, taking `newer`'s value, when it joins this edit by the rule
    // of its kind (edits of two kinds never join).
    bool MergeWith(const Edit& newer);
    // True when `newer` would join it (nothing changes).
    bool CanMerge(const Edit& newer) const;
    // A group without parts: it changes nothing.
    bool Empty() const {
        const auto* group = As<EditGroup>();
        return group && group->Parts.empty();
    }
    bool ChangesLibrary() const { return Is<RecordChange>() || Is<RecordInsert>() || Is<RecordRemove>(); }
    // The document the edit changes: -1 the model (archive changes too), 0..2 a library; a group:
    // that of its first part.
    int Document() const;
    // The archive an archive change changes (0 HardWar.RES, 1 HardUp.RES); -1 for other edits.
    int Archive() const;
    // The memory the edit holds, roughly, in bytes (an archive change carries a whole file).
    size_t Bytes() const;
};

// Applies `edit` to the target and sets `inverse` to the edit that restores what was there.
// False (nothing changed) with the reason in `diag` when the edit names a surface, record or
// library that is not there; a group whose part fails takes back the parts before it.
bool ApplyEdit(EditTarget& target, const Edit& edit, Edit& inverse, Diagnostics& diag);

// Edits of the model's material table. `entry` counts from 0 in the table as the panel lists it.
// Names are stored as the material selector gives them: upper case, cut to 15 characters.
Edit MaterialIdEdit(const ShpModel& model, int entry, uint8_t id);
Edit ReplaceMaterialEdit(const ShpModel& model, int entry, const std::string& name);
Edit AddMaterialEdit(const ShpModel& model, const std::string& name);  // ID 0, Unknown 0
Edit RemoveMaterialEdit(const ShpModel& model, int entry);
Edit SurfaceMaterialEdit(int surface, uint8_t material);
// The box, typed in field `coordinate` (0..2 Min x, y, z, 3..5 Max x, y, z; -1: the box as a
// whole): values typed in one field join one step.
Edit BoundingBoxEdit(const int32_t boxMin[3], const int32_t boxMax[3], int coordinate = -1);
// The box "&Calculate" gives; the model's own box when it has no vertices.
Edit CalculatedBoundingBoxEdit(const ShpModel& model);
Edit LibraryRecordEdit(int library, int record, const MatMaterial& value, std::string label);
// Record `record` of `lib` (library `library`) given the values of `value`, named for what
// differs: "AmbientLight of CONCRETE", "Texture of CONCRETE", "Rename CONCRETE to WALL",
// "Values of CONCRETE" when several fields differ.
Edit RecordValuesEdit(const MatLibrary& lib, int library, int record, const MatMaterial& value);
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
// library pads names, put at the end) as an insert edit, its label followed by the record's name
// ("New material NEW1"); false with the reason in `diag`.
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
// (entries keep their ID and Unknown). Focus: the first such entry; no entry: a table edit that
// changes nothing, Focus -1.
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
