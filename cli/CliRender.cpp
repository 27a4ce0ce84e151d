// moldrake-cli: pictures of models without a window. render draws one model as the 3d view does;
// thumbs draws every model of a folder or a RES archive and writes a contact sheet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli/Cli.h"
#include "common/FileUtil.h"
#include "resources/Png.h"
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

// The view the options ask for; the window's starting view where they say nothing.
bool ReadView(const Args& args, const std::string& defaultSize, ViewParams& view, bool& frame, std::string& error) {
    if (!ReadSize(args.Get("--size", defaultSize), view.Width, view.Height)) {
        error = "--size must be WIDTHxHEIGHT, 1 to 8192 pixels a side";
        return false;
    }
    if (args.Has("--zoom")) {
        double zoom = 0;
        if (!ReadNumber(args.Get("--zoom"), zoom) || zoom < 0 || zoom > view.ZoomMax || zoom != std::floor(zoom)) {
            error = "--zoom must be 0 (far) to 2000 (near)";
            return false;
        }
        view.Zoom = int(zoom);
    }
    if (args.Has("--pitch") && !ReadDegrees(args.Get("--pitch"), view.Pitch)) {
        error = "--pitch must be -180 to 180 degrees";
        return false;
    }
    if (args.Has("--yaw") && !ReadDegrees(args.Get("--yaw"), view.Yaw)) {
        error = "--yaw must be -180 to 180 degrees";
        return false;
    }
    view.WireFrame = args.Has("--wireframe");
    view.Textured = !args.Has("--untextured");
    view.ShowBounds = args.Has("--bounds");
    frame = args.Has("--frame");
    return true;
}

void FrameModel(const ShpModel& model, ViewParams& view) {
    view.Zoom = FrameZoom(model.Header.BoundingBoxMin, model.Header.BoundingBoxMax, view.Width, view.Height,
                          view.ZoomMax);
}

#ifdef MOLDRAKE_HAVE_RENDER

int RunRender(const Args& args) {
    const std::string& modelPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ViewParams view;
    bool frame = false;
    std::string error;
    if (!ReadView(args, "800x600", view, frame, error)) return Fail(modelPath, error);

    ShpModel model;
    if (!model.Load(modelPath)) return Fail(modelPath, model.ShpLoadError);
    if (frame) FrameModel(model, view);
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);

    std::vector<uint8_t> rgb;
    if (!RenderModelImage(model, res, view, rgb, &error)) return Fail(modelPath, error);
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

std::string HtmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// One model to draw: where it comes from and its bytes.
struct ThumbSource {
    std::string Name;
    Bytes Data;
    std::string ReadError;
};

std::vector<ThumbSource> CollectModels(const std::string& source, std::string& error) {
    std::vector<ThumbSource> models;
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(source, ec)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(ec) || !IsModelName(name)) continue;
            ThumbSource model;
            model.Name = name;
            Diagnostics reading;
            ReadWholeFile(entry.path().string(), model.Data, reading);
            model.ReadError = reading.Error;
            models.push_back(std::move(model));
        }
        if (ec) error = "The folder cannot be listed: " + ec.message() + ".";
    } else {
        ResArchive archive;
        Diagnostics opening;
        if (!archive.Open(source, opening)) {
            error = "It is neither a folder nor a RES archive: " + Clause(opening.Error) + ".";
            return models;
        }
        for (size_t i = 0; i < archive.Entries.size(); ++i) {
            const std::string name = archive.Entries[i].NameText();
            if (!IsModelName(name)) continue;
            ThumbSource model;
            model.Name = name;
            Diagnostics reading;
            archive.ReadEntry(i, model.Data, reading);
            model.ReadError = reading.Error;
            models.push_back(std::move(model));
        }
    }
    std::sort(models.begin(), models.end(), [](const ThumbSource& a, const ThumbSource& b) { return a.Name < b.Name; });
    return models;
}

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
    ViewParams view;
    bool frame = true;
    std::string error;
    if (!ReadView(args, "256x256", view, frame, error)) return Fail(source, error);

    std::vector<ThumbSource> models = CollectModels(source, error);
    if (!error.empty()) return Fail(source, error);
    if (models.empty()) return Fail(source, "It holds no .SHP or .WHP model.");
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return Fail(outDir, "The folder cannot be made: " + ec.message() + ".");

    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    OffscreenContext context;
    if (!context.Create(view.Width, view.Height, &error)) return Fail(source, error);

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << HtmlText(BaseName(source))
         << "</title>\n<style>body{font-family:sans-serif}figure{display:inline-block;margin:8px;"
            "text-align:center}img{border:1px solid #ccc}</style></head><body>\n<h1>"
         << HtmlText(source) << "</h1>\n";
    int failures = 0;
    for (size_t i = 0; i < models.size(); ++i) {
        const ThumbSource& source_ = models[i];
        ShpModel model;
        std::string why = source_.ReadError;
        if (why.empty() && !model.LoadFromBytes(source_.Data)) why = model.ShpLoadError;
        const std::string picture = PictureName(source_.Name, i);
        if (why.empty()) {
            ViewParams modelView = view;
            FrameModel(model, modelView);
            Renderer renderer;
            renderer.Prepare(model, res, modelView.ZFighting);
            renderer.Draw(model, modelView);
            Diagnostics writing;
            if (!WritePng(outDir + "/" + picture, context.ReadRgb(), view.Width, view.Height, 3, writing))
                why = writing.Error;
        }
        html << "<figure>";
        if (why.empty()) {
            html << "<img src=\"" << HtmlText(picture) << "\" width=\"" << view.Width << "\" height=\"" << view.Height
                 << "\" alt=\"" << HtmlText(source_.Name) << "\"><figcaption><b>" << HtmlText(source_.Name)
                 << "</b><br>" << model.NumVertices << " vertices, " << model.NumSurfaces << " surfaces, "
                 << model.NumMaterials << " materials</figcaption>";
        } else {
            ++failures;
            Fail(source_.Name, why);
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
const auto RunRender = NoRenderer;
const auto RunThumbs = NoRenderer;

#endif

}  // namespace

std::vector<Command> RenderCommands() {
    const std::vector<std::string> values = {"--size", "--zoom", "--pitch", "--yaw", "--res", "--up"};
    const std::vector<std::string> flags = {"--wireframe", "--untextured", "--bounds", "--frame"};
    return {
        {"render",
         "render MODEL OUT.png [--size WxH] [--zoom Z] [--pitch DEG] [--yaw DEG] [--wireframe] [--untextured] "
         "[--bounds] [--frame] [--res P] [--up P]",
         "draws an SHP model as the 3d view does (800x600, the window's starting camera unless told) into a PNG "
         "file, without a display",
         2, 2, values, flags, RunRender},
        {"thumbs", "thumbs FOLDER|ARCHIVE OUTDIR [--size WxH] [--pitch DEG] [--yaw DEG] [--res P] [--up P] ...",
         "draws every .SHP/.WHP model of a folder or RES archive, framed, into OUTDIR (one PNG each) with an "
         "index.html contact sheet",
         2, 2, values, flags, RunThumbs},
    };
}

}  // namespace moldrake::cli
