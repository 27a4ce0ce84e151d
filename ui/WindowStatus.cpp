// The window's title and status line: the model and the files with unsaved edits in the title,
// the status message (gone stale after ten seconds), the model's counts and its path.
#include "ui/GLTestWindow.h"

#include "ui/FittedLabel.h"

namespace moldrake {

namespace {

const char* const kTitle = "Moldrake v" MOLDRAKE_VERSION;
// The most the status line gives the model's path, in pixels.
constexpr FXint kStatusPathWidest = 320;

}  // namespace

void GLTestWindow::UpdateTitle() {
    // The model's file (or name) with " *" while it has unsaved edits, then each library and
    // archive with unsaved edits.
    std::string title = kTitle;
    if (!doc_.ModelName().empty()) title += " - " + doc_.ModelName();
    if (doc_.IsModified(DocumentFile::Model)) title += " *";
    for (int library = 0; library < 3; ++library)
        if (doc_.IsModified(library)) title += std::string(" - ") + LibraryFileName(library) + " *";
    for (int archive = 0; archive < 2; ++archive)
        if (doc_.IsModified(ArchiveFile(archive))) title += std::string(" - ") + ArchiveFileName(archive) + " *";
    setTitle(title.c_str());
}

void GLTestWindow::ShowStatus(const std::string& message) {
    // A message holds until the next one, and for ten seconds at most: then it may no longer be true.
    statusMessage_->setText(message.c_str());
    getApp()->removeTimeout(this, ID_STATUS_FADE);
    if (message != "Ready") getApp()->addTimeout(this, ID_STATUS_FADE, kStatusMilliseconds);
    statusPath_->setText((doc_.ModelPath().empty() ? doc_.ModelName() : doc_.ModelPath()).c_str());
    // Without a model there is nothing to count.
    const ShpModel& model = doc_.Model();
    FXString counts;
    if (!doc_.ModelName().empty())
        counts.format("%d vertices, %d surfaces, %d materials", int(model.NumVertices), int(model.NumSurfaces),
                      int(model.NumMaterials));
    statusCounts_->setText(counts);
}

long GLTestWindow::onStatusFade(FXObject*, FXSelector, void*) {
    noticeShown_ = false;
    statusMessage_->setText("Ready");
    return 1;
}


void GLTestWindow::BuildStatusLine() {
    auto* line = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | FRAME_SUNKEN, 0, 0, 0, 0, 4, 4, 0,
                                       0, 12, 0);
    // The message and the path never widen the window: cut to the room there is, whole in their tips.
    statusMessage_ = new FittedLabel(line, "Ready", FittedLabel::CutEnd, 0, LAYOUT_FILL_X | JUSTIFY_LEFT, 2, 2, 0, 0);
    statusCounts_ = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
    statusProblems_ = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
    statusPath_ = new FittedLabel(line, "", FittedLabel::CutMiddle, kStatusPathWidest, JUSTIFY_RIGHT, 2, 2, 0, 0);
}


}  // namespace moldrake
