#include "ui/LiveReload.h"

#include "common/FileUtil.h"
#include "ui/GLTestWindow.h"
#include "ui/SettingsPanel.h"
#include "ui/ViewPanel.h"

namespace moldrake {

// clang-format off
FXDEFMAP(LiveReload) LiveReloadMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, LiveReload::ID_POLL, LiveReload::onPoll),
};
// clang-format on

FXIMPLEMENT(LiveReload, FXObject, LiveReloadMap, ARRAYNUMBER(LiveReloadMap))

LiveReload::LiveReload(GLTestWindow* window) : window_(window) {
    window_->Doc().AddListener(this);
    watch_.Watch(window_->Doc().ModelPath());
    window_->getApp()->addTimeout(this, ID_POLL, kPollMilliseconds);
}

LiveReload::~LiveReload() {
    if (!window_) return;  // made by the class factory
    window_->getApp()->removeTimeout(this, ID_POLL);
    window_->Doc().RemoveListener(this);
}

void LiveReload::DocumentChanged(const DocumentChange& change) {
    const Document& doc = window_->Doc();
    // Another model, or the model saved by the window (also when "Undo" comes back to the save
    // point): the file as it is now is the one shown.
    if (change.What == DocumentChange::ModelReplaced ||
        (change.What == DocumentChange::SaveState &&
         (doc.ModelPath() != watch_.Path() || !doc.IsModified(DocumentFile::Model))))
        watch_.Watch(doc.ModelPath());
}

void LiveReload::FileWritten(const std::string& path) {
    const FileStamp written = StampFile(path);
    const FileStamp watched = StampFile(watch_.Path());
    if (written.Exists && written.Device == watched.Device && written.Inode == watched.Inode)
        watch_.Watch(watch_.Path());
}

long LiveReload::onPoll(FXObject*, FXSelector, void*) {
    window_->getApp()->addTimeout(this, ID_POLL, kPollMilliseconds);
    if (reloading_) return 1;
    ++checks_;
    // Checked also while turned off, so that turning it on does not bring back an old change.
    if (watch_.Poll() && window_->Settings()->ReloadCheck()->getCheck()) {
        reloading_ = true;
        Reload();
        reloading_ = false;
    }
    return 1;
}

void LiveReload::Reload() {
    const std::string path = watch_.Path();
    if (window_->Doc().IsModified(DocumentFile::Model) &&
        !DialogSeam::AskBeforeLoss(window_, "File Changed",
                    path + " has changed on disk.\nReload it and lose the unsaved edits to the model?\n"
                           "(No keeps the model as it is here.)"))
        return;
    // The camera stays where the user left it.
    ViewPanel* view = window_->View();
    const FXint zoom = view->ZoomSlider()->getValue();
    const FXint pitch = view->PitchSlider()->getValue();
    const FXint yaw = view->YawSlider()->getValue();
    if (!window_->ReloadModelFile(path)) return;
    view->ZoomSlider()->setValue(zoom);
    view->PitchSlider()->setValue(pitch);
    view->YawSlider()->setValue(yaw);
    view->DrawScene();
    window_->ShowStatus("Reloaded " + BaseName(path) + ": it changed on disk");
}

}  // namespace moldrake
