// Opening a model: the one path of the load commands, recent files, drag and drop and the command
// line; a model read from an archive; the question that adds a converted model's new materials.
#include <cctype>
#include <filesystem>

#include "common/Allocator.h"
#include "common/FileUtil.h"
#include "common/Platform.h"
#include "shp/ShpBounds.h"
#include "ui/GLTestWindow.h"
#include "ui/SettingsPanel.h"

namespace moldrake {

namespace {

// Gives the value 0 to 15 of a hex digit in either case, or -1 for any other character; the cast
// to unsigned char keeps tolower defined for bytes above 127, e.g. 'B' becomes 'b' and gives 11.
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
        // A "%" and two hex digits become one byte, e.g. "%20" gives 2*16+0 = 32, a space; the i +
        // 2 check keeps both digits inside the string, and a "%" without two digits is copied
        // unchanged.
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

bool GLTestWindow::OpenModelFile(const std::string& path) {
    // Only the model's unsaved edits are asked about here; answering Cancel opens nothing and
    // returns false.
    if (!ConfirmDiscard(true, false)) return false;
    return OpenModelFileAsked(path);
}

bool GLTestWindow::ReloadModelFile(const std::string& path) {
    // The flag holds only for the length of this one load, where ShowOpenedModel and
    // TellConversion read it; no question is asked first.
    reloading_ = true;
    const bool opened = OpenModelFileAsked(path);
    reloading_ = false;
    return opened;
}

void GLTestWindow::TellConversion(const std::string& title, const Diagnostics& diag, const std::string& path) {
    const std::string text = DiagnosticsText(diag, ConversionWords(path));
    const std::string told = path + "\n" + text;
    // A reload of the same file with the same conversion text stays silent. The text is stored on
    // every call, so a changed text is told again.
    if (reloading_ && told == conversionTold_) return;
    conversionTold_ = told;
    // An empty text tells nothing; diag.Ok() picks a remark over a failure.
    if (!text.empty()) TellUser(title, text, diag.Ok() ? MessageKind::Remark : MessageKind::Failure);
}

bool GLTestWindow::OpenModelFileAsked(const std::string& given) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(FsPath(given), ec);
    // The absolute, normalised path is what ShowOpenedModel compares with the document's path and
    // adds to the recent files; when it can't be made absolute, the given text is used.
    const std::string path = ec ? given : PathText(absolute.lexically_normal());
    const std::string ext = LowerExtension(path);
    if (ext == ".obj") return LoadObjModelFile(path);
    if (ext == ".glb" || ext == ".gltf") return LoadGltfModelFile(path);
    // Every other extension, .shp, .whp or none, goes to the SHP reader.
    return LoadShpFile(path);
}

void GLTestWindow::ShowOpenedModel(ShpModel model, const std::string& path, const std::string& verb,
                                   const std::string& name) {
    // Reloading replaces the model in place only when this is the document's own file; a failed
    // reload changes only the status line.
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
    // Bytes from an archive have no path, so they never join the recent files.
    if (!path.empty()) recentFiles_->appendFile(path.c_str());
    ShowStatus(verb + doc_.ModelName());
    // What the heap grew by for this model serves the next one with huge pages too.
    MarkHeapForHugePages();
}

bool GLTestWindow::OpenModelBytes(const Bytes& bytes, const std::string& name) {
    // The model gets an empty path, so a later reload never matches it and it is not added to the
    // recent files.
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
    // A false result from TellUser means the load failed, and the current model stays.
    if (!TellUser("Load SHP", diag, {path + " could not be loaded:", "The model is unchanged.", ""})) {
        ShowStatus("Could not load " + BaseName(path));
        return false;
    }
    // Set only after a successful read; ChooseSaveFile opens its dialog in this folder.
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
    // The model must be shown before OfferNewMaterials, which reads it from the document;
    // TellConversion comes last, so its message includes the remarks that the offer merges into
    // diag.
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
    // At most twelve names are listed; with 15 missing, the first 12 are followed by ", ...".
    for (size_t i = 0; i < n && i < 12; ++i) text += (i ? ", " : "") + missing[i];
    if (n > 12) text += ", ...";
    text += "\n\nTextures are written into the working folder; the library is saved with \"Save\" on the "
            "Materials tab.";
    // MOTHS.MAT first (the default answer), then the other libraries, then no.
    const int libraries[3] = {1, 0, 2};
    std::vector<std::string> answers;
    for (int library : libraries) answers.push_back(std::string("Add to ") + LibraryFileName(library));
    answers.push_back("Not Now");
    const int answer = DialogSeam::Choose(this, "New Materials", text, answers);
    // A negative answer (the dialog closed) or 3 ("Not Now") adds nothing.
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
    // An empty plan or a refused edit leaves the conversion messages as they were.
    if (plan.Empty() ||
        !DoEdit(doc_, *this, NewMaterialsEdit(doc_.Library(library), library, plan, "Add new materials")))
        return;
    // Once added, those materials are no longer reported as unknown, and the remarks and the
    // plan's own messages join what TellConversion tells.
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
        // Lines end at CR or LF, so a "\r\n" pair leaves an empty line, which the next check skips
        // along with "#" comment lines.
        size_t end = uriList.find_first_of("\r\n", start);
        if (end == std::string::npos) end = uriList.size();
        const std::string line = uriList.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // A URI that is not a local file gives an empty path with no extension, so it is skipped.
        const std::string path = PathFromUri(line);
        const std::string ext = LowerExtension(path);
        if (ext == ".shp" || ext == ".whp" || ext == ".obj" || ext == ".glb" || ext == ".gltf")
            return OpenModelFile(path);
    }
    return false;
}

long GLTestWindow::onCmdOpenRecent(FXObject*, FXSelector, void* ptr) {
    // The pointer carries the chosen file name; a null one opens nothing.
    if (ptr) OpenModelFile(static_cast<const char*>(ptr));
    return 1;
}

long GLTestWindow::onDndMotion(FXObject* sender, FXSelector sel, void* ptr) {
    // Only a URI list is accepted, as a copy; any other drag gets the main window's usual
    // handling.
    if (offeredDNDType(FROM_DRAGNDROP, FXWindow::urilistType)) {
        acceptDrop(DRAG_COPY);
        return 1;
    }
    return FXMainWindow::onDNDMotion(sender, sel, ptr);
}

long GLTestWindow::onDndDrop(FXObject* sender, FXSelector sel, void* ptr) {
    FXString uris;
    // The drop counts as handled once the URI list is read, whether or not any model in it opened.
    if (getDNDData(FROM_DRAGNDROP, FXWindow::urilistType, uris)) {
        OpenDroppedFiles(uris.text());
        return 1;
    }
    return FXMainWindow::onDNDDrop(sender, sel, ptr);
}

}  // namespace moldrake
