/*
 * Builds and applies reversible edits to a loaded shape model, its three material libraries and
 * the pending change lists of two archives. Each edit kind's Apply finds its target through a
 * small lookup helper, changes it in place and writes into the inverse Edit the kind that restores
 * the earlier state, so applying that inverse undoes the edit and yields the redo. ApplyEdit
 * dispatches on the variant held in Edit::What and hands back the inverse only on success, and
 * EditGroup applies its parts in order, taking back the done ones if a part fails. Factory
 * functions build labelled edits from the current model or library, ModelChangeEdit turns the
 * difference between two models into a group, and RelinksOf replays an edit on copies to report
 * which surfaces end up on a different library record.
 */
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

// The table as the panel lists it: NumMaterials entries, never more than are held.
std::vector<ShpMaterialRef> ListedTable(const ShpModel& model) {
    // For example, NumMaterials 10 with 8 entries held gives 8 entries, and NumMaterials 3 with 8
    // held gives the first 3.
    const size_t count = std::min<size_t>(model.NumMaterials, model.Materials.size());
    return std::vector<ShpMaterialRef>(model.Materials.begin(), model.Materials.begin() + long(count));
}

// The count is read from the table before the table is moved into the change, since the move
// leaves the local vector empty; it is capped at 0xFFFF to fit the 16-bit field.
Edit TableChangeEdit(std::vector<ShpMaterialRef> table, int focus, std::string label) {
    MaterialTableChange change;
    change.NumMaterials = uint16_t(std::min<size_t>(table.size(), 0xFFFF));
    change.Table = std::move(table);
    change.Focus = focus;
    return Edit(std::move(change), std::move(label));
}

// The chosen name, cut to 15 characters, written with its NUL over the start of `name` (the old
// name's tail stays behind the NUL); byte 15 becomes NUL; then bytes 0 to 14 are upper-cased.
void StoreChosenName(char name[16], const std::string& chosen) {
    // For example, "ab" copies two bytes and puts the NUL at index 2, while a name of 20
    // characters keeps its first 15 and is ended by byte 15.
    const size_t length = std::min<size_t>(chosen.size(), 15);
    std::memcpy(name, chosen.data(), length);
    name[length] = '\0';
    name[15] = '\0';
    // Only ASCII a to z change, and the loop also runs over any old bytes left after the NUL.
    for (int i = 0; i < 15; ++i)
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = char(name[i] - 'a' + 'A');
}

// Indexes below this count are valid both for the library's stated count and for its Records
// vector.
size_t RecordCount(const MatLibrary& library) { return std::min<size_t>(library.NumRecords, library.Records.size()); }

// Only indices 0 to 2 with a loaded library pass; otherwise the failure is reported through diag
// and callers just return false on the null result.
MatLibrary* LibraryOf(EditTarget& target, int library, Diagnostics& diag) {
    if (library < 0 || library > 2 || !target.Libraries[library]) {
        diag.Fail("Library " + std::to_string(library) + " is not loaded.");
        return nullptr;
    }
    return target.Libraries[library];
}

ShpModel* ModelOf(EditTarget& target, Diagnostics& diag) {
    // The null pointer is still returned after the report, so each caller must check it.
    if (!target.Model) diag.Fail("There is no model.");
    return target.Model;
}

std::vector<ResChange>* ChangesOf(EditTarget& target, int archive, Diagnostics& diag) {
    // Both the change list and the archive itself must be present, because ArchiveAppend plans its
    // changes against Archives[archive].
    if (archive < 0 || archive > 1 || !target.ArchiveChanges[archive] || !target.Archives[archive]) {
        diag.Fail("Archive " + std::to_string(archive) + " is not open.");
        return nullptr;
    }
    return target.ArchiveChanges[archive];
}

}  // namespace

