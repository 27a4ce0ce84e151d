// The "Archives" page: the entries of both archives and the loose files that shadow them, their
// preview, and the commands that open, extract, add, replace and remove entries.
#include "ui/ArchivesPanel.h"
#include "common/Platform.h"

#include "ui/FittedLabel.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "common/FileUtil.h"
#include "check/ModelCheck.h"
#include "ui/AddToArchiveDialog.h"
#include "common/Names.h"
#include "render/Offscreen.h"
#include "resources/MatLibrary.h"
#include "scene/Framing.h"

namespace moldrake {

// clang-format off
FXDEFMAP(ArchivesPanel) ArchivesPanelMap[] = {
    FXMAPFUNC(SEL_CHANGED, ArchivesPanel::ID_FILTER, ArchivesPanel::onFilter),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_FILTER, ArchivesPanel::onFilter),
    FXMAPFUNC(SEL_CHANGED, ArchivesPanel::ID_LIST, ArchivesPanel::onList),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_LIST, ArchivesPanel::onList),
    FXMAPFUNC(SEL_COMMAND, ArchivesPanel::ID_SPLITTER, ArchivesPanel::onSplitter),
    FXMAPFUNC(SEL_CHANGED, ArchivesPanel::ID_SPLITTER, ArchivesPanel::onSplitter),
    FXMAPFUNC(SEL_DOUBLECLICKED, ArchivesPanel::ID_LIST, ArchivesPanel::onListDoubleClick),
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
    FXMAPFUNCS(SEL_KEYPRESS, ArchivesPanel::ID_KEY_OPEN, ArchivesPanel::ID_KEY_ADD_TO_ARCHIVE, ArchivesPanel::onKey),
    FXMAPFUNCS(SEL_KEYRELEASE, ArchivesPanel::ID_KEY_OPEN, ArchivesPanel::ID_KEY_ADD_TO_ARCHIVE, ArchivesPanel::onKey),
};
// clang-format on

FXIMPLEMENT(ArchivesPanel, FXVerticalFrame, ArchivesPanelMap, ARRAYNUMBER(ArchivesPanelMap))

