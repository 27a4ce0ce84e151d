// Saving the user's files: the model as an SHP file, a library into the working folder, the
// archives' waiting changes. The pages' save buttons, the window's save commands and the question
// before unsaved work is dropped all save through here, and the user is told the same way how
// each save went (a message when it failed, the status line either way).
//
// A value still being typed takes part in every save and export: the page that holds one (File
// Information's bounding box) is a TypedInput of the saver, committed before anything is written.
#pragma once

#include <string>
#include <vector>

#include "edit/Document.h"

namespace moldrake {

class PanelHost;

class TypedInput {
public:
    // What is typed and not yet entered becomes the document's, as Enter would make it.
    virtual void CommitTyping() = 0;

protected:
    ~TypedInput() = default;
};

class DocumentSaver {
public:
    DocumentSaver(Document& doc, PanelHost& host) : doc_(doc), host_(host) {}

    // A page with values that may be typed and not yet entered; it leaves before it goes.
    void AddTypedInput(TypedInput* input);
    void RemoveTypedInput(TypedInput* input);
    // Every value still being typed becomes the document's (before a save, or an export).
    void CommitTyping();

    // The model written to `path` as SHP; false when it was not (the user told why).
    bool SaveModel(const std::string& path);
    // The library (0 DOWNTOWN.MAT, 1 MOTHS.MAT, 2 MOTHS2.MAT) written under its own name into the
    // working folder; false when it was not.
    bool SaveLibrary(int library);
    // Every archive with changes waiting written; false when one was not (the archives written
    // before it stay written, the status line names them).
    bool SaveArchives();

private:
    Document& doc_;
    PanelHost& host_;
    std::vector<TypedInput*> typed_;
};

}  // namespace moldrake
