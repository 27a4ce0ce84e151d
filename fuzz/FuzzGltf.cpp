// glTF as "Load glTF" meets it (.glb or .gltf, with no folder to load files from): the scene
// into an ObjModel, the conversion to a model, then "Save glTF" of what was converted and the
// import of that again, which must give back every surface.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "gltf/Gltf.h"
#include "shp/ShpModel.h"

using namespace moldrake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjModel obj;
    Diagnostics diag;
    if (!GltfToObj(data, size, "", obj, diag)) {
        // A sentence of our own, never the JSON library's message.
        FUZZ_CHECK(!diag.Error.empty() && diag.Error.find("json.exception") == std::string::npos);
        return 0;
    }
    for (const Warning& w : diag.List) FUZZ_CHECK(w.Kind == WarningKind::LeftOut && w.Count > 0);
    ShpModel model;
    if (!ImportObj(model, obj, 100, diag)) {
        FUZZ_CHECK(!diag.Error.empty());
        return 0;
    }
    FUZZ_CHECK(model.Surfaces.size() == model.NumSurfaces);
    for (const ShpSurface& s : model.Surfaces)
        for (uint16_t index : s.Indices) FUZZ_CHECK(index < model.NumVertices);

    const GameResources res;
    std::vector<GltfFile> files;
    Diagnostics roundTrip;
    FUZZ_CHECK(BuildGltf(model, res, 100, GltfContainer::Binary, "fuzz", files, roundTrip));
    ObjModel again;
    FUZZ_CHECK(GltfToObj(files[0].Data.data(), files[0].Data.size(), "", again, roundTrip));
    ShpModel back;
    FUZZ_CHECK(ImportObj(back, again, 100, roundTrip));
    FUZZ_CHECK(back.NumSurfaces == model.NumSurfaces && back.NumVertices <= model.NumVertices);
    return 0;
}
