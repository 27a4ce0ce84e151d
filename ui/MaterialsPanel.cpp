// The "&Materials" page: the libraries' lists beside the record editor, storing what is typed into
// the current record, renaming records and saving the libraries.
#include "ui/MaterialsPanel.h"

#include <fxkeys.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "common/Names.h"

namespace moldrake {

// clang-format off
FXDEFMAP(MaterialsPanel) MaterialsPanelMap[] = {
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_BROWSER, MaterialsPanel::onBrowser),
    FXMAPFUNC(SEL_DELETED, MaterialsPanel::ID_BROWSER, MaterialsPanel::onBrowserDelete),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_EDITOR, MaterialsPanel::onStoreRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_MOTHS, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_MOTHS2, MaterialsPanel::onSaveLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_SAVE_CURRENT_LIBRARY, MaterialsPanel::onSaveCurrentLibrary),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_NEW, MaterialsPanel::onNewRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_DUPLICATE, MaterialsPanel::onDuplicateRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_RECORD_DELETE, MaterialsPanel::onDeleteRecord),
    FXMAPFUNC(SEL_COMMAND, MaterialsPanel::ID_PICK_TEXTURE, MaterialsPanel::onPickTexture),
    FXMAPFUNCS(SEL_COMMAND, MaterialsPanel::ID_SHORTCUT_NEW, MaterialsPanel::ID_SHORTCUT_DELETE,
               MaterialsPanel::onRecordShortcut),
};
// clang-format on

FXIMPLEMENT(MaterialsPanel, FXHorizontalFrame, MaterialsPanelMap, ARRAYNUMBER(MaterialsPanelMap))

namespace {

// The three library "Save" buttons share Ctrl+Shift+S: the one of the library in front. (Every Alt
// letter of "Save" belongs to the menus or the window's buttons.)
const FXHotKey kSaveKeys[2] = {MKUINT(KEY_s, CONTROLMASK | SHIFTMASK), MKUINT(KEY_S, CONTROLMASK | SHIFTMASK)};
// So do "New" (Alt+W), "Duplicate" (Alt+C) and "Delete" (Alt+D; the Delete key in a list deletes
// too); "Texture..." (Alt+R) acts only on this page too.
const std::pair<FXHotKey, FXSelector> kRecordKeys[8] = {
    {MKUINT(KEY_w, ALTMASK), MaterialsPanel::ID_SHORTCUT_NEW},       {MKUINT(KEY_W, ALTMASK), MaterialsPanel::ID_SHORTCUT_NEW},
    {MKUINT(KEY_c, ALTMASK), MaterialsPanel::ID_SHORTCUT_DUPLICATE}, {MKUINT(KEY_C, ALTMASK), MaterialsPanel::ID_SHORTCUT_DUPLICATE},
    {MKUINT(KEY_r, ALTMASK), MaterialsPanel::ID_SHORTCUT_TEXTURE},   {MKUINT(KEY_R, ALTMASK), MaterialsPanel::ID_SHORTCUT_TEXTURE},
    {MKUINT(KEY_d, ALTMASK), MaterialsPanel::ID_SHORTCUT_DELETE},    {MKUINT(KEY_D, ALTMASK), MaterialsPanel::ID_SHORTCUT_DELETE}};
const char* const kSaveLabels[3] = {"Save", "Save", "Save (may not work correctly)"};

bool SameRecord(const MatMaterial& a, const MatMaterial& b) {
    auto fields = [](const MatMaterial& m) {
        return std::make_tuple(m.NameText(), m.SprText(), m.Colour, m.Unknown, m.Unknown1, m.Unknown2, m.Padding1,
                               m.AmbientLight, m.Padding2, m.Transparency, m.Padding3, m.AmbientColour, m.Padding4,
                               m.Shinniness, m.Padding5, m.Unknown3, m.Padding6, m.HasTransparency);
    };
    return fields(a) == fields(b) && std::memcmp(a.Name, b.Name, sizeof a.Name) == 0;
}

}  // namespace

MaterialsPanel* MaterialsPanel::Add(FXTabBook* book, Document& doc, PanelHost& host) {
    FXTabItem* tab = new FXTabItem(book, "&Materials");
    auto* panel = new MaterialsPanel(book, doc, host);
    tab->disable();  // until the libraries are loaded
    return panel;
}

MaterialsPanel::MaterialsPanel(FXComposite* book, Document& doc, PanelHost& host)
    : FXHorizontalFrame(book, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 10), doc_(&doc), host_(&host) {
    browser_ = new LibraryBrowser(this, doc, this, ID_BROWSER);
    for (int i = 0; i < 3; ++i) BuildLibraryButtons(i);
    editor_ = new RecordEditor(this, doc.Resources(), this, ID_EDITOR, this, ID_PICK_TEXTURE);
    for (FXHotKey key : kSaveKeys) BindKey(this, CommandKey(key, this, ID_SAVE_CURRENT_LIBRARY));
    for (const auto& [key, id] : kRecordKeys) BindKey(this, CommandKey(key, this, id));
    doc_->AddListener(this);
}

