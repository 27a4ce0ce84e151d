// "Save Obj" without the window: the SHP model as an ObjModel, the MTL file written from the
// material table and the libraries, the BMP textures, and the OBJ file last.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/TextNumber.h"
#include "obj/ObjInterchange.h"
#include "pictures/SprExport.h"

namespace moldrake {

namespace {

// Word `word` of vertex `i`, 0 where the model holds no such word.
int16_t VertexWord(const ShpModel& model, size_t i, size_t word) {
    // Word `word` of vertex `i` sits at i * VertexStride + word; for example, with stride 4, word
    // 1 of vertex 2 is element 9. A word at or past the stride, or past the end of Vertices, reads
    // as 0 rather than reaching another vertex or beyond the vector.
    size_t at = i * model.VertexStride + word;
    if (word >= model.VertexStride || at >= model.Vertices.size()) return 0;
    return model.Vertices[at];
}

// An index past the end gives a zero of the element type, so short TextureCoords, PointNormals or
// Indices lists read as zeros.
template <typename List>
typename List::value_type At(const List& list, size_t i) {
    return i < list.size() ? list[i] : typename List::value_type(0);
}

// The header counts are capped by the vectors' sizes, so a count larger than the data never
// indexes past it.
size_t SurfaceCount(const ShpModel& model) { return std::min<size_t>(model.NumSurfaces, model.Surfaces.size()); }
size_t MaterialCount(const ShpModel& model) { return std::min<size_t>(model.NumMaterials, model.Materials.size()); }

// The table entry of a surface's material; nullptr when the table has none of its ID.
const ShpMaterialRef* SurfaceMaterial(const ShpModel& model, const ShpSurface& surface) {
    // A position the lookup does not find (negative), or one past the capped table count, gives
    // nullptr.
    int position = model.FindMaterialById(surface.Material);
    if (position < 0 || size_t(position) >= MaterialCount(model)) return nullptr;
    return &model.Materials[size_t(position)];
}

// Trailing spaces are cut and the inner ones become dashes: "HULL PLATE  " gives "HULL-PLATE"; a
// name of only spaces gives "".
std::string TrimmedDashed(const std::string& name) {
    size_t end = name.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    std::string out = name.substr(0, end + 1);
    for (char& c : out)
        if (c == ' ') c = '-';
    return out;
}

// "%f" writes six decimals: 0.8 gives "0.800000".
std::string Fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

std::string Triple(const char* key, float a, float b, float c) {
    return std::string(key) + " " + Fixed(a) + " " + Fixed(b) + " " + Fixed(c) + "\n";
}

// Black ambient, 0.8 grey diffuse, no specular, Ns 10, then a blank line to end the block.
std::string NeutralBlock(const std::string& name) {
    return "newmtl " + name + "\n" + Triple("Ka", 0, 0, 0) + Triple("Kd", 0.8f, 0.8f, 0.8f) + Triple("Ks", 0, 0, 0) +
           "Ns " + Fixed(10) + "\n\n";
}

// The file-name part of a path: after the last slash or backslash, and after a drive prefix.
std::string FilePart(const std::string& path) {
    std::string name = BaseName(path);
    // "C:ship.obj" gives "ship.obj"; the check needs a letter followed by a colon.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name = name.substr(2);
    return name;
}

// A file beside `mtlPath`.
std::string BesidePath(const std::string& mtlPath, const std::string& fileName) {
    std::string dir = DirName(mtlPath);
    // With no directory the bare name is returned, and a trailing separator already in place is
    // not doubled.
    if (dir.empty()) return fileName;
    if (dir.back() == '/' || dir.back() == '\\') return dir + fileName;
    return dir + "/" + fileName;
}

}  // namespace

// Shared by the OBJ groups and the MTL block, so a "usemtl NoMaterial" always has a matching
// "newmtl".
const char kNoMaterial[] = "NoMaterial";

std::string MtlTextureFile(const std::string& spr) {
    // Names of four characters or fewer give "" (no texture); otherwise the part before the last
    // dot gets ".BMP", so "HULL.SPR" gives "HULL.BMP".
    if (spr.size() <= 4) return "";
    const size_t dot = spr.rfind('.');
    return (dot == std::string::npos ? std::string() : spr.substr(0, dot)) + ".BMP";
}

std::vector<std::string> MtlTextureFiles(const ShpModel& model, const GameResources& res) {
    std::vector<std::string> files;
    // One BMP name per table entry that a library holds, in table order, with duplicates dropped;
    // entries that no library holds add nothing.
    for (size_t i = 0; i < MaterialCount(model); ++i) {
        const MatMaterial* m = res.FindMaterial(model.Materials[i].NameText());
        const std::string file = m ? MtlTextureFile(m->SprText()) : std::string();
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

std::string MtlMaterialName(const std::string& shpName) {
    // A name shorter than two characters is kept as it is unless it is blank; ObjMaterialName
    // instead turns any such name into "", so "A" is "A" here but "" there.
    if (shpName.size() < 2) return shpName.find_first_not_of(' ') == std::string::npos ? "" : shpName;
    return TrimmedDashed(shpName);
}

std::string ObjMaterialName(const std::string& shpName) {
    if (shpName.size() < 2) return "";
    return TrimmedDashed(shpName);
}

void ExportObj(const ShpModel& model, ObjModel& obj, float objScale) {
    // SaveObjFiles replaces this MaterialLibrary with a name taken from the output path.
    obj.ObjectName = "SHPObject";
    obj.MaterialLibrary = "new.mtl";

    // Positions: SHP (x, y, z) becomes OBJ (x, -z, y), in OBJ units.
    for (size_t i = 0; i < model.NumVertices; ++i) {
        // NumVertices is not capped here; VertexWord supplies 0 for any missing word. SHP (10, 20,
        // 30) at scale 2 gives OBJ (5, -15, 10).
        int w0 = VertexWord(model, i, 0), w1 = VertexWord(model, i, 1), w2 = VertexWord(model, i, 2);
        obj.Positions.push_back(float(w0) / objScale);
        obj.Positions.push_back(float(-w2) / objScale);
        obj.Positions.push_back(float(w1) / objScale);
    }

    const size_t surfaces = SurfaceCount(model);
    // A stored 16384 maps to 1.0; v is flipped, so a stored 4096 becomes 1 - 0.25 = 0.75.
    const float unit = 1.0f / 16384.0f;
    // One texture coordinate per corner; (0, 0) for surfaces without texture coordinates.
    for (size_t j = 0; j < surfaces; ++j) {
        const ShpSurface& s = model.Surfaces[j];
        for (size_t c = 0; c < s.NumPoints; ++c) {
            // Only surfaces whose Flags equal kFlagsTextured exactly take their stored
            // coordinates.
            if (s.Flags == kFlagsTextured) {
                obj.TexCoords.push_back(float(At(s.TextureCoords, c * 2)) * unit);
                obj.TexCoords.push_back(1.0f - float(At(s.TextureCoords, c * 2 + 1)) * unit);
            } else {
                obj.TexCoords.push_back(0.0f);
                obj.TexCoords.push_back(0.0f);
            }
        }
    }
    // One normal per corner: (x, y, z) becomes (x, -z, y), as stored (scaled by 16384).
    for (size_t j = 0; j < surfaces; ++j) {
        const ShpSurface& s = model.Surfaces[j];
        for (size_t c = 0; c < s.NumPoints; ++c) {
            // These normals are not divided by 16384, unlike the texture coordinates.
            int x = At(s.PointNormals, c * 3), y = At(s.PointNormals, c * 3 + 1), z = At(s.PointNormals, c * 3 + 2);
            obj.Normals.push_back(float(x));
            obj.Normals.push_back(float(-z));
            obj.Normals.push_back(float(y));
        }
    }

    // One group with one face per surface; a material name only where the material changes.
    std::vector<bool> used(model.NumVertices, false);  // by a face: the others are written as lines
    // The corner counter is 1-based and runs across all surfaces in the same order as the
    // texture-coordinate and normal loops above, so corner k uses vt k and vn k. All three loops
    // must visit the same surfaces and points.
    int32_t corner = 1;
    bool first = true;
    const ShpMaterialRef* previous = nullptr;
    for (size_t j = 0; j < surfaces; ++j) {
        const ShpSurface& s = model.Surfaces[j];
        ObjGroup group;
        group.Name = "Surface" + std::to_string(j);
        const ShpMaterialRef* material = SurfaceMaterial(model, s);
        // The first surface always names its material. After that, a surface with no table entry
        // differs from one that has an entry; two entries are compared by name. Materials A, A,
        // none, none give "A", "", "NoMaterial", "".
        bool changed = first;
        if (!first) {
            if (!material || !previous)
                changed = material != previous;
            else
                changed = !SameMaterialName(material->NameText(), previous->NameText());
        }
        // An unchanged group keeps an empty MaterialName, and the OBJ writer then repeats the
        // material it wrote last.
        if (changed) group.MaterialName = material ? ObjMaterialName(material->NameText()) : kNoMaterial;
        first = false;
        previous = material;

        ObjFace face;
        for (size_t c = 0; c < s.NumPoints; ++c) {
            ObjFaceVertex v;
            v.PositionIndex = int32_t(At(s.Indices, c)) + 1;  // unsigned 16-bit index
            // A stored 16-bit index plus 1 is at least 1; an index past NumVertices is written to
            // the face but marks nothing.
            if (size_t(v.PositionIndex) <= used.size()) used[size_t(v.PositionIndex - 1)] = true;
            v.TexCoordIndex = corner;
            v.NormalIndex = corner;
            ++corner;
            face.Vertices.push_back(v);
        }
        group.Faces.push_back(std::move(face));
        obj.Groups.push_back(std::move(group));
    }

    // Vertices that no face uses are kept as loose positions, which the writer emits as "l v v"
    // lines.
    for (size_t i = 0; i < used.size(); ++i)
        if (!used[i]) obj.LoosePositions.push_back(int32_t(i + 1));
}

bool WriteMtl(const std::string& path, const ShpModel& model, const GameResources& res, bool colourTextured,
              double ambientFactor, bool convertSprs, Diagnostics& diag, int* texturesWritten) {
    if (texturesWritten) *texturesWritten = 0;
    std::string out = "\n";
    const size_t entries = MaterialCount(model);
    for (size_t i = 0; i < entries; ++i) {
        const std::string name = model.Materials[i].NameText();
        const MatMaterial* m = res.FindMaterial(name);
        if (!m) {
            // No library holds it: a neutral grey block keeps the name usable.
            out += NeutralBlock(MtlMaterialName(name));
            continue;
        }
        out += "newmtl " + MtlMaterialName(name) + "\n";
        // An AmbientColour of 32 with factor 1.0 gives Ka 0.5.
        const float a = float(m->AmbientColour * ambientFactor / 64.0);
        out += Triple("Ka", a, a, a);
        const std::string spr = m->SprText();
        // The palette colour is used when colourTextured is set or the material has no texture
        // name (under two characters); otherwise Kd is white. A palette component of 32 gives 0.5.
        if (colourTextured || spr.size() < 2) {
            uint8_t rgb[3];
            res.GamePalette.Colour(m->Colour, rgb);  // black beyond the palette's colours
            out += Triple("Kd", float(rgb[0] / 64.0), float(rgb[1] / 64.0), float(rgb[2] / 64.0));
        } else {
            out += Triple("Kd", 1, 1, 1);
        }
        const float s = float(m->Shinniness / 64.0);
        out += Triple("Ks", s, s, s);
        out += "Ns " + Fixed(10) + "\n";
        // Padding2 is read as the transparency: 16 gives d 0.75.
        if (m->HasTransparency != 0) out += "d " + Fixed(float(1.0 - m->Padding2 / 64.0)) + "\n";
        const std::string bmpName = MtlTextureFile(spr);
        if (!bmpName.empty()) {
            out += "map_Kd ./" + bmpName + "\n";
            if (convertSprs) {
                Diagnostics why;
                const BmpConversion result =
                    IsPlainFileName(bmpName) ? ConvertSprToBmp(res, spr, BesidePath(path, bmpName), why)
                                             : BmpConversion::UnsafeName;
                if (result == BmpConversion::Written && texturesWritten) ++*texturesWritten;
                if (result != BmpConversion::Written) {
                    // A failure that left no reason is given the plain-name reason.
                    if (why.Ok()) why.Fail("\"" + bmpName + "\" is not a plain file name.");
                    // A texture that is not converted is only a remark: the MTL is still written,
                    // with its map_Kd line.
                    diag.Remark(WarningKind::NotWritten, spr + " (material " + MtlMaterialName(name) +
                                                             ") was not converted to a BMP file: " +
                                                             Clause(why.Error) + ".");
                }
            }
        }
        out += "\n";
    }

    // Surfaces whose material is not in the table are exported under "NoMaterial".
    const size_t surfaces = SurfaceCount(model);
    // At most one NoMaterial block, added only when some surface has no table entry.
    for (size_t j = 0; j < surfaces; ++j) {
        if (!SurfaceMaterial(model, model.Surfaces[j])) {
            out += NeutralBlock(kNoMaterial);
            break;
        }
    }

    return WriteFileAtomic(path, out, diag);
}

bool SaveObjFiles(const ShpModel& model, const GameResources& res, const ImportExportSettings& options,
                  const std::string& path, Diagnostics& diag, int* texturesWritten) {
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) return false;

    ObjModel obj;
    ExportObj(model, obj, scale);
    // "C:\out\ship.obj" gives "ship.obj.mtl", which names the MTL file written beside it at path +
    // ".mtl".
    obj.MaterialLibrary = FilePart(path) + ".mtl";
    const std::string mtlPath = path + ".mtl";
    const double ambient = TextToDecimal(options.AmbientScaleText);

    // Both files are tried, so that the error names every file that could not be written.
    Diagnostics mtl, objFile;
    const bool mtlWritten =
        WriteMtl(mtlPath, model, res, options.ColourTextured, ambient, options.ConvertSprs, mtl, texturesWritten);
    const bool objWritten = ObjFile().Write(obj, path, objFile);
    // Only the MTL's remarks are copied into `diag`.
    diag.List.insert(diag.List.end(), mtl.List.begin(), mtl.List.end());
    if (mtlWritten && objWritten) return true;
    // Both errors are kept, joined by a line break only when both are non-empty.
    return diag.Fail(mtl.Error + (mtl.Error.empty() || objFile.Error.empty() ? "" : "\n") + objFile.Error);
}

}  // namespace moldrake
