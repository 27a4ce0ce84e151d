/*
 * Keeps the model, the three material libraries, the two archives' pending changes, and an undo
 * history of Edit pairs with one save point per file. Record, Replay and RevertTyping all apply
 * edits through ApplyEdit on the pointers Target builds, and keep the inverse it returns. Whether
 * a file is modified is a comparison of two counters: stepsDone_ (done steps that touched it) and
 * savedAt_ (that count when it was saved, or -1 when that state is gone). Mutating calls snapshot
 * the modified states first, so that TellSaveState can tell listeners when any of them flipped.
 */
#include "edit/Document.h"

#include <algorithm>
#include <utility>

#include "common/FileUtil.h"

namespace moldrake {

// Only 0 and 1 are checked: any other index, 7 included, means MOTHS2.
DocumentFile LibraryFile(int library) {
    return library == 0 ? DocumentFile::Downtown : library == 1 ? DocumentFile::Moths : DocumentFile::Moths2;
}

const char* LibraryFileName(int library) {
    return library == 0 ? "DOWNTOWN.MAT" : library == 1 ? "MOTHS.MAT" : "MOTHS2.MAT";
}

// Any index but 0 means HardUp.RES; the same holds for ArchiveFileName, Archive and
// ArchiveChanges.
DocumentFile ArchiveFile(int archive) { return archive == 0 ? DocumentFile::HardWarRes : DocumentFile::HardUpRes; }

const char* ArchiveFileName(int archive) { return archive == 0 ? "HardWar.RES" : "HardUp.RES"; }

DocumentFile FileOf(const Edit& edit) {
    // An empty group falls through to its own Archive() and Document(); a Document() below 0 means
    // the model.
    if (const auto* group = edit.As<EditGroup>(); group && !group->Parts.empty()) return FileOf(group->Parts.front());
    if (edit.Archive() >= 0) return ArchiveFile(edit.Archive());
    return edit.Document() < 0 ? DocumentFile::Model : LibraryFile(edit.Document());
}

// Returns a bitmask that merges the bits of every part, recursively. A record rename (Downtown,
// bit 1) grouped with model entries (bit 0) gives 3, and an empty group gives 0.
unsigned FilesOf(const Edit& edit) {
    const auto* group = edit.As<EditGroup>();
    if (!group) return 1u << int(FileOf(edit));
    unsigned files = 0;
    for (const Edit& part : group->Parts) files |= FilesOf(part);
    return files;
}

const MatLibrary& Document::Library(int library) const {
    return library == 0 ? resources_.DowntownLibrary : library == 1 ? resources_.MothsLibrary : resources_.Moths2Library;
}

// Reuses the index choice of Library; the object it returns is a member of this non-const
// document.
MatLibrary& Document::LibraryAt(int library) { return const_cast<MatLibrary&>(Library(library)); }

const ResArchive& Document::Archive(int archive) const {
    return archive == 0 ? resources_.HardWarRes : resources_.HardUpRes;
}

ResArchive& Document::ArchiveAt(int archive) { return const_cast<ResArchive&>(Archive(archive)); }

const std::vector<ResChange>& Document::ArchiveChanges(int archive) const { return archiveChanges_[archive == 0 ? 0 : 1]; }

// Built anew for each apply. It points at the document's own members: libraries and pending change
// lists can be written, while the archives are passed read-only.
EditTarget Document::Target() {
    EditTarget target;
    target.Model = &model_;
    for (int i = 0; i < 3; ++i) target.Libraries[i] = &LibraryAt(i);
    for (int i = 0; i < 2; ++i) {
        target.ArchiveChanges[i] = &archiveChanges_[i];
        target.Archives[i] = &Archive(i);
    }
    return target;
}

void Document::ReplaceModel(ShpModel model, std::string path, std::string name) {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    // Moved into the same object: whoever keeps a pointer to the model (the renderer's lists)
    // keeps pointing at the model.
    model_ = std::move(model);
    modelName_ = name.empty() && !path.empty() ? BaseName(path) : std::move(name);
    modelPath_ = std::move(path);
    // The libraries' and the archives' steps stay: only those of the model that was there go. A
    // step that changed the model and a library together leaves with the rest of the history.
    bool shared = false;
    // A step with the Model bit and any other bit cannot be dropped without splitting it. When one
    // exists, the whole history goes; otherwise only the model's steps go.
    for (const Step& step : steps_)
        if ((step.Files & (1u << int(DocumentFile::Model))) && step.Files != (1u << int(DocumentFile::Model)))
            shared = true;
    if (shared)
        ClearHistory();
    else
        DropSteps(DocumentFile::Model);
    // Both branches leave the model's count of steps done at 0, so a save point of 0 means the new
    // model is unmodified. This also resets a -1 set by ClearHistory.
    savedAt_[int(DocumentFile::Model)] = 0;
    // Closed so that typing after the replacement cannot merge into a step made on the old model.
    if (done_ > 0) steps_[done_ - 1].Open = false;
    DocumentChange change;
    change.What = DocumentChange::ModelReplaced;
    Tell(change);
    TellSaveState(before);
}

bool Document::ReloadModel(ShpModel model, Diagnostics& diag) {
    const Edit edit(WholeModelChange{std::make_shared<const ShpModel>(std::move(model))},
                    "Reload " + (modelName_.empty() ? std::string("the model") : modelName_));
    if (!Apply(edit, diag)) return false;
    // The model is now as its file is.
    bool before[kDocumentFiles];
    ModifiedStates(before);
    // The reload is a done step, so the save point is set to include it: the model is unmodified
    // now, while Undo leads back to a modified state.
    savedAt_[int(DocumentFile::Model)] = stepsDone_[int(DocumentFile::Model)];
    TellSaveState(before);
    return true;
}

void Document::LoadLibraries() {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    resources_.LoadLibraries();
    ClearHistory();
    // ClearHistory marked the libraries by their old state; the reloaded libraries match their
    // files, so their save points go back to 0 (with 0 steps done).
    for (int library = 0; library < 3; ++library) savedAt_[int(LibraryFile(library))] = 0;
    DocumentChange change;
    change.What = DocumentChange::ResourcesReloaded;
    Tell(change);
    TellSaveState(before);
}

void Document::ClearHistory() {
    for (int file = 0; file < kDocumentFiles; ++file) {
        // Reads IsModified before this file's count is zeroed on the next line. A modified file
        // gets -1, and a count of 0 never equals it, so the file stays modified until it is saved.
        savedAt_[file] = IsModified(DocumentFile(file)) ? -1 : 0;
        stepsDone_[file] = 0;
    }
    steps_.clear();
    done_ = 0;
}

bool Document::Apply(const Edit& edit, Diagnostics& diag) { return Record(edit, false, diag); }

bool Document::Apply(const Edit& edit) {
    Diagnostics diag;
    return Apply(edit, diag);
}

bool Document::ApplyTyping(const Edit& edit, Diagnostics& diag) { return Record(edit, true, diag); }

bool Document::ApplyTyping(const Edit& edit) {
    Diagnostics diag;
    return ApplyTyping(edit, diag);
}

bool Document::Record(const Edit& edit, bool typing, Diagnostics& diag) {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    EditTarget target = Target();
    Edit inverse;
    // A failed apply returns before anything is recorded or told.
    if (!ApplyEdit(target, edit, inverse, diag)) return false;

    const unsigned files = FilesOf(edit);
    // Only the newest step can be closed here, and only when there is no redo list.
    Step* last = done_ > 0 && done_ == steps_.size() ? &steps_[done_ - 1] : nullptr;
    Step* open = typing ? OpenStepFor(edit) : nullptr;
    if (open) {
        // The newest value; the step's undo keeps the value before the first key.
        open->Redo.MergeWith(edit);
        open->Measure();
    } else {
        // A new step cuts the redo list: a saved state only Redo could reach is gone for good.
        for (int f = 0; f < kDocumentFiles; ++f)
            if (savedAt_[f] > stepsDone_[f]) savedAt_[f] = -1;
        // Drops the redo list.
        steps_.resize(done_);
        if (last) last->Open = false;
        Step step;
        step.Redo = edit;
        step.Undo = std::move(inverse);
        step.Files = files;
        step.Open = typing;
        step.Measure();
        steps_.push_back(std::move(step));
        ++done_;
        CountStep(files, +1);
        if (TrimHistory() > 0 && !trimTold_) {
            trimTold_ = true;
            // The limit shifted by 20 gives whole megabytes: the default 256 << 20 reads "256".
            notice_ = "The history keeps at most " + std::to_string(historyLimit_ >> 20) +
                      " MB of edits: its oldest steps were let go (every edit since a file's last save can still be "
                      "undone).";
        }
    }
    TellEdit(edit, edit.Label);
    TellSaveState(before);
    return true;
}

void Document::CloseStep() {
    if (done_ > 0) steps_[done_ - 1].Open = false;
}

Document::Step* Document::OpenStepFor(const Edit& edit) {
    // Requires that nothing can be redone, the last step is still open, it touches exactly the
    // same files, and its edit accepts this one.
    if (done_ == 0 || done_ != steps_.size()) return nullptr;
    Step& last = steps_[done_ - 1];
    const bool same = last.Open && last.Files == FilesOf(edit) && last.Redo.CanMerge(edit);
    return same ? &last : nullptr;
}

void Document::SetHistoryLimit(size_t bytes) { historyLimit_ = bytes; }

size_t Document::HistoryBytes() const {
    size_t bytes = 0;
    for (const Step& step : steps_) bytes += step.Size;
    return bytes;
}

size_t Document::TrimHistory() {
    size_t bytes = HistoryBytes();
    size_t gone = 0;
    // Only steps done go, the oldest first. A step stays when a file it changed has not been saved
    // since (its save point is before the step, or is gone): the steps after it stay with it.
    while (gone < done_ && bytes > historyLimit_) {
        const Step& oldest = steps_[gone];
        bool saved = true;
        for (int file = 0; file < kDocumentFiles; ++file)
            if ((oldest.Files & (1u << file)) && savedAt_[file] < 1) saved = false;
        if (!saved) break;
        for (int file = 0; file < kDocumentFiles; ++file)
            if (oldest.Files & (1u << file)) {
                // Both counters drop by one, so their difference, and with it IsModified, stays
                // the same. For example, saved at 2 with 3 done becomes saved at 1 with 2 done.
                --stepsDone_[file];
                --savedAt_[file];
            }
        bytes -= oldest.Size;
        ++gone;
    }
    steps_.erase(steps_.begin(), steps_.begin() + long(gone));
    done_ -= gone;
    return gone;
}

bool Document::RevertTyping(const Edit& like) {
    Step* step = OpenStepFor(like);
    if (!step) return false;
    bool before[kDocumentFiles];
    ModifiedStates(before);
    EditTarget target = Target();
    Edit inverse;
    Diagnostics diag;
    // When the undo fails nothing is popped, and the function returns false.
    if (!ApplyEdit(target, step->Undo, inverse, diag)) return false;
    const Edit undone = step->Undo;
    CountStep(step->Files, -1);
    --done_;
    // OpenStepFor guaranteed this step is the last one and that there is no redo list, so popping
    // it leaves nothing to redo. The empty label keeps the status line quiet.
    steps_.pop_back();
    TellEdit(undone, std::string());
    TellSaveState(before);
    return true;
}

std::string Document::UndoLabel() const { return CanUndo() ? steps_[done_ - 1].Redo.Label : std::string(); }

std::string Document::RedoLabel() const { return CanRedo() ? steps_[done_].Redo.Label : std::string(); }

bool Document::Undo() { return Replay(true); }

bool Document::Redo() { return Replay(false); }

bool Document::Replay(bool undo) {
    if (undo ? !CanUndo() : !CanRedo()) return false;
    bool before[kDocumentFiles];
    ModifiedStates(before);
    Step& step = steps_[undo ? done_ - 1 : done_];
    // Closing it keeps typing after an undo or redo from merging into a step it no longer follows.
    step.Open = false;
    EditTarget target = Target();
    Edit inverse;
    Diagnostics diag;
    // The step was made on the state it now meets again, so it applies as it did then.
    if (!ApplyEdit(target, undo ? step.Undo : step.Redo, inverse, diag)) return false;
    (undo ? step.Redo : step.Undo) = std::move(inverse);
    step.Measure();
    if (undo) {
        --done_;
        CountStep(step.Files, -1);
    } else {
        ++done_;
        CountStep(step.Files, +1);
    }
    // Both directions name the step by its Redo label.
    TellEdit(undo ? step.Undo : step.Redo, (undo ? "Undo " : "Redo ") + step.Redo.Label);
    TellSaveState(before);
    return true;
}

bool Document::IsModified(DocumentFile file) const { return stepsDone_[int(file)] != savedAt_[int(file)]; }

bool Document::AnyModified() const {
    for (int file = 0; file < kDocumentFiles; ++file)
        if (IsModified(DocumentFile(file))) return true;
    return false;
}

bool Document::SaveModel(const std::string& path, Diagnostics& diag) {
    if (!model_.Save(path, diag)) return false;
    modelPath_ = path;
    modelName_ = BaseName(path);
    // Closed before the save point is set, so later typing starts a new step and one Undo leaves
    // the saved state.
    CloseStep();  // the saved state stays one undo step away
    savedAt_[int(DocumentFile::Model)] = stepsDone_[int(DocumentFile::Model)];
    DocumentChange change;
    change.What = DocumentChange::SaveState;
    Tell(change);
    return true;
}

bool Document::SaveLibrary(int library, Diagnostics& diag) {
    // Only indexes 0 to 2 are accepted here, although LibraryFile maps any index.
    if (library < 0 || library > 2) return diag.Fail("There is no library " + std::to_string(library) + " to save.");
    if (!Library(library).Save(LibraryFileName(library), diag)) return false;
    CloseStep();
    const int file = int(LibraryFile(library));
    savedAt_[file] = stepsDone_[file];
    DocumentChange change;
    change.What = DocumentChange::SaveState;
    Tell(change);
    return true;
}

ResPlan Document::ArchivePlan(int archive) const {
    ResPlan plan;
    Diagnostics diag;
    // Every pending list planned when its last change was applied: this plan succeeds.
    PlanResChanges(Archive(archive), ArchiveChanges(archive), plan, diag);
    return plan;
}

void Document::DropSteps(DocumentFile file) {
    size_t kept = 0, keptDone = 0;
    // Compacts in place, in order. For steps [Model, Library, Model, Archive] with 3 done,
    // dropping the model leaves [Library, Archive] with 1 done.
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].Files & (1u << int(file))) continue;
        if (i < done_) ++keptDone;
        if (kept != i) steps_[kept] = std::move(steps_[i]);
        ++kept;
    }
    steps_.resize(kept);
    done_ = keptDone;
    // With the steps gone, the file's count and save point both restart at 0, so the file counts
    // as unmodified.
    stepsDone_[int(file)] = 0;
    savedAt_[int(file)] = 0;
}

