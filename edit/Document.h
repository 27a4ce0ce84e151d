// The document the window works on: the model with its path, the game resources with the three
// material libraries, the changes waiting to be written into the two archives, the history of
// edits (undo and redo of Edit values with their inverses), and the save point of each of the six
// files (the model, the three libraries and the two archives). It tells its
// listeners what changed, so that each view of it refreshes only what it shows. It needs no
// toolkit: its rules are tested without a display.
//
// Undo steps: an edit applied with Apply is one step of its own (a command, a list choice, a
// colour pick, a value entered in a field; a group of edits, such as a library record renamed
// with the model's entries that name it, is one step that tells each of its parts). ApplyTyping is
// for a value still being typed or dragged: it joins the last step while that step is open and
// the step's edit takes it by the rule of its kind (the same field of the same record, surface or
// box); CloseStep (Enter, the focus leaving, a slider's release), any other step, an undo, a redo
// and a save close it. An edit after an undo drops the redo list.
//
// The history holds at most HistoryLimit() bytes of edits (archive changes carry whole files):
// past it its oldest steps go, but never a step since the last save of a file it changed (nor any
// step after such a one); the first time steps go, the notice of the edit says so.
#pragma once

#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "edit/Edits.h"
#include "resources/GameResources.h"
#include "resources/ResWriter.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The six files of the document, each with its own save point.
enum class DocumentFile { Model, Downtown, Moths, Moths2, HardWarRes, HardUpRes };
constexpr int kDocumentFiles = 6;

// 0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT.
DocumentFile LibraryFile(int library);
const char* LibraryFileName(int library);
// 0 HardWar.RES, 1 HardUp.RES.
DocumentFile ArchiveFile(int archive);
const char* ArchiveFileName(int archive);
// The file an edit changes (a group: that of its first part), and the files it changes, one bit
// per file (1 << int(file)).
DocumentFile FileOf(const Edit& edit);
unsigned FilesOf(const Edit& edit);

// A notice to the listeners: what changed.
struct DocumentChange {
    enum Kind {
        ModelReplaced,      // another model (a load, a conversion): everything about the model
        MaterialTable,      // the model's material table
        Surface,            // one surface's material
        BoundingBox,        // the header's box
        LibraryRecord,      // one record of a library: changed, put in or taken out (Record)
        ResourcesReloaded,  // the libraries and the palette read again
        SaveState,          // a file became modified, or came back to its save point, or was saved
        Archive,            // an archive's pending changes changed, or it was written or opened again
        Surfaces,           // a run of surfaces replaced (Index, TakenOut, PutIn)
        Vertices,           // the vertices
    };
    Kind What = ModelReplaced;
    int Index = -1;    // Surface: the surface; LibraryRecord: the record; MaterialTable: the entry to
                       // show afterwards (-1: none); Archive: 0 HardWar.RES, 1 HardUp.RES
    int Library = -1;  // LibraryRecord: 0 DOWNTOWN, 1 MOTHS, 2 MOTHS2
    // LibraryRecord: the record at Index changed in place, was put in there (the records after it
    // moved up one), or was taken out (those after it moved down one).
    enum RecordChange { Changed, Inserted, Removed };
    RecordChange Record = Changed;
    // Surfaces: how many surfaces from Index were taken out, and how many were put in their place
    // (the surfaces after them moved by PutIn - TakenOut).
    int TakenOut = 0;
    int PutIn = 0;
    // More parts of the same step follow (a group is told part by part): a listener that draws
    // may wait for the last.
    bool More = false;
    // What was done, for the status line: the edit's label, "Undo ..." or "Redo ..."; empty for
    // notices that are no edit.
    std::string Label;
    // Something the user is told once with the change (the history let its oldest steps go);
    // empty mostly.
    std::string Notice;
};

class DocumentListener {
public:
    virtual void DocumentChanged(const DocumentChange& change) = 0;

protected:
    ~DocumentListener() = default;
};

