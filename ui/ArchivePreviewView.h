// The preview of the "Archives" page: the caption of what is selected, and its picture or (for a
// library) the names of its records, as PreviewListingRow (edit/ArchivePreview.h) makes them.
#pragma once

#include <fx.h>

#include "edit/ArchivePreview.h"

namespace moldrake {

class ArchivePreviewView : public FXVerticalFrame {
    FXDECLARE(ArchivePreviewView)

public:
    ArchivePreviewView(FXComposite* parent, FXuint options);
    ~ArchivePreviewView() override;

    void Show(ArchivePreview preview);
    // What is shown.
    const ArchivePreview& Shown() const { return shown_; }
    // The room the picture has, in pixels (before the page is laid out: 0).
    int RoomWidth() const { return imageView_->getWidth(); }
    int RoomHeight() const { return imageView_->getHeight(); }

    FXLabel* Caption() const { return caption_; }
    FXImageView* ImageView() const { return imageView_; }
    FXList* Names() const { return names_; }

protected:
    ArchivePreviewView() {}

private:
    FXLabel* caption_ = nullptr;
    FXSwitcher* switcher_ = nullptr;
    FXImageView* imageView_ = nullptr;
    FXImage* image_ = nullptr;  // owned
    FXList* names_ = nullptr;
    ArchivePreview shown_;
};

}  // namespace moldrake
