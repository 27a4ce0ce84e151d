// "Save glTF": the model as a glTF 2.0 asset.
//
// Geometry comes from ExportObj (the axes and scale of "Save Obj"); every drawable surface is a
// fan of triangles over its own corners, so each corner keeps its normal and texture coordinate.
// Surfaces are gathered into one primitive per material, in two meshes: what the view draws, and
// the DUMMY / AIRLOCKDOOR surfaces it never draws. Each primitive records in its extras which
// surfaces it holds, their corner counts and their SHP vertex numbers, so that "Load glTF" gives
// back the same polygons, in the same order, over the same vertices; vertices that no surface uses
// follow as points, with their numbers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/FileUtil.h"
#include "gltf/Gltf.h"
#include "gltf/TinyGltfConfig.h"
#include "pictures/Png.h"
#include "scene/SceneRules.h"

namespace moldrake {

const char kHiddenNodeName[] = "Hidden (DUMMY, AIRLOCKDOOR)";

namespace {

constexpr int kArrayBuffer = 34962;         // GL_ARRAY_BUFFER
constexpr int kElementArrayBuffer = 34963;  // GL_ELEMENT_ARRAY_BUFFER
constexpr int kLinear = 9729, kLinearMipmapNearest = 9985;
constexpr float kNeutralGrey = 0.8f;        // the colour of the MTL file's neutral block

// Palette colours are display (sRGB) values; glTF colour factors are linear.
double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// glTF text is UTF-8; names from game files are single bytes, taken as Latin-1.
std::string Utf8(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Upper(s.substr(s.size() - tail.size())) == Upper(tail);
}

// Builds the tinygltf model: one buffer, views appended 4-byte aligned.
class AssetBuilder {
public:
    tinygltf::Model Gltf;
    Bytes Data;

    int AddView(const void* bytes, size_t size, int target) {
        while (Data.size() % 4) Data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = Data.size();
        view.byteLength = size;
        view.target = target;
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        Data.insert(Data.end(), p, p + size);
        Gltf.bufferViews.push_back(view);
        return int(Gltf.bufferViews.size() - 1);
    }