bool MaterialTableChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    // The copy of *this carries Focus into the inverse; only the table and count are then taken
    // from the model.
    MaterialTableChange old = *this;
    // Entries held beyond NumMaterials are not listed, so the inverse keeps only the listed
    // entries.
    old.Table = ListedTable(*model);
    old.NumMaterials = model->NumMaterials;
    // The whole Materials vector is replaced, including any entries held past the old count.
    model->Materials = Table;
    model->NumMaterials = NumMaterials;
    inverse.What = std::move(old);
    return true;
}

bool SurfaceMaterialChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    // The surface index is checked against the lesser of NumSurfaces and the surfaces actually
    // held.
    const size_t count = std::min<size_t>(model->NumSurfaces, model->Surfaces.size());
    if (Surface < 0 || size_t(Surface) >= count)
        return diag.Fail("Surface " + std::to_string(Surface) + " is not in the model.");
    ShpSurface& surface = model->Surfaces[size_t(Surface)];
    SurfaceMaterialChange old = *this;
    old.Material = surface.Material;
    surface.Material = Material;
    inverse.What = old;
    return true;
}

bool BoundingBoxChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    ShpHeader& header = model->Header;
    // Coordinate passes unchanged into the inverse through this copy; all six values are swapped
    // whichever coordinate it names.
    BoundingBoxChange old = *this;
    for (int axis = 0; axis < 3; ++axis) {
        old.Min[axis] = header.BoundingBoxMin[axis];
        old.Max[axis] = header.BoundingBoxMax[axis];
        header.BoundingBoxMin[axis] = Min[axis];
        header.BoundingBoxMax[axis] = Max[axis];
    }
    inverse.What = old;
    return true;
}

bool RecordChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    MatLibrary* library = LibraryOf(target, Library, diag);
    if (!library) return false;
    if (Record < 0 || size_t(Record) >= RecordCount(*library))
        return diag.Fail("Record " + std::to_string(Record) + " is not in the library.");
    RecordChange old = *this;
    // The old record is read before it is overwritten; the copy of *this keeps Library, Record and
    // the other fields for the inverse.
    old.Value = library->Records[size_t(Record)];
    library->Records[size_t(Record)] = Value;
    inverse.What = std::move(old);
    return true;
}

bool RecordInsert::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    MatLibrary* library = LibraryOf(target, Library, diag);
    if (!library) return false;
    // Position may equal the count, in which case the record is appended at the end.
    if (Position < 0 || size_t(Position) > RecordCount(*library))
        return diag.Fail("Position " + std::to_string(Position) + " is not in the library.");
    // A false result from InsertRecord is reported as the library being full.
    if (!library->InsertRecord(size_t(Position), Record))
        return diag.Fail("The library holds 65535 materials, as many as it can.");
    // The inserted record sits at Position, so removing that same position undoes it.
    inverse.What = RecordRemove{Library, Position};
    return true;
}

bool RecordRemove::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    MatLibrary* library = LibraryOf(target, Library, diag);
    if (!library) return false;
    if (Position < 0 || size_t(Position) >= RecordCount(*library))
        return diag.Fail("Record " + std::to_string(Position) + " is not in the library.");
    // The record is copied before removal, since afterwards that slot holds the next record or no
    // longer exists.
    const MatMaterial taken = library->Records[size_t(Position)];
    if (!library->RemoveRecord(size_t(Position)))
        return diag.Fail("Record " + std::to_string(Position) + " is not in the library.");
    inverse.What = RecordInsert{Library, Position, taken};
    return true;
}

bool ArchiveAppend::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    std::vector<ResChange>* changes = ChangesOf(target, Archive, diag);
    if (!changes) return false;
    // The change is tried by planning the whole list with it; the resulting plan itself is
    // discarded and only its success counts.
    changes->push_back(Change);
    ResPlan plan;
    // The planner reports into its own Diagnostics so that only its Error text reaches diag.
    Diagnostics planned;
    if (!PlanResChanges(*target.Archives[Archive], *changes, plan, planned)) {
        // On a failed plan the change is taken off again, leaving the list as it was.
        changes->pop_back();
        return diag.Fail(planned.Error);
    }
    inverse.What = ArchiveTakeLast{Archive};
    return true;
}

