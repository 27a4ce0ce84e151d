// moldrake-cli: the OBJ commands to-obj, from-obj and obj-normalize. They run the same library
// code as the window's "Save Obj" and "Load Obj".
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "obj/ObjInterchange.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

namespace {

using Json = nlohmann::ordered_json;

int RunToObj(const Args& args) {
    ImportExportSettings options;
    options.ScaleText = args.Get("--scale", options.ScaleText);
    options.AmbientScaleText = args.Get("--ambient", options.AmbientScaleText);
    options.ColourTextured = args.Has("--colour-textured");
    options.ConvertSprs = args.Has("--convert-sprs");
    return ExportModel(args, options,
                       [](const ShpModel& model, const GameResources& res, const ImportExportSettings& settings,
                          const std::string& path, std::string* error, std::vector<std::string>* warnings) {
                           return SaveObjFiles(model, res, settings, path, error, warnings);
                       });
}

// The --dialect option; false (after a message) when it names no dialect.
bool ReadDialect(const Args& args, ObjDialect& dialect) {
    const std::string name = args.Get("--dialect", "standard");
    dialect = name == "narrow" ? ObjDialect::Narrow : ObjDialect::Standard;
    if (name == "narrow" || name == "standard") return true;
    std::cerr << "moldrake-cli: --dialect takes standard or narrow, not '" << name << "'\n";
    return false;
}

int RunFromObj(const Args& args) {
    const std::string& objPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ObjDialect dialect;
    if (!ReadDialect(args, dialect)) return 2;
    float scale = 0;
    std::string error;
    if (!ReadObjScale(args.Get("--scale", "100"), scale, &error)) return Fail(objPath, error);

    ObjModel obj;
    if (!ReadObjFile(objPath, dialect, obj, &error)) return Fail(objPath, error);
    // Materials are checked against the libraries when the archives are known.
    GameResources res;
    LoadGameResources(args, res);
    ShpModel model;
    ImportWarnings warnings;
    if (!ImportObj(model, obj, scale, &error, &warnings, &res)) return Fail(objPath, error);
    if (args.Has("--new-materials")) {
        Diagnostics mtl;
        const std::vector<SourceMaterial> described = TableMaterials(obj, ReadObjMaterials(obj, objPath, mtl));
        warnings.insert(warnings.end(), mtl.List.begin(), mtl.List.end());
        if (const int status = AddNewMaterials(args, model, described, res, warnings)) return status;
    }
    if (!args.Has("--keep-zero-bounds")) CalculateBoundingBox(model);
    if (!model.Save(out, &error)) return Fail(out, error);
    ReportImportWarnings(objPath, warnings, args.Has("--json"));
    return 0;
}

int RunObjNormalize(const Args& args) {
    const std::string& objPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ObjDialect dialect;
    if (!ReadDialect(args, dialect)) return 2;
    ObjModel obj;
    std::string error;
    if (!ReadObjFile(objPath, dialect, obj, &error)) return Fail(objPath, error);
    if (!ObjFile().Write(obj, out, &error)) return Fail(out, error);
    return 0;
}

}  // namespace

int ExportModel(const Args& args, const ImportExportSettings& options, ModelSaver save) {
    const std::string& modelPath = args.Positional[0];
    const std::string& out = args.Positional[1];
    ShpModel model;
    if (!model.Load(modelPath)) return Fail(modelPath, model.ShpLoadError);
    float scale = 0;
    std::string error;
    if (!ReadObjScale(options.ScaleText, scale, &error)) return Fail(modelPath, error);

    GameResources res;
    LoadGameResources(args, res);
    std::vector<std::string> warnings;
    bool saved = save(model, res, options, out, &error, &warnings);
    for (const std::string& w : warnings) std::cerr << "moldrake-cli: warning: " << w << "\n";
    if (!saved) return Fail(out, error);
    return 0;
}

void ReportImportWarnings(const std::string& file, const ImportWarnings& warnings, bool json,
                          const std::vector<GltfLeftOut>& leftOut) {
    for (const GltfLeftOut& part : leftOut)
        std::cerr << "moldrake-cli: " << file << ": warning: " << FormatLeftOut(part) << "\n";
    for (const ImportWarning& w : warnings)
        std::cerr << "moldrake-cli: " << file << ": warning: " << FormatImportWarning(w) << "\n";
    if (!json) return;
    Json list = Json::array();
    for (const GltfLeftOut& part : leftOut)
        list.push_back(
            {{"Kind", "LeftOut"}, {"Count", part.Count}, {"Lines", Json::array()}, {"Text", FormatLeftOut(part)}});
    for (const ImportWarning& w : warnings)
        list.push_back({{"Kind", ImportWarningKindName(w.Kind)}, {"Count", w.Count}, {"Lines", w.Lines},
                        {"Text", FormatImportWarning(w)}});
    PrintJson(Json{{"Warnings", list}}.dump(2));
}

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
