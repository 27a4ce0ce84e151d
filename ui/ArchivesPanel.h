// The "Archives" page: every entry of HardWar.RES and HardUp.RES and every loose file of the working
// folder that shadows one (edit/ArchiveListing.h), a filter, a preview of the selection, and the
// commands over them: "Open" a model (from inside an archive, without extracting it), "Extract...",
// "Add/Replace...", "Remove" and "Save Archives", and "Add to Archive..." for the model and the
// loose files it uses. Adds, replacements and removals wait in the
// document as pending changes, each one undo step, until "Save Archives" writes them through the
// archive writer (the original kept as ARCHIVE.orig, the new archive read back before it replaces
// the old one). The tab shows " *" while an archive has changes not yet written.
//
// The page is made of an ArchiveList (the listing through the filter), an ArchivePreviewView (what
// PreviewListingRow makes of the selection: a model is drawn by the renderer into an offscreen
// buffer, render/Offscreen.h, so the preview needs neither the 3d view's canvas nor its context),
// the command buttons (their handlers in ArchiveEntryCommands.cpp) and SharedLetterKeys, which
// share the buttons' underlined letters with the other pages.
#pragma once

#include <fx.h>

#include <vector>

#include "edit/ArchiveListing.h"
#include "edit/ArchivePreview.h"
#include "ui/ArchiveList.h"
#include "ui/ArchivePreviewView.h"
#include "ui/PanelHost.h"

namespace moldrake {

class SharedLetterKeys;

class ArchivesPanel : public FXVerticalFrame, public DocumentListener {
    FXDECLARE(ArchivesPanel)

public:
    enum {
        ID_FILTER = FXVerticalFrame::ID_LAST,
        ID_LIST,  // the ArchiveList: a new selection, a double click
        ID_OPEN,
        ID_EXTRACT,
        ID_ADD,
        ID_REMOVE,
        ID_SAVE,
        ID_ADD_TO_ARCHIVE,
        ID_SPLITTER,  // the line between the list and the preview, moved
        ID_LAST
    };

    // What the preview shows.
    using Preview = ArchivePreviewKind;

    // Makes the tab item "Archives" and the page.
    static ArchivesPanel* Add(FXTabBook* book, Document& doc, PanelHost& host);
    ~ArchivesPanel() override;
    void create() override;
    // The list and the preview share the height in the part the user last gave the list.
    void layout() override;
    // The list's part of the height the two share (0.5 at first); kept in the settings.
    double ListShare() const { return listShare_; }
    FXSplitter* Splitter() const { return splitter_; }
    FXWindow* ListFrame() const { return list_; }
    long onSplitter(FXObject*, FXSelector, void*);

    // Reads the archives' entries and the working folder again and shows them through the filter;
    // the row selected before stays selected while it is there.
    void Refill();

    FXTabItem* TabItem() const { return TabItemOf(this); }
    FXTextField* FilterField() const { return filter_; }
    FXIconList* List() const { return list_->List(); }
    FXLabel* PreviewCaption() const { return preview_->Caption(); }
    FXImageView* PreviewImageView() const { return preview_->ImageView(); }
    FXList* PreviewNames() const { return preview_->Names(); }
    FXButton* OpenButton() const { return open_; }
    FXButton* ExtractButton() const { return extract_; }
    FXButton* AddButton() const { return add_; }
    FXButton* RemoveButton() const { return remove_; }
    FXButton* SaveButton() const { return save_; }
    FXButton* AddToArchiveButton() const { return addToArchive_; }
    // The rows the list shows, in its order (the filter applied).
    const std::vector<ListingRow>& ShownRows() const { return list_->ShownRows(); }
    // The selected row; null when none.
    const ListingRow* Selected() const { return list_->Selected(); }
    // Selects the list's item `index` as a click would, and previews it.
    void SelectItem(int index) { list_->SelectItem(index); }
    // What the preview shows, and its picture (models, textures and palettes).
    Preview Previewed() const { return preview_->Shown().Kind; }
    const RgbPicture& PreviewPicture() const { return preview_->Shown().Picture; }

    long onFilter(FXObject*, FXSelector, void*);
    long onList(FXObject*, FXSelector, void*);
    long onListDoubleClick(FXObject*, FXSelector, void*);
    long onCmdOpen(FXObject*, FXSelector, void*);
    long onCmdExtract(FXObject*, FXSelector, void*);
    long onCmdAdd(FXObject*, FXSelector, void*);
    long onCmdRemove(FXObject*, FXSelector, void*);
    long onCmdSave(FXObject*, FXSelector, void*);
    // "Add to Archive...": the model and the loose libraries and textures it uses that differ
    // from the archives' copies (edit/AddToArchive.h), listed and asked about, then written.
    long onCmdAddToArchive(FXObject*, FXSelector, void*);
    long onUpdAddToArchive(FXObject*, FXSelector, void*);
    long onUpdSelection(FXObject*, FXSelector, void*);
    long onUpdAdd(FXObject*, FXSelector, void*);
    long onUpdRemove(FXObject*, FXSelector, void*);
    long onUpdSave(FXObject*, FXSelector, void*);

    void DocumentChanged(const DocumentChange& change) override;

protected:
    ArchivesPanel() {}

private:
    ArchivesPanel(FXComposite* book, Document& doc, PanelHost& host);
    void BuildButtons();
    void ShowPreview();
    void MarkUnsaved();
    // The archive "Add/Replace..." puts into: the selected entry's, else HardWar.RES when it is
    // open, else HardUp.RES; -1 when neither is open.
    int TargetArchive() const;
    bool ArchiveOpen(int archive) const;

    Document* doc_ = nullptr;
    PanelHost* host_ = nullptr;
    FXTextField* filter_ = nullptr;
    FXSplitter* splitter_ = nullptr;
    ArchiveList* list_ = nullptr;
    double listShare_ = 0.5;
    ArchivePreviewView* preview_ = nullptr;
    FXButton* open_ = nullptr;
    FXButton* extract_ = nullptr;
    FXButton* add_ = nullptr;
    FXButton* remove_ = nullptr;
    FXButton* save_ = nullptr;
    FXButton* addToArchive_ = nullptr;
    SharedLetterKeys* letters_ = nullptr;  // owned
    std::string folder_;  // the folder of the file chosen last for "Extract..." or "Add/Replace..."
};

}  // namespace moldrake
