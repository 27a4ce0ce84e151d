// The document the window works on: the model with its path, the game resources with the three
// material libraries, the history of edits (undo and redo of Edit values with their inverses), and
// the save point of each of the four files (the model and the three libraries). It tells its
// listeners what changed, so that each view of it refreshes only what it shows. It needs no
// toolkit: its rules are tested without a display.
//
// Undo steps: an edit applied with Apply is one step of its own (a command, a list choice, a
// colour pick, a value entered in a field). ApplyTyping is for a value still being typed or
// dragged: it joins the last step while that step is open and belongs to the same field of the
// same record, surface or box; CloseStep (Enter, the focus leaving, a slider's release), any other
// step, an undo, a redo and a save close it. An edit after an undo drops the redo list.
#pragma once

#include <string>
#include <vector>

#include "edit/Edits.h"
#include "resources/GameResources.h"
#include "shp/ShpModel.h"

namespace moldrake {

// The four files of the document, each with its own save point.
enum class DocumentFile { Model, Downtown, Moths, Moths2 };
constexpr int kDocumentFiles = 4;

// 0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT.
DocumentFile LibraryFile(int library);
const char* LibraryFileName(int library);
// The file an edit changes.
DocumentFile FileOf(const Edit& edit);

// A notice to the listeners: what changed.
struct DocumentChange {
    enum Kind {
        ModelReplaced,      // another model (a load, a conversion): everything about the model
        MaterialTable,      // the model's material table
        Surface,            // one surface's material
        BoundingBox,        // the header's box
        LibraryRecord,      // one record of a library
        ResourcesReloaded,  // the libraries and the palette read again
        SaveState,          // a file became modified, or came back to its save point, or was saved
    };
    Kind What = ModelReplaced;
    int Index = -1;    // Surface: the surface; LibraryRecord: the record; MaterialTable: the entry to
                       // show afterwards (-1: none)
    int Library = -1;  // LibraryRecord: 0 DOWNTOWN, 1 MOTHS, 2 MOTHS2
    // What was done, for the status line: the edit's label, "Undo ..." or "Redo ..."; empty for
    // notices that are no edit.
    std::string Label;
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
    // The file the model was opened from or last saved to; empty: none.
    const std::string& ModelPath() const { return modelPath_; }
    const GameResources& Resources() const { return resources_; }
    // The archives are opened through it. Library records change through Apply, so that they can
    // be undone; whoever changes them here directly (a test setting up a library) tells nobody.
    GameResources& Resources() { return resources_; }
    const MatLibrary& Library(int library) const;

    // A model loaded, converted or made anew takes the place of the model; `path` becomes the
    // model's path (empty: none). The history is dropped and the model is at its save point;
    // unsaved library edits stay unsaved.
    void ReplaceModel(ShpModel model, std::string path = std::string());
    // The libraries and the palette read again from the resources. The history is dropped and the
    // libraries are at their save points; unsaved model edits stay unsaved.
    void LoadLibraries();

    // Applies an edit as one undo step of its own. False (nothing changed, nobody told) with the
    // reason when the edit names a surface, record or library that is not there.
    bool Apply(const Edit& edit, std::string* error = nullptr);
    // Applies a value still being typed or dragged in `field` (the panel's number for the field:
    // a box coordinate, a record's row): it joins the last step while that step is open and holds
    // the same field of the same part, record or surface; the step stays open.
    bool ApplyTyping(const Edit& edit, int field, std::string* error = nullptr);
    // The value is committed (Enter, the focus leaving, a release): the next edit is a new step.
    void CloseStep();
    // The value typed in `field` is refused: the open step that typing there made (the step an
    // ApplyTyping of `like` in `field` would join) is taken back and forgotten, as if nothing had
    // been typed; no redo is left. False, and nothing changes, when there is no such step.
    bool RevertTyping(const Edit& like, int field);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The labels of the step Undo and Redo would take back or do again; empty when none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    bool Undo();
    bool Redo();

    bool IsModified(DocumentFile file) const;
    bool IsModified(int library) const { return IsModified(LibraryFile(library)); }
    bool AnyModified() const;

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
        DocumentFile File = DocumentFile::Model;
        int Field = -1;     // the field typed in, for ApplyTyping
        bool Open = false;  // a value still being typed or dragged may join it
    };

    bool Record(const Edit& edit, bool typing, int field, std::string* error);
    // The last step, when it is open for values typed in `field` of the part `edit` changes.
    Step* OpenStepFor(const Edit& edit, int field);
    bool Replay(bool undo);
    MatLibrary& LibraryAt(int library);
    EditTarget Target();
    // Drops the history; each file whose state differs from its save point can no longer reach it.
    void ClearHistory();
    static DocumentChange ChangeOf(const Edit& edit, std::string label);
    void Tell(const DocumentChange& change);
    // Tells SaveState when a file's modified state differs from `before`.
    void TellSaveState(const bool before[kDocumentFiles]);
    void ModifiedStates(bool states[kDocumentFiles]) const;

    ShpModel model_;
    std::string modelPath_;
    GameResources resources_;
    std::vector<Step> steps_;  // the steps done, then the redo list
    size_t done_ = 0;          // steps done; the rest can be redone
    // Per file: the steps done that changed it, and that count at its save point (-1: the saved
    // state is gone, undone and then cut from the redo list, or dropped with the history).
    int stepsDone_[kDocumentFiles] = {};
    int savedAt_[kDocumentFiles] = {};
    std::vector<DocumentListener*> listeners_;
};

}  // namespace moldrake
