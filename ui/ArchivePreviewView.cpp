/*
 * Shows an ArchivePreview: a caption kept one line high, then either a picture or a list of record
 * names, chosen by a switcher. Show takes the preview by value and keeps it, refills the names
 * list, and turns its packed RGB bytes into an FXImage. It then swaps that image into the view and
 * deletes the one it replaces. The destructor detaches the image before it deletes it.
 */
#include "ui/ArchivePreviewView.h"

#include "ui/FittedLabel.h"

namespace moldrake {

FXIMPLEMENT(ArchivePreviewView, FXVerticalFrame, nullptr, 0)

ArchivePreviewView::ArchivePreviewView(FXComposite* parent, FXuint options)
    : FXVerticalFrame(parent, options, 0, 0, 0, 0, 4, 4, 4, 4) {
    // Never empty, so that its height (and the room left for the picture) stays the same.
    caption_ = new FittedLabel(this, " ", FittedLabel::CutEnd, 0, LAYOUT_FILL_X | JUSTIFY_LEFT);
    // Child 0 of the switcher is the image view and child 1 is the names list; Show picks between
    // them by that order.
    switcher_ = new FXSwitcher(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    imageView_ = new FXImageView(switcher_, nullptr, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    imageView_->setBackColor(FXRGB(255, 255, 255));
    names_ = new FXList(switcher_, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

ArchivePreviewView::~ArchivePreviewView() {
    imageView_->setImage(nullptr);
    delete image_;
}

void ArchivePreviewView::Show(ArchivePreview preview) {
    shown_ = std::move(preview);
    caption_->setText(shown_.Caption.c_str());
    names_->clearItems();
    for (const std::string& name : shown_.Names) names_->appendItem(name.c_str());
    const RgbPicture& picture = shown_.Picture;
    FXImage* image = nullptr;
    if (!picture.Empty()) {
        image = new FXImage(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, picture.Width, picture.Height);
        FXColor* pixels = image->getData();
        for (size_t i = 0, n = size_t(picture.Width) * size_t(picture.Height); i < n; ++i)
            pixels[i] = FXRGB(picture.Rgb[3 * i], picture.Rgb[3 * i + 1], picture.Rgb[3 * i + 2]);
        // id() is zero until the widget is created, so a preview shown earlier leaves its image to
        // be created with the view.
        if (id()) image->create();
    }
    // The new image goes into the view before the old one is deleted, so the view never holds a
    // freed image.
    imageView_->setImage(image);
    delete image_;
    image_ = image;
    switcher_->setCurrent(shown_.Kind == ArchivePreviewKind::Library ? 1 : 0);
}

}  // namespace moldrake