namespace {

const char* const kTabLabel = "&Archives";
// Where the list's part of the height is kept, in thousandths.
const char* const kSettingsSection = "Archives";
const char* const kListShareKey = "ListShare";
// The least heights the list and the preview are given while the page has them.
constexpr FXint kLeastListHeight = 120;
constexpr FXint kLeastPreviewHeight = 120;
const uint8_t kBackground[3] = {255, 255, 255};
constexpr int kPaletteCell = 6;   // beside a texture
constexpr int kPaletteLarge = 24;  // the largest cell of a palette on its own

FXButton* CommandButton(FXComposite* parent, const char* label, FXObject* target, FXSelector id) {
    return new FXButton(parent, label, nullptr, target, id, FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0,
                        8, 8, 4, 4);
}

std::string SizeText(uint64_t size) {
    // Digits in groups of three: sizes are compared at a glance.
    std::string digits = std::to_string(size), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// The key a label's underlined letter registered in its window's table.
struct LabelKey : FXLabel {
    static FXHotKey Of(const FXLabel* label) { return label->*(&LabelKey::hotkey); }
};

// The largest whole scale at which `width` x `height` fits `room` (at least 1, at most 4).
int FitScale(int width, int height, int roomWidth, int roomHeight) {
    if (width <= 0 || height <= 0) return 1;
    return std::clamp(std::min(roomWidth / width, roomHeight / height), 1, 4);
}

}  // namespace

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
    auto* splitter = splitter_;
    listShare_ = std::clamp(getApp()->reg().readIntEntry(kSettingsSection, kListShareKey, 500), 100, 900) / 1000.0;
    listFrame_ = new FXVerticalFrame(splitter, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* listFrame = listFrame_;
    list_ = new FXIconList(listFrame, this, ID_LIST,
                           ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    list_->appendHeader("Name", nullptr, 125);
    list_->appendHeader("Type", nullptr, 95);
    list_->appendHeader("Size", nullptr, 60);
    list_->appendHeader("From", nullptr, 290);

    auto* previewFrame = new FXVerticalFrame(splitter, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0,
                                             0, 0, 0, 4, 4, 4, 4);
    // Never empty, so that its height (and the room left for the picture) stays the same.
    caption_ = new FittedLabel(previewFrame, " ", FittedLabel::CutEnd, 0, LAYOUT_FILL_X | JUSTIFY_LEFT);
    switcher_ = new FXSwitcher(previewFrame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    imageView_ = new FXImageView(switcher_, nullptr, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    imageView_->setBackColor(FXRGB(kBackground[0], kBackground[1], kBackground[2]));
    names_ = new FXList(switcher_, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y);

    // Alt+A, Alt+O and Alt+C are File Information's too: the page takes the buttons' keys and
    // passes each to the label that has it on the page in front (onKey).
    // Two rows: the entry's commands, then the writes.
    auto* buttons = new FXHorizontalFrame(this, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    auto* writes = new FXHorizontalFrame(this, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    open_ = CommandButton(buttons, "&Open", this, ID_OPEN);
    open_->setTipText("Open the model (from inside its archive: nothing is extracted)");
    extract_ = CommandButton(buttons, "Extract...", this, ID_EXTRACT);
    extract_->setTipText("Write the entry's bytes into a file");
    add_ = CommandButton(buttons, "A&dd/Replace...", this, ID_ADD);
    add_->setTipText("Put a file into the archive under its name (written by Save Archives)");
    remove_ = CommandButton(buttons, "&Remove", this, ID_REMOVE);
    remove_->setTipText("Take the entry out of its archive (written by Save Archives)");
    save_ = CommandButton(writes, "Save Ar&chives", this, ID_SAVE);
    save_->setTipText("Write the waiting changes into the archives (the originals kept as .orig)");
    addToArchive_ = CommandButton(writes, "Add to Archive...", this, ID_ADD_TO_ARCHIVE);
    addToArchive_->setTipText("Write the model, and the loose libraries and textures it uses that differ from the "
                              "archives' copies, into the archives (asks first)");
    doc_->AddListener(this);
}

ArchivesPanel::~ArchivesPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    if (FXAccelTable* keys = getShell()->getAccelTable())
        for (FXSelector id = ID_KEY_OPEN; id <= ID_KEY_ADD_TO_ARCHIVE; ++id)
            if (const FXHotKey key = LabelKey::Of(KeyButton(id)); key && keys->targetOfAccel(key) == this)
                keys->removeAccel(key);
    imageView_->setImage(nullptr);
    delete image_;
}

void ArchivesPanel::layout() {
    FXVerticalFrame::layout();
    const FXint shared = splitter_->getHeight() - splitter_->getBarSize();
    if (shared <= 0) return;
    const FXint wanted = std::clamp(FXint(shared * listShare_ + 0.5), std::min(kLeastListHeight, shared / 2),
                                    std::max(shared - kLeastPreviewHeight, shared / 2));
    if (listFrame_->getHeight() != wanted) {
        listFrame_->setHeight(wanted);
        splitter_->layout();
    }
}

long ArchivesPanel::onSplitter(FXObject*, FXSelector sel, void*) {
    const FXint shared = splitter_->getHeight() - splitter_->getBarSize();
    if (shared <= 0) return 1;
    listShare_ = std::clamp(double(listFrame_->getHeight()) / shared, 0.1, 0.9);
    // While the line is dragged the part follows it; where it is let go is kept.
    if (FXSELTYPE(sel) == SEL_COMMAND)
        getApp()->reg().writeIntEntry(kSettingsSection, kListShareKey, FXint(listShare_ * 1000 + 0.5));
    return 1;
}

void ArchivesPanel::create() {
    FXVerticalFrame::create();
    TakeKeys();  // every page's labels have registered theirs by now
    // The archives are opened after the pages are made, before the window is created.
    Refill();
}

namespace {

// The window is in front: shown, and every page of a tab book it lies in is its book's current page.
bool InFrontPages(const FXWindow* window) {
    for (; window && window->getParent(); window = window->getParent()) {
        // A tab book shows and hides its pages as it lays them out, which may come after the
        // current page changed: its current page is the one in front.
        const bool page =
            dynamic_cast<const FXTabBook*>(window->getParent()) && !dynamic_cast<const FXTabItem*>(window);
        if (page ? !PageInFront(window) : !window->shown()) return false;
    }
    return true;
}

// The first label under `window` but `except` whose underlined letter is `key` and that is in
// front; null when none.
FXLabel* LabelInFront(FXWindow* window, FXHotKey key, const FXWindow* except) {
    for (FXWindow* child = window->getFirst(); child; child = child->getNext()) {
        if (child == except) continue;
        auto* label = dynamic_cast<FXLabel*>(child);
        if (label && LabelKey::Of(label) == key && InFrontPages(label)) return label;
        if (FXLabel* found = LabelInFront(child, key, except)) return found;
    }
    return nullptr;
}

}  // namespace

FXButton* ArchivesPanel::KeyButton(FXSelector id) const {
    switch (id) {
        case ID_KEY_OPEN: return open_;
        case ID_KEY_EXTRACT: return extract_;
        case ID_KEY_ADD: return add_;
        case ID_KEY_REMOVE: return remove_;
        case ID_KEY_SAVE: return save_;
        case ID_KEY_ADD_TO_ARCHIVE: return addToArchive_;
        default: return nullptr;
    }
}

void ArchivesPanel::TakeKeys() {
    FXAccelTable* keys = getShell()->getAccelTable();
    if (!keys) return;
    for (FXSelector id = ID_KEY_OPEN; id <= ID_KEY_ADD_TO_ARCHIVE; ++id)
        if (const FXHotKey key = LabelKey::Of(KeyButton(id)))
            keys->addAccel(key, this, FXSEL(SEL_KEYPRESS, id), FXSEL(SEL_KEYRELEASE, id));
}

long ArchivesPanel::onKey(FXObject* sender, FXSelector sel, void* event) {
    FXButton* button = KeyButton(FXSELID(sel));
    if (!button) return 0;
    // The page in front: its button. Behind: the label in front that shares the letter, if any.
    FXLabel* target = PageInFront(this) ? button : LabelInFront(getShell(), LabelKey::Of(button), this);
    return target ? target->handle(sender, FXSEL(FXSELTYPE(sel), FXWindow::ID_HOTKEY), event) : 0;
}

bool ArchivesPanel::ArchiveOpen(int archive) const { return doc_->Archive(archive).NumEntries > 0; }

int ArchivesPanel::TargetArchive() const {
    const ListingRow* row = Selected();
    if (row && row->Archive >= 0) return row->Archive;
    if (ArchiveOpen(0)) return 0;
    return ArchiveOpen(1) ? 1 : -1;
}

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

void ArchivesPanel::MarkUnsaved() {
    const bool unsaved = doc_->IsModified(DocumentFile::HardWarRes) || doc_->IsModified(DocumentFile::HardUpRes);
    if (FXTabItem* tab = TabItem()) tab->setText(unsaved ? (std::string(kTabLabel) + " *").c_str() : kTabLabel);
}

const ListingRow* ArchivesPanel::Selected() const {
    const int index = list_->getCurrentItem();
    if (index < 0 || index >= list_->getNumItems() || !list_->isItemSelected(index)) return nullptr;
    const size_t row = size_t(reinterpret_cast<FXival>(list_->getItemData(index)));
    return row < shown_.size() ? &shown_[row] : nullptr;
}

void ArchivesPanel::Refill() {
    // The selection is kept by what it is, not by its place.
    const ListingRow* before = Selected();
    const std::string name = before ? before->Name : std::string();
    const int archive = before ? before->Archive : -2;

    const std::string filter = filter_->getText().text();
    shown_.clear();
    for (ListingRow& row : ListArchives(*doc_))
        if (RowMatches(row, filter)) shown_.push_back(std::move(row));
    list_->clearItems();
    int select = -1;
    for (size_t i = 0; i < shown_.size(); ++i) {
        const ListingRow& row = shown_[i];
        const std::string text = row.Name + "\t" + row.Type + "\t" + SizeText(row.Size) + "\t" + FromText(row);
        list_->appendItem(text.c_str(), nullptr, nullptr, reinterpret_cast<void*>(FXival(i)));
        if (select < 0 && row.Name == name && row.Archive == archive) select = int(i);
    }
    if (select >= 0) {
        list_->setCurrentItem(select);
        list_->selectItem(select);
        list_->makeItemVisible(select);
    } else {
        list_->killSelection();
    }
    ShowPreview();
}

void ArchivesPanel::SelectItem(int index) {
    if (index < 0 || index >= list_->getNumItems()) return;
    list_->setCurrentItem(index);
    list_->killSelection();
    list_->selectItem(index);
    list_->makeItemVisible(index);
    ShowPreview();
}

long ArchivesPanel::onFilter(FXObject*, FXSelector, void*) {
    Refill();
    return 1;
}

long ArchivesPanel::onList(FXObject*, FXSelector, void*) {
    ShowPreview();
    return 1;
}

long ArchivesPanel::onListDoubleClick(FXObject*, FXSelector, void*) {
    const ListingRow* row = Selected();
    if (row && row->Kind == ResourceKind::Model) onCmdOpen(nullptr, 0, nullptr);
    return 1;
}

// ---- the preview ----

void ArchivesPanel::ShowPicture(RgbPicture picture) {
    picture_ = std::move(picture);
    FXImage* image = nullptr;
    if (!picture_.Empty()) {
        image = new FXImage(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, picture_.Width, picture_.Height);
        FXColor* pixels = image->getData();
        for (size_t i = 0, n = size_t(picture_.Width) * size_t(picture_.Height); i < n; ++i)
            pixels[i] = FXRGB(picture_.Rgb[3 * i], picture_.Rgb[3 * i + 1], picture_.Rgb[3 * i + 2]);
        if (id()) image->create();
    }
    imageView_->setImage(image);
    delete image_;
    image_ = image;
    switcher_->setCurrent(0);
}

void ArchivesPanel::ShowPreview() {
    names_->clearItems();
    const ListingRow* row = Selected();
    if (!row) {
        previewed_ = Preview::Nothing;
        caption_->setText(" ");
        ShowPicture(RgbPicture());
        return;
    }
    Bytes bytes;
    Diagnostics read;
    if (!ReadListingRow(*doc_, *row, bytes, read)) {
        previewed_ = Preview::Unreadable;
        caption_->setText(Sentence(read.Error).c_str());
        ShowPicture(RgbPicture());
        return;
    }
    const Palette& game = doc_->Resources().GamePalette;
    const int roomWidth = std::max(imageView_->getWidth(), 160), roomHeight = std::max(imageView_->getHeight(), 160);
    std::string caption;
    RgbPicture picture;
    // `why`: a sentence about the resource ("It is too short ...").
    auto unreadable = [&](const std::string& why) {
        previewed_ = Preview::Unreadable;
        caption = row->Name + " is not a readable " + row->Type + ": " + Clause(why) + ".";
    };
    switch (row->Kind) {
        case ResourceKind::Model: {
            ShpModel model;
            Diagnostics read;
            if (!model.LoadFromBytes(bytes, read)) {
                unreadable(read.Error);
                break;
            }
            // Upright, from a three-quarter view above and in front, framed: as thumbnails show it.
            ViewParams view;
            view.Width = roomWidth;
            view.Height = roomHeight;
            view = UprightView(model, view);
            picture.Width = view.Width;
            picture.Height = view.Height;
            Diagnostics drawn;
            if (!RenderModelImage(model, doc_->Resources(), view, picture.Rgb, drawn)) {
                picture = RgbPicture();
                caption = row->Name + ": the model could not be drawn (" + Clause(drawn.Error) + ")";
                previewed_ = Preview::Unreadable;
                break;
            }
            previewed_ = Preview::Model;
            caption = std::string(FormatText("%s: %d vertices, %d surfaces, %d materials", row->Name.c_str(),
                                             int(model.NumVertices), int(model.NumSurfaces), int(model.NumMaterials))
                                      .text());
            break;
        }
        case ResourceKind::Texture: {
            SprImage image;
            if (!image.Load(bytes, read)) {
                unreadable(read.Error);
                break;
            }
            const Palette& palette = TexturePalette(image, game);
            const RgbPicture colours = PalettePicture(palette, kPaletteCell);
            const int scale = FitScale(image.Width, image.Height, roomWidth - colours.Width - 8, roomHeight);
            picture = SideBySide(SprPicture(image, palette, scale), colours, 8, kBackground);
            previewed_ = Preview::Texture;
            caption = std::string(FormatText("%s: %d x %d, %s, %s", row->Name.c_str(), int(image.Width),
                                             int(image.Height),
                                             image.OwnPalette.NumColours > 0 ? "its own palette" : "the game palette",
                                             image.HasAlpha() ? "with an alpha plane (over the checkerboard)"
                                                              : "no alpha plane")
                                      .text());
            break;
        }
        case ResourceKind::Library: {
            MatLibrary library;
            if (!library.Parse(bytes, read)) {
                unreadable(read.Error);
                break;
            }
            const size_t count = std::min<size_t>(library.NumRecords, library.Records.size());
            for (size_t i = 0; i < count; ++i) {
                const MatMaterial& record = library.Records[i];
                const std::string spr = record.SprText();
                names_->appendItem((TrimName(record.NameText()) + (spr.empty() ? "" : "  (" + spr + ")")).c_str());
            }
            previewed_ = Preview::Library;
            caption = row->Name + ": " + std::to_string(count) + (count == 1 ? " record" : " records");
            break;
        }
        case ResourceKind::Palette: {
            Palette palette;
            if (!palette.Parse(bytes, read)) {
                unreadable(read.Error);
                break;
            }
            // Cells as large as the room lets them be, within reason.
            const int rows = (int(palette.NumColours) + 15) / 16;
            const int cell = std::clamp(std::min((roomWidth - 1) / 16, (roomHeight - 1) / std::max(rows, 1)) - 1,
                                        kPaletteCell, kPaletteLarge);
            picture = PalettePicture(palette, cell);
            previewed_ = Preview::Palette;
            caption = row->Name + ": " + std::to_string(palette.NumColours) + " colours";
            break;
        }
        case ResourceKind::Other:
            previewed_ = Preview::Other;
            caption = row->Name + ": " + SizeText(bytes.size()) + " bytes (no preview for this type)";
            break;
    }
    caption_->setText(caption.c_str());
    ShowPicture(std::move(picture));
    if (previewed_ == Preview::Library) switcher_->setCurrent(1);
}

// ---- the commands ----

long ArchivesPanel::onUpdSelection(FXObject* sender, FXSelector sel, void*) {
    const ListingRow* row = Selected();
    const bool enable = row && (FXSELID(sel) != ID_OPEN || row->Kind == ResourceKind::Model);
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

long ArchivesPanel::onUpdAdd(FXObject* sender, FXSelector, void*) {
    sender->handle(this, FXSEL(SEL_COMMAND, TargetArchive() >= 0 ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE),
                   nullptr);
    return 1;
}

long ArchivesPanel::onUpdRemove(FXObject* sender, FXSelector, void*) {
    const ListingRow* row = Selected();
    const bool enable = row && row->Archive >= 0 && row->Pending != PendingState::Removed;
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

long ArchivesPanel::onUpdSave(FXObject* sender, FXSelector, void*) {
    const bool enable = doc_->IsModified(DocumentFile::HardWarRes) || doc_->IsModified(DocumentFile::HardUpRes);
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

long ArchivesPanel::onCmdOpen(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    if (!selected || selected->Kind != ResourceKind::Model) return 1;
    const ListingRow row = *selected;  // the list is filled again while the model opens
    // A loose file opens as the file it is; an archive's entry from the archive's bytes.
    if (row.Archive < 0) {
        host_->OpenModelFile(row.Name);
        return 1;
    }
    Bytes bytes;
    Diagnostics read;
    if (!ReadListingRow(*doc_, row, bytes, read)) {
        host_->TellUser("Open", read, {"", "The model is unchanged.", ""});
        return 1;
    }
    host_->OpenModelBytes(bytes, std::string(ArchiveFileName(row.Archive)) + ": " + row.Name);
    return 1;
}

long ArchivesPanel::onCmdExtract(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    if (!selected) return 1;
    const ListingRow row = *selected;
    FileDialogRequest request("Extract " + row.Name, "All Files(*)", false, folder_);
    request.Preselect = row.Name;
    const FileDialogResult chosen = Seams::FileDialog(getShell(), request);
    if (!chosen.Accepted) return 1;
    // The open archives are never written over with one of their entries.
    for (int archive = 0; archive < 2; ++archive) {
        std::error_code ec;
        const std::string& path = doc_->Archive(archive).Path;
        if (!path.empty() && std::filesystem::equivalent(FsPath(path), FsPath(chosen.Path), ec)) {
            host_->TellUser("Extract", chosen.Path + " is " + ArchiveFileName(archive) +
                                           ", which the window has open: choose another file.\nNothing was written.");
            return 1;
        }
    }
    if (!host_->ConfirmOverwrite(chosen.Path)) return 1;
    folder_ = chosen.Folder;
    Bytes bytes;
    Diagnostics done;
    if (!ReadListingRow(*doc_, row, bytes, done) || !WriteFileAtomic(chosen.Path, bytes, done)) {
        host_->TellUser("Extract", done, {row.Name + " was not extracted.", "Any file that was there is unchanged.", ""});
        host_->ShowStatus("Could not extract " + row.Name);
        return 1;
    }
    host_->ShowStatus("Extracted " + row.Name + " to " + chosen.Path);
    Refill();  // a file written into the working folder shadows its entry
    return 1;
}

long ArchivesPanel::onCmdAdd(FXObject*, FXSelector, void*) {
    const int archive = TargetArchive();
    if (archive < 0) return 1;
    const std::string title = std::string("Add or Replace in ") + ArchiveFileName(archive);
    const FileDialogResult chosen = Seams::FileDialog(getShell(), FileDialogRequest(title, "All Files(*)", true, folder_));
    if (!chosen.Accepted) return 1;
    folder_ = chosen.Folder;
    ResChange put;
    put.Name = ArchiveNameOfFile(chosen.Path);
    const std::string problem = EightThreeNameProblem(put.Name);
    if (!problem.empty()) {
        host_->TellUser(title, chosen.Path + " cannot go into the archive under its name: " + problem +
                                   ".\nAn archive names its entries NAME.EXT, at most 8 and 3 letters or digits; "
                                   "rename the file and add it again.");
        return 1;
    }
    Diagnostics read;
    if (!ReadWholeFile(chosen.Path, put.Data, read)) {
        host_->TellUser(title, read, {"", "The archive is unchanged.", ""});
        return 1;
    }
    const ResPlan plan = doc_->ArchivePlan(archive);
    const bool replacing = std::any_of(plan.Entries.begin(), plan.Entries.end(), [&](const ResPlannedEntry& e) {
        return NamesEqualNoCase(UnpadResourceName(e.Entry.NameText()), put.Name);
    });
    const std::string name = put.Name;
    const std::string label = std::string(replacing ? "Replace " : "Add ") + name + " in " + ArchiveFileName(archive);
    if (!DoEdit(*doc_, *host_, ArchiveChangeEdit(archive, std::move(put), label))) return 1;
    // The entry put becomes the selection.
    for (size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].Archive == archive && NamesEqualNoCase(shown_[i].Name, name)) SelectItem(int(i));
    return 1;
}

long ArchivesPanel::onCmdRemove(FXObject*, FXSelector, void*) {
    const ListingRow* selected = Selected();
    if (!selected || selected->Archive < 0 || selected->Pending == PendingState::Removed) return 1;
    const ListingRow row = *selected;
    const std::string archive = ArchiveFileName(row.Archive);
    if (!Seams::Ask(getShell(), "Remove", "Remove " + row.Name + " from " + archive + "?\n" + archive +
                                              " changes when the archives are saved; until then it can be undone."))
        return 1;
    ResChange remove;
    remove.Kind = ResChangeKind::Remove;
    remove.Name = row.Name;
    DoEdit(*doc_, *host_, ArchiveChangeEdit(row.Archive, std::move(remove), "Remove " + row.Name + " from " + archive));
    return 1;
}

long ArchivesPanel::onCmdSave(FXObject*, FXSelector, void*) {
    // The status line tells of every archive written, not only the last.
    std::string saved;
    for (int archive = 0; archive < 2; ++archive) {
        if (!doc_->IsModified(ArchiveFile(archive))) continue;
        const std::string name = ArchiveFileName(archive);
        ResWriteReport report;
        Diagnostics diag;
        if (!doc_->SaveArchive(archive, report, diag)) {
            host_->TellUser("Save Archives", diag,
                            {name + " (" + doc_->Archive(archive).Path + ") was not written:",
                             "The changes are still waiting to be written.", ""});
            host_->ShowStatus((saved.empty() ? "" : "Saved " + saved + "; ") + "Could not save " + name);
            return 1;
        }
        saved += (saved.empty() ? "" : " and ") + name +
                 (report.KeptOriginal ? " (the original is kept as " +
                                            BaseName(OriginalArchivePath(doc_->Archive(archive).Path)) + ")"
                                      : std::string());
    }
    if (!saved.empty()) host_->ShowStatus("Saved " + saved);
    return 1;
}

long ArchivesPanel::onUpdAddToArchive(FXObject* sender, FXSelector, void*) {
    const bool enable = (ArchiveOpen(0) || ArchiveOpen(1)) && !doc_->ModelName().empty();
    sender->handle(this, FXSEL(SEL_COMMAND, enable ? FXWindow::ID_ENABLE : FXWindow::ID_DISABLE), nullptr);
    return 1;
}

namespace {

// The warning of "Add to Archive" when the model it writes has errors; "" when it has none.
std::string ModelErrorsWarning(const Document& doc, const ArchiveAdditions& additions) {
    const bool model = std::any_of(additions.Files.begin(), additions.Files.end(),
                                   [](const ArchiveAddition& a) { return a.Kind == ResourceKind::Model; });
    if (!model) return "";
    CheckContext context;
    context.Resources = &doc.Resources();
    const ProblemCounts counts = CountProblems(CheckModel(doc.Model(), context));
    if (counts.Errors == 0) return "";
    return "Warning: the model has " + CountsText(counts) +
           ": the game would draw it wrong or not load it. \"Write\" adds it all the same.";
}

}  // namespace

long ArchivesPanel::onCmdAddToArchive(FXObject*, FXSelector, void*) {
    const char* const title = "Add to Archive";
    ArchiveAdditions additions;
    Diagnostics plan;
    if (!PlanArchiveAdditions(*doc_, additions, plan)) {
        host_->TellUser(title, plan, {"Nothing was written:", "", ""});
        return 1;
    }
    std::vector<std::string> notes;
    for (const Warning& warning : plan.List) notes.push_back(FormatWarning(warning));
    if (additions.Files.empty()) {
        std::string held;
        for (const std::string& name : additions.Unchanged) held += (held.empty() ? "" : ", ") + name;
        host_->TellUser(title, "Nothing to write: the archives hold " + held + " as they are.", MessageKind::Remark);
        return 1;
    }
    const bool open[2] = {ArchiveOpen(0), ArchiveOpen(1)};
    AddToArchiveDialog dialog(getShell(), additions, open, notes, ModelErrorsWarning(*doc_, additions));
    if (!Seams::RunModal(dialog)) return 1;
    std::vector<int> written;
    Diagnostics result;
    if (!WriteArchiveAdditions(*doc_, additions, dialog.NewArchive(), written, result)) {
        host_->TellUser(title, result,
                        {"", written.empty() ? "The archives are as they were."
                                             : std::string(ArchiveFileName(written[0])) + " was written.",
                         ""});
        host_->ShowStatus("Could not add to the archives");
        return 1;
    }
    std::string into;
    for (int archive : written) into += std::string(into.empty() ? "" : " and ") + ArchiveFileName(archive);
    const size_t files = additions.Files.size();
    std::string status = std::string(FormatText("Wrote %zu file%s into ", files, files == 1 ? "" : "s").text()) + into;
    if (dialog.MoveLooseCopies()) {
        std::vector<std::string> moved;
        Diagnostics moving;
        const bool ok = MoveLooseCopies(*doc_, additions, ".", moved, moving);
        std::string names;
        for (const std::string& name : moved) names += (names.empty() ? "" : ", ") + name;
        if (!moved.empty()) status += "; moved " + names + " into " + kWrittenToArchiveFolder + "/";
        if (!ok)
            host_->TellUser(title, moving,
                            {"", "The archives were written; the loose copies not moved stay where they are.", ""});
        Refill();
    }
    host_->ShowStatus(status);
    return 1;
}

}  // namespace moldrake