void Document::TellArchive(int archive, std::string label) {
    DocumentChange change;
    change.What = DocumentChange::Archive;
    change.Index = archive;
    change.Label = std::move(label);
    Tell(change);
}

bool Document::OpenArchive(int archive, const std::string& path, Diagnostics& diag) {
    if (archive < 0 || archive > 1) return diag.Fail("There is no such archive.");
    bool before[kDocumentFiles];
    ModifiedStates(before);
    // Pending changes and their steps are dropped even when the open fails, because they were
    // planned against the archive that is no longer there.
    const bool opened = ArchiveAt(archive).Open(path, diag);
    archiveChanges_[archive].clear();
    DropSteps(ArchiveFile(archive));
    TellArchive(archive);
    TellSaveState(before);
    return opened;
}

bool Document::WriteArchive(int archive, const std::vector<ResChange>& changes, ResWriteReport& report,
                            Diagnostics& diag) {
    if (archive < 0 || archive > 1) return diag.Fail("There is no such archive.");
    ResArchive& file = ArchiveAt(archive);
    if (file.Path.empty()) return diag.Fail("It is not open.");
    if (!WriteResArchive(file, changes, "", report, diag)) return false;
    // Read again as the loader will read it (the written archive was read back before it took
    // the old one's place, so it opens).
    const std::string path = file.Path;
    Diagnostics reopened;
    // The write has already taken effect, so true is returned. A failed reopen is left in diag,
    // which both callers return through diag.Ok().
    if (!file.Open(path, reopened))
        diag.Fail("It was written but does not open again: " + Clause(reopened.Error) + ".");
    return true;
}