bool ArchiveTakeLast::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    std::vector<ResChange>* changes = ChangesOf(target, Archive, diag);
    if (!changes) return false;
    if (changes->empty()) return diag.Fail("No change is waiting to be written.");
    // The change taken off travels in the inverse, to be put back by it.
    inverse.What = ArchiveAppend{Archive, std::move(changes->back())};
    changes->pop_back();
    return true;
}

bool WholeModelChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    // A missing replacement fails before anything is read or changed.
    if (!Model) return diag.Fail("There is no model to put in place.");
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    // The snapshot of the current model is taken before the assignment overwrites it.
    inverse.What = WholeModelChange{std::make_shared<const ShpModel>(*model)};
    // Assigned into the same object: whoever points at the model keeps pointing at it.
    *model = *Model;
    return true;
}

// Replaces Count surfaces starting at First with the stored Surfaces; for example, First 2, Count
// 1 and three new surfaces turn 5 surfaces into 7, and the inverse holds First 2, Count 3 and the
// one old surface.
bool SurfaceRunChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    const size_t count = std::min<size_t>(model->NumSurfaces, model->Surfaces.size());
    // The sum is taken in size_t after both values are known not to be negative.
    if (First < 0 || Count < 0 || size_t(First) + size_t(Count) > count)
        return diag.Fail("Surfaces " + std::to_string(First) + " to " + std::to_string(First + Count - 1) +
                         " are not in the model.");
    // With the numbers above, 5 - 1 + 3 = 7; the limit matches the 16-bit NumSurfaces the result
    // is cast into.
    if (count - size_t(Count) + Surfaces.size() > 0xFFFF)
        return diag.Fail("The model would hold more than 65535 surfaces.");
    // Surfaces held past NumSurfaces are none of the model's: they go.
    model->Surfaces.resize(count);
    // The iterator is taken after the resize, since the resize may reallocate the vector.
    const auto first = model->Surfaces.begin() + First;
    SurfaceRunChange old;
    old.First = First;
    old.Count = int(Surfaces.size());
    // The replaced surfaces are moved into the inverse before the erase removes the moved-from
    // elements.
    old.Surfaces.assign(std::make_move_iterator(first), std::make_move_iterator(first + Count));
    model->Surfaces.erase(first, first + Count);
    // The position is recomputed from begin(), because the erase invalidates first.
    model->Surfaces.insert(model->Surfaces.begin() + First, Surfaces.begin(), Surfaces.end());
    model->NumSurfaces = uint16_t(model->Surfaces.size());
    inverse.What = std::move(old);
    return true;
}

bool VerticesChange::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    ShpModel* model = ModelOf(target, diag);
    if (!model) return false;
    // The stride must be at least 3 and the words must cover count times stride; for example, 4
    // vertices of stride 3 need at least 12 words.
    if (VertexStride < 3 || Vertices.size() < size_t(NumVertices) * VertexStride)
        return diag.Fail("The vertices do not fill their count.");
    VerticesChange old;
    // The model's vector is moved into the inverse and then replaced by a copy of this change's
    // vertices.
    old.Vertices = std::move(model->Vertices);
    old.NumVertices = model->NumVertices;
    old.VertexStride = model->VertexStride;
    model->Vertices = Vertices;
    model->NumVertices = NumVertices;
    model->VertexStride = VertexStride;
    inverse.What = std::move(old);
    return true;
}

