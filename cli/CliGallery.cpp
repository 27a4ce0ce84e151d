// moldrake-cli gallery: every model of a folder or a RES archive as an offline web page. Each model
// gets its glTF (as to-gltf writes it), an upright thumbnail (as thumbs draws it) and a small
// script that hands the glTF to the page as a data: URI; index.html shows the thumbnails in a
// searchable grid and opens the model clicked in <model-viewer>, copied from its npm package.
// Nothing is fetched: a page opened from the file system may load classic scripts and images,
// but neither fetch files nor load ES modules.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/CliPictures.h"
#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/Platform.h"
#include "gltf/Gltf.h"
#include "scene/Framing.h"
#include "shp/ShpModel.h"

#ifndef MOLDRAKE_MODEL_VIEWER_DIR
// Empty unless the build defines it; ViewerFolder then returns an empty folder when neither the
// environment nor an installed copy gives one, and LoadViewer reports the viewer missing.
#define MOLDRAKE_MODEL_VIEWER_DIR ""
#endif

namespace moldrake::cli {

namespace {

#ifdef MOLDRAKE_HAVE_RENDER

// The viewer's files in its npm package, and their names in the gallery.
const char kViewerScript[] = "dist/model-viewer-umd.min.js";  // the classic-script (UMD) build
// The licence is read and copied next to the script; the gallery refuses to copy the viewer
// without it.
const char kViewerLicence[] = "LICENSE";
// Names in OUTDIR: the page's body attribute and footer link use them, and RunGallery writes the
// two files under them.
const char kPageViewerScript[] = "model-viewer-umd.min.js";
const char kPageViewerLicence[] = "model-viewer-LICENSE.txt";

// Where an installed moldrake-cli finds the viewer: PREFIX/share/moldrake/model-viewer beside
// PREFIX/bin/moldrake-cli (the Debian package puts it there). Empty when the program's own folder is
// unknown.
std::string InstalledViewerFolder() {
    // For a program in /usr/bin this gives /usr/share/moldrake/model-viewer: the parent of the
    // program's folder, then share/moldrake/model-viewer.
    const std::string folder = ProgramFolder();
    if (folder.empty()) return {};
    return PathText(FsPath(folder).parent_path() / "share" / "moldrake" / "model-viewer");
}

// The npm package @google/model-viewer: $MOLDRAKE_MODEL_VIEWER, else the installed copy beside the
// program when there is one, else where the build expects ./scripts/install-viewer to have put it
// (a relative folder is beside the program, as the Windows packages ship it).
std::string ViewerFolder() {
    const char* chosen = std::getenv("MOLDRAKE_MODEL_VIEWER");
    // A non-empty MOLDRAKE_MODEL_VIEWER is returned as given, without checking that the script is
    // there; LoadViewer finds that out.
    if (chosen && *chosen) return chosen;
    const std::string installed = InstalledViewerFolder();
    std::error_code error;
    // The installed copy counts only when its script file is really there; any filesystem error
    // leaves it unchosen.
    if (!installed.empty() && std::filesystem::is_regular_file(FsPath(installed + "/" + kViewerScript), error))
        return installed;
    const std::string built = MOLDRAKE_MODEL_VIEWER_DIR;
    // An absolute or empty build folder is used as is; a relative one is joined to the program's
    // folder, or left relative to the working directory when that folder is unknown.
    if (built.empty() || FsPath(built).is_absolute()) return built;
    const std::string folder = ProgramFolder();
    return folder.empty() ? built : folder + "/" + built;
}

struct Viewer {
    Bytes Script, Licence;
    std::string Version;
};

bool LoadViewer(Viewer& viewer, std::string& error) {
    const std::string folder = ViewerFolder();
    const std::string script = folder + "/" + kViewerScript;
    Diagnostics unused;  // a missing file is told below in the words of the gallery
    // An empty script counts as missing too. The message names the full path, or just the script's
    // relative name when there is no folder at all.
    if (folder.empty() || !ReadWholeFile(script, viewer.Script, unused) || viewer.Script.empty()) {
        error = "the 3D viewer is not installed: " + (folder.empty() ? std::string(kViewerScript) : script) +
                " is missing (./scripts/install-viewer installs the npm package @google/model-viewer, or set "
                "MOLDRAKE_MODEL_VIEWER to its folder)";
        return false;
    }
    if (!ReadWholeFile(folder + "/" + kViewerLicence, viewer.Licence, unused) || viewer.Licence.empty()) {
        error = "the 3D viewer's licence " + folder + "/" + kViewerLicence +
                " is missing; the viewer is not copied without it";
        return false;
    }
    std::string package;
    if (ReadWholeFile(folder + "/package.json", package, unused)) {
        // Parsing with exceptions off gives a discarded value for a malformed package.json, which
        // fails is_object, so a bad or missing file only leaves Version empty and the footer shows
        // no version.
        const nlohmann::json json = nlohmann::json::parse(package, nullptr, false);
        if (json.is_object() && json.contains("version") && json["version"].is_string())
            viewer.Version = json["version"].get<std::string>();
    }
    return true;
}

std::string Base64(const Bytes& data) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters per three bytes, rounded up: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    // Whole groups of three bytes: each 24-bit group n splits into four 6-bit indices into the
    // digit table, from the highest bits down.
    for (; i + 2 < data.size(); i += 3) {
        const uint32_t n = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += digits[n >> 18];
        out += digits[(n >> 12) & 63];
        out += digits[(n >> 6) & 63];
        out += digits[n & 63];
    }
    // One or two bytes are left. With one, two characters and "==" follow; with two, three
    // characters and "=". So 4 bytes give 4 + 2 characters + "==", 8 in all.
    if (i < data.size()) {
        const uint32_t n = uint32_t(data[i]) << 16 | (i + 1 < data.size() ? uint32_t(data[i + 1]) << 8 : 0);
        out += digits[n >> 18];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A name from a folder or an archive on standard error: control characters (a terminal's escape
// sequences) as "?".
std::string Printable(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

// "gallery: 37 of 100 models (NAME)" on standard error while the gallery is made: one line
// rewritten in place on a terminal, else a line a second at most.
class Progress {
public:
    // Last starts at construction time, so off a terminal the first line shows only after a second
    // has passed, unless the run ends first.
    explicit Progress(size_t total) : Total(total), Terminal(IsTerminal(stderr)) {}

    void Step(size_t done, const std::string& name) {
        const auto now = std::chrono::steady_clock::now();
        // Off a terminal, lines are throttled to one a second, but the final step (done equal to
        // Total) always prints, so a log ends with the full count.
        if (!Terminal && done < Total && now - Last < std::chrono::seconds(1)) return;
        Last = now;
        std::ostringstream line;
        line << "gallery: " << done << " of " << Total << " models";
        if (done < Total) line << " (" << Printable(name) << ")";
        if (Terminal) {
            // Carriage return plus the erase-to-end-of-line escape redraws the one line in place;
            // Open records that an unfinished line is sitting there, and the final step closes it
            // with a line end.
            std::cerr << "\r\033[K" << line.str() << std::flush;
            Open = done < Total;
            if (!Open) std::cerr << "\n";
        } else {
            std::cerr << line.str() << "\n";
        }
    }
    // Before another line goes to standard error.
    void Interrupt() {
        // Clears the unfinished progress line so the next message starts at the left; the
        // following Step draws it again.
        if (Open) std::cerr << "\r\033[K" << std::flush;
    }

private:
    size_t Total;
    bool Terminal;
    bool Open = false;
    std::chrono::steady_clock::time_point Last = std::chrono::steady_clock::now();
};

// What the page shows of one model.
struct Card {
    // File is the zero-padded ordinal, never the model name, so the files written and the page's
    // data-file attributes hold only digits whatever the name holds.
    std::string Name, File;  // File: the models' files' base name ("0007"), never from the name
    size_t Vertices = 0, Surfaces = 0;
    std::vector<std::string> Materials;
    // Non-empty Problem means the model is listed under "Not read" instead of as a card in the
    // grid.
    std::string Problem;  // why it is not in the grid
    std::string Checked;  // what the model check finds (CheckCaption)
};

// Inline style of index.html: the grid fills as many columns of at least 210 pixels as fit, and
// #viewer is a fixed overlay above the sticky header, hidden until a card is opened.
const char kPageStyle[] = R"(
body{font-family:sans-serif;margin:0;background:#f4f4f4;color:#222}
header{position:sticky;top:0;z-index:1;background:#333;color:#fff;padding:8px 16px;display:flex;gap:16px;
  align-items:center;flex-wrap:wrap}
header h1{font-size:18px;margin:0;font-weight:normal}
#search{font-size:15px;padding:4px 8px;width:22em;max-width:60vw}
#grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(210px,1fr));gap:12px;padding:16px}
.card{margin:0;background:#fff;border:1px solid #ccc;border-radius:4px;padding:6px;cursor:pointer}
.card:hover,.card:focus{border-color:#36c;outline:2px solid #36c}
.card img{width:100%;height:auto;display:block;background:#fff}
.card figcaption{font-size:13px;margin-top:4px;overflow-wrap:anywhere}
.card .materials{color:#666;font-size:12px}
.card .errors{color:#b00;font-weight:bold}
.card .warnings{color:#a60}
#failed{padding:0 16px 16px}
#failed li{margin:4px 0}
#viewer{position:fixed;inset:0;z-index:2;background:rgba(0,0,0,.6);display:flex;align-items:center;
  justify-content:center}
#viewer[hidden]{display:none}
#panel{background:#fff;border-radius:6px;padding:10px;width:min(92vw,960px);display:flex;flex-direction:column;gap:6px}
#panel .bar{display:flex;gap:12px;align-items:center}
#panel .bar b{flex:1}
#stage{width:100%;height:min(75vh,720px);background:#fff}
#stage model-viewer{width:100%;height:100%;background:#fff}
#message{color:#a00}
footer{padding:8px 16px;color:#666;font-size:12px}
)";

// The page's script: the search box, and the one viewer, which gets its model from the model's
// script (added to the page on demand; it calls MoldrakeGallery.show with a data: URI). The
// viewer's own script, a megabyte, is added when a model is first opened, so that it does not
// hold up the grid.
const char kPageScript[] = R"(
(function () {
  var cards = Array.prototype.slice.call(document.querySelectorAll('#grid .card'));
  var keys = cards.map(function (c) { return c.getAttribute('data-search').toLowerCase(); });
  var search = document.getElementById('search'), count = document.getElementById('count');
  function filter() {
    var words = search.value.toLowerCase().split(/\s+/).filter(Boolean), shown = 0;
    cards.forEach(function (c, i) {
      var match = words.every(function (w) { return keys[i].indexOf(w) >= 0; });
      c.hidden = !match;
      if (match) ++shown;
    });
    count.textContent = shown + ' of ' + cards.length + ' models';
  }
  search.addEventListener('input', filter);
  filter();

  var overlay = document.getElementById('viewer'), stage = document.getElementById('stage');
  var title = document.getElementById('title'), message = document.getElementById('message');
  var download = document.getElementById('download');
  var viewer = null, wanted = null, viewerScript = null;
  function addScript(src, failed) {
    var script = document.createElement('script');
    script.src = src;
    script.onload = function () { script.remove(); };
    script.onerror = function () { script.remove(); message.textContent = src + ' could not be read.'; failed(); };
    document.head.appendChild(script);
  }
  function close() {
    overlay.hidden = true;
    wanted = null;
    if (viewer) viewer.remove();  // one live viewer at a time: its model goes with it
    viewer = null;
  }
  function open(card) {
    close();
    var file = card.getAttribute('data-file');
    wanted = file;
    title.textContent = card.getAttribute('data-name');
    message.textContent = '';
    download.href = 'models/' + file + '.glb';
    download.setAttribute('download', card.getAttribute('data-name').replace(/\.[^.]*$/, '') + '.glb');
    viewer = document.createElement('model-viewer');
    viewer.setAttribute('camera-controls', '');
    viewer.setAttribute('camera-orbit', '35deg 65deg auto');
    viewer.setAttribute('interaction-prompt', 'none');
    viewer.setAttribute('touch-action', 'none');
    viewer.setAttribute('alt', card.getAttribute('data-name'));
    viewer.setAttribute('data-file', file);
    viewer.addEventListener('error', function () { message.textContent = 'The model could not be shown.'; });
    stage.appendChild(viewer);
    overlay.hidden = false;
    if (!viewerScript) {
      viewerScript = document.body.getAttribute('data-viewer-script');
      addScript(viewerScript, function () { viewerScript = null; });
    }
    addScript('models/' + file + '.js', function () {});
  }
  window.MoldrakeGallery = {
    show: function (file, uri) { if (viewer && file === wanted) viewer.setAttribute('src', uri); }
  };
  cards.forEach(function (c) {
    c.addEventListener('click', function () { open(c); });
    c.addEventListener('keydown', function (e) {
      if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        open(c);
      }
    });
  });
  document.getElementById('close').addEventListener('click', close);
  overlay.addEventListener('click', function (e) { if (e.target === overlay) close(); });
  document.addEventListener('keydown', function (e) { if (e.key === 'Escape') close(); });
})();
)";

std::string Page(const std::string& source, const std::vector<Card>& cards, const ViewParams& view,
                 const Viewer& viewer) {
    // Names, search keys, materials and problems go through HtmlText; File and the counts hold
    // digits only.
    const std::string title = HtmlText(SourceName(source));
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
         << title << " - Moldrake gallery</title>\n<style>" << kPageStyle << "</style>\n</head>"
         << "<body data-viewer-script=\"" << kPageViewerScript << "\">\n<header><h1>"
         << title << "</h1><input id=\"search\" type=\"search\" placeholder=\"Search names and materials\""
            " aria-label=\"Search names and materials\" autofocus><span id=\"count\"></span></header>\n"
            "<main id=\"grid\">\n";
    size_t failed = 0;
    for (const Card& card : cards) {
        // Failed models get no card; they are counted here and listed after the grid.
        if (!card.Problem.empty()) {
            ++failed;
            continue;
        }
        // data-search holds the name and every material separated by spaces; the page script
        // lower-cases it and shows a card only when every typed word occurs in it.
        std::string search = card.Name, materials;
        for (const std::string& m : card.Materials) {
            search += " " + m;
            materials += (materials.empty() ? "" : ", ") + m;
        }
        html << "<figure class=\"card\" tabindex=\"0\" data-file=\"" << card.File << "\" data-name=\""
             << HtmlText(card.Name) << "\" data-search=\"" << HtmlText(search) << "\"><img src=\"models/"
             << card.File << ".png\" loading=\"lazy\" width=\"" << view.Width << "\" height=\"" << view.Height
             << "\" alt=\"" << HtmlText(card.Name) << "\"><figcaption><b>" << HtmlText(card.Name) << "</b><br>"
             << card.Vertices << " vertices, " << card.Surfaces << " surfaces, " << card.Materials.size()
             << " materials<br>" << card.Checked << "<br><span class=\"materials\">" << HtmlText(materials)
             << "</span></figcaption></figure>\n";
    }
    html << "</main>\n";
    if (failed) {
        html << "<section id=\"failed\"><h2>Not read (" << failed << ")</h2><ul>\n";
        for (const Card& card : cards)
            if (!card.Problem.empty())
                html << "<li><b>" << HtmlText(card.Name) << "</b>: " << HtmlText(card.Problem) << "</li>\n";
        html << "</ul></section>\n";
    }
    html << "<div id=\"viewer\" hidden><div id=\"panel\" role=\"dialog\" aria-labelledby=\"title\"><div class=\"bar\">"
            "<b id=\"title\"></b><span id=\"message\"></span><a id=\"download\">Download glTF</a>"
            "<button id=\"close\" type=\"button\">Close</button></div><div id=\"stage\"></div>"
            "<div class=\"hint\">Drag to turn, wheel to zoom, right-drag to move.</div></div></div>\n"
            "<footer>Made by moldrake-cli gallery. 3D viewer: &lt;model-viewer&gt; "
         << HtmlText(viewer.Version) << " (Apache-2.0, <a href=\"" << kPageViewerLicence
         << "\">licence</a>).</footer>\n"
         << "<script>" << kPageScript << "</script>\n</body></html>\n";
    return html.str();
}

int RunGallery(const Args& args) {
    const std::string& source = args.Positional[0];
    const std::string& outDir = args.Positional[1];
    float scale = 0;
    Diagnostics scaling;
    // The scale comes from the default ImportExportSettings' text; no option of gallery changes
    // it, and it holds for every model.
    if (!ReadObjScale(ImportExportSettings().ScaleText, scale, scaling)) return Report(source, scaling);
    std::string error;
    Viewer viewer;
    // The viewer is read before any model, so a missing viewer fails at once, reported under the
    // folder where it was looked for.
    if (!LoadViewer(viewer, error)) return Fail(ViewerFolder(), error);
    PictureBatch batch;
    // A non-zero status from StartPictureBatch is returned as it is; otherwise batch holds the
    // view, the resources, the drawing context and the models.
    if (const int status = StartPictureBatch(args, batch)) return status;
    const ViewParams& view = batch.View;
    std::vector<ModelSource>& models = batch.Models;

    const std::string modelDir = outDir + "/models";
    std::error_code ec;
    std::filesystem::create_directories(FsPath(modelDir), ec);
    if (ec) return Fail(modelDir, "The folder cannot be made: " + ec.message() + ".");
    // The viewer script and its licence go to OUTDIR under the names the page links to; a failed
    // write stops the gallery before any model.
    for (const auto& [name, bytes] : {std::pair<const char*, const Bytes&>{kPageViewerScript, viewer.Script},
                                      {kPageViewerLicence, viewer.Licence}}) {
        Diagnostics writing;
        if (!WriteGeneratedFile(outDir + "/" + name, bytes, writing)) return Report(outDir + "/" + name, writing);
    }

    // File names are padded to at least four digits, more when the count needs them: 100 models
    // give 0001 to 0100, 12345 give 00001 to 12345, so names sort in model order.
    const size_t digits = std::max<size_t>(4, std::to_string(models.size()).size());
    std::vector<Card> cards;
    Progress progress(models.size());
    for (size_t i = 0; i < models.size(); ++i) {
        progress.Step(i, models[i].Name);
        ModelSource& from = models[i];
        Card card;
        card.Name = from.Name;
        card.File = std::to_string(i + 1);
        // i + 1 never has more digits than the model count, so the padding count never goes
        // negative.
        card.File.insert(0, digits - card.File.size(), '0');
        const std::string base = modelDir + "/" + card.File;
        ShpModel model;
        Diagnostics loaded;
        LoadModel(from, model, loaded);
        std::string why = loaded.Error;
        // The source bytes are released once parsed, so the whole batch's raw data is not held
        // until the end.
        from.Data = Bytes();
        std::vector<GltfFile> gltf;
        Diagnostics diag;  // the export's warnings, and why the model is not in the grid
        // Each step runs only while why is empty: the first failure (load, glTF, .glb, .js,
        // thumbnail) is the one recorded, and the later files are not written.
        if (why.empty() && !BuildGltf(model, batch.Res, scale, GltfContainer::Binary, card.File, gltf, diag))
            why = "No glTF was made of it: " + Clause(diag.Error) + ".";
        if (why.empty() && !WriteGeneratedFile(base + ".glb", gltf[0].Data, diag)) why = diag.Error;
        if (why.empty()) {
            // The model's script hands the page the binary glTF as a data: URI; the page applies
            // it only if this file is still the one open, so a late script is ignored.
            const std::string script = "MoldrakeGallery.show(\"" + card.File + "\", \"data:model/gltf-binary;base64," +
                                       Base64(gltf[0].Data) + "\");\n";
            if (!WriteGeneratedFile(base + ".js", script, diag)) why = diag.Error;
        }
        Diagnostics drawn;
        if (why.empty() && !WriteThumbnail(model, batch.Res, view, batch.Context, base + ".png", drawn)) why = drawn.Error;
        // Clears the progress line only when Report below will print something: warnings, or the
        // failure.
        if (diag.HasWarnings() || !why.empty()) progress.Interrupt();
        Diagnostics told;
        // Report prints the export's warnings and, when the model failed, the reason; its status
        // is ignored, since one bad model does not stop the gallery.
        told.List = diag.List;
        if (!why.empty()) told.Fail(why);
        Report(Printable(from.Name), told);
        if (!why.empty()) {
            card.Problem = why;
        } else {
            card.Vertices = model.NumVertices;
            card.Surfaces = model.NumSurfaces;
            card.Checked = CheckCaption(model, batch.Res);
            // Bounded by both the header count and the list's length, so neither can index past
            // the other.
            for (size_t m = 0; m < std::min<size_t>(model.NumMaterials, model.Materials.size()); ++m)
                card.Materials.push_back(TrimName(model.Materials[m].NameText()));
        }
        cards.push_back(std::move(card));
    }
    // The closing step prints the full count and ends the terminal line.
    progress.Step(models.size(), "");

    const std::string index = outDir + "/index.html";
    Diagnostics writing;
    // index.html is written last and atomically, after every model's files.
    if (!WriteFileAtomic(index, Page(source, cards, view, viewer), writing)) return Report(index, writing);
    size_t shown = 0;
    for (const Card& card : cards) shown += card.Problem.empty();
    // Only models without a problem are counted as shown.
    std::cout << shown << " of " << models.size() << " models in " << index << "\n";
    return 0;
}

#else

// Without rendering support the command stays listed and runs NoRenderer.
const auto RunGallery = NoRenderer;

#endif

}  // namespace

std::vector<Command> GalleryCommands() {
    return {
        {"gallery", "gallery FOLDER|ARCHIVE OUTDIR [--size WxH] [--res P] [--up P]",
         "makes an offline web gallery of every .SHP/.WHP model of a folder or RES archive: each model's glTF "
         "and upright thumbnail, and OUTDIR/index.html with a searchable grid and a 3D viewer (no server, no "
         "network)",
         2, 2, {"--size", "--res", "--up"}, {}, RunGallery},
    };
}

}  // namespace moldrake::cli