bool Document::SaveArchive(int archive, ResWriteReport& report, Diagnostics& diag) {
    // When the write fails, the pending changes and their steps stay untouched.
    if (!WriteArchive(archive, ArchiveChanges(archive), report, diag)) return false;
    archiveChanges_[archive].clear();
    CloseStep();
    DropSteps(ArchiveFile(archive));
    TellArchive(archive);
    DocumentChange change;
    change.What = DocumentChange::SaveState;
    Tell(change);
    return diag.Ok();
}

bool Document::WriteIntoArchive(int archive, const std::vector<ResChange>& changes, ResWriteReport& report,
                                Diagnostics& diag) {
    // An out-of-range index skips this check and is refused by WriteArchive.
    if (archive >= 0 && archive <= 1 && !archiveChanges_[archive].empty())
        return diag.Fail("It has changes waiting to be written: save them (Save Archives) or undo them first.");
    if (!WriteArchive(archive, changes, report, diag)) return false;
    TellArchive(archive);
    return diag.Ok();
}

void Document::AddListener(DocumentListener* listener) {
    // Adding the same listener twice keeps it only once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Document::RemoveListener(DocumentListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Document::CountStep(unsigned files, int by) {
    for (int file = 0; file < kDocumentFiles; ++file)
        if (files & (1u << file)) stepsDone_[file] += by;
}