bool EditGroup::Apply(EditTarget& target, Edit& inverse, Diagnostics& diag) const {
    std::vector<Edit> undo;
    undo.reserve(Parts.size());
    for (const Edit& part : Parts) {
        Edit partInverse;
        // The failing part's message stays in diag; the group then reports failure.
        if (!ApplyEdit(target, part, partInverse, diag)) {
            // The parts done are taken back, newest first: they apply to the state they made.
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                Edit ignored;
                Diagnostics unused;
                // Taking back reports into a scratch Diagnostics and its results are not checked,
                // so only the first failure is seen.
                ApplyEdit(target, *it, ignored, unused);
            }
            return false;
        }
        undo.push_back(std::move(partInverse));
    }
    EditGroup old;
    // The inverses are stored newest first; for parts A, B, C the inverse group holds C', B', A',
    // so applying it takes back the last part first.
    old.Parts.assign(std::make_move_iterator(undo.rbegin()), std::make_move_iterator(undo.rend()));
    inverse.What = std::move(old);
    return true;
}

bool ApplyEdit(EditTarget& target, const Edit& edit, Edit& inverse, Diagnostics& diag) {
    Edit undo;
    // The inverse gets the edit's label, so undo and redo show the same text.
    undo.Label = edit.Label;
    if (!std::visit([&](const auto& kind) { return kind.Apply(target, undo, diag); }, edit.What)) return false;
    // The caller's inverse is only written when the kind's Apply succeeds.
    inverse = std::move(undo);
    return true;
}

bool Edit::CanMerge(const Edit& newer) const {
    // The alternatives must match before std::get is called, or std::get would throw; the kind's
    // own Merges then decides.
    if (What.index() != newer.What.index()) return false;
    return std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            return kind.Merges(std::get<Kind>(newer.What));
        },
        What);
}

bool Edit::MergeWith(const Edit& newer) {
    if (!CanMerge(newer)) return false;
    What = newer.What;  // the newest value; the step's undo keeps the value before the first key
    Label = newer.Label;
    return true;
}

int Edit::Document() const {
    // A group reports the library of its first part, and an empty group reports -1; edits that
    // touch no library also give -1.
    if (const auto* group = As<EditGroup>()) return group->Parts.empty() ? -1 : group->Parts.front().Document();
    if (const auto* r = As<RecordChange>()) return r->Library;
    if (const auto* r = As<RecordInsert>()) return r->Library;
    if (const auto* r = As<RecordRemove>()) return r->Library;
    return -1;
}

int Edit::Archive() const {
    // Only archive edits name an archive; every other kind gives -1.
    if (const auto* a = As<ArchiveAppend>()) return a->Archive;
    if (const auto* a = As<ArchiveTakeLast>()) return a->Archive;
    return -1;
}

namespace {

size_t SurfaceBytes(const ShpSurface& s) {
    // Each element of the three per-surface arrays is counted as two bytes, on top of the struct's
    // own size.
    return sizeof s + s.Indices.size() * 2 + s.PointNormals.size() * 2 + s.TextureCoords.size() * 2;
}

size_t ModelBytes(const ShpModel& m) {
    // Vertices are counted as two bytes per word, matching their int16_t type, and each surface
    // adds its own estimate.
    size_t bytes = sizeof m + m.Vertices.size() * 2 + m.Materials.size() * sizeof(ShpMaterialRef);
    for (const ShpSurface& s : m.Surfaces) bytes += SurfaceBytes(s);
    return bytes;
}

}  // namespace

size_t Edit::Bytes() const {
    // Every kind counts its own size and label; only the kinds below add the heap data they carry,
    // and groups add their parts recursively.
    size_t bytes = sizeof *this + Label.size();
    if (const auto* group = As<EditGroup>())
        for (const Edit& part : group->Parts) bytes += part.Bytes();
    if (const auto* t = As<MaterialTableChange>()) bytes += t->Table.size() * sizeof(ShpMaterialRef);
    if (const auto* a = As<ArchiveAppend>()) bytes += a->Change.Name.size() + a->Change.Data.size();
    // A change with no model counts nothing extra.
    if (const auto* w = As<WholeModelChange>()) bytes += w->Model ? ModelBytes(*w->Model) : 0;
    if (const auto* r = As<SurfaceRunChange>())
        for (const ShpSurface& s : r->Surfaces) bytes += SurfaceBytes(s);
    if (const auto* v = As<VerticesChange>()) bytes += v->Vertices.size() * 2;
    return bytes;
}

