// moldrake-cli: pictures of models without a window. render draws one model as the 3d view does;
// thumbs draws every model of a folder or a RES archive and writes a contact sheet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "check/ModelCheck.h"
#include "cli/CliPictures.h"
#include "common/FileUtil.h"
#include "common/Platform.h"
#include "pictures/Png.h"
#include "resources/ResArchive.h"
#include "scene/Framing.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"
#ifdef MOLDRAKE_HAVE_RENDER
#include "render/Offscreen.h"
#include "render/Renderer.h"
#endif

namespace moldrake::cli {

namespace {

// "640x480" -> 640, 480.
bool ReadSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    if (x > 5 || text.size() - x - 1 > 5) return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return width >= 1 && height >= 1 && width <= 8192 && height <= 8192;
}

// The whole text as a number, nothing else.
bool ReadNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

bool ReadDegrees(const std::string& text, int& hundredths) {
    double degrees = 0;
    if (!ReadNumber(text, degrees) || degrees < -180.0 || degrees > 180.0) return false;
    hundredths = int(degrees * 100.0 + (degrees < 0 ? -0.5 : 0.5));
    return true;
}

}  // namespace

bool ReadView(const Args& args, const std::string& defaultSize, bool framed, ViewParams& view, bool& frame,
              Diagnostics& diag) {
    if (!ReadSize(args.Get("--size", defaultSize), view.Width, view.Height))
        return diag.Fail("--size must be WIDTHxHEIGHT, 1 to 8192 pixels a side");
    frame = framed || args.Has("--frame");
    const std::string turn = args.Get("--view", frame ? "upright" : "below");
    if (turn != "upright" && turn != "below")
        return diag.Fail("--view must be upright or below");
    if (turn == "upright") {
        view.Upright = true;
        view.Pitch = kUprightPitch;
        view.Yaw = kUprightYaw;
    }
    if (args.Has("--zoom")) {
        double zoom = 0;
        if (!ReadNumber(args.Get("--zoom"), zoom) || zoom < 0 || zoom > view.ZoomMax || zoom != std::floor(zoom))
            return diag.Fail("--zoom must be 0 (far) to 2000 (near)");
        view.Zoom = int(zoom);
    }
    if (args.Has("--pitch") && !ReadDegrees(args.Get("--pitch"), view.Pitch))
        return diag.Fail("--pitch must be -180 to 180 degrees");
    if (args.Has("--yaw") && !ReadDegrees(args.Get("--yaw"), view.Yaw))
        return diag.Fail("--yaw must be -180 to 180 degrees");
    view.WireFrame = args.Has("--wireframe");
    view.Textured = !args.Has("--untextured");
    view.ShowBounds = args.Has("--bounds");
    return true;
}

void FrameModel(const ShpModel& model, ViewParams& view) {
    if (view.Upright)
        FrameModelAsTurned(model, view);
    else
        FrameModelCentred(model, view);
}

#ifdef MOLDRAKE_HAVE_RENDER

namespace {

// --highlight-surface N: a surface the model has, drawn as the window draws its selection.
bool ReadHighlight(const Args& args, const ShpModel& model, ViewParams& view, Diagnostics& diag) {
    if (!args.Has("--highlight-surface")) return true;
    const long long count = (long long)std::min<size_t>(model.NumSurfaces, model.Surfaces.size());
    double number = 0;
    const bool isNumber = ReadNumber(args.Get("--highlight-surface"), number) && number == std::floor(number);
    if (!isNumber || number < 0 || number >= double(count)) {
        const std::string has = count == 0 ? "it has none" : "it has surfaces 0 to " + std::to_string(count - 1);
        return diag.Fail("--highlight-surface " + args.Get("--highlight-surface") + " is not a surface of this model (" +
                         has + ")");
    }
    view.Selection.Surface = int(number);
    return true;
}

int RunRender(const Args& args) {
    const std::string& modelPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ViewParams view;
    bool frame = false;
    Diagnostics options;
    if (!ReadView(args, "800x600", false, view, frame, options)) return Report(modelPath, options);

    ShpModel model;
    if (const int status = LoadModelArgument(args, modelPath, model)) return status;
    if (!ReadHighlight(args, model, view, options)) return Report(modelPath, options);
    if (frame) FrameModel(model, view);
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);

    std::vector<uint8_t> rgb;
    if (Diagnostics drawn; !RenderModelImage(model, res, view, rgb, drawn)) return Report(modelPath, drawn);
    Diagnostics writing;
    WritePng(out, rgb, view.Width, view.Height, 3, writing);
    return Report(out, writing);
}