class Document {
public:
    const ShpModel& Model() const { return model_; }
    // The file the model was opened from or last saved to; empty: none (a model read from an
    // archive has none, so that a save asks for a file).
    const std::string& ModelPath() const { return modelPath_; }
    // What the title calls the model: its file's name, or the name it was given when it was read
    // from elsewhere ("HardUp.RES: NAME.SHP"); empty: none.
    const std::string& ModelName() const { return modelName_; }
    const GameResources& Resources() const { return resources_; }
    // The archives are opened through it. Library records change through Apply, so that they can
    // be undone; whoever changes them here directly (a test setting up a library) tells nobody.
    GameResources& Resources() { return resources_; }
    const MatLibrary& Library(int library) const;

    // A model loaded, converted or made anew takes the place of the model; `path` becomes the
    // model's path (empty: none) and `name` its name (empty: the path's file name). The old
    // model's steps leave the history and the model is at its save point; the libraries' and the
    // archives' unsaved edits stay unsaved and their steps undoable.
    void ReplaceModel(ShpModel model, std::string path = std::string(), std::string name = std::string());
    // The model read again from its own file takes its place as one undo step (Undo brings back
    // the model as it was, unsaved edits and all); the model is then at its save point.
    bool ReloadModel(ShpModel model, Diagnostics& diag);
    // The libraries and the palette read again from the resources. The history is dropped and the
    // libraries are at their save points; unsaved model edits stay unsaved.
    void LoadLibraries();

    // Applies an edit as one undo step of its own. False (nothing changed, nobody told) with the
    // reason when the edit names a surface, record or library that is not there.
    bool Apply(const Edit& edit, Diagnostics& diag);
    bool Apply(const Edit& edit);
    // Applies a value still being typed or dragged: it joins the last step while that step is open
    // and its edit takes `edit` (Edit::MergeWith: the same field of the same box, record or
    // surface); the step stays open.
    bool ApplyTyping(const Edit& edit, Diagnostics& diag);
    bool ApplyTyping(const Edit& edit);
    // The value is committed (Enter, the focus leaving, a release): the next edit is a new step.
    void CloseStep();
    // The value typed is refused: the open step that typing made (the step an ApplyTyping of
    // `like` would join) is taken back and forgotten, as if nothing had been typed; no redo is
    // left. False, and nothing changes, when there is no such step.
    bool RevertTyping(const Edit& like);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The labels of the step Undo and Redo would take back or do again; empty when none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    bool Undo();
    bool Redo();

    // The memory the history may hold, in bytes (256 MB unless set; a new limit is kept from the
    // next step on), and what it holds now.
    static constexpr size_t kHistoryLimit = size_t(256) << 20;
    size_t HistoryLimit() const { return historyLimit_; }
    void SetHistoryLimit(size_t bytes);
    size_t HistoryBytes() const;
    // The steps there are (done and undone).
    size_t Steps() const { return steps_.size(); }

    bool IsModified(DocumentFile file) const;
    bool IsModified(int library) const { return IsModified(LibraryFile(library)); }
    bool AnyModified() const;

    // The archive (0 HardWar.RES, 1 HardUp.RES) as it was opened, and the changes waiting to be
    // written into it, in order (they change through Apply with ArchiveChangeEdit).
    const ResArchive& Archive(int archive) const;
    const std::vector<ResChange>& ArchiveChanges(int archive) const;
    // The directory the archive will have once its pending changes are written.
    ResPlan ArchivePlan(int archive) const;
    // Opens the archive at `path` in place of the one there; its pending changes are dropped with
    // their undo steps. False, with `diag` saying why, when it does not open (it then holds no
    // entries).
    bool OpenArchive(int archive, const std::string& path, Diagnostics& diag);
    // Writes the pending changes into the archive in place (the first time keeping the original
    // as ARCHIVE.orig; the new archive is read back before it replaces the old one) and opens it
    // again. The changes can no longer be undone: their steps leave the history, the archive is at
    // its save point. A failed write changes nothing on disk and keeps the changes pending, with
    // `diag` saying why.
    bool SaveArchive(int archive, ResWriteReport& report, Diagnostics& diag);
    // Writes `changes` into the archive in place at once, as SaveArchive writes (nothing to undo);
    // refused while the archive has changes of its own waiting, which would be written with them.
    bool WriteIntoArchive(int archive, const std::vector<ResChange>& changes, ResWriteReport& report,
                          Diagnostics& diag);