namespace {

// An entry's name without its padding, for a label; "entry 3" when it has none.
std::string EntryLabel(const std::vector<ShpMaterialRef>& table, int entry) {
    // An entry outside the table, or one whose trimmed name is empty, is labelled by its number.
    if (entry < 0 || size_t(entry) >= table.size()) return "entry " + std::to_string(entry);
    const std::string name = TrimName(table[size_t(entry)].NameText());
    return name.empty() ? "entry " + std::to_string(entry) : name;
}

}  // namespace

Edit MaterialIdEdit(const ShpModel& model, int entry, uint8_t id) {
    // The whole listed table is rebuilt with one ID changed; an entry out of range leaves the
    // table as it was, though the edit is still made.
    std::vector<ShpMaterialRef> table = ListedTable(model);
    if (entry >= 0 && size_t(entry) < table.size()) table[size_t(entry)].ID = id;
    const std::string label = "ID of " + EntryLabel(table, entry);
    return TableChangeEdit(std::move(table), entry, label);
}

Edit ReplaceMaterialEdit(const ShpModel& model, int entry, const std::string& name) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    // The old name is taken before the rename, so the label shows both names.
    const std::string old = EntryLabel(table, entry);
    // The entry keeps its ID and Unknown; surfaces naming that ID get the new material.
    if (entry >= 0 && size_t(entry) < table.size()) StoreChosenName(table[size_t(entry)].Name, name);
    const std::string label = "Replace " + old + " with " + EntryLabel(table, entry);
    return TableChangeEdit(std::move(table), entry, label);
}

Edit AddMaterialEdit(const ShpModel& model, const std::string& name) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    // With 0xFFFF entries already listed nothing is added, and the focus and label fall on the
    // existing last entry.
    if (table.size() < 0xFFFF) {
        ShpMaterialRef entry;
        StoreChosenName(entry.Name, name);
        table.push_back(entry);
    }
    const int focus = int(table.size()) - 1;
    const std::string label = "Add material " + EntryLabel(table, focus);
    return TableChangeEdit(std::move(table), focus, label);
}

Edit RemoveMaterialEdit(const ShpModel& model, int entry) {
    std::vector<ShpMaterialRef> table = ListedTable(model);
    const std::string label = "Remove material " + EntryLabel(table, entry);
    // An entry out of range leaves the table unchanged with no focus.
    int focus = -1;
    if (entry >= 0 && size_t(entry) < table.size()) {
        table.erase(table.begin() + entry);
        // The entry that followed the removed one; after the last entry, the new last one.
        focus = std::min(entry, int(table.size()) - 1);
    }
    return TableChangeEdit(std::move(table), focus, label);
}

Edit SurfaceMaterialEdit(int surface, uint8_t material) {
    return Edit(SurfaceMaterialChange{surface, material}, "Material of surface " + std::to_string(surface));
}

Edit BoundingBoxEdit(const int32_t boxMin[3], const int32_t boxMax[3], int coordinate) {
    static const char* const kFields[6] = {"Min x", "Min y", "Min z", "Max x", "Max y", "Max z"};
    BoundingBoxChange change;
    std::copy(boxMin, boxMin + 3, change.Min);
    std::copy(boxMax, boxMax + 3, change.Max);
    change.Coordinate = coordinate;
    // Coordinates 0 to 5 index kFields in Min x to Max z order; any other value gives the general
    // label.
    const bool field = coordinate >= 0 && coordinate < 6;
    return Edit(change, field ? std::string(kFields[coordinate]) + " of the bounding box" : "Bounding box");
}

