#include "edit/Document.h"

#include <algorithm>
#include <utility>

namespace moldrake {

DocumentFile LibraryFile(int library) {
    return library == 0 ? DocumentFile::Downtown : library == 1 ? DocumentFile::Moths : DocumentFile::Moths2;
}

const char* LibraryFileName(int library) {
    return library == 0 ? "DOWNTOWN.MAT" : library == 1 ? "MOTHS.MAT" : "MOTHS2.MAT";
}

DocumentFile FileOf(const Edit& edit) {
    return edit.Document() < 0 ? DocumentFile::Model : LibraryFile(edit.Document());
}

const MatLibrary& Document::Library(int library) const {
    return library == 0 ? resources_.DowntownLibrary : library == 1 ? resources_.MothsLibrary : resources_.Moths2Library;
}

MatLibrary& Document::LibraryAt(int library) { return const_cast<MatLibrary&>(Library(library)); }

EditTarget Document::Target() {
    EditTarget target;
    target.Model = &model_;
    for (int i = 0; i < 3; ++i) target.Libraries[i] = &LibraryAt(i);
    return target;
}

void Document::ReplaceModel(ShpModel model, std::string path) {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    // Moved into the same object: whoever keeps a pointer to the model (the renderer's lists)
    // keeps pointing at the model.
    model_ = std::move(model);
    modelPath_ = std::move(path);
    ClearHistory();
    savedAt_[int(DocumentFile::Model)] = 0;
    DocumentChange change;
    change.What = DocumentChange::ModelReplaced;
    Tell(change);
    TellSaveState(before);
}

void Document::LoadLibraries() {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    resources_.LoadLibraries();
    ClearHistory();
    for (int library = 0; library < 3; ++library) savedAt_[int(LibraryFile(library))] = 0;
    DocumentChange change;
    change.What = DocumentChange::ResourcesReloaded;
    Tell(change);
    TellSaveState(before);
}

void Document::ClearHistory() {
    for (int file = 0; file < kDocumentFiles; ++file) {
        savedAt_[file] = IsModified(DocumentFile(file)) ? -1 : 0;
        stepsDone_[file] = 0;
    }
    steps_.clear();
    done_ = 0;
}

bool Document::Apply(const Edit& edit, std::string* error) { return Record(edit, false, -1, error); }

bool Document::ApplyTyping(const Edit& edit, int field, std::string* error) { return Record(edit, true, field, error); }

bool Document::Record(const Edit& edit, bool typing, int field, std::string* error) {
    bool before[kDocumentFiles];
    ModifiedStates(before);
    EditTarget target = Target();
    Edit inverse;
    if (!ApplyEdit(target, edit, inverse, error)) return false;

    const DocumentFile file = FileOf(edit);
    Step* last = done_ > 0 && done_ == steps_.size() ? &steps_[done_ - 1] : nullptr;
    if (typing && OpenStepFor(edit, field)) {
        last->Redo = edit;  // the newest value; the step's undo keeps the value before the first key
    } else {
        // A new step cuts the redo list: a saved state only Redo could reach is gone for good.
        for (int f = 0; f < kDocumentFiles; ++f)
            if (savedAt_[f] > stepsDone_[f]) savedAt_[f] = -1;
        steps_.resize(done_);
        if (last) last->Open = false;
        Step step;
        step.Redo = edit;
        step.Undo = std::move(inverse);
        step.File = file;
        step.Field = typing ? field : -1;
        step.Open = typing;
        steps_.push_back(std::move(step));
        ++done_;
        ++stepsDone_[int(file)];
    }
    Tell(ChangeOf(edit, edit.Label));
    TellSaveState(before);
    return true;
}

void Document::CloseStep() {
    if (done_ > 0) steps_[done_ - 1].Open = false;
}

Document::Step* Document::OpenStepFor(const Edit& edit, int field) {
    if (done_ == 0 || done_ != steps_.size()) return nullptr;
    Step& last = steps_[done_ - 1];
    const bool same = last.Open && last.Field == field && last.File == FileOf(edit) && last.Redo.Part == edit.Part &&
                      last.Redo.Index == edit.Index && last.Redo.Library == edit.Library;
    return same ? &last : nullptr;
}

bool Document::RevertTyping(const Edit& like, int field) {
    Step* step = OpenStepFor(like, field);
    if (!step) return false;
    bool before[kDocumentFiles];
    ModifiedStates(before);
    EditTarget target = Target();
    Edit inverse;
    if (!ApplyEdit(target, step->Undo, inverse)) return false;
    const Edit undone = step->Undo;
    --stepsDone_[int(step->File)];
    --done_;
    steps_.pop_back();
    Tell(ChangeOf(undone, std::string()));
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
    step.Open = false;
    EditTarget target = Target();
    Edit inverse;
    // The step was made on the state it now meets again, so it applies as it did then.
    if (!ApplyEdit(target, undo ? step.Undo : step.Redo, inverse)) return false;
    (undo ? step.Redo : step.Undo) = std::move(inverse);
    if (undo) {
        --done_;
        --stepsDone_[int(step.File)];
    } else {
        ++done_;
        ++stepsDone_[int(step.File)];
    }
    Tell(ChangeOf(undo ? step.Undo : step.Redo, (undo ? "Undo " : "Redo ") + step.Redo.Label));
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
    CloseStep();  // the saved state stays one undo step away
    savedAt_[int(DocumentFile::Model)] = stepsDone_[int(DocumentFile::Model)];
    DocumentChange change;
    change.What = DocumentChange::SaveState;
    Tell(change);
    return true;
}

bool Document::SaveLibrary(int library, Diagnostics& diag) {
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

void Document::AddListener(DocumentListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Document::RemoveListener(DocumentListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

DocumentChange Document::ChangeOf(const Edit& edit, std::string label) {
    DocumentChange change;
    switch (edit.Part) {
        case EditPart::MaterialTable: change.What = DocumentChange::MaterialTable; break;
        case EditPart::Surface: change.What = DocumentChange::Surface; break;
        case EditPart::BoundingBox: change.What = DocumentChange::BoundingBox; break;
        case EditPart::LibraryRecord: change.What = DocumentChange::LibraryRecord; break;
    }
    change.Index = edit.Index;
    change.Library = edit.Library;
    change.Label = std::move(label);
    return change;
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
    if (!std::equal(now, now + kDocumentFiles, before)) {
        DocumentChange change;
        change.What = DocumentChange::SaveState;
        Tell(change);
    }
}

}  // namespace moldrake
