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
    // Materials are checked against the libraries when the archives are known, as from-obj does.
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives);
    ShpModel model;
    Diagnostics diag;
    if (!LoadGltfFile(in, options, model, diag, &res)) return Report(in, diag);
    if (!args.Has("--keep-zero-bounds")) CalculateBoundingBox(model);
    Diagnostics saving;
    if (!model.Save(out, saving)) return Report(out, saving);
    return Report(in, diag, args.Has("--json"));
}

}  // namespace

std::vector<Command> GltfCommands() {
    return {
        {"to-gltf", "to-gltf MODEL OUT.glb|OUT.gltf [--scale S] [--res P] [--up P]",
         "exports an SHP model as glTF 2.0: a .glb with embedded PNG textures, or a .gltf with its .bin and PNG "
         "files (\"Save glTF\")",
         2, 2, {"--scale", "--res", "--up"}, {}, RunToGltf},
        {"from-gltf", "from-gltf IN.glb|IN.gltf OUT [--scale S] [--keep-zero-bounds] [--json] [--res P] [--up P]",
         "converts the meshes of a glTF 2.0 scene into the SHP model OUT (\"Load glTF\", then \"Calculate\" unless "
         "--keep-zero-bounds); warnings on stderr, and as JSON on stdout with --json",
         2, 2, {"--scale", "--res", "--up"}, {"--keep-zero-bounds", "--json"}, RunFromGltf},
    };
}

}  // namespace moldrake::cli