Edit CalculatedBoundingBoxEdit(const ShpModel& model) {
    // A scratch model holding only the header and vertices is measured, so the given model is left
    // untouched.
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
    return Edit(ArchiveAppend{archive, std::move(change)}, std::move(label));
}

Edit LibraryRecordEdit(int library, int record, const MatMaterial& value, std::string label) {
    // The label is stored both in the RecordChange and as the edit's label.
    return Edit(RecordChange{library, record, value, label}, label);
}

namespace {

// The fields of a record a label names, in the words of the library's editor.
struct RecordField {
    const char* Name;
    bool (*Differs)(const MatMaterial&, const MatMaterial&);
};

// Each use makes a lambda without captures, which converts to the Differs function pointer.
#define MOLDRAKE_FIELD(name, field) \
    { name, [](const MatMaterial& a, const MatMaterial& b) { return a.field != b.field; } }
const RecordField kRecordFields[] = {
    {"Texture", [](const MatMaterial& a, const MatMaterial& b) { return a.SprText() != b.SprText(); }},
    MOLDRAKE_FIELD("Colour", Colour),           MOLDRAKE_FIELD("Unknown", Unknown),
    MOLDRAKE_FIELD("Unknown1", Unknown1),       MOLDRAKE_FIELD("Unknown2", Unknown2),
    MOLDRAKE_FIELD("Padding1", Padding1),       MOLDRAKE_FIELD("AmbientLight", AmbientLight),
    MOLDRAKE_FIELD("Padding2", Padding2),       MOLDRAKE_FIELD("Transparency", Transparency),
    MOLDRAKE_FIELD("Padding3", Padding3),       MOLDRAKE_FIELD("AmbientColour", AmbientColour),
    MOLDRAKE_FIELD("Padding4", Padding4),       MOLDRAKE_FIELD("Shinniness", Shinniness),
    MOLDRAKE_FIELD("Padding5", Padding5),       MOLDRAKE_FIELD("Unknown3", Unknown3),
    MOLDRAKE_FIELD("Padding6", Padding6),       MOLDRAKE_FIELD("HasTransparency", HasTransparency),
};
#undef MOLDRAKE_FIELD

}  // namespace

Edit RecordValuesEdit(const MatLibrary& lib, int library, int record, const MatMaterial& value) {
    const bool there = record >= 0 && size_t(record) < RecordCount(lib);
    const std::string name = there ? TrimName(lib.Records[size_t(record)].NameText()) : "record " + std::to_string(record);
    const std::string newName = TrimName(value.NameText());
    // A change of name takes precedence: the label says Rename and Field stays unset.
    if (there && newName != name) return LibraryRecordEdit(library, record, value, "Rename " + name + " to " + newName);
    std::string field = "Values";
    int differing = 0;
    // When the record is not there every field counts as differing, so the label becomes "Values
    // of record 7"; if only Colour differs, it becomes "Colour of" the name, with Field set to
    // Colour.
    for (const RecordField& f : kRecordFields)
        if (!there || f.Differs(lib.Records[size_t(record)], value)) {
            field = f.Name;
            ++differing;
        }
    // No difference, or more than one, gives the general word.
    if (differing != 1) field = "Values";
    Edit edit = LibraryRecordEdit(library, record, value, field + " of " + name);
    // LibraryRecordEdit always builds a RecordChange, so std::get finds that alternative.
    std::get<RecordChange>(edit.What).Field = field;
    return edit;
}

Edit InsertRecordEdit(int library, int position, const MatMaterial& record, std::string label) {
    return Edit(RecordInsert{library, position, record}, std::move(label));
}

Edit RemoveRecordEdit(int library, int position, std::string label) {
    return Edit(RecordRemove{library, position}, std::move(label));
}

Edit GroupEdit(std::vector<Edit> parts, std::string label) { return Edit(EditGroup{std::move(parts)}, std::move(label)); }

Edit SurfacesEdit(int first, int count, std::vector<ShpSurface> surfaces, std::string label) {
    return Edit(SurfaceRunChange{first, count, std::move(surfaces)}, std::move(label));
}