bool IsModelName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".shp") || endsWith(".whp");
}

}  // namespace

std::string SourceName(const std::string& source) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(FsPath(source), ec).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    const std::string name = PathText(path.filename());
    return ec || name.empty() ? source : name;
}

std::string HtmlText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A whole UTF-8 sequence is kept; any other byte above 127 is a Latin-1 character.
        const size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
        bool sequence = length > 1 && i + length <= text.size();
        for (size_t k = 1; sequence && k < length; ++k)
            sequence = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (sequence) {
            out.append(text, i, length);
            i += length - 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += '?';
                } else if (c >= 0x80) {
                    out += char(0xC0 | (c >> 6));
                    out += char(0x80 | (c & 0x3F));
                } else {
                    out += char(c);
                }
        }
    }
    return out;
}

std::vector<ModelSource> CollectModels(const std::string& source, Diagnostics& diag) {
    std::vector<ModelSource> models;
    std::error_code ec;
    if (std::filesystem::is_directory(FsPath(source), ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(FsPath(source), ec)) {
            const std::string name = PathText(entry.path().filename());
            if (!entry.is_regular_file(ec) || !IsModelName(name)) continue;
            ModelSource model;
            model.Name = name;
            Diagnostics reading;
            ReadWholeFile(PathText(entry.path()), model.Data, reading);
            model.ReadError = reading.Error;
            models.push_back(std::move(model));
        }
        if (ec) diag.Fail("The folder cannot be listed: " + ec.message() + ".");
    } else {
        ResArchive archive;
        Diagnostics opening;
        if (!archive.Open(source, opening)) {
            diag.Fail("It is neither a folder nor a RES archive: " + Clause(opening.Error) + ".");
            return models;
        }
        for (size_t i = 0; i < archive.Entries.size(); ++i) {
            const std::string name = archive.Entries[i].NameText();
            if (!IsModelName(name)) continue;
            ModelSource model;
            model.Name = UnpadResourceName(name);
            Diagnostics reading;
            archive.ReadEntry(i, model.Data, reading);
            model.ReadError = reading.Error;
            models.push_back(std::move(model));
        }
    }
    std::sort(models.begin(), models.end(), [](const ModelSource& a, const ModelSource& b) { return a.Name < b.Name; });
    return models;
}

int StartPictureBatch(const Args& args, PictureBatch& batch) {
    const std::string& source = args.Positional[0];
    const std::string& outDir = args.Positional[1];
    bool frame = true;
    Diagnostics diag;
    if (!ReadView(args, "256x256", true, batch.View, frame, diag)) return Report(source, diag);
    batch.Models = CollectModels(source, diag);
    if (!diag.Ok()) return Report(source, diag);
    if (batch.Models.empty()) return Fail(source, "It holds no .SHP or .WHP model.");
    std::error_code ec;
    std::filesystem::create_directories(FsPath(outDir), ec);
    if (ec) return Fail(outDir, "The folder cannot be made: " + ec.message() + ".");
    Diagnostics archives;
    LoadGameResources(args, batch.Res, archives);
    if (Diagnostics made; !batch.Context.Create(batch.View.Width, batch.View.Height, made)) return Report(source, made);
    return 0;
}

bool LoadModel(const ModelSource& from, ShpModel& model, Diagnostics& diag) {
    if (!from.ReadError.empty()) return diag.Fail(from.ReadError);
    return model.LoadFromBytes(from.Data, diag);
}

std::string CheckCaption(const ShpModel& model, const GameResources& res) {
    CheckContext context;
    context.Resources = &res;
    const ProblemCounts counts = CountProblems(CheckModel(model, context));
    return std::string("<span class=\"check") + (counts.Errors ? " errors" : counts.Warnings ? " warnings" : "") +
           "\">" + CountsText(counts) + "</span>";
}

bool WriteThumbnail(const ShpModel& model, const GameResources& res, ViewParams view, const OffscreenContext& context,
                    const std::string& path, Diagnostics& diag) {
    FrameModel(model, view);
    Renderer renderer;
    renderer.Prepare(model, res, view.ZFighting);
    renderer.Draw(model, view);
    Bytes png;
    Diagnostics writing;
    if (EncodePng(context.ReadRgb(), view.Width, view.Height, 3, png, writing) && WriteGeneratedFile(path, png, writing))
        return true;
    return diag.Fail("The picture was not written: " + Clause(writing.Error) + ".");
}

