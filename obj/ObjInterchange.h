// "Load Obj" and "Save Obj" without the window: conversion, MTL writing and the options of the
// "&Import/Export Settings" tab. The window and the CLI both call these.
#pragma once

#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "obj/NewMaterials.h"
#include "obj/ObjModel.h"
#include "resources/GameResources.h"
#include "shp/ShpModel.h"

namespace moldrake {

// How "Load Obj" reads the file: as common exporters write OBJ, or the program's old narrow
// dialect (ObjFile::Read).
enum class ObjDialect { Standard, Narrow };

struct ImportExportSettings {
    std::string ScaleText = "100";
    ObjDialect Dialect = ObjDialect::Standard;
    bool ColourTextured = false;
    bool ConvertSprs = false;
    std::string AmbientScaleText = "0.5";
};

// Reads the "Scale: " text; false (and `diag` saying why) when it is zero, negative or not a number.
bool ReadObjScale(const std::string& text, float& scale, Diagnostics& diag);

// Most corners a converted surface gets; larger polygons are split.
constexpr size_t kMaxSurfaceCorners = 8;

// Builds a Version 16 model from an OBJ model. Refuses (false, `model` untouched, the error
// naming the face's line and the reason) a file the conversion cannot use. What it had to change
// or leave out is added to the warnings, one entry per kind in the order of the kinds; with
// `libraries`, materials that no library holds are among them.
bool ImportObj(ShpModel& model, const ObjModel& obj, float objScale, Diagnostics& diag,
               const GameResources* libraries = nullptr);
// Fills an empty ObjModel from the SHP model (the SHP model is unchanged).
void ExportObj(const ShpModel& model, ObjModel& obj, float objScale);
// The OBJ material name of a material-table name.
std::string ObjMaterialName(const std::string& shpName);
// The "newmtl " name: as the OBJ name, except that a one-character name is written unchanged.
std::string MtlMaterialName(const std::string& shpName);
// The material under which surfaces whose material is not in the table are exported.
extern const char kNoMaterial[];  // "NoMaterial"

// The texture file "map_Kd" names for a material whose SPR file is `spr`: its name with ".BMP" in
// place of the extension; empty when the material has no texture.
std::string MtlTextureFile(const std::string& spr);
// Every texture file the model's MTL file names, once each, in the table's order ("Save Obj"
// writes them only when asked to convert the SPRs).
std::vector<std::string> MtlTextureFiles(const ShpModel& model, const GameResources& res);

// Writes the MTL file for the model's material table. BMP conversions happen when convertSprs
// is on; each texture that could not be converted is a warning of the kind NotWritten, the number
// of BMP files written goes to `texturesWritten`.
bool WriteMtl(const std::string& path, const ShpModel& model, const GameResources& res,
              bool colourTextured, double ambientFactor, bool convertSprs, Diagnostics& diag,
              int* texturesWritten = nullptr);

// The whole "Save Obj": MTL (and BMPs), then the OBJ file at `path`. Both files are tried; the
// error names each that could not be written.
bool SaveObjFiles(const ShpModel& model, const GameResources& res, const ImportExportSettings& options,
                  const std::string& path, Diagnostics& diag, int* texturesWritten = nullptr);
// Reads an OBJ file in the given dialect. False (and `diag` saying why) when the file cannot be
// opened (`opened` false) or the standard reader refuses its text.
bool ReadObjFile(const std::string& path, ObjDialect dialect, ObjModel& obj, Diagnostics& diag,
                 bool* opened = nullptr);

// The whole "Load Obj" conversion: read `path` in the dialect of `options`, write the parsed model
// to `tempObjPath` (when not empty), convert into `model`. False (model untouched) when refused;
// warnings and `libraries` as for ImportObj. With `materials`, what the file's MTL libraries say
// of each entry of the model's table (as TableMaterials gives it); an MTL file that cannot be read
// is a remark in `materialRemarks`, which matters only to records made of them.
bool LoadObjFile(const std::string& path, const ImportExportSettings& options, ShpModel& model,
                 const std::string& tempObjPath, Diagnostics& diag, const GameResources* libraries = nullptr,
                 std::vector<SourceMaterial>* materials = nullptr, Warnings* materialRemarks = nullptr);

// The materials of an MTL text: "newmtl", "Kd" (as shown, as "Save Obj" writes it), "d" or "Tr",
// "map_Kd" (its options skipped; a relative file found from `folder`).
std::vector<SourceMaterial> ReadMtlText(const std::string& text, const std::string& folder);
// The materials of the MTL files the OBJ model's "mtllib" names, found beside the OBJ file at
// `objPath`; a file that cannot be read is a warning in `diag`.
std::vector<SourceMaterial> ReadObjMaterials(const ObjModel& obj, const std::string& objPath, Diagnostics& diag);
// What `described` says of each entry of the material table ImportObj makes of `obj`, in the
// table's order: the material of the same name (as ImportObj compares names: letter case, hyphens
// against spaces and trailing spaces do not count); an empty SourceMaterial when none is.
std::vector<SourceMaterial> TableMaterials(const ObjModel& obj, const std::vector<SourceMaterial>& described);

}  // namespace moldrake
