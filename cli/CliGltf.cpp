// moldrake-cli: the glTF commands to-gltf and from-gltf. They run the same library code as the
// window's "Save glTF" and "Load glTF".
#include "cli/Cli.h"
#include "gltf/Gltf.h"
#include "shp/ShpBounds.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

namespace {

int RunToGltf(const Args& args) {
    ImportExportSettings options;
    options.ScaleText = args.Get("--scale", options.ScaleText);
    return ExportModel(args, options, SaveGltfFiles);
}

int RunFromGltf(const Args& args) {
    const std::string& in = args.Positional[0];
    const std::string& out = args.Positional[1];
    ImportExportSettings options;
    options.ScaleText = args.Get("--scale", options.ScaleText);
    ShpModel model;
    std::string error;
    GltfImportReport report;
    // Materials are checked against the libraries when the archives are known.
    GameResources res;
    LoadGameResources(args, res);
    if (!LoadGltfFile(in, options, model, &error, nullptr, &res, &report)) return Fail(in, error);
    if (const int status = AddNewMaterials(args, model, report.Materials, res, report.Conversion)) return status;
    if (!args.Has("--keep-zero-bounds")) CalculateBoundingBox(model);
    if (!model.Save(out, &error)) return Fail(out, error);
    ReportImportWarnings(in, report.Conversion, args.Has("--json"), report.LeftOut);
    return 0;
}

}  // namespace

std::vector<Command> GltfCommands() {
    return {
        {"to-gltf", "to-gltf MODEL OUT.glb|OUT.gltf [--scale S] [--res P] [--up P]",
         "exports an SHP model as glTF 2.0: a .glb with embedded PNG textures, or a .gltf with its .bin and PNG "
         "files (\"Save glTF\")",
         2, 2, {"--scale", "--res", "--up"}, {}, RunToGltf},
        {"from-gltf",
         "from-gltf IN.glb|IN.gltf OUT [--scale S] [--keep-zero-bounds] [--json] [--new-materials LIB.MAT] "
         "[--res P] [--up P]",
         "converts the meshes of a glTF 2.0 scene into the SHP model OUT (\"Load glTF\", then \"Calculate\" unless "
         "--keep-zero-bounds); warnings on stderr, or as JSON with --json; --new-materials adds a record (and its "
         "texture beside the library) for every material that no library holds",
         2, 2, {"--scale", "--new-materials", "--res", "--up"}, {"--keep-zero-bounds", "--json"}, RunFromGltf},
    };
}

}  // namespace moldrake::cli