    int AddAccessor(const void* bytes, size_t size, int target, int componentType, int type, size_t count) {
        tinygltf::Accessor a;
        a.bufferView = AddView(bytes, size, target);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        Gltf.accessors.push_back(a);
        return int(Gltf.accessors.size() - 1);
    }
};

// One primitive being filled: per-corner attributes and fan triangles.
struct PrimitiveData {
    std::vector<float> Positions, Normals, TexCoords;
    std::vector<uint32_t> Indices;
    bool Textured = false;
    std::vector<int> Surfaces, NumPoints, Vertices;  // the extras
};

void Normalise(float n[3]) {
    const double l = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    if (l > 0)
        for (int i = 0; i < 3; ++i) n[i] = float(n[i] / l);
}

// A stored point normal (scaled by 16384) as a glTF normal. One that is a unit normal within the
// rounding of its components is divided by 16384 and no more, well inside the tolerance of a glTF
// unit vector, so that "Load glTF" gets back the very same numbers; any other is normalised.
void StoredNormal(float n[3]) {
    const double l = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    if (std::fabs(l - 16384.0) <= 1.0) {
        for (int i = 0; i < 3; ++i) n[i] /= 16384.0f;
        return;
    }
    Normalise(n);
}

// The unit normal of a polygon (Newell's method); zero when it has no area.
void PolygonNormal(const std::vector<const float*>& points, float n[3]) {
    double s[3] = {0, 0, 0};
    for (size_t c = 0; c < points.size(); ++c) {
        const float* a = points[c];
        const float* b = points[(c + 1) % points.size()];
        s[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
        s[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
        s[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
    }
    for (int i = 0; i < 3; ++i) n[i] = float(s[i]);
    Normalise(n);
}

tinygltf::Value IntArray(const std::vector<int>& values) {
    tinygltf::Value::Array a;
    a.reserve(values.size());
    for (int v : values) a.emplace_back(v);
    return tinygltf::Value(std::move(a));
}

std::vector<double> Colour(double r, double g, double b, double a) { return {r, g, b, a}; }

// The surfaces the view never draws (DUMMY, AIRLOCKDOOR) stay unseen in other viewers too: their
// materials fully transparent (colour and texture kept), their node invisible for the viewers that
// know KHR_node_visibility. "Load glTF" reads neither, so they come back as they were.
void HideFromViewers(tinygltf::Model& g, int node, const std::vector<int>& materials) {
    for (int m : materials) {
        tinygltf::Material& material = g.materials[size_t(m)];
        material.pbrMetallicRoughness.baseColorFactor[3] = 0.0;
        material.alphaMode = "BLEND";
    }
    tinygltf::Value::Object visibility;
    visibility["visible"] = tinygltf::Value(false);
    g.nodes[size_t(node)].extensions["KHR_node_visibility"] = tinygltf::Value(std::move(visibility));
    g.extensionsUsed.push_back("KHR_node_visibility");
}

// What the surfaces lost on their way into the asset, counted.
struct SurfaceLosses {
    size_t Skipped = 0;          // fewer than 3 drawable points
    size_t Shortened = 0;        // points whose vertex numbers name no vertex
    size_t ReplacedNormals = 0;  // zero point normals written as the surface's
};

class Exporter {
public:
    Exporter(const ShpModel& model, const GameResources& res, float scale, GltfContainer container, Diagnostics& diag)
        : Model(model), Res(res), Scale(scale), Container(container), Diag(diag) {}

    bool Build(const std::string& baseName, std::vector<GltfFile>& files);

private:
    const ShpModel& Model;
    const GameResources& Res;
    float Scale;
    GltfContainer Container;
    Diagnostics& Diag;
    AssetBuilder Asset;
    std::map<std::string, int> TextureBySpr;  // upper-case SPR name -> texture, -1 when it did not load
    std::vector<GltfFile> ImageFiles;
    int NoMaterial = -1;

    void StartAsset();
    std::vector<int> AddTableMaterials();
    int Texture(const std::string& spr);
    int AddMaterial(const std::string& tableName);
    int NeutralMaterial(const std::string& name);
    void AddSurfaces(const ObjModel& obj, const std::vector<int>& entryMaterial, std::map<int, PrimitiveData>& visible,
                     std::map<int, PrimitiveData>& hidden);
    void AddSurface(const ObjModel& obj, size_t j, size_t firstCorner, const std::vector<int>& points,
                    PrimitiveData& p, SurfaceLosses& losses);
    void ReportLosses(const SurfaceLosses& losses);
    PrimitiveData LooseVertices(const ObjModel& obj, const std::map<int, PrimitiveData>& visible,
                                const std::map<int, PrimitiveData>& hidden);
    int PositionAccessor(const std::vector<float>& positions);
    void AddMesh(const char* name, std::map<int, PrimitiveData>& primitives, const PrimitiveData* loose = nullptr);
    void AddBuffer();
    bool Serialise(const std::string& baseName, std::string& text);
    void CollectFiles(const std::string& baseName, const std::string& text, std::vector<GltfFile>& files);
};

int Exporter::Texture(const std::string& spr) {
    auto found = TextureBySpr.find(Upper(spr));
    if (found != TextureBySpr.end()) return found->second;
    int& texture = TextureBySpr[Upper(spr)];
    texture = -1;

    SprImage image;
    Diagnostics why;
    Bytes png;
    if (Res.LoadSprImage(spr, image, why)) {
        int components = 3;
        const std::vector<uint8_t> pixels = SprToRgb(image, TexturePalette(image, Res.GamePalette), components);
        EncodePng(pixels, image.Width, image.Height, components, png, why);
    }
    if (!why.Ok()) {
        Diag.Remark(WarningKind::NotWritten, "The texture " + spr + " is left out: " + Clause(why.Error) +
                                                 "; its materials are exported with their colour only.");
        return texture;
    }

    tinygltf::Image gi;
    const size_t dot = spr.rfind('.');
    gi.name = Utf8(dot == std::string::npos ? spr : spr.substr(0, dot));
    gi.mimeType = "image/png";
    if (Container == GltfContainer::Separate) {
        // A PNG file beside the .gltf; a name that is no plain file name, or taken, gets a number.
        std::string file = gi.name + ".png";
        auto taken = [&](const std::string& f) {
            for (const GltfFile& g : ImageFiles)
                if (Upper(g.Name) == Upper(f)) return true;
            return false;
        };
        if (!IsPlainFileName(file) || taken(file)) file = "texture" + std::to_string(Asset.Gltf.images.size()) + ".png";
        gi.uri = Utf8(file);
        ImageFiles.push_back({file, std::move(png)});
    } else {
        gi.bufferView = Asset.AddView(png.data(), png.size(), 0);
    }
    Asset.Gltf.images.push_back(gi);

    if (Asset.Gltf.samplers.empty()) {
        tinygltf::Sampler sampler;  // as the view: mipmaps, linear; repeat
        sampler.magFilter = kLinear;
        sampler.minFilter = kLinearMipmapNearest;
        Asset.Gltf.samplers.push_back(sampler);
    }
    tinygltf::Texture t;
    t.sampler = 0;
    t.source = int(Asset.Gltf.images.size() - 1);
    t.name = gi.name;
    Asset.Gltf.textures.push_back(t);
    texture = int(Asset.Gltf.textures.size() - 1);
    return texture;
}

int Exporter::NeutralMaterial(const std::string& name) {
    tinygltf::Material m;
    m.name = Utf8(name);
    m.pbrMetallicRoughness.baseColorFactor = Colour(kNeutralGrey, kNeutralGrey, kNeutralGrey, 1);
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = 1;
    Asset.Gltf.materials.push_back(m);
    return int(Asset.Gltf.materials.size() - 1);
}

// The material of a table entry: the library record's colour as the view computes it, its
// texture, and blending for the materials the view draws translucent.
int Exporter::AddMaterial(const std::string& tableName) {
    const std::string name = MtlMaterialName(tableName);
    const MatMaterial* record = Res.FindMaterial(tableName);
    if (!record) return NeutralMaterial(name);

    const GlColours colours = ComputeGlColours(*record, Res.GamePalette);
    const bool translucent = IsTranslucentAlpha(colours.diffuse[3]);
    const std::string spr = record->SprText();
    const int texture = spr.size() >= 2 ? Texture(spr) : -1;

    tinygltf::Material m;
    m.name = Utf8(name);
    auto& pbr = m.pbrMetallicRoughness;
    const double alpha = translucent ? colours.diffuse[3] : 1.0;
    if (texture >= 0) {
        // Textured: white under the texture, as the view draws it.
        pbr.baseColorFactor = Colour(1, 1, 1, alpha);
        pbr.baseColorTexture.index = texture;
    } else {
        pbr.baseColorFactor = Colour(SrgbToLinear(colours.diffuse[0]), SrgbToLinear(colours.diffuse[1]),
                                     SrgbToLinear(colours.diffuse[2]), alpha);
    }
    pbr.metallicFactor = 0;
    // Shinier materials a little glossier; no game material is metal.
    pbr.roughnessFactor = 1.0 - 0.5 * colours.specularLevel;
    if (translucent) {
        m.alphaMode = "BLEND";
        m.doubleSided = true;  // the view draws translucent surfaces without culling
    }
    Asset.Gltf.materials.push_back(m);
    return int(Asset.Gltf.materials.size() - 1);
}

// Positions with the bounds glTF asks of them.
int Exporter::PositionAccessor(const std::vector<float>& positions) {
    const size_t vertices = positions.size() / 3;
    const int position = Asset.AddAccessor(positions.data(), positions.size() * 4, kArrayBuffer,
                                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
    tinygltf::Accessor& pa = Asset.Gltf.accessors[size_t(position)];
    pa.minValues = {positions[0], positions[1], positions[2]};
    pa.maxValues = pa.minValues;
    for (size_t i = 0; i < vertices; ++i)
        for (int k = 0; k < 3; ++k) {
            pa.minValues[size_t(k)] = std::min<double>(pa.minValues[size_t(k)], positions[i * 3 + size_t(k)]);
            pa.maxValues[size_t(k)] = std::max<double>(pa.maxValues[size_t(k)], positions[i * 3 + size_t(k)]);
        }
    return position;
}

void Exporter::AddMesh(const char* name, std::map<int, PrimitiveData>& primitives, const PrimitiveData* loose) {
    if (primitives.empty() && !loose) return;
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (auto& [material, p] : primitives) {
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.material = material;
        const size_t vertices = p.Positions.size() / 3;

        prim.attributes["POSITION"] = PositionAccessor(p.Positions);
        prim.attributes["NORMAL"] = Asset.AddAccessor(p.Normals.data(), p.Normals.size() * 4, kArrayBuffer,
                                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
        if (p.Textured)
            prim.attributes["TEXCOORD_0"] =
                Asset.AddAccessor(p.TexCoords.data(), p.TexCoords.size() * 4, kArrayBuffer,
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, vertices);

        // 16-bit indices where they fit (65535 itself is reserved).
        if (vertices <= 65535) {
            std::vector<uint16_t> small(p.Indices.begin(), p.Indices.end());
            prim.indices = Asset.AddAccessor(small.data(), small.size() * 2, kElementArrayBuffer,
                                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, small.size());
        } else {
            prim.indices = Asset.AddAccessor(p.Indices.data(), p.Indices.size() * 4, kElementArrayBuffer,
                                             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                             p.Indices.size());
        }

        tinygltf::Value::Object record;
        record["Surfaces"] = IntArray(p.Surfaces);
        record["NumPoints"] = IntArray(p.NumPoints);
        record["Vertices"] = IntArray(p.Vertices);
        tinygltf::Value::Object extras;
        extras["moldrake"] = tinygltf::Value(std::move(record));
        prim.extras = tinygltf::Value(std::move(extras));
        mesh.primitives.push_back(std::move(prim));
    }
    if (loose) {
        // Last, the vertices no surface uses (a modder's marks, or points the game reads by
        // number): points that keep their numbers, so that they come back where they were.
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_POINTS;
        // An untextured material the mesh has anyway: an importer that makes a slot per material
        // of a mesh (Blender) then makes no empty one for the points.
        for (const auto& entry : primitives)
            if (Asset.Gltf.materials[size_t(entry.first)].pbrMetallicRoughness.baseColorTexture.index < 0) {
                prim.material = entry.first;
                break;
            }
        prim.attributes["POSITION"] = PositionAccessor(loose->Positions);
        tinygltf::Value::Object record;
        record["Vertices"] = IntArray(loose->Vertices);
        tinygltf::Value::Object extras;
        extras["moldrake"] = tinygltf::Value(std::move(record));
        prim.extras = tinygltf::Value(std::move(extras));
        mesh.primitives.push_back(std::move(prim));
    }
    Asset.Gltf.meshes.push_back(std::move(mesh));
    tinygltf::Node node;
    node.name = name;
    node.mesh = int(Asset.Gltf.meshes.size() - 1);
    Asset.Gltf.nodes.push_back(node);
    Asset.Gltf.scenes[0].nodes.push_back(int(Asset.Gltf.nodes.size() - 1));
}

void Exporter::StartAsset() {
    tinygltf::Model& g = Asset.Gltf;
    g.asset.version = "2.0";
    g.asset.generator = "Moldrake";
    g.scenes.resize(1);
    g.defaultScene = 0;
}

// One glTF material per table entry, in the table's order.
std::vector<int> Exporter::AddTableMaterials() {
    const size_t tableSize = std::min<size_t>(Model.NumMaterials, Model.Materials.size());
    std::vector<int> entryMaterial(tableSize);
    for (size_t i = 0; i < tableSize; ++i) entryMaterial[i] = AddMaterial(Model.Materials[i].NameText());
    return entryMaterial;
}

// Every drawable surface into the primitive of its material: among what the view draws, or
// among the DUMMY / AIRLOCKDOOR surfaces it never draws.
void Exporter::AddSurfaces(const ObjModel& obj, const std::vector<int>& entryMaterial,
                           std::map<int, PrimitiveData>& visible, std::map<int, PrimitiveData>& hidden) {
    const size_t surfaces = std::min<size_t>(Model.NumSurfaces, Model.Surfaces.size());
    size_t firstCorner = 0;  // of the surface, in ExportObj's per-corner lists
    SurfaceLosses losses;
    for (size_t j = 0; j < surfaces; firstCorner += Model.Surfaces[j].NumPoints, ++j) {
        const ShpSurface& s = Model.Surfaces[j];
        const std::vector<int> points = DrawablePoints(Model, s);
        if (points.empty()) {
            ++losses.Skipped;
            continue;
        }
        if (points.size() < s.NumPoints) ++losses.Shortened;

        int material;
        const int entry = Model.FindMaterialById(s.Material);
        const bool hasEntry = entry >= 0 && size_t(entry) < entryMaterial.size();
        if (hasEntry) {
            material = entryMaterial[size_t(entry)];
        } else {
            if (NoMaterial < 0) NoMaterial = NeutralMaterial(kNoMaterial);
            material = NoMaterial;
        }
        const bool isHidden = hasEntry && IsHiddenMaterialName(Model.Materials[size_t(entry)].NameText());
        AddSurface(obj, j, firstCorner, points, (isHidden ? hidden : visible)[material], losses);
    }
    ReportLosses(losses);
}

// Surface `j` as a fan of triangles over its own corners, each keeping its normal and texture
// coordinate.
void Exporter::AddSurface(const ObjModel& obj, size_t j, size_t firstCorner, const std::vector<int>& points,
                          PrimitiveData& p, SurfaceLosses& losses) {
    const ShpSurface& s = Model.Surfaces[j];
    if (s.HasTextureCoords()) p.Textured = true;

    const uint32_t base = uint32_t(p.Positions.size() / 3);
    std::vector<const float*> corners;
    for (int k : points) {
        const uint16_t v = s.Indices[size_t(k)];
        corners.push_back(&obj.Positions[size_t(v) * 3]);
        p.Positions.insert(p.Positions.end(), corners.back(), corners.back() + 3);
        p.Vertices.push_back(v);
    }
    float faceNormal[3] = {0, 0, 0};
    PolygonNormal(corners, faceNormal);
    if (faceNormal[0] == 0 && faceNormal[1] == 0 && faceNormal[2] == 0) faceNormal[1] = 1;
    for (int k : points) {
        const size_t c = firstCorner + size_t(k);
        float n[3] = {obj.Normals[c * 3], obj.Normals[c * 3 + 1], obj.Normals[c * 3 + 2]};
        StoredNormal(n);
        if (n[0] == 0 && n[1] == 0 && n[2] == 0) {
            // glTF normals are unit vectors: a zero point normal takes the surface's.
            std::copy(faceNormal, faceNormal + 3, n);
            ++losses.ReplacedNormals;
        }
        p.Normals.insert(p.Normals.end(), n, n + 3);
        // OBJ counts v upwards from the bottom row, glTF downwards from the top row.
        p.TexCoords.push_back(obj.TexCoords[c * 2]);
        p.TexCoords.push_back(1.0f - obj.TexCoords[c * 2 + 1]);
    }
    for (uint32_t k = 1; k + 1 < points.size(); ++k) p.Indices.insert(p.Indices.end(), {base, base + k, base + k + 1});
    p.Surfaces.push_back(int(j));
    p.NumPoints.push_back(int(points.size()));
}

void Exporter::ReportLosses(const SurfaceLosses& losses) {
    if (losses.Skipped)
        Diag.Remark(WarningKind::NotWritten,
                    Plural(losses.Skipped, "surface", "surfaces") + " with fewer than 3 drawable points " +
                        (losses.Skipped == 1 ? "was" : "were") + " left out.",
                    losses.Skipped);
    if (losses.Shortened)
        Diag.Remark(WarningKind::NotWritten,
                    Plural(losses.Shortened, "surface", "surfaces") + " lost points whose vertex numbers name no vertex.",
                    losses.Shortened);
    if (losses.ReplacedNormals)
        Diag.Remark(WarningKind::Other,
                    Plural(losses.ReplacedNormals, "zero point normal was", "zero point normals were") +
                        " written as the surface's normal.",
                    losses.ReplacedNormals);
}

// The vertices that no written surface uses, with their numbers.
PrimitiveData Exporter::LooseVertices(const ObjModel& obj, const std::map<int, PrimitiveData>& visible,
                                      const std::map<int, PrimitiveData>& hidden) {
    std::vector<bool> used(obj.NumPositions(), false);
    for (const auto* group : {&visible, &hidden})
        for (const auto& entry : *group)
            for (int v : entry.second.Vertices) used[size_t(v)] = true;
    PrimitiveData loose;
    for (size_t v = 0; v < used.size(); ++v) {
        if (used[v]) continue;
        loose.Positions.insert(loose.Positions.end(), &obj.Positions[v * 3], &obj.Positions[v * 3 + 3]);
        loose.Vertices.push_back(int(v));
    }
    return loose;
}

void Exporter::AddBuffer() {
    if (Asset.Data.empty()) return;
    tinygltf::Buffer buffer;
    buffer.data = Asset.Data;
    Asset.Gltf.buffers.push_back(std::move(buffer));
}

// The .glb or .gltf text; a separate .gltf points its buffer at the .bin file.
bool Exporter::Serialise(const std::string& baseName, std::string& text) {
    tinygltf::Model& g = Asset.Gltf;
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // tinygltf's and the JSON library's own messages are not passed on.
    const char* failed = "The glTF data of the model could not be put together.";
    try {
        if (!writer.WriteGltfSceneToStream(&g, out, true, Container == GltfContainer::Binary))
            return Diag.Fail(failed);
        text = out.str();
        if (Container == GltfContainer::Separate && !g.buffers.empty()) {
            // tinygltf writes the buffer as a data URI; point it at the .bin file instead.
            nlohmann::json json = nlohmann::json::parse(text);
            json["buffers"][0]["uri"] = Utf8(baseName) + ".bin";
            text = json.dump(2);
        }
    } catch (const std::exception&) {
        return Diag.Fail(failed);
    }
    return true;
}

// The files of the asset, the .glb or .gltf first.
void Exporter::CollectFiles(const std::string& baseName, const std::string& text, std::vector<GltfFile>& files) {
    files.clear();
    if (Container == GltfContainer::Binary) {
        files.push_back({baseName + ".glb", Bytes(text.begin(), text.end())});
        return;
    }
    files.push_back({baseName + ".gltf", Bytes(text.begin(), text.end())});
    if (Container == GltfContainer::Separate) {
        if (!Asset.Gltf.buffers.empty()) files.push_back({baseName + ".bin", Asset.Data});
        for (GltfFile& f : ImageFiles) files.push_back(std::move(f));
    }
}

bool Exporter::Build(const std::string& baseName, std::vector<GltfFile>& files) {
    StartAsset();
    // The geometry of "Save Obj": positions per vertex, texture coordinates and normals per corner.
    ObjModel obj;
    ExportObj(Model, obj, Scale);
    const std::vector<int> entryMaterial = AddTableMaterials();
    std::map<int, PrimitiveData> visible, hidden;
    AddSurfaces(obj, entryMaterial, visible, hidden);
    const PrimitiveData loose = LooseVertices(obj, visible, hidden);
    AddMesh("SHPObject", visible, loose.Vertices.empty() ? nullptr : &loose);
    AddMesh(kHiddenNodeName, hidden);
    if (!hidden.empty()) {
        std::vector<int> materials;
        for (const auto& entry : hidden) materials.push_back(entry.first);
        HideFromViewers(Asset.Gltf, int(Asset.Gltf.nodes.size() - 1), materials);
    }
    AddBuffer();
    std::string text;
    if (!Serialise(baseName, text)) return false;
    CollectFiles(baseName, text, files);
    return true;
}

}  // namespace

bool BuildGltf(const ShpModel& model, const GameResources& res, float scale, GltfContainer container,
               const std::string& baseName, std::vector<GltfFile>& files, Diagnostics& diag) {
    return Exporter(model, res, scale, container, diag).Build(baseName, files);
}

bool SaveGltfFiles(const ShpModel& model, const GameResources& res, const ImportExportSettings& options,
                   const std::string& path, Diagnostics& diag) {
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) return false;
    const bool binary = EndsWithNoCase(path, ".glb");
    std::string name = BaseName(path);
    if (binary || EndsWithNoCase(name, ".gltf")) name = name.substr(0, name.rfind('.'));
    if (name.empty()) return diag.Fail("\"" + path + "\" names no file.");

    std::vector<GltfFile> files;
    if (!BuildGltf(model, res, scale, binary ? GltfContainer::Binary : GltfContainer::Separate, name, files, diag))
        return false;
    // The chosen path for the main file, as given, written last; the others beside it.
    const std::string dir = DirName(path);
    for (size_t n = 1; n <= files.size(); ++n) {
        const size_t i = n % files.size();
        const std::string target =
            i == 0 ? path : dir.empty() ? files[i].Name : (dir.back() == '/' ? dir : dir + "/") + files[i].Name;
        if (!WriteFileAtomic(target, files[i].Data, diag)) return false;
    }
    return true;
}

}  // namespace moldrake
