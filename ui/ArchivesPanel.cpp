// The "Archives" page: the listing of both archives and the loose files that shadow them, the
// preview of the selection, and the buttons of the commands over them (ArchiveEntryCommands.cpp).
#include "ui/ArchivesPanel.h"

#include <algorithm>

#include "render/Offscreen.h"
#include "ui/SharedLetterKeys.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ArchivesPanel) ArchivesPanelMap[] = {
    FXMAPFUNC(SEL_CHANGED, ArchivesPanel::ID_FILTER, ArchivesPanel::onFilter),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_FILTER, ArchivesPanel::onFilter),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_LIST, ArchivesPanel::onList),
    FXMAPFUNC(SEL_DOUBLECLICKED, ArchivesPanel::ID_LIST, ArchivesPanel::onListDoubleClick),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_SPLITTER, ArchivesPanel::onSplitter),
    FXMAPFUNC(SEL_CHANGED, ArchivesPanel::ID_SPLITTER, ArchivesPanel::onSplitter),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_OPEN, ArchivesPanel::onCmdOpen),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_OPEN, ArchivesPanel::onUpdSelection),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_EXTRACT, ArchivesPanel::onCmdExtract),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_EXTRACT, ArchivesPanel::onUpdSelection),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_ADD, ArchivesPanel::onCmdAdd),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_ADD, ArchivesPanel::onUpdAdd),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_REMOVE, ArchivesPanel::onCmdRemove),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_REMOVE, ArchivesPanel::onUpdRemove),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_SAVE, ArchivesPanel::onCmdSave),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_SAVE, ArchivesPanel::onUpdSave),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_ADD_TO_ARCHIVE, ArchivesPanel::onCmdAddToArchive),
    FXMAPFUNC(SEL_UPDATE, ArchivesPanel::ID_ADD_TO_ARCHIVE, ArchivesPanel::onUpdAddToArchive),
};
// clang-format on

FXIMPLEMENT(ArchivesPanel, FXVerticalFrame, ArchivesPanelMap, ARRAYNUMBER(ArchivesPanelMap))

namespace {

// MarkUnsaved appends " *" to this text while either archive has changes not yet written.
const char* const kTabLabel = "&Archives";
// Where the list's part of the height is kept, in thousandths.
const char* const kSettingsSection = "Archives";
// Stored in thousandths through the registry's integer entries; the constructor clamps what it
// reads to 100..900.
const char* const kListShareKey = "ListShare";
// The least heights the list and the preview are given while the page has them.
constexpr FXint kLeastListHeight = 120;
// When the splitter is too short to give each side 120 pixels, layout lowers both floors to half
// the shared height, so the clamp's bounds never cross.
constexpr FXint kLeastPreviewHeight = 120;

// The button stretches across its row, and the rows' PACK_UNIFORM_WIDTH makes every button in a
// row as wide as the widest.
FXButton* CommandButton(FXComposite* parent, const char* label, FXObject* target, FXSelector id, const char* tip) {
    auto* button = new FXButton(parent, label, nullptr, target, id, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0,
                                0, 0, 8, 8, 4, 4);
    button->setTipText(tip);
    return button;
}

}  // namespace

// An FXTabBook pairs each tab item with the window that follows it among its children, so the tab
// item is made before the page.
ArchivesPanel* ArchivesPanel::Add(FXTabBook* book, Document& doc, PanelHost& host) {
    new FXTabItem(book, kTabLabel);
    return new ArchivesPanel(book, doc, host);
}

