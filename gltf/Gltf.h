// glTF 2.0 beside OBJ: "Save glTF" writes the model as a .glb or a .gltf with its .bin and PNG
// textures; "Load glTF" turns the meshes of a glTF scene into an ObjModel and converts that with
// ImportObj, so names, limits and warnings are those of "Load Obj". The window and the CLI both
// call these.
#pragma once

#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjModel.h"
#include "resources/GameResources.h"
#include "shp/ShpModel.h"

namespace moldrake {

// How an exported asset is laid out.
enum class GltfContainer {
    Binary,    // one .glb, textures embedded
    Separate,  // .gltf with a .bin and one PNG file per texture beside it
    Embedded,  // one .gltf, buffer and textures as data URIs
};

// One file of an exported asset: a plain file name and its bytes. The first is the .glb or .gltf.
struct GltfFile {
    std::string Name;
    Bytes Data;
};

// The name of the node that holds the surfaces the view never draws.
extern const char kHiddenNodeName[];  // "Hidden (DUMMY, AIRLOCKDOOR)"

// Builds the asset of the model: positions and axes as "Save Obj" (`scale` SHP units per glTF
// unit, SHP -z up becomes +y up), one primitive per material with per-corner normals and texture
// coordinates, one material per table entry with the library's colour, texture and opacity.
// `baseName` names the files (baseName.glb, or baseName.gltf and baseName.bin). What was left
// out (surfaces that cannot be drawn, textures that do not load) is a warning of the kind
// NotWritten.
bool BuildGltf(const ShpModel& model, const GameResources& res, float scale, GltfContainer container,
               const std::string& baseName, std::vector<GltfFile>& files, Diagnostics& diag);

// "Save glTF": a path ending in ".glb" (any letter case) gives one binary file, any other a
// .gltf with its .bin and PNG files beside it. Every file is written beside its target and
// renamed into place.
bool SaveGltfFiles(const ShpModel& model, const GameResources& res, const ImportExportSettings& options,
                   const std::string& path, Diagnostics& diag);

// The meshes of the default scene as an ObjModel in glTF units, node transforms applied.
// `folder` is where external buffers are looked up; empty: the asset may name no files. False
// (and the error) for what cannot be imported; each part of the scene the import does not take
// ("animations", "the vertex attribute COLOR_0") is a warning of the kind LeftOut that counts
// how often it was met, told as "left out: WHAT (COUNT)".
bool GltfToObj(const uint8_t* data, size_t size, const std::string& folder, ObjModel& obj, Diagnostics& diag);

// "Load glTF": reads `path` (.glb or .gltf) and converts it into `model` with the "Scale: "
// setting. False (model untouched) when refused. The warnings are what was left out, then what
// the conversion changed (as ImportObj's); with `libraries`, the materials no library holds.
bool LoadGltfFile(const std::string& path, const ImportExportSettings& options, ShpModel& model, Diagnostics& diag,
                  const GameResources* libraries = nullptr);

}  // namespace moldrake