Edit VerticesEdit(std::vector<int16_t> vertices, uint16_t count, uint16_t stride, std::string label) {
    return Edit(VerticesChange{std::move(vertices), count, stride}, std::move(label));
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
    // map[i] is the new index of old surface i, or -1 when it was taken out; by default old
    // surfaces keep their index and those past the new count are taken out.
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
        // Kept surfaces must land at consecutive new indices from 0, so after the kept count every
        // new surface is an addition.
        ordered = map[i] == last + 1 && size_t(map[i]) < newCount;
        last = map[i];
        ++kept;
    }
    if (!ordered) {
        // One part replaces every old surface with every new one.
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
        // Runs are found from the end so that positions before each run still match the old
        // surfaces.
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
    // Only the words covered by count times stride are compared, up to what is held.
    const size_t oldWords = std::min(before.Vertices.size(), size_t(before.NumVertices) * before.VertexStride);
    const size_t newWords = std::min(after.Vertices.size(), size_t(after.NumVertices) * after.VertexStride);
    // Any difference replaces the whole vertex array with the new model's counted words.
    if (before.NumVertices != after.NumVertices || before.VertexStride != after.VertexStride || oldWords != newWords ||
        !std::equal(before.Vertices.begin(), before.Vertices.begin() + long(oldWords), after.Vertices.begin()))
        parts.push_back(VerticesEdit(std::vector<int16_t>(after.Vertices.begin(), after.Vertices.begin() + long(newWords)),
                                     after.NumVertices, after.VertexStride, label));
    const std::vector<ShpMaterialRef> table = ListedTable(after);
    // The table is compared by listed entries only and changed without a focus.
    if (!SameTable(ListedTable(before), table)) parts.push_back(TableChangeEdit(table, -1, label));
    if (!std::equal(before.Header.BoundingBoxMin, before.Header.BoundingBoxMin + 3, after.Header.BoundingBoxMin) ||
        !std::equal(before.Header.BoundingBoxMax, before.Header.BoundingBoxMax + 3, after.Header.BoundingBoxMax)) {
        Edit box = BoundingBoxEdit(after.Header.BoundingBoxMin, after.Header.BoundingBoxMax);
        box.Label = label;
        parts.push_back(std::move(box));
    }
    // The group may hold no parts when the models match in everything compared here.
    return GroupEdit(std::move(parts), std::move(label));
}

bool AddRecordEdit(const MatLibrary& lib, int library, const std::string& name, const MatMaterial& fields,
                   std::string label, Edit& edit, Diagnostics& diag) {
    MatLibrary copy = lib;  // the library's own rules name and place the record
    const int position = copy.AddRecord(name, fields, diag);
    // A negative position means the library refused the record; AddRecord has reported the reason
    // into diag.
    if (position < 0) return false;
    const MatMaterial& record = copy.Records[size_t(position)];
    // The label ends with the name the library chose, which may differ from the one asked for.
    edit = InsertRecordEdit(library, position, record, label + " " + TrimName(record.NameText()));
    return true;
}

Edit NewMaterialsEdit(const MatLibrary& lib, int library, const NewMaterialsPlan& plan, std::string label) {
    std::vector<Edit> parts;
    for (const MatMaterial& record : plan.Records)
        parts.push_back(InsertRecordEdit(library, int(lib.Records.size() + parts.size()), record, label));
    return GroupEdit(std::move(parts), std::move(label));
}

std::string UniqueRecordName(const MatLibrary& lib, const std::string& base) {
    // Numbers replace the tail so a name stays within 15 characters: a 15-character base gives way
    // one character for "1" and two for "10".
    const std::string trimmed = TrimName(base).substr(0, 15);
    if (lib.FindByName(trimmed) < 0) return trimmed;
    // The loop stops at the first free name and has no other limit.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = trimmed.substr(0, 15 - number.size()) + number;
        if (lib.FindByName(name) < 0) return name;
    }
}