ArchivesPanel::ArchivesPanel(FXComposite* book, Document& doc, PanelHost& host)
    : FXVerticalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      doc_(&doc),
      host_(&host) {
    auto* filterRow = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    new FXLabel(filterRow, "Filter:", nullptr, LAYOUT_CENTER_Y);
    filter_ = new FXTextField(filterRow, 20, this, ID_FILTER, TEXTFIELD_NORMAL | LAYOUT_FILL_X);
    filter_->setTipText("Show the entries whose name, type or origin holds this text");

    // The list above the preview: its four columns need the page's width. The two share the
    // height, in the part the user gave the list by moving the line between them (kept in the
    // settings).
    splitter_ = new FXSplitter(this, this, ID_SPLITTER, SPLITTER_VERTICAL | SPLITTER_TRACKING | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // A stored 50 is clamped to 100, so the list starts with 0.1 of the height; a missing entry
    // gives 500, that is 0.5.
    listShare_ = std::clamp(getApp()->reg().readIntEntry(kSettingsSection, kListShareKey, 500), 100, 900) / 1000.0;
    // Only LAYOUT_FILL_X: layout sets the list's height from listShare_, and the preview fills
    // whatever is left.
    list_ = new ArchiveList(splitter_, this, ID_LIST, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X);
    preview_ = new ArchivePreviewView(splitter_, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    BuildButtons();
    // Alt+A, Alt+O and Alt+C are File Information's too: the page shares its buttons' letters.
    letters_ = new SharedLetterKeys(this, {open_, extract_, add_, remove_, save_, addToArchive_});
    // The destructor removes the listener, so the document must still exist when the page is
    // destroyed.
    doc_->AddListener(this);
}

void ArchivesPanel::BuildButtons() {
    // Two rows: the entry's commands, then the writes.
    auto* buttons = new FXHorizontalFrame(this, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* writes = new FXHorizontalFrame(this, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    open_ = CommandButton(buttons, "&Open", this, ID_OPEN, "Open the model (from inside its archive: nothing is extracted)");
    extract_ = CommandButton(buttons, "Extract...", this, ID_EXTRACT, "Write the entry's bytes into a file");
    add_ = CommandButton(buttons, "A&dd/Replace...", this, ID_ADD,
                         "Put a file into the archive under its name (written by Save Archives)");
    remove_ = CommandButton(buttons, "&Remove", this, ID_REMOVE,
                            "Take the entry out of its archive (written by Save Archives)");
    save_ = CommandButton(writes, "Save Ar&chives", this, ID_SAVE,
                          "Write the waiting changes into the archives (the originals kept as .orig)");
    addToArchive_ = CommandButton(writes, "Add to Archive...", this, ID_ADD_TO_ARCHIVE,
                                  "Write the model, and the loose libraries and textures it uses that differ from the "
                                  "archives' copies, into the archives (asks first)");
}

ArchivesPanel::~ArchivesPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    delete letters_;
}

// Traced: a splitter 600 high with a 4-pixel bar shares 596; a share of 0.5 wants 298, inside the
// bounds 120 and 476. With 200 shared, both bounds are 100, so the list gets 100 whatever the
// share.
void ArchivesPanel::layout() {
    FXVerticalFrame::layout();
    const FXint shared = splitter_->getHeight() - splitter_->getBarSize();
    if (shared <= 0) return;
    const FXint wanted = std::clamp(FXint(shared * listShare_ + 0.5), std::min(kLeastListHeight, shared / 2),
                                    std::max(shared - kLeastPreviewHeight, shared / 2));
    // The splitter is laid out again only when the list's height has to change; it then places the
    // preview under the new height.
    if (list_->getHeight() != wanted) {
        list_->setHeight(wanted);
        splitter_->layout();
    }
}

// Receives SEL_CHANGED while the line is dragged and SEL_COMMAND when it is let go. The share is
// read back from the list's actual height, for example 149 of 596 gives 0.25, stored as 250.
long ArchivesPanel::onSplitter(FXObject*, FXSelector sel, void*) {
    const FXint shared = splitter_->getHeight() - splitter_->getBarSize();
    // Before the first layout there is no height to divide by, and the share stays as it was.
    if (shared <= 0) return 1;
    listShare_ = std::clamp(double(list_->getHeight()) / shared, 0.1, 0.9);
    // While the line is dragged the part follows it; where it is let go is kept.
    if (FXSELTYPE(sel) == SEL_COMMAND)
        getApp()->reg().writeIntEntry(kSettingsSection, kListShareKey, FXint(listShare_ * 1000 + 0.5));
    return 1;
}

void ArchivesPanel::create() {
    FXVerticalFrame::create();
    letters_->Take();  // every page's labels have bound theirs by now
    // The archives are opened after the pages are made, before the window is created.
    Refill();
}

// An archive with no entries counts as not open.
bool ArchivesPanel::ArchiveOpen(int archive) const { return doc_->Archive(archive).NumEntries > 0; }

// Traced: with nothing selected, HardWar.RES empty and HardUp.RES holding entries, the result is
// 1. A selected row with a negative Archive, a loose file, falls through to the open archives.
int ArchivesPanel::TargetArchive() const {
    const ListingRow* row = Selected();
    if (row && row->Archive >= 0) return row->Archive;
    if (ArchiveOpen(0)) return 0;
    return ArchiveOpen(1) ? 1 : -1;
}

// Only changes that can alter the listing or the archives' modified state refill. Refill tells the
// list's target, which brings onList and so a fresh preview.
void ArchivesPanel::DocumentChanged(const DocumentChange& change) {
    switch (change.What) {
        case DocumentChange::Archive:
        case DocumentChange::ResourcesReloaded:
        case DocumentChange::SaveState:  // a library saved into the working folder may shadow an entry
            Refill();
            MarkUnsaved();
            break;
        case DocumentChange::ModelReplaced:
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Surfaces:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
        case DocumentChange::LibraryRecord:
            break;
    }
}

// The text is built from kTabLabel each time, so " *" is never added twice; before the page has a
// tab item nothing is set.
void ArchivesPanel::MarkUnsaved() {
    const bool unsaved = doc_->IsModified(DocumentFile::HardWarRes) || doc_->IsModified(DocumentFile::HardUpRes);
    if (FXTabItem* tab = TabItem()) tab->setText(unsaved ? (std::string(kTabLabel) + " *").c_str() : kTabLabel);
}

// The filter field's text is handed over as typed; the list does the matching and keeps the
// earlier selection while it is still shown.
void ArchivesPanel::Refill() { list_->Refill(*doc_, filter_->getText().text()); }

// Bound to SEL_CHANGED as well as SEL_COMMAND, so the list follows every keystroke, not only
// Enter.
long ArchivesPanel::onFilter(FXObject*, FXSelector, void*) {
    Refill();
    return 1;
}

long ArchivesPanel::onList(FXObject*, FXSelector, void*) {
    ShowPreview();
    return 1;
}

// Only a model row opens, the same rule onUpdSelection applies to the Open button; other kinds are
// ignored.
long ArchivesPanel::onListDoubleClick(FXObject*, FXSelector, void*) {
    const ListingRow* row = Selected();
    if (row && row->Kind == ResourceKind::Model) onCmdOpen(nullptr, 0, nullptr);
    return 1;
}

// The lambda binds the document's resources to RenderModelImage, so PreviewListingRow can draw a
// model into a picture without the 3d view. The room sizes are 0 until the page is laid out.
void ArchivesPanel::ShowPreview() {
    const GameResources& resources = doc_->Resources();
    const ModelDrawer draw = [&resources](const ShpModel& model, const ViewParams& view, std::vector<uint8_t>& rgb,
                                          Diagnostics& diag) {
        return RenderModelImage(model, resources, view, rgb, diag);
    };
    preview_->Show(PreviewListingRow(*doc_, Selected(), preview_->RoomWidth(), preview_->RoomHeight(), draw));
}

// Serves Open and Extract: Extract needs any selected row, while Open also needs that row to be a
// model.
long ArchivesPanel::onUpdSelection(FXObject* sender, FXSelector sel, void*) {
    const ListingRow* row = Selected();
    const bool enable = row && (FXSELID(sel) != ID_OPEN || row->Kind == ResourceKind::Model);
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

// Add/Replace needs no selection, only an archive TargetArchive can pick.
long ArchivesPanel::onUpdAdd(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, TargetArchive() >= 0 ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE),
                   nullptr);
    return 1;
}

// Only a row inside an archive that is not already waiting to be removed; loose files have a
// negative Archive and stay disabled.
long ArchivesPanel::onUpdRemove(FXObject* sender, FXSelector, void*) {
    const ListingRow* row = Selected();
    const bool enable = row && row->Archive >= 0 && row->Pending != PendingState::Removed;
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

// The same test MarkUnsaved uses for the tab's " *", so Save is enabled exactly while the star
// shows.
long ArchivesPanel::onUpdSave(FXObject* sender, FXSelector, void*) {
    const bool enable = doc_->IsModified(DocumentFile::HardWarRes) || doc_->IsModified(DocumentFile::HardUpRes);
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

}  // namespace moldrake
