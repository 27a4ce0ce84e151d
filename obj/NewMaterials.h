// Library records made for the materials a converted model brings: a model from Blender or another
// tool names materials that no game library holds. Each one gets a record in a library of the
// user's choice: its colour the nearest palette colour to the file's, its picture made an SPR
// texture beside the library, its opacity the record's Transparency. Records already there are
// never changed. Shared by `from-obj`/`from-gltf --new-materials` and the window's question after
// "Load Obj" and "Load glTF".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"
#include "pictures/ImageImport.h"
#include "resources/GameResources.h"
#include "resources/MatLibrary.h"
#include "shp/ShpModel.h"

namespace moldrake {

// What a model file says of one of its materials (an MTL "newmtl", a glTF material).
struct SourceMaterial {
    std::string Name;             // as the file names it
    bool HasColour = false;
    uint8_t Rgb[3] = {204, 204, 204};  // sRGB, as shown
    float Opacity = 1.0f;         // MTL d (1 - Tr), glTF baseColorFactor alpha
    bool Blend = false;           // glTF alphaMode BLEND
    // The picture of its colour: a file (MTL map_Kd, a glTF image beside the file) or bytes held
    // in the file (a glTF buffer or data URI). TextureName names it in messages.
    std::string TexturePath;
    Bytes TextureData;
    std::string TextureName;

    bool HasTexture() const { return !TexturePath.empty() || !TextureData.empty(); }
};

// An SPR texture to write beside the library.
struct NewTexture {
    std::string Name;  // 8.3, upper case ("CHECKER.SPR")
    Bytes Spr;
};

// The records and textures to add to one library.
struct NewMaterialsPlan {
    std::vector<MatMaterial> Records;  // named and padded as the library pads names, in order
    std::vector<NewTexture> Textures;
    bool Empty() const { return Records.empty(); }
};

// The names (without padding) of the entries of the model's material table that some surface uses,
// that have a name, are not hidden (DUMMY, AIRLOCKDOOR), and that neither a library of `res` nor
// `target` holds, in the table's order.
std::vector<std::string> MaterialsInNoLibrary(const ShpModel& model, const GameResources& res,
                                              const MatLibrary& target);

// A free name for a texture made for `material`: the name in 8.3 form with ".SPR" (upper case,
// characters an 8.3 name cannot hold as "_", cut to 8; "TEXTURE" when nothing is left), numbered
// (HULL1.SPR, ...) while a file of `folder`, an entry of the archives or a name in `taken` has it,
// so that no texture in use is replaced.
std::string FreeTextureName(const std::string& material, const std::string& folder, const GameResources& res,
                            const std::set<std::string>& taken = {});

// The plan for `target`: one record for each of MaterialsInNoLibrary, named as the table entry (upper
// case), from what `described[i]` says of the material of table entry i (an entry past its end, or
// a description without a name: the defaults, light grey without a texture):
// - Colour (and the ambient index) the palette colour nearest to Rgb in Oklab;
// - with a picture: an SPR made as `spr from-image` makes it (`options`), named by FreeTextureName
//   against `folder`; a picture that cannot be read or converted leaves the record without a
//   texture, with a warning;
// - Opacity < 1: Transparency (1 - Opacity) * 64 (at least 1) and HasTransparency; Blend alone sets
//   HasTransparency.
// Each record made is a MaterialCreated warning naming `libraryName`. False (nothing planned) with
// the reason when the palette has no colours or the library cannot take the records.
bool PlanNewMaterials(const ShpModel& model, const std::vector<SourceMaterial>& described, const GameResources& res,
                      const MatLibrary& target, const std::string& libraryName, const std::string& folder,
                      const TextureOptions& options, NewMaterialsPlan& plan, Diagnostics& diag);

// Writes the plan's textures into `folder` (each beside its target, then renamed into place). False
// with the reason when one cannot be written; those written before it stay.
bool WriteNewTextures(const NewMaterialsPlan& plan, const std::string& folder, Diagnostics& diag);

// The materials whose records were made are no longer in no library: they leave the UnknownMaterials
// warning of `warnings` (which goes when none is left).
void ForgetUnknownMaterials(Warnings& warnings, const std::vector<MatMaterial>& made);

// A library file made new in the working folder under a name the loader looks for there first
// (DOWNTOWN.MAT, MOTHS.MAT, MOTHS2.MAT) hides the library of that name in the archives. When `path`
// names such a file, does not exist yet, and an archive of `res` holds that library: the sentence
// that says so and how to take the archive's library out first; "" otherwise.
std::string ShadowedLibraryWarning(const std::string& path, const GameResources& res);

}  // namespace moldrake