RecordRef FindRecord(const GameResources& resources, const std::string& name) {
    // The name is resolved once, then the library whose Records storage holds the found pointer
    // gives the library and index; an unfound name, or one outside all three libraries, gives the
    // default RecordRef.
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
        // Every entry resolving to the given record is renamed; the focus falls on the first of
        // them.
        if (FindRecord(resources, table[entry].NameText()) != RecordRef{library, record}) continue;
        // Exactly 15 bytes are copied and byte 15 is set to NUL; unlike StoreChosenName, nothing
        // is upper-cased.
        std::memcpy(table[entry].Name, newName, 15);
        table[entry].Name[15] = '\0';
        if (first < 0) first = int(entry);
    }
    // strnlen keeps the label within the 15 bytes even when no NUL comes sooner.
    const std::string label = "Rename the model's entries to " + TrimName(std::string(newName, strnlen(newName, 15)));
    // When no entry matches, the table is left as listed and no entry has focus.
    return TableChangeEdit(first < 0 ? ListedTable(model) : std::move(table), first, label);
}

namespace {

// Follows the records of the libraries through the parts of an edit: per library, the position
// each record had before the edit (-1 for records the edit made).
void FollowRecords(const Edit& edit, std::vector<int> origin[3]) {
    // Parts are followed in the order they apply, nested groups included; for example {0, 1, 2}
    // after an insert at 1 becomes {0, -1, 1, 2} and after removing position 0 becomes {-1, 1, 2}.
    if (const auto* group = edit.As<EditGroup>()) {
        for (const Edit& part : group->Parts) FollowRecords(part, origin);
        return;
    }
    auto valid = [](int library, int position) { return library >= 0 && library <= 2 && position >= 0; };
    // Other kinds, such as RecordChange, keep every position and are not followed.
    if (const auto* insert = edit.As<RecordInsert>(); insert && valid(insert->Library, insert->Position)) {
        std::vector<int>& positions = origin[insert->Library];
        if (size_t(insert->Position) <= positions.size()) positions.insert(positions.begin() + insert->Position, -1);
    } else if (const auto* remove = edit.As<RecordRemove>(); remove && valid(remove->Library, remove->Position)) {
        std::vector<int>& positions = origin[remove->Library];
        if (size_t(remove->Position) < positions.size()) positions.erase(positions.begin() + remove->Position);
    }
}

}  // namespace

std::vector<Relink> RelinksOf(const ShpModel& model, const GameResources& resources, const Edit& edit) {
    // The edit done on copies of what it can change: the table (not the vertices and surfaces) and
    // the libraries.
    ShpModel table;
    table.Materials = ListedTable(model);
    // The count is set to the number listed, so the copy lists every entry it holds.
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
    Diagnostics unused;  // an edit that cannot be applied relinks nothing
    // The inverse is not needed; only the changed copies are read.
    if (!ApplyEdit(target, edit, inverse, unused)) return {};

    std::vector<int> origin[3];
    for (int library = 0; library < 3; ++library) {
        const MatLibrary& old = library == 0 ? resources.DowntownLibrary
                                : library == 1 ? resources.MothsLibrary
                                               : resources.Moths2Library;
        // Each library starts with every record at its own position before the edit is followed.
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
        // The same material ID is looked up in the table before and after the edit.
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
            // The record found after the edit is turned back into its position before it, so a
            // record that only shifted compares equal, while one the edit made becomes -1 and
            // differs.
            afterOld.Record = size_t(afterNow.Record) < positions.size() ? positions[size_t(afterNow.Record)] : -1;
        }
        // Surfaces whose entry still resolves to the same record need no relink.
        if (before == afterOld) continue;
        const std::string entry = TrimName(nameBefore.empty() ? nameAfter : nameBefore);
        // Surfaces with the same entry name and the same records before and after share one
        // Relink.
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