void MaterialsPanel::BuildLibraryButtons(int library) {
    FXComposite* page = browser_->LibraryPage(library);
    auto* commands = new FXHorizontalFrame(page, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
    const char* const labels[3] = {"Ne&w\tA new material at the end of the library, named NEW (type its name)",
                                   "Dupli&cate\tA copy of the material shown, at the end of the library",
                                   "&Delete\tTakes the material shown out of the library (Delete in the list)"};
    for (int b = 0; b < 3; ++b)
        recordButtons_[library][b] = new FXButton(commands, labels[b], nullptr, this, FXSelector(ID_RECORD_NEW + b),
                                                  FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 6, 6, 3, 3);
    saveButtons_[library] = new FXButton(page, kSaveLabels[library], nullptr, this,
                                         FXSelector(ID_LIBRARY_SAVE_DOWNTOWN + library),
                                         FRAME_RAISED | FRAME_THICK | LAYOUT_FILL_X, 0, 0, 0, 0, 10, 10, 5, 5);
    saveButtons_[library]->setTipText(
        (std::string("Write ") + LibraryFileName(library) + " into the working folder (Ctrl+Shift+S)").c_str());
}

MaterialsPanel::~MaterialsPanel() {
    if (!doc_) return;  // made by the class factory: nothing was set up
    doc_->RemoveListener(this);
    for (FXHotKey key : kSaveKeys) UnbindKey(this, CommandKey(key, this, ID_SAVE_CURRENT_LIBRARY));
    for (const auto& [key, id] : kRecordKeys) UnbindKey(this, CommandKey(key, this, id));
}

void MaterialsPanel::DropMadeTextures() { madeTextures_.Tidy(*doc_, true); }

void MaterialsPanel::DocumentChanged(const DocumentChange& change) {
    // A record's edit undone, redone or dropped takes the texture made for it along.
    if (change.What == DocumentChange::LibraryRecord || change.What == DocumentChange::ResourcesReloaded ||
        change.What == DocumentChange::SaveState)
        madeTextures_.Tidy(*doc_);
    switch (change.What) {
        case DocumentChange::ResourcesReloaded:
            TabItem()->enable();
            browser_->FillAll();
            break;
        case DocumentChange::LibraryRecord:
            browser_->RecordEdited(change.Library, change.Index, change.Record == DocumentChange::Changed,
                                   change.Record == DocumentChange::Removed);
            break;
        case DocumentChange::SaveState:
            browser_->MarkTabs();
            break;
        case DocumentChange::ModelReplaced:
        case DocumentChange::Archive:
        case DocumentChange::MaterialTable:
        case DocumentChange::Surface:
        case DocumentChange::Surfaces:
        case DocumentChange::Vertices:
        case DocumentChange::BoundingBox:
            break;
    }
}

long MaterialsPanel::onBrowser(FXObject*, FXSelector, void* ptr) {
    const auto* choice = static_cast<const LibraryBrowser::Choice*>(ptr);
    if (!choice) return 1;
    if (choice->Position >= 0)
        ShowRecord(choice->Position, choice->Library);
    else if (choice->Clear)
        editor_->Clear();
    return 1;
}

long MaterialsPanel::onBrowserDelete(FXObject*, FXSelector, void*) { return onDeleteRecord(this, 0, nullptr); }

void MaterialsPanel::ShowRecord(int position, int library) {
    if (library < 0 || library > 2) return;
    const MatLibrary& lib = doc_->Library(library);
    if (position < 0 || position >= int(std::min<size_t>(lib.NumRecords, lib.Records.size()))) return;
    editor_->Show(lib.Records[size_t(position)]);
}

long MaterialsPanel::onStoreRecord(FXObject*, FXSelector, void*) {
    StoreRecord();
    return 1;
}

void MaterialsPanel::StoreRecord() {
    int library = -1, position = -1;
    if (!browser_->CurrentRecord(library, position)) return;
    const MatLibrary& lib = doc_->Library(library);

    const MatMaterial& before = lib.Records[size_t(position)];
    const std::string name = editor_->TypedName();
    if (!SameMaterialName(name, before.NameText())) {
        // A rename keeps the record's other values: edits of other fields not stored before it
        // are dropped, and the fields show the record again. The renamed record stays current.
        RenameRecord(library, position, name);
        return;
    }

    // Each number is checked against what its field holds (a byte, or sixteen bits); one that does
    // not fit is refused and the field keeps its value.
    std::string refused;
    const MatMaterial r = editor_->Read(before, refused);
    if (!refused.empty()) host_->TellUser("Material values", refused);
    // Committed: the editor shows the record as stored (numbers cut to their field, the sliders
    // where the values are), whether or not anything changed.
    if (SameRecord(before, r) || !DoEdit(*doc_, *host_, RecordValuesEdit(lib, library, position, r)))
        ShowRecord(position, library);
}

namespace {

std::string RecordText(const RecordRef& ref, const std::string& name) {
    if (ref.Library < 0) return "no library material (the default colour)";
    return name + " of " + LibraryFileName(ref.Library);
}

// "12 surfaces (0, 1, 2, 3, 4 and 7 more)"
std::string SurfacesText(const std::vector<int>& surfaces) {
    std::string text = std::to_string(surfaces.size()) + (surfaces.size() == 1 ? " surface (" : " surfaces (");
    const size_t shown = std::min<size_t>(surfaces.size(), 5);
    for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(surfaces[i]);
    if (surfaces.size() > shown) text += " and " + std::to_string(surfaces.size() - shown) + " more";
    return text + ")";
}

}  // namespace

std::string MaterialsPanel::DescribeRelinks(const std::vector<Relink>& relinks) const {
    std::string text;
    for (const Relink& r : relinks) {
        if (!text.empty()) text += "\n";
        text += "- " + SurfacesText(r.Surfaces) + " of the model's entry " + r.Entry + " would take " +
                RecordText(r.After, r.AfterName) + " instead.";
    }
    return text;
}

void MaterialsPanel::RenameRecord(int library, int position, const std::string& typed) {
    const MatLibrary& lib = doc_->Library(library);
    const std::string name = typed.substr(0, 15);  // a longer name keeps its first 15 characters
    const std::string problem = lib.RecordNameProblem(name, size_t(position));
    if (!problem.empty()) {
        host_->TellUser("Rename material", "The material cannot be renamed: " + problem + ".");
        ShowRecord(position, library);
        return;
    }
    const std::string old = TrimName(lib.Records[size_t(position)].NameText());
    const Edit rename = RecordValuesEdit(lib, library, position, lib.Renamed(size_t(position), name));
    const std::vector<Relink> relinks = RelinksOf(doc_->Model(), doc_->Resources(), rename);
    if (relinks.empty()) {
        DoEdit(*doc_, *host_, rename);
        return;
    }
    // The model would silently take other records: say which surfaces, and offer to rename the
    // model's entries that name this record with it (one step).
    const MatMaterial& renamed = std::get<RecordChange>(rename.What).Value;
    const std::string newName = TrimName(renamed.NameText());
    const Edit entries = RenameEntriesEdit(doc_->Model(), doc_->Resources(), library, position, renamed.Name);
    std::string text = "The model uses " + old + " of " + LibraryFileName(library) + ". Renamed " + newName +
                       ":\n" + DescribeRelinks(relinks);
    std::vector<std::string> answers;
    Edit both;
    if (std::get<MaterialTableChange>(entries.What).Focus >= 0) {
        both = GroupEdit({rename, entries}, rename.Label + " with the model's entry");
        const std::vector<Relink> still = RelinksOf(doc_->Model(), doc_->Resources(), both);
        text += "\n\n\"Rename both\" renames the model's entry " + old + " to " + newName + " too" +
                (still.empty() ? ", and no surface changes." : ":\n" + DescribeRelinks(still));
        answers.push_back("Rename both");
    }
    answers.push_back("Rename the material only");
    answers.push_back("Cancel");
    const int answer = DialogSeam::Choose(getShell(), "Rename material", text, answers);
    const int only = int(answers.size()) - 2;
    if (answer == only)
        DoEdit(*doc_, *host_, rename);
    else if (answer >= 0 && answer < only)
        DoEdit(*doc_, *host_, both);
    else
        ShowRecord(position, library);  // the name stays
}

long MaterialsPanel::onSaveLibrary(FXObject*, FXSelector sel, void*) {
    host_->Saver().SaveLibrary(int(FXSELID(sel)) - ID_LIBRARY_SAVE_DOWNTOWN);
    return 1;
}

// Ctrl+Shift+S: the "Save" of the library in front, while this page is in front and the button enabled.
long MaterialsPanel::onSaveCurrentLibrary(FXObject*, FXSelector, void*) {
    const int library = LibraryTabBook()->getCurrent();
    if (!PageInFront(this) || library < 0 || library > 2 || !saveButtons_[library]->isEnabled()) return 1;
    return handle(saveButtons_[library], FXSEL(SEL_COMMAND, ID_LIBRARY_SAVE_DOWNTOWN + library), nullptr);
}

}  // namespace moldrake
