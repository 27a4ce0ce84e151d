/*
 * The page shown when no model is open: two lines of help above two side-by-side columns, "Recent
 * Files:" and "Models in the working folder:", with one button per path that names an existing
 * file. Fill empties both columns and rebuilds them from the lists it is given. Each button's
 * selector is ID_OPEN plus its index, which is also the index of its path in paths_, so onOpen
 * turns the selector back into a path and hands it to the host. ModelsIn supplies the folder list:
 * model files found by their extension, sorted by name.
 */
#include "ui/StartPage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/Platform.h"

namespace moldrake {

FXDEFMAP(StartPage) StartPageMap[] = {
    FXMAPFUNCS(SEL_COMMAND, StartPage::ID_OPEN, StartPage::ID_OPEN_LAST, StartPage::onOpen),
};
FXIMPLEMENT(StartPage, FXVerticalFrame, StartPageMap, ARRAYNUMBER(StartPageMap))

namespace {

constexpr size_t kMostFiles = 12;  // per group; the page must fit the window's starting size

// Short lines: the page must not make the window wider than the view needs.
const char* const kHowToBegin =
    "To begin, open a model:\n"
    "- \"Load SHP\" (Ctrl+O): a HardWar model (.SHP, .WHP)\n"
    "- \"Load Obj\" (Ctrl+I) or \"Load glTF\": an OBJ or glTF file\n"
    "- drop a .shp, .obj, .glb or .gltf file on the window\n"
    "- the \"Archives\" tab: the models inside HardWar.RES\n"
    "  and HardUp.RES (\"Open\" opens one)\n"
    "or click one of the files below.";

// The cast to unsigned char is needed because std::tolower on a negative char, such as a byte of a
// non-ASCII name, is undefined.
std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

StartPage::StartPage(FXComposite* parent, PanelHost& host)
    : FXVerticalFrame(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y | FRAME_SUNKEN | FRAME_THICK, 0, 0, 0, 0, 16, 16, 12, 12,
                      0, 8),
      host_(&host) {
    setBackColor(getApp()->getBackColor());
    new FXLabel(this, "No model is open", nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    new FXLabel(this, kHowToBegin, nullptr, JUSTIFY_LEFT | LAYOUT_FILL_X);
    auto* groups = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0);
    recent_ = new FXVerticalFrame(groups, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
    folder_ = new FXVerticalFrame(groups, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
    // With two empty lists the columns start with their titles and "(none yet)" and "(none)".
    Fill({}, {});
}

std::vector<std::string> StartPage::ModelsIn(const std::string& folder) {
    std::vector<std::string> models;
    std::error_code ec;
    // The error_code form never throws: a missing or unreadable folder, or an error part way
    // through, ends the loop and keeps only what was found so far.
    for (std::filesystem::directory_iterator it(FsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // The extension is compared in lower case, so "TANK.Shp" gives ".shp" and is listed.
        const std::string ext = Lower(PathText(it->path().extension()));
        // A folder named "x.obj" is skipped; only regular files are listed.
        if ((ext == ".shp" || ext == ".whp" || ext == ".obj" || ext == ".glb" || ext == ".gltf") &&
            it->is_regular_file(ec))
            models.push_back(PathText(it->path()));
    }
    // The sort compares lower-cased file names, so "b.obj" comes before "C.shp", although a plain
    // byte order would put 'C' (0x43) before 'b' (0x62).
    std::sort(models.begin(), models.end(), [](const std::string& a, const std::string& b) {
        return Lower(PathText(FsPath(a).filename())) < Lower(PathText(FsPath(b).filename()));
    });
    return models;
}

void StartPage::AddFiles(FXComposite* group, const std::vector<std::string>& paths, const char* none) {
    size_t shown = 0;
    for (const std::string& path : paths) {
        std::error_code ec;
        // buttons_ counts both groups. Stopping once its size is past ID_OPEN_LAST - ID_OPEN keeps
        // every id at or below ID_OPEN_LAST, the top of the range the map sends to onOpen.
        if (shown == kMostFiles || buttons_.size() > size_t(ID_OPEN_LAST - ID_OPEN)) break;
        // Paths that are no longer files are skipped and do not count toward the 12.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // The file's name on the button, its whole path in the tip.
        const std::string text = std::filesystem::path(path).filename().string() + "\t" + path;
        // The id uses the button's index before push_back, the same index its path gets in paths_
        // below.
        auto* button = new FXButton(group, text.c_str(), nullptr, this, FXSelector(ID_OPEN + buttons_.size()),
                                    FRAME_RAISED | JUSTIFY_LEFT | LAYOUT_FILL_X, 0, 0, 0, 0, 6, 6, 1, 1);
        // Widgets added after the page exists on the display must be created here. Before that,
        // the page's own create() makes them.
        if (id()) button->create();
        buttons_.push_back(button);
        paths_.push_back(path);
        ++shown;
    }
    // A group with no button gets the `none` label instead, for example when every recent path has
    // been deleted.
    if (shown == 0) {
        FXLabel* label = new FXLabel(group, none, nullptr, JUSTIFY_LEFT);
        if (id()) label->create();
    }
}

void StartPage::Fill(const std::vector<std::string>& recent, const std::vector<std::string>& folderModels) {
    // Deleting the first child until none is left empties the group; each deleted window leaves
    // its parent's child list.
    for (FXVerticalFrame* group : {recent_, folder_})
        while (group->getFirst()) delete group->getFirst();
    // Both lists are cleared together so that the new buttons' indices start at 0 again and match
    // paths_.
    buttons_.clear();
    paths_.clear();
    for (FXVerticalFrame* group : {recent_, folder_}) {
        FXLabel* title = new FXLabel(group, group == recent_ ? "Recent Files:" : "Models in the working folder:",
                                     nullptr, JUSTIFY_LEFT);
        if (id()) title->create();
    }
    AddFiles(recent_, recent, "(none yet)");
    AddFiles(folder_, folderModels, "(none)");
    // recalc() makes the frame lay out again, because the number of rows has changed.
    recalc();
}

long StartPage::onOpen(FXObject*, FXSelector sel, void*) {
    const size_t i = FXSELID(sel) - ID_OPEN;
    if (i < paths_.size()) {
        const std::string path = paths_[i];  // the page is filled again while the model opens
        host_->OpenModelFile(path);
    }
    // Returns 1 even for an index with no path, so the message counts as handled.
    return 1;
}

}  // namespace moldrake