void Document::TellEdit(const Edit& edit, const std::string& label, bool last) {
    if (const auto* group = edit.As<EditGroup>()) {
        // Only the final part of the final group inherits `last`, so More is false on just one
        // notice per step.
        for (size_t i = 0; i < group->Parts.size(); ++i)
            TellEdit(group->Parts[i], label, last && i + 1 == group->Parts.size());
        return;
    }
    DocumentChange change;
    change.More = !last;
    change.Label = label;
    if (const auto* table = edit.As<MaterialTableChange>()) {
        change.What = DocumentChange::MaterialTable;
        change.Index = table->Focus;
    } else if (const auto* surface = edit.As<SurfaceMaterialChange>()) {
        change.What = DocumentChange::Surface;
        change.Index = surface->Surface;
    } else if (edit.Is<BoundingBoxChange>()) {
        change.What = DocumentChange::BoundingBox;
    } else if (const auto* record = edit.As<RecordChange>()) {
        change.What = DocumentChange::LibraryRecord;
        change.Index = record->Record;
        change.Library = record->Library;
    } else if (const auto* insert = edit.As<RecordInsert>()) {
        change.What = DocumentChange::LibraryRecord;
        change.Record = DocumentChange::Inserted;
        change.Index = insert->Position;
        change.Library = insert->Library;
    } else if (const auto* remove = edit.As<RecordRemove>()) {
        change.What = DocumentChange::LibraryRecord;
        change.Record = DocumentChange::Removed;
        change.Index = remove->Position;
        change.Library = remove->Library;
    } else if (edit.Archive() >= 0) {
        change.What = DocumentChange::Archive;
        change.Index = edit.Archive();
    } else if (edit.Is<WholeModelChange>()) {
        change.What = DocumentChange::ModelReplaced;
    } else if (const auto* run = edit.As<SurfaceRunChange>()) {
        change.What = DocumentChange::Surfaces;
        change.Index = run->First;
        change.TakenOut = run->Count;
        change.PutIn = int(run->Surfaces.size());
    } else if (edit.Is<VerticesChange>()) {
        change.What = DocumentChange::Vertices;
    }
    // The notice is taken and cleared, so it reaches listeners once, with the step's final notice.
    if (last) change.Notice = std::exchange(notice_, std::string());
    Tell(change);
}

void Document::Tell(const DocumentChange& change) {
    // A listener may remove itself (or another) while it is told: each is looked up again.
    const std::vector<DocumentListener*> listeners = listeners_;
    for (DocumentListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->DocumentChanged(change);
}

void Document::ModifiedStates(bool states[kDocumentFiles]) const {
    for (int file = 0; file < kDocumentFiles; ++file) states[file] = IsModified(DocumentFile(file));
}

void Document::TellSaveState(const bool before[kDocumentFiles]) {
    bool now[kDocumentFiles];
    ModifiedStates(now);
    // Nothing is sent when every file's modified state is as it was before.
    if (!std::equal(now, now + kDocumentFiles, before)) {
        DocumentChange change;
        change.What = DocumentChange::SaveState;
        Tell(change);
    }
}

}  // namespace moldrake
