// moldrake-cli: what the picture commands (render, thumbs, gallery) share: the models of a folder
// or an archive, the view the options ask for, text for HTML pages.
#pragma once

#include <string>
#include <vector>

#include "cli/Cli.h"
#include "common/ByteReader.h"
#include "scene/ViewParams.h"
#include "shp/ShpModel.h"

#ifdef MOLDRAKE_HAVE_RENDER
#include "render/Offscreen.h"
#endif

namespace moldrake::cli {

// One model of a folder or an archive: its name there and its bytes, or why they could not be read.
struct ModelSource {
    std::string Name;
    Bytes Data;
    std::string ReadError;
};

// The .SHP and .WHP models of a folder or a RES archive, sorted by name (the picture commands). `diag` fails when the
// source is neither (or the folder cannot be listed).
std::vector<ModelSource> CollectModels(const std::string& source, Diagnostics& diag);

// The view the options ask for (--size, --zoom, --pitch, --yaw, --view, --wireframe, --untextured,
// --bounds, --frame). `framed`: the picture frames its model whatever --frame says (thumbs). A framed
// picture is upright unless --view below; an unframed one is the window's starting view unless
// --view upright. --pitch and --yaw turn the chosen view.
bool ReadView(const Args& args, const std::string& defaultSize, bool framed, ViewParams& view, bool& frame,
              Diagnostics& diag);
// Frames the model about the middle of its box: the upright view fits the box as it is turned (as
// UprightView), the window's view the sphere round it, whatever the turn (FrameModelCentred).
void FrameModel(const ShpModel& model, ViewParams& view);

// The picture commands of a moldrake-cli built without OpenGL: a failure that says so.
int NoRenderer(const Args& args);

#ifdef MOLDRAKE_HAVE_RENDER

// What thumbs and gallery draw: the framed view the options ask for (256x256 unless --size), the
// models of the folder or archive, the game resources and an offscreen context of the view's size.
struct PictureBatch {
    ViewParams View;
    std::vector<ModelSource> Models;
    GameResources Res;
    OffscreenContext Context;
};
// Fills `batch` from FOLDER|ARCHIVE (positional 0) and makes OUTDIR (positional 1). 0, or the exit
// status after the reason went to standard error (no models, a bad option...).
int StartPictureBatch(const Args& args, PictureBatch& batch);

// What the model check finds, as the caption of a picture shows it: "2 errors, 1 warning" (or
// "no problems") in a span of the class "check", with "errors" or "warnings" added when there are.
std::string CheckCaption(const ShpModel& model, const GameResources& res);

// The model of a folder's or an archive's entry; false with `diag` saying why it cannot be read.
bool LoadModel(const ModelSource& from, ShpModel& model, Diagnostics& diag);

// Draws the model framed in `view` into `context` (made at the view's size, current) and writes
// the picture as the PNG file `path`. False with `diag` saying why.
bool WriteThumbnail(const ShpModel& model, const GameResources& res, ViewParams view, const OffscreenContext& context,
                    const std::string& path, Diagnostics& diag);

#endif

// The folder's or the archive's own name, also for "." or "models/": the title of a page of its models.
std::string SourceName(const std::string& source);

// Text for an HTML page: UTF-8 as it is, other bytes taken as Latin-1 (the game's names), control
// characters as "?", and & < > " ' escaped.
std::string HtmlText(const std::string& text);

}  // namespace moldrake::cli
