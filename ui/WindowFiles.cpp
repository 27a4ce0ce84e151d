// The user's files and unsaved work: edit tracking, the title and status line, questions before
// work is lost or a file is replaced, the one open path (dialogs, recent files, drag and drop,
// command line), keyboard shortcuts and tooltips.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ui/GLTestWindow.h"
#include "common/Platform.h"

#include <fxkeys.h>

#include "ui/ArchivesPanel.h"
#include "ui/FittedLabel.h"
#include "ui/MaterialsPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/UnsavedChangesDialog.h"

#include "ui/Seams.h"
#include "common/Allocator.h"
#include "common/FileUtil.h"
#include "common/TextNumber.h"
#include "shp/ShpBounds.h"

namespace moldrake {

namespace {

const char* const kTitle = "Moldrake v" MOLDRAKE_VERSION;
// The most the status line gives the model's path, in pixels.
constexpr FXint kStatusPathWidest = 320;

std::string LowerExtension(const std::string& path) {
    std::string ext = FsPath(path).extension().string();
    for (char& c : ext) c = char(std::tolower((unsigned char)c));
    return ext;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return std::filesystem::equivalent(FsPath(a), FsPath(b), ec);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower((unsigned char)c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "file:///home/me/My%20Ship.shp" (or "file://host/...") as a local path; empty for other URIs.
std::string PathFromUri(const std::string& uri) {
    std::string rest;
    if (uri.compare(0, 7, "file://") == 0) {
        rest = uri.substr(7);
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) return "";
        rest = rest.substr(slash);
    } else if (!uri.empty() && uri[0] == '/') {
        rest = uri;
    } else {
        return "";
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            path += char(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace

// ---- title, status line, questions ----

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

bool GLTestWindow::ConfirmDiscard(bool model, bool libraries, int archives) {
    std::vector<std::string> what;
    if (model && doc_.IsModified(DocumentFile::Model)) what.push_back("the model");
    for (int i = 0; i < 3; ++i)
        if (libraries && doc_.IsModified(i)) what.push_back(LibraryFileName(i));
    for (int i = 0; i < 2; ++i)
        if ((archives & (1 << i)) && doc_.IsModified(ArchiveFile(i))) what.push_back(ArchiveFileName(i));
    if (what.empty()) return true;
    std::string list;
    for (size_t i = 0; i < what.size(); ++i)
        list += (i == 0 ? "" : i + 1 == what.size() ? " and " : ", ") + what[i];
    UnsavedChangesDialog dialog(this, "There are unsaved changes to " + list + ".\nSave them first?");
    switch (Seams::RunModal(dialog)) {
        case kUnsavedSave: return SaveUnsaved(model, libraries, archives);
        case kUnsavedDiscard: return true;
        default: return false;
    }
}

bool GLTestWindow::SaveUnsaved(bool model, bool libraries, int archives) {
    if (model && doc_.IsModified(DocumentFile::Model)) {
        // A model converted from OBJ or glTF (or never saved) has no SHP file of its own yet.
        std::string path = doc_.ModelPath();
        const std::string ext = LowerExtension(path);
        if (ext != ".shp" && ext != ".whp") path = ChooseSaveFile("Save As...", "*.SHP\nAll Files(*)", ".SHP");
        if (path.empty() || !SaveModelTo(path)) return false;
    }
    // Each library through its own "Save", which tells the user when it fails.
    for (int i = 0; i < 3; ++i) {
        if (!libraries || !doc_.IsModified(i)) continue;
        materials_->handle(this, FXSEL(SEL_COMMAND, MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN + i), nullptr);
        if (doc_.IsModified(i)) return false;
    }
    // The archives through "Save Archives", which writes every archive with pending changes.
    bool archivesPending = false;
    for (int i = 0; i < 2; ++i) archivesPending = archivesPending || ((archives & (1 << i)) && doc_.IsModified(ArchiveFile(i)));
    if (archivesPending) {
        archives_->handle(this, FXSEL(SEL_COMMAND, ArchivesPanel::ID_SAVE), nullptr);
        for (int i = 0; i < 2; ++i)
            if (doc_.IsModified(ArchiveFile(i))) return false;
    }
    return true;
}

bool GLTestWindow::ConfirmOverwrite(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(FsPath(path), ec) || SameFile(path, doc_.ModelPath())) return true;
    return Seams::AskBeforeLoss(this, "Replace File", path + " already exists.\nReplace it?");
}

std::string GLTestWindow::ChooseSaveFile(const char* title, const char* patterns, const char* extension) {
    const FileDialogResult chosen = Seams::FileDialog(this, FileDialogRequest(title, patterns, false, modelFolder_));
    if (!chosen.Accepted) return "";
    std::string path = chosen.Path;
    if (FsPath(path).extension().empty()) path += extension;
    if (!ConfirmOverwrite(path)) return "";
    modelFolder_ = chosen.Folder;
    return path;
}

// ---- opening a model ----

bool GLTestWindow::OpenModelFile(const std::string& path) {
    if (!ConfirmDiscard(true, false)) return false;
    return OpenModelFileAsked(path);
}

bool GLTestWindow::ReloadModelFile(const std::string& path) {
    reloading_ = true;
    const bool opened = OpenModelFileAsked(path);
    reloading_ = false;
    return opened;
}

void GLTestWindow::TellConversion(const std::string& title, const Diagnostics& diag, const std::string& path) {
    const std::string text = DiagnosticsText(diag, ConversionWords(path));
    const std::string told = path + "\n" + text;
    if (reloading_ && told == conversionTold_) return;
    conversionTold_ = told;
    if (!text.empty()) TellUser(title, text, diag.Ok() ? MessageKind::Remark : MessageKind::Failure);
}

bool GLTestWindow::OpenModelFileAsked(const std::string& given) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(FsPath(given), ec);
    const std::string path = ec ? given : PathText(absolute.lexically_normal());
    const std::string ext = LowerExtension(path);
    if (ext == ".obj") return LoadObjModelFile(path);
    if (ext == ".glb" || ext == ".gltf") return LoadGltfModelFile(path);
    return LoadShpFile(path);
}

void GLTestWindow::ShowOpenedModel(ShpModel model, const std::string& path, const std::string& verb,
                                   const std::string& name) {
    if (reloading_ && !path.empty() && path == doc_.ModelPath()) {
        Diagnostics diag;
        if (doc_.ReloadModel(std::move(model), diag)) {
            ShowStatus(verb + doc_.ModelName());
            return;
        }
        ShowStatus("Could not reload " + doc_.ModelName() + ": " + Clause(diag.Error));
        return;
    }
    doc_.ReplaceModel(std::move(model), path, name);
    if (!path.empty()) recentFiles_->appendFile(path.c_str());
    ShowStatus(verb + doc_.ModelName());
    // What the heap grew by for this model serves the next one with huge pages too.
    MarkHeapForHugePages();
}

bool GLTestWindow::OpenModelBytes(const Bytes& bytes, const std::string& name) {
    if (!ConfirmDiscard(true, false)) return false;
    ShpModel model;
    Diagnostics read;
    if (!model.LoadFromBytes(bytes, read)) {
        TellUser("Open", name + " could not be loaded: " + Clause(read.Error) + ".\nThe model is unchanged.");
        ShowStatus("Could not load " + name);
        return false;
    }
    ShowOpenedModel(std::move(model), "", "Opened ", name);
    return true;
}

bool GLTestWindow::LoadShpFile(const std::string& path) {
    // A failed load leaves the model (and so the window) as it was.
    ShpModel model;
    Diagnostics diag;
    model.Load(path, diag);
    if (!TellUser("Load SHP", diag, {path + " could not be loaded:", "The model is unchanged.", ""})) {
        ShowStatus("Could not load " + BaseName(path));
        return false;
    }
    modelFolder_ = PathText(FsPath(path).parent_path());
    ShowOpenedModel(std::move(model), path, "Loaded ");
    return true;
}

bool GLTestWindow::LoadObjModelFile(const std::string& path) {
    // The parsed file goes to temp.obj in the working directory; a refused file leaves the
    // model, the view and the panels as they were.
    Diagnostics diag;
    ShpModel model;
    std::vector<SourceMaterial> described;
    Warnings remarks;
    if (!LoadObjFile(path, settings_->Read(), model, "temp.obj", diag, &doc_.Resources(), &described, &remarks)) {
        TellUser("Load Obj", diag, ConversionWords(path));
        ShowStatus("Could not convert " + BaseName(path));
        return false;
    }
    // The box a game file needs, as the command line's from-obj makes it; the user may edit it.
    moldrake::CalculateBoundingBox(model);
    ShowOpenedModel(std::move(model), path, "Converted ");
    OfferNewMaterials(described, remarks, diag);
    // What the conversion changed or left out is told in one message once the new model shows.
    TellConversion("Load Obj", diag, path);
    return true;
}

void GLTestWindow::OfferNewMaterials(const std::vector<SourceMaterial>& described, const Warnings& remarks,
                                     Diagnostics& conversion) {
    const GameResources& res = doc_.Resources();
    // Without the game palette no colour or texture can be made: the materials stay unknown.
    if (res.GamePalette.NumColours == 0) return;
    const std::vector<std::string> missing = MaterialsInNoLibrary(doc_.Model(), res, MatLibrary());
    if (missing.empty()) return;
    const size_t n = missing.size();
    std::string text = n == 1 ? "1 material of this file is in no library. Add it (with its texture) to MOTHS.MAT?"
                              : std::to_string(n) + " materials of this file are in no library. Add them (with their "
                                                    "textures) to MOTHS.MAT?";
    text += "\n\n";
    for (size_t i = 0; i < n && i < 12; ++i) text += (i ? ", " : "") + missing[i];
    if (n > 12) text += ", ...";
    text += "\n\nTextures are written into the working folder; the library is saved with \"Save\" on the "
            "Materials tab.";
    // MOTHS.MAT first (the default answer), then the other libraries, then no.
    const int libraries[3] = {1, 0, 2};
    std::vector<std::string> answers;
    for (int library : libraries) answers.push_back(std::string("Add to ") + LibraryFileName(library));
    answers.push_back("Not Now");
    const int answer = Seams::Choose(this, "New Materials", text, answers);
    if (answer < 0 || answer >= 3) return;
    const int library = libraries[answer];

    NewMaterialsPlan plan;
    Diagnostics diag;
    if (!PlanNewMaterials(doc_.Model(), described, res, doc_.Library(library), LibraryFileName(library), ".",
                          TextureOptions(), plan, diag) ||
        !WriteNewTextures(plan, ".", diag)) {
        TellUser("New Materials", diag, {"No material was added.", "", ""});
        return;
    }
    if (plan.Empty() ||
        !DoEdit(doc_, *this, NewMaterialsEdit(doc_.Library(library), library, plan, "Add new materials")))
        return;
    ForgetUnknownMaterials(conversion.List, plan.Records);
    conversion.List.insert(conversion.List.end(), remarks.begin(), remarks.end());
    conversion.Merge(diag);
    ShowStatus("Added " + std::to_string(plan.Records.size()) +
               (plan.Records.size() == 1 ? " material to " : " materials to ") + LibraryFileName(library) + " and " +
               std::to_string(plan.Textures.size()) + (plan.Textures.size() == 1 ? " texture" : " textures") +
               " to the working folder");
}

bool GLTestWindow::OpenDroppedFiles(const std::string& uriList) {
    size_t start = 0;
    while (start < uriList.size()) {
        size_t end = uriList.find_first_of("\r\n", start);
        if (end == std::string::npos) end = uriList.size();
        const std::string line = uriList.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::string path = PathFromUri(line);
        const std::string ext = LowerExtension(path);
        if (ext == ".shp" || ext == ".whp" || ext == ".obj" || ext == ".glb" || ext == ".gltf")
            return OpenModelFile(path);
    }
    return false;
}

long GLTestWindow::onCmdOpenRecent(FXObject*, FXSelector, void* ptr) {
    if (ptr) OpenModelFile(static_cast<const char*>(ptr));
    return 1;
}

long GLTestWindow::onDndMotion(FXObject* sender, FXSelector sel, void* ptr) {
    if (offeredDNDType(FROM_DRAGNDROP, FXWindow::urilistType)) {
        acceptDrop(DRAG_COPY);
        return 1;
    }
    return FXMainWindow::onDNDMotion(sender, sel, ptr);
}

long GLTestWindow::onDndDrop(FXObject* sender, FXSelector sel, void* ptr) {
    FXString uris;
    if (getDNDData(FROM_DRAGNDROP, FXWindow::urilistType, uris)) {
        OpenDroppedFiles(uris.text());
        return 1;
    }
    return FXMainWindow::onDNDDrop(sender, sel, ptr);
}

// ---- leaving ----

long GLTestWindow::onCmdExit(FXObject*, FXSelector, void*) {
    if (!ConfirmDiscard(true, true, 3)) return 1;
    materials_->DropMadeTextures();
    getApp()->handle(this, FXSEL(SEL_COMMAND, FXApp::ID_QUIT), nullptr);
    return 1;
}

// The toolkit asks the window's target before it closes the window: 1 keeps it open.
long GLTestWindow::onClose(FXObject*, FXSelector, void*) {
    if (!ConfirmDiscard(true, true, 3)) return 1;
    materials_->DropMadeTextures();
    return 0;
}

// ---- status line, shortcuts ----

void GLTestWindow::BuildStatusLine() {
    auto* line = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | FRAME_SUNKEN, 0, 0, 0, 0, 4, 4, 0,
                                       0, 12, 0);
    // The message and the path never widen the window: cut to the room there is, whole in their tips.
    statusMessage_ = new FittedLabel(line, "Ready", FittedLabel::CutEnd, 0, LAYOUT_FILL_X | JUSTIFY_LEFT, 2, 2, 0, 0);
    statusCounts_ = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
    statusProblems_ = new FXLabel(line, "", nullptr, JUSTIFY_RIGHT, 0, 0, 0, 0, 2, 2, 0, 0);
    statusPath_ = new FittedLabel(line, "", FittedLabel::CutMiddle, kStatusPathWidest, JUSTIFY_RIGHT, 2, 2, 0, 0);
}

void GLTestWindow::AddShortcuts() {
    FXAccelTable* keys = getAccelTable();
    // The file commands press their buttons, so a disabled button ("&Load SHP" before the
    // libraries are loaded) ignores its key too.
    const std::pair<FXHotKey, FXSelector> pressed[] = {{MKUINT(KEY_o, CONTROLMASK), ID_LOAD_SHP},
                                                        {MKUINT(KEY_s, CONTROLMASK), ID_SAVE_SHP},
                                                        {MKUINT(KEY_i, CONTROLMASK), ID_LOAD_OBJ},
                                                        {MKUINT(KEY_e, CONTROLMASK), ID_SAVE_OBJ}};
    for (const auto& [key, id] : pressed)
        keys->addAccel(key, CommandButton(id), FXSEL(SEL_KEYPRESS, FXWindow::ID_HOTKEY),
                       FXSEL(SEL_KEYRELEASE, FXWindow::ID_HOTKEY));
    struct Shortcut {
        FXHotKey key;
        FXObject* target;
        FXSelector id;
    } shortcuts[] = {
        {MKUINT(KEY_q, CONTROLMASK), this, ID_EXIT},
        {MKUINT(KEY_z, CONTROLMASK), this, ID_UNDO},
        {MKUINT(KEY_y, CONTROLMASK), this, ID_REDO},
        {MKUINT(KEY_Z, CONTROLMASK | SHIFTMASK), this, ID_REDO},
        {MKUINT(KEY_z, CONTROLMASK | SHIFTMASK), this, ID_REDO},
    };
    // The pages add their own keys (Home, Alt+V) to the same table.
    for (const Shortcut& s : shortcuts) keys->addAccel(s.key, s.target, FXSEL(SEL_COMMAND, s.id));
}

}  // namespace moldrake
