// Live reload: when the opened model file (SHP, OBJ or glTF) is written again by another program,
// the window opens it again, keeping the camera; when the model holds unsaved edits it asks first
// (reload and lose them, or keep the model as it is). The file is checked with one stat every
// kPollMilliseconds on a toolkit timer; a change is taken once the file has held still between two
// checks (common/FileWatch.h). "Reload When the File Changes" on the settings page turns it off.
// The window's own saves and exports over the model file are not changes.
#pragma once

#include <fx.h>

#include <string>

#include "common/FileWatch.h"
#include "edit/Document.h"

namespace moldrake {

class GLTestWindow;

class LiveReload : public FXObject, public DocumentListener {
    FXDECLARE(LiveReload)

public:
    enum { ID_POLL = 1, ID_LAST };
    static constexpr FXuint kPollMilliseconds = 250;

    // Starts watching the window's model file; the window and its document outlive this.
    explicit LiveReload(GLTestWindow* window);
    ~LiveReload() override;

    const FileWatch& Watch() const { return watch_; }
    // How many times the file was checked since the start.
    long Checks() const { return checks_; }

    // The window wrote `path` itself (an export over the opened file): no change to reload.
    void FileWritten(const std::string& path);

    long onPoll(FXObject*, FXSelector, void*);
    void DocumentChanged(const DocumentChange& change) override;

protected:
    LiveReload() {}

private:
    // The file changed and held still: reload it, asking first when there are unsaved edits.
    void Reload();

    GLTestWindow* window_ = nullptr;
    FileWatch watch_;
    long checks_ = 0;
    bool reloading_ = false;  // a question or a load is running (the timer fires in modal loops)
};

}  // namespace moldrake