namespace {

// The picture's file name: the model's name with its spaces dropped and ".png" added; names that
// could leave the output folder get a numbered name instead.
std::string PictureName(const std::string& modelName, size_t position) {
    std::string name;
    for (char c : modelName)
        if (c != ' ') name += c;
    if (!IsPlainFileName(name)) name = "model" + std::to_string(position + 1);
    return name + ".png";
}

int RunThumbs(const Args& args) {
    const std::string& source = args.Positional[0];
    const std::string& outDir = args.Positional[1];
    PictureBatch batch;
    if (const int status = StartPictureBatch(args, batch)) return status;
    const ViewParams& view = batch.View;
    const std::vector<ModelSource>& models = batch.Models;

    std::ostringstream html;
    const std::string title = HtmlText(SourceName(source));
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << title
         << "</title>\n<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px;"
            "text-align:center}img{border:1px solid #ccc}.errors{color:#b00;font-weight:bold}.warnings{color:#a60}"
            "</style></head><body>\n<h1>"
         << title << "</h1>\n";
    int failures = 0;
    for (size_t i = 0; i < models.size(); ++i) {
        const ModelSource& source_ = models[i];
        ShpModel model;
        Diagnostics drawn;
        const std::string picture = PictureName(source_.Name, i);
        if (LoadModel(source_, model, drawn))
            WriteThumbnail(model, batch.Res, view, batch.Context, outDir + "/" + picture, drawn);
        const std::string& why = drawn.Error;
        html << "<figure>";
        if (why.empty()) {
            html << "<img src=\"" << HtmlText(picture) << "\" width=\"" << view.Width << "\" height=\"" << view.Height
                 << "\" alt=\"" << HtmlText(source_.Name) << "\"><figcaption><b>" << HtmlText(source_.Name)
                 << "</b><br>" << model.NumVertices << " vertices, " << model.NumSurfaces << " surfaces, "
                 << model.NumMaterials << " materials<br>" << CheckCaption(model, batch.Res) << "</figcaption>";
        } else {
            ++failures;
            Report(source_.Name, drawn);
            html << "<figcaption><b>" << HtmlText(source_.Name) << "</b><br>not drawn: " << HtmlText(why)
                 << "</figcaption>";
        }
        html << "</figure>\n";
    }
    html << "</body></html>\n";
    Diagnostics writing;
    if (!WriteFileAtomic(outDir + "/index.html", html.str(), writing)) return Report(outDir + "/index.html", writing);
    std::cout << models.size() - size_t(failures) << " of " << models.size() << " models drawn into " << outDir
              << "\n";
    return failures == 0 ? 0 : 1;
}

#else

int NoRenderer(const Args& args) {
    return Fail(args.Positional[0], "this moldrake-cli was built without OpenGL (MOLDRAKE_GUI=OFF): no pictures");
}

namespace {

const auto RunRender = NoRenderer;
const auto RunThumbs = NoRenderer;

#endif

}  // namespace

std::vector<Command> RenderCommands() {
    const std::vector<std::string> values = {"--size", "--zoom", "--pitch", "--yaw", "--view", "--res", "--up"};
    std::vector<std::string> renderValues = values;
    renderValues.push_back("--highlight-surface");
    const std::vector<std::string> flags = {"--wireframe", "--untextured", "--bounds", "--frame"};
    return {
        {"render",
         "render MODEL OUT.png [--size WxH] [--zoom Z] [--pitch DEG] [--yaw DEG] [--wireframe] [--untextured] "
         "[--bounds] [--frame] [--view upright|below] [--highlight-surface N] [--res P] [--up P]",
         "draws an SHP model as the 3d view does (800x600, the window's starting camera unless told) into a PNG "
         "file, without a display; --frame frames it about its box's middle, upright from above and in front "
         "(--view below: the window's camera); --highlight-surface draws surface N as the window draws its "
         "selection",
         2, 2, renderValues, flags, RunRender},
        {"thumbs", "thumbs FOLDER|ARCHIVE OUTDIR [--size WxH] [--view upright|below] [--res P] [--up P]",
         "draws every .SHP/.WHP model of a folder or RES archive, framed and upright (as render --frame), into "
         "OUTDIR (one PNG each) with an index.html contact sheet",
         2, 2, values, flags, RunThumbs},
    };
}

}  // namespace moldrake::cli
