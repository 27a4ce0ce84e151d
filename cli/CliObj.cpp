// moldrake-cli: the OBJ commands to-obj, from-obj and obj-normalize. They run the same library
// code as the window's "Save Obj" and "Load Obj".
#include <iostream>

#include "cli/Cli.h"
#include "obj/ObjInterchange.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

namespace {

// The --scale and --ambient values stay as text here. ExportModel checks the scale text before
// anything is loaded, and the lambda adapts SaveObjFiles to the ModelSaver that ExportModel calls.
int RunToObj(const Args& args) {
    ImportExportSettings options;
    options.ScaleText = args.Get("--scale", options.ScaleText);
    options.AmbientScaleText = args.Get("--ambient", options.AmbientScaleText);
    options.ColourTextured = args.Has("--colour-textured");
    options.ConvertSprs = args.Has("--convert-sprs");
    return ExportModel(args, options,
                       [](const ShpModel& model, const GameResources& res, const ImportExportSettings& settings,
                          const std::string& path, Diagnostics& diag) {
                           return SaveObjFiles(model, res, settings, path, diag);
                       });
}

// The --dialect option; false (after a message) when it names no dialect.
bool ReadDialect(const Args& args, ObjDialect& dialect) {
    // A missing --dialect means "standard".
    const std::string name = args.Get("--dialect", "standard");
    // The dialect is set before the name is checked, so any unknown name leaves Standard in
    // `dialect`. Callers then return 2 and never use it.
    dialect = name == "narrow" ? ObjDialect::Narrow : ObjDialect::Standard;
    if (name == "narrow" || name == "standard") return true;
    std::cerr << "moldrake-cli: --dialect takes standard or narrow, not '" << name << "'\n";
    return false;
}

// Each step runs only if the one before it succeeded: dialect, then scale and OBJ text, then
// archives, import, optional new materials, bounds and save. The first failure is reported against
// its own path.
int RunFromObj(const Args& args) {
    const std::string& objPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ObjDialect dialect;
    if (!ReadDialect(args, dialect)) return 2;
    // Without --scale the text "100" is parsed. The OBJ file is not read at all when the scale
    // text fails.
    float scale = 0;
    Diagnostics diag;
    ObjModel obj;
    if (!ReadObjScale(args.Get("--scale", "100"), scale, diag) || !ReadObjFile(objPath, dialect, obj, diag))
        return Report(objPath, diag);
    // Materials are checked against the libraries when the archives are known.
    GameResources res;
    // Archive warnings are dropped here. A missing archive does not stop the import; materials are
    // simply not checked against it.
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    ShpModel model;
    // Passing the resources lets the import check material names, and its warnings join `diag`
    // with those from reading.
    if (!ImportObj(model, obj, scale, diag, &res)) return Report(objPath, diag);
    if (args.Has("--new-materials")) {
        // The OBJ's own material descriptions, read relative to the OBJ path, are tabled for
        // AddNewMaterials.
        const std::vector<SourceMaterial> described = TableMaterials(obj, ReadObjMaterials(obj, objPath, diag));
        // A nonzero status is the command's exit status as it is; zero carries on to the save.
        if (const int status = AddNewMaterials(args, model, described, res, diag)) return status;
    }
    // The OBJ model has given all it has: freed before the file is laid out, so that the two are
    // never in memory together with the bytes written.
    obj = ObjModel();
    // Without --keep-zero-bounds the box is recalculated from the imported geometry before saving.
    if (!args.Has("--keep-zero-bounds")) CalculateBoundingBox(model);
    Diagnostics saving;
    if (!model.Save(out, saving)) return Report(out, saving);
    // Success is reported against the OBJ path, since its warnings came from reading and importing
    // it. --json also prints them as JSON.
    return Report(objPath, diag, args.Has("--json"));
}

// A round trip through the reader and writer only, with no SHP model involved.
int RunObjNormalize(const Args& args) {
    const std::string& objPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ObjDialect dialect;
    if (!ReadDialect(args, dialect)) return 2;
    ObjModel obj;
    Diagnostics diag;
    if (!ReadObjFile(objPath, dialect, obj, diag)) return Report(objPath, diag);
    Diagnostics writing;
    // Write's return value is not used; the outcome comes from the `writing` diagnostics alone.
    ObjFile().Write(obj, out, writing);
    return Report(out, writing);
}

}  // namespace

// Shared by to-obj and to-gltf. Positional 0 is the model and positional 1 the output, and the
// saver receives the settings with the scale still as text.
int ExportModel(const Args& args, const ImportExportSettings& options, ModelSaver save) {
    const std::string& modelPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ShpModel model;
    // A nonzero status from loading the model is returned as it is.
    if (const int status = LoadModelArgument(args, modelPath, model)) return status;
    float scale = 0;
    Diagnostics checking;
    if (!ReadObjScale(options.ScaleText, scale, checking)) return Report(modelPath, checking);

    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    Diagnostics diag;
    // The saver's return value is not used; Report judges the export by `diag` alone.
    save(model, res, options, out, diag);
    return Report(out, diag);
}

// Each entry gives the name, synopsis and description, then the fewest and most positionals (2 and
// 2 here), the options that take values, the flags, and the runner.
std::vector<Command> ObjCommands() {
    return {
        {"to-obj",
         "to-obj MODEL OUT [--scale S] [--ambient A] [--colour-textured] [--convert-sprs] [--res P] [--up P]",
         "exports an SHP model as OUT (OBJ), OUT.mtl and, with --convert-sprs, BMP textures (\"Save Obj\")", 2, 2,
         {"--scale", "--ambient", "--res", "--up"}, {"--colour-textured", "--convert-sprs"}, RunToObj},
        {"from-obj",
         "from-obj OBJ OUT [--scale S] [--keep-zero-bounds] [--dialect standard|narrow] [--json] "
         "[--new-materials LIB.MAT] [--res P] [--up P]",
         "converts an OBJ file into the SHP model OUT (\"Load Obj\", then \"Calculate\" unless --keep-zero-bounds); "
         "warnings on stderr, and as JSON on stdout with --json; --new-materials adds a record (and its texture "
         "beside the library) for every material that no library holds",
         2, 2, {"--scale", "--dialect", "--new-materials", "--res", "--up"}, {"--keep-zero-bounds", "--json"},
         RunFromObj},
        {"obj-normalize", "obj-normalize OBJ OUT [--dialect standard|narrow]",
         "reads an OBJ file with the program's OBJ reader and writes the parsed model to OUT (what temp.obj holds)",
         2, 2, {"--dialect"}, {}, RunObjNormalize},
    };
}

}  // namespace moldrake::cli