    // Writes the model to `path` (the old file stays when it fails); on success `path` is the
    // model's path and the model is at its save point; `diag` says why a save failed.
    bool SaveModel(const std::string& path, Diagnostics& diag);
    // Writes a library under its own name into the working folder; on success it is at its save
    // point. A failed save keeps the edits in memory.
    bool SaveLibrary(int library, Diagnostics& diag);

    // Listeners are told of every change in the order they were added. A listener removes itself
    // before it goes.
    void AddListener(DocumentListener* listener);
    void RemoveListener(DocumentListener* listener);

private:
    // One undo step: the edit that does it and the edit that takes it back.
    struct Step {
        Edit Redo;
        Edit Undo;
        unsigned Files = 0;  // FilesOf the edit
        bool Open = false;  // a value still being typed or dragged may join it
        // The memory both edits hold, measured when they change (a whole model's edit walks every
        // surface: the history's total is summed at every new step).
        size_t Size = 0;
        void Measure() { Size = Redo.Bytes() + Undo.Bytes(); }
    };

    bool Record(const Edit& edit, bool typing, Diagnostics& diag);
    // The last step, when it is open and its edit would take `edit`.
    Step* OpenStepFor(const Edit& edit);
    // Lets the oldest steps go while the history holds more than its limit; how many went.
    size_t TrimHistory();
    bool Replay(bool undo);
    MatLibrary& LibraryAt(int library);
    ResArchive& ArchiveAt(int archive);
    EditTarget Target();
    // Takes the steps of `file` out of the history (its edits and the others' are independent).
    void DropSteps(DocumentFile file);
    void TellArchive(int archive, std::string label = std::string());
    // Writes the changes into the archive in place and opens it again; no notice, no history.
    bool WriteArchive(int archive, const std::vector<ResChange>& changes, ResWriteReport& report, Diagnostics& diag);
    // Drops the history; each file whose state differs from its save point can no longer reach it.
    void ClearHistory();
    // Tells what the edit changed, part by part for a group; `last`: no part of the step follows.
    void TellEdit(const Edit& edit, const std::string& label, bool last = true);
    void Tell(const DocumentChange& change);
    // Counts a step done (+1) or undone (-1) in each file it changes.
    void CountStep(unsigned files, int by);
    // Tells SaveState when a file's modified state differs from `before`.
    void TellSaveState(const bool before[kDocumentFiles]);
    void ModifiedStates(bool states[kDocumentFiles]) const;

    ShpModel model_;
    std::string modelPath_;
    std::string modelName_;
    GameResources resources_;
    std::vector<ResChange> archiveChanges_[2];
    std::vector<Step> steps_;  // the steps done, then the redo list
    size_t done_ = 0;          // steps done; the rest can be redone
    // Per file: the steps done that changed it, and that count at its save point (-1: the saved
    // state is gone, undone and then cut from the redo list, or dropped with the history).
    int stepsDone_[kDocumentFiles] = {};
    int savedAt_[kDocumentFiles] = {};
    std::vector<DocumentListener*> listeners_;
    size_t historyLimit_ = kHistoryLimit;
    bool trimTold_ = false;  // the user heard that the history lets its oldest steps go
    std::string notice_;     // told with the next notice that ends a step
};

}  // namespace moldrake
