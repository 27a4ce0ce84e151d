// "Load glTF": the meshes of the default scene as an ObjModel, converted by ImportObj.
//
// tinygltf parses the container; everything the conversion reads from it (accessors, buffer
// views, node indices, the node tree) is checked here against what the file holds before it is
// read. Triangles, strips and fans become triangles; a primitive written by "Save glTF" carries
// its surfaces in its extras and gives back those polygons, in their order, over their vertices.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "gltf/Gltf.h"
#include "gltf/TinyGltfConfig.h"
#include "pictures/ColourSpace.h"

namespace moldrake {

namespace {

constexpr size_t kMaxVertices = 65535;
constexpr size_t kMaxSurfaces = 65535;
constexpr size_t kMaxCorners = 255;
// Accessors without a buffer view are zeros of any count: no more than this many are made.
constexpr size_t kMaxZeroElements = size_t(1) << 24;
constexpr uintmax_t kMaxExternalFile = uintmax_t(1) << 30;

using Matrix = std::array<double, 16>;  // column-major, as glTF stores it
const Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[size_t(k * 4 + r)] * b[size_t(c * 4 + k)];
            m[size_t(c * 4 + r)] = sum;
        }
    return m;
}

// The node's local transform: its matrix, or translation * rotation * scale.
Matrix LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix m;
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    Matrix m = kIdentity;
    if (node.rotation.size() == 4) {
        const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        m = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
             2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
             2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
             0,                       0,                       0,                       1};
    }
    if (node.scale.size() == 3)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m[size_t(c * 4 + r)] *= node.scale[size_t(c)];
    if (node.translation.size() == 3)
        for (int r = 0; r < 3; ++r) m[size_t(12 + r)] = node.translation[size_t(r)];
    return m;
}

double Determinant3(const Matrix& m) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// The cofactor matrix of the upper 3x3: transforms normals (up to a factor, removed by normalising).
std::array<double, 9> NormalMatrix(const Matrix& m) {
    auto a = [&](int r, int c) { return m[size_t(c * 4 + r)]; };
    std::array<double, 9> n{};  // row-major
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            n[size_t(r * 3 + c)] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    return n;
}

// Reads accessors after checking them against their buffer view and buffer.
class AccessorReader {
public:
    explicit AccessorReader(const tinygltf::Model& g) : G(g) {}

    // Reads accessor `index` as `components` numbers per element (normalised integers as
    // fractions). False with `why` when the accessor is unusable.
    bool Read(int index, int components, std::vector<double>& out, std::string& why) const {
        out.clear();
        if (index < 0 || size_t(index) >= G.accessors.size()) return Fail(why, "names no accessor");
        const tinygltf::Accessor& a = G.accessors[size_t(index)];
        const int type = components == 1 ? TINYGLTF_TYPE_SCALAR : components == 2 ? TINYGLTF_TYPE_VEC2
                                                                                   : TINYGLTF_TYPE_VEC3;
        if (a.type != type)
            return Fail(why, "accessor " + std::to_string(index) + " holds " + TypeName(a.type) + ", not " +
                                 TypeName(type));
        const size_t size = ComponentSize(a.componentType);
        if (size == 0)
            return Fail(why, "accessor " + std::to_string(index) + " has the unknown component type " +
                                 std::to_string(a.componentType));
        if (a.sparse.isSparse) return Fail(why, "accessor " + std::to_string(index) + " is sparse (not supported)");
        const size_t count = a.count;
        if (a.bufferView < 0) {
            // No buffer view: all zeros.
            if (count > kMaxZeroElements)
                return Fail(why, "accessor " + std::to_string(index) + " has " + std::to_string(count) + " elements");
            out.assign(count * size_t(components), 0.0);
            return true;
        }
        if (size_t(a.bufferView) >= G.bufferViews.size())
            return Fail(why, "accessor " + std::to_string(index) + " names no buffer view");
        const tinygltf::BufferView& v = G.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= G.buffers.size())
            return Fail(why, "buffer view " + std::to_string(a.bufferView) + " names no buffer");
        const size_t bufferSize = G.buffers[size_t(v.buffer)].data.size();
        if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset)
            return Fail(why, "buffer view " + std::to_string(a.bufferView) + " runs past the end of its buffer");
        const size_t element = size * size_t(components);
        const size_t stride = v.byteStride ? v.byteStride : element;
        if (stride < element)
            return Fail(why, "buffer view " + std::to_string(a.bufferView) + " has a stride shorter than an element");
        if (count > 0) {
            const bool fits = a.byteOffset <= v.byteLength && element <= v.byteLength - a.byteOffset &&
                              (count - 1) <= (v.byteLength - a.byteOffset - element) / stride;
            if (!fits)
                return Fail(why, "accessor " + std::to_string(index) + " (" + std::to_string(count) +
                                     " elements) runs past the end of buffer view " + std::to_string(a.bufferView));
        }
        const uint8_t* base = G.buffers[size_t(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
        out.resize(count * size_t(components));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * size_t(components) + size_t(c)] =
                    Component(base + i * stride + size_t(c) * size, a.componentType, a.normalized);
        return true;
    }

    size_t Count(int index) const {
        return index >= 0 && size_t(index) < G.accessors.size() ? G.accessors[size_t(index)].count : 0;
    }

private:
    const tinygltf::Model& G;

    static bool Fail(std::string& why, const std::string& text) {
        why = text;
        return false;
    }
    static std::string TypeName(int type) {
        switch (type) {
        case TINYGLTF_TYPE_SCALAR: return "scalars";
        case TINYGLTF_TYPE_VEC2: return "2-vectors";
        case TINYGLTF_TYPE_VEC3: return "3-vectors";
        case TINYGLTF_TYPE_VEC4: return "4-vectors";
        default: return "matrices";
        }
    }
    static size_t ComponentSize(int type) {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
        }
    }
    static double Component(const uint8_t* p, int type, bool normalized) {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const double v = int8_t(p[0]);
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }
};

// The external files an asset names (its buffers): regular files of sane size in its folder, none
// at all when the asset came without a folder. What went wrong with one is kept as a sentence,
// since tinygltf's own message is not for the user.
struct ExternalFiles {
    bool HasFolder = false;
    std::string Problem;  // about the first file that could not be read
};

void NoteProblem(void* user, const std::string& sentence) {
    std::string& problem = static_cast<ExternalFiles*>(user)->Problem;
    if (problem.empty()) problem = sentence;
}

bool FileExistsHere(const std::string& path, void* user) {
    const auto* files = static_cast<const ExternalFiles*>(user);
    std::error_code ec;
    if (files->HasFolder && std::filesystem::is_regular_file(FsPath(path), ec)) return true;
    NoteProblem(user, files->HasFolder ? "it needs the file " + BaseName(path) + ", which is not beside it"
                                       : "it needs the file " + BaseName(path) +
                                             ", which cannot be read: the data came without a folder");
    return false;
}
std::string SamePath(const std::string& path, void*) { return path; }
bool ReadRegularFile(std::vector<unsigned char>* out, std::string*, const std::string& path, void* user) {
    const std::string needs = "it needs the file " + BaseName(path) + ", which ";
    std::error_code ec;
    if (!static_cast<const ExternalFiles*>(user)->HasFolder || !std::filesystem::is_regular_file(FsPath(path), ec)) {
        NoteProblem(user, needs + "is not a regular file");
        return false;
    }
    if (std::filesystem::file_size(FsPath(path), ec) > kMaxExternalFile || ec) {
        NoteProblem(user, needs + "is larger than 1 GiB");
        return false;
    }
    Diagnostics reading;
    if (ReadWholeFile(path, *out, reading)) return true;
    NoteProblem(user, needs + "cannot be read");
    return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Images are not decoded here: their bytes, as the file holds them, are kept (in `image`, marked
// `as_is`) for the textures of records made of the file's materials.
bool KeepImageUndecoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                        const unsigned char* bytes, int size, void*) {
    if (image && bytes && size > 0) {
        image->image.assign(bytes, bytes + size);
        image->as_is = true;
    }
    return true;
}

// Names as the model holds them: single bytes. UTF-8 for U+0080 to U+00FF (as "Save glTF"
// writes bytes above 127) becomes that byte again; everything else is kept as it is.
std::string Latin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if ((c == 0xC2 || c == 0xC3) && (next & 0xC0) == 0x80) {
            out += char(((c & 0x03) << 6) | (next & 0x3F));
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The text after `key` in `text` up to the first of `stops` (or the line's end); empty when
// `key` is not there.
std::string After(const std::string& text, const std::string& key, const char* stops = "\n") {
    const size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return text.substr(start, text.find_first_of(stops, start) - start);
}

// Why tinygltf refused the data, as a sentence about the file: its messages are told in our words,
// with what they name (a property, a file, a place in the JSON text) kept.
std::string RefusalReason(const std::string& err, const ExternalFiles& files, const uint8_t* data, size_t size,
                          bool binary) {
    auto has = [&err](const char* part) { return err.find(part) != std::string::npos; };
    const std::string notGltf = "it is not a glTF file: ";
    const std::string damaged = std::string(binary ? "it is a damaged binary glTF file: " : "it is a damaged glTF file: ");
    if (has("File size mismatch")) {
        return "its buffer file " + BaseName(After(err, "File size mismatch : ", ",\n")) + " holds " +
               After(err, "but got ") + " bytes, not the " + After(err, "requestedBytes ", ", \n") + " its buffer says";
    }
    if (has("File is empty")) return "its buffer file " + BaseName(After(err, "File is empty : ")) + " is empty";
    if (!files.Problem.empty() && (has("File ") || has("external"))) return files.Problem;
    if (has("JSON string too short")) return notGltf + "it is too short to hold a glTF asset";
    if (has("json.exception") || has("Failed to parse JSON")) {
        size_t first = 0;
        while (first < size && std::isspace(data[first])) ++first;
        if (!binary && (first == size || (data[first] != '{' && data[first] != '[')))
            return notGltf + "it is neither a binary glTF nor JSON text";
        const std::string line = After(err, "at line ", ","), column = After(err, "column ", ":");
        const std::string where = line.empty() || column.empty() ? "" : " at line " + line + ", column " + column;
        return binary ? damaged + "its JSON chunk is broken" + where : notGltf + "its JSON text is broken" + where;
    }
    if (has("Root element is not a JSON object")) return notGltf + "its JSON text is not an object";
    if (has("\"asset\" object not found")) return notGltf + "it has no \"asset\" object";
    if (has("object not found in .gltf")) return damaged + "it has no \"" + After(err, "\"", "\"") + "\" list";
    if (has("property is missing")) return damaged + "the property \"" + After(err, "'", "'") + "\" is missing";
    if (has("property is not") || has("value is not"))
        return damaged + "the property \"" + After(err, "'", "'") + "\" holds a value of the wrong kind";
    if (has("does not contain an JSON object"))
        return damaged + "the list \"" + After(err, "`", "'") + "\" holds something other than objects";
    if (has("Failed to decode 'uri'")) return damaged + "the data URI of a buffer cannot be decoded";
    if (has("'uri' is missing")) return damaged + "a buffer names no data";
    if (has("Invalid `byteLength'")) return damaged + "a buffer is longer than the binary chunk that holds it";
    if (has("empty BIN chunk")) return damaged + "a buffer is meant to be the binary chunk, which is missing";
    if (has("accessor")) return damaged + "a primitive names an accessor that the file does not have";
    if (binary) return damaged + "its chunks are not laid out as binary glTF lays them out";
    return damaged + "it does not hold what glTF 2.0 asks of a file";
}

// Extensions that change geometry and are refused by name; required ones that only concern
// looks are accepted, since the model keeps no looks.
bool AcceptedRequiredExtension(const std::string& name) {
    if (name == "KHR_mesh_quantization") return true;  // integer attributes: read like any accessor
    for (const char* prefix : {"KHR_materials_", "KHR_texture_", "EXT_texture_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// The surfaces that "Save glTF" recorded for a primitive; empty when there are none or they do
// not match the primitive's triangles.
struct SurfaceRecord {
    std::vector<int> Surfaces, NumPoints, Vertices;
};

bool IntList(const tinygltf::Value& object, const char* key, int limit, std::vector<int>& out) {
    if (!object.Has(key)) return false;
    const tinygltf::Value& list = object.Get(key);
    if (!list.IsArray()) return false;
    out.clear();
    for (size_t i = 0; i < list.ArrayLen(); ++i) {
        const tinygltf::Value& v = list.Get(int(i));
        if (!v.IsNumber()) return false;
        const double d = v.GetNumberAsDouble();
        if (!(d >= 0 && d <= limit) || d != std::floor(d)) return false;
        out.push_back(int(d));
    }
    return true;
}

bool ReadSurfaceRecord(const tinygltf::Value& extras, SurfaceRecord& r) {
    if (!extras.IsObject() || !extras.Has("moldrake")) return false;
    const tinygltf::Value& m = extras.Get("moldrake");
    return m.IsObject() && IntList(m, "Surfaces", 65535, r.Surfaces) && IntList(m, "NumPoints", 255, r.NumPoints) &&
           IntList(m, "Vertices", 65535, r.Vertices) && r.Surfaces.size() == r.NumPoints.size();
}

// The numbers of the vertices that a points primitive written by "Save glTF" holds.
bool ReadLooseRecord(const tinygltf::Value& extras, std::vector<int>& numbers) {
    if (!extras.IsObject() || !extras.Has("moldrake")) return false;
    const tinygltf::Value& m = extras.Get("moldrake");
    return m.IsObject() && !m.Has("Surfaces") && IntList(m, "Vertices", 65535, numbers);
}

// One face on its way into the ObjModel.
struct Face {
    uint64_t Order;         // surface number from the record, or after all of them in file order
    int Material;           // glTF material, -1 for none
    std::vector<int> Corners;  // into the corner list
};

// One corner: where it is and what it carries.
struct Corner {
    std::array<float, 3> Position;
    int Vertex;  // SHP vertex number from the record, -1 when there is none
    std::array<float, 3> Normal;
    bool HasNormal;
    std::array<float, 2> TexCoord;  // glTF orientation
    bool HasTexCoord;
};

// A point in world space.
std::array<float, 3> Transform(const Matrix& world, const double* x) {
    std::array<float, 3> p;
    for (int r = 0; r < 3; ++r)
        p[size_t(r)] = float(world[size_t(r)] * x[0] + world[size_t(4 + r)] * x[1] + world[size_t(8 + r)] * x[2] +
                             world[size_t(12 + r)]);
    return p;
}

// The vertex data of one primitive, read and checked.
struct VertexData {
    std::vector<double> Positions, Normals, TexCoords, Indices;
    size_t Vertices = 0;
};

// The polygons of one primitive, with the place of each face in the model's order.
struct Polygons {
    std::vector<std::vector<size_t>> List;
    std::vector<uint64_t> Order;
    SurfaceRecord Record;
    bool Recorded = false;  // the surfaces recorded by "Save glTF", with their vertex numbers
};

class Importer {
public:
    Importer(const tinygltf::Model& g, Diagnostics& diag) : G(g), Accessors(g), Diag(diag) {}

    bool Run(ObjModel& obj);

private:
    const tinygltf::Model& G;
    AccessorReader Accessors;
    Diagnostics& Diag;
    std::vector<Corner> Corners;
    std::vector<Face> Faces;
    std::map<std::string, size_t> Dropped;  // what was left out -> how often
    uint64_t Unrecorded = 0;

    bool Node(int index, const Matrix& parent, std::vector<bool>& seen, int depth);
    bool Primitive(int mesh, int number, const Matrix& world);
    bool LoosePoints(const tinygltf::Primitive& prim, const Matrix& world);
    bool CheckPrimitive(const tinygltf::Primitive& prim, std::string& why);
    bool ReadVertexData(const tinygltf::Primitive& prim, VertexData& data, std::string& why);
    std::vector<std::array<size_t, 3>> Triangles(int mode, const std::vector<double>& indices);
    Polygons MakePolygons(const tinygltf::Primitive& prim, const std::vector<std::array<size_t, 3>>& triangles,
                          size_t vertices);
    bool AddFaces(const tinygltf::Primitive& prim, const VertexData& data, Polygons& polygons, const Matrix& world,
                  std::string& why);
    void AddVertices(ObjModel& obj, std::vector<size_t>& positionOfCorner);
    void AddGroups(ObjModel& obj, const std::vector<size_t>& positionOfCorner);
};

bool Importer::Node(int index, const Matrix& parent, std::vector<bool>& seen, int depth) {
    if (index < 0 || size_t(index) >= G.nodes.size())
        return Diag.Fail("the scene names node " + std::to_string(index) + ", which the file does not have");
    if (seen[size_t(index)] || depth > 1000)
        return Diag.Fail("node " + std::to_string(index) + " is met twice: the nodes do not form a tree");
    seen[size_t(index)] = true;
    const tinygltf::Node& node = G.nodes[size_t(index)];
    const Matrix world = Multiply(parent, LocalMatrix(node));
    if (node.skin >= 0) ++Dropped["skins (meshes are taken in their rest pose)"];
    if (node.mesh >= 0) {
        if (size_t(node.mesh) >= G.meshes.size())
            return Diag.Fail("node " + std::to_string(index) + " names mesh " + std::to_string(node.mesh) +
                             ", which the file does not have");
        const tinygltf::Mesh& mesh = G.meshes[size_t(node.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
            if (!Primitive(node.mesh, int(p), world)) return false;
    }
    for (int child : node.children)
        if (!Node(child, world, seen, depth + 1)) return false;
    return true;
}

// One primitive: its vertex data read and checked, its triangles made polygons, the polygons
// added as faces in world space.
bool Importer::Primitive(int meshIndex, int number, const Matrix& world) {
    const tinygltf::Primitive& prim = G.meshes[size_t(meshIndex)].primitives[size_t(number)];
    std::string why;
    auto refuse = [&] {
        return Diag.Fail("mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(number) + ": " + why);
    };
    if (LoosePoints(prim, world)) return true;
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        prim.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        ++Dropped["primitives of points or lines"];
        return true;
    }
    VertexData data;
    if (!CheckPrimitive(prim, why) || !ReadVertexData(prim, data, why)) return refuse();
    Polygons polygons = MakePolygons(prim, Triangles(prim.mode, data.Indices), data.Vertices);
    if (Faces.size() + polygons.List.size() > kMaxSurfaces)
        return Diag.Fail("the scene has more than " + std::to_string(kMaxSurfaces) + " faces; a model holds at most " +
                         std::to_string(kMaxSurfaces) + " surfaces");
    return AddFaces(prim, data, polygons, world, why) || refuse();
}

// "Save glTF" writes the vertices no surface uses as points with their numbers: they come back
// as corners of no face. False when the primitive is not such a record.
bool Importer::LoosePoints(const tinygltf::Primitive& prim, const Matrix& world) {
    if (prim.mode != TINYGLTF_MODE_POINTS || prim.indices >= 0) return false;
    std::vector<int> numbers;
    const auto position = prim.attributes.find("POSITION");
    std::vector<double> points;
    std::string why;
    if (!ReadLooseRecord(prim.extras, numbers) || position == prim.attributes.end() ||
        !Accessors.Read(position->second, 3, points, why) || points.size() != numbers.size() * 3)
        return false;
    for (size_t i = 0; i < numbers.size(); ++i) {
        Corner c{};
        c.Position = Transform(world, &points[i * 3]);
        c.Vertex = numbers[i];
        Corners.push_back(c);
    }
    return true;
}

// The material a primitive names must exist; what it carries beyond what a model keeps is noted
// as left out.
bool Importer::CheckPrimitive(const tinygltf::Primitive& prim, std::string& why) {
    if (prim.material >= int(G.materials.size())) {
        why = "names material " + std::to_string(prim.material) + ", which the file does not have";
        return false;
    }
    if (!prim.targets.empty()) ++Dropped["morph targets"];
    for (const auto& entry : prim.attributes) {
        const std::string& attribute = entry.first;
        if (attribute == "POSITION" || attribute == "NORMAL" || attribute == "TEXCOORD_0" || attribute == "TANGENT")
            continue;
        ++Dropped["the vertex attribute " + attribute];
    }
    return true;
}

// Positions, normals, texture coordinates and indices (made up in order when there are none),
// every index naming a vertex.
bool Importer::ReadVertexData(const tinygltf::Primitive& prim, VertexData& data, std::string& why) {
    auto attribute = [&](const char* key) {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    auto fail = [&](const std::string& text) {
        why = text;
        return false;
    };
    const int positionAccessor = attribute("POSITION");
    if (positionAccessor < 0) return fail("it has no positions");
    if (!Accessors.Read(positionAccessor, 3, data.Positions, why)) return fail("positions: " + why);
    data.Vertices = data.Positions.size() / 3;
    if (attribute("NORMAL") >= 0 && !Accessors.Read(attribute("NORMAL"), 3, data.Normals, why))
        return fail("normals: " + why);
    if (attribute("TEXCOORD_0") >= 0 && !Accessors.Read(attribute("TEXCOORD_0"), 2, data.TexCoords, why))
        return fail("texture coordinates: " + why);
    if ((!data.Normals.empty() && data.Normals.size() / 3 != data.Vertices) ||
        (!data.TexCoords.empty() && data.TexCoords.size() / 2 != data.Vertices))
        return fail("its attributes have different numbers of elements");

    if (prim.indices >= 0) {
        if (!Accessors.Read(prim.indices, 1, data.Indices, why)) return fail("indices: " + why);
        for (double i : data.Indices)
            if (!(i < double(data.Vertices)))
                return fail("index " + std::to_string(uint64_t(i)) + " names no vertex; there are " +
                            std::to_string(data.Vertices));
    } else {
        data.Indices.resize(data.Vertices);
        for (size_t i = 0; i < data.Vertices; ++i) data.Indices[i] = double(i);
    }
    return true;
}

// Triangles, strips and fans as vertex triples.
std::vector<std::array<size_t, 3>> Importer::Triangles(int mode, const std::vector<double>& indices) {
    std::vector<std::array<size_t, 3>> triangles;
    const size_t n = indices.size();
    auto at = [&](size_t i) { return size_t(indices[i]); };
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        for (size_t i = 0; i + 2 < n; i += 3) triangles.push_back({at(i), at(i + 1), at(i + 2)});
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        for (size_t i = 0; i + 2 < n; ++i)
            triangles.push_back(i % 2 ? std::array<size_t, 3>{at(i + 1), at(i), at(i + 2)}
                                      : std::array<size_t, 3>{at(i), at(i + 1), at(i + 2)});
    } else {
        for (size_t i = 1; i + 1 < n; ++i) triangles.push_back({at(0), at(i), at(i + 1)});
    }
    if (mode == TINYGLTF_MODE_TRIANGLES && n % 3) ++Dropped["indices left over after the last whole triangle"];
    return triangles;
}

// The surfaces recorded by "Save glTF" when they match these triangles as fans, else one polygon
// per triangle, after all recorded surfaces in file order.
Polygons Importer::MakePolygons(const tinygltf::Primitive& prim, const std::vector<std::array<size_t, 3>>& triangles,
                                size_t vertices) {
    Polygons out;
    out.Recorded = prim.mode == TINYGLTF_MODE_TRIANGLES && ReadSurfaceRecord(prim.extras, out.Record) &&
                   out.Record.Vertices.size() == vertices;
    if (out.Recorded) {
        size_t t = 0;
        for (size_t s = 0; out.Recorded && s < out.Record.NumPoints.size(); ++s) {
            const size_t k = size_t(out.Record.NumPoints[s]);
            if (k < 3 || t + (k - 2) > triangles.size()) {
                out.Recorded = false;
                break;
            }
            std::vector<size_t> polygon = {triangles[t][0], triangles[t][1], triangles[t][2]};
            for (size_t f = 1; f < k - 2; ++f) {
                const auto& tri = triangles[t + f];
                if (tri[0] != polygon[0] || tri[1] != polygon.back()) out.Recorded = false;
                polygon.push_back(tri[2]);
            }
            t += k - 2;
            out.List.push_back(std::move(polygon));
            out.Order.push_back(uint64_t(out.Record.Surfaces[s]));
        }
        if (t != triangles.size()) out.Recorded = false;
        if (!out.Recorded) ++Dropped["surface records that do not match their triangles (imported as triangles)"];
    }
    if (!out.Recorded) {
        out.List.clear();
        out.Order.clear();
        for (const auto& tri : triangles) {
            out.List.push_back({tri[0], tri[1], tri[2]});
            out.Order.push_back((uint64_t(1) << 32) + Unrecorded++);
        }
    }
    return out;
}

// The polygons as faces over corners in world space; a mirroring transform turns the winding round.
bool Importer::AddFaces(const tinygltf::Primitive& prim, const VertexData& data, Polygons& polygons,
                        const Matrix& world, std::string& why) {
    const auto normalMatrix = NormalMatrix(world);
    const bool mirrored = Determinant3(world) < 0;
    const bool identity = std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1} == normalMatrix;
    for (size_t p = 0; p < polygons.List.size(); ++p) {
        std::vector<size_t>& polygon = polygons.List[p];
        if (mirrored) std::reverse(polygon.begin() + 1, polygon.end());
        Face face{polygons.Order[p], prim.material, {}};
        for (size_t v : polygon) {
            Corner c{};
            c.Position = Transform(world, &data.Positions[v * 3]);
            c.Vertex = polygons.Recorded ? polygons.Record.Vertices[v] : -1;
            c.HasNormal = !data.Normals.empty();
            if (c.HasNormal) {
                const double* m = &data.Normals[v * 3];
                if (identity) {
                    // As written: "Save glTF" writes stored normals divided by 16384.
                    for (int r = 0; r < 3; ++r) c.Normal[size_t(r)] = float(m[r]);
                } else {
                    double t[3];
                    for (int r = 0; r < 3; ++r)
                        t[r] = normalMatrix[size_t(r * 3)] * m[0] + normalMatrix[size_t(r * 3 + 1)] * m[1] +
                               normalMatrix[size_t(r * 3 + 2)] * m[2];
                    const double l = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
                    for (int r = 0; r < 3; ++r) c.Normal[size_t(r)] = float(l > 0 ? t[r] / l : t[r]);
                }
            }
            c.HasTexCoord = !data.TexCoords.empty();
            if (c.HasTexCoord) c.TexCoord = {float(data.TexCoords[v * 2]), float(data.TexCoords[v * 2 + 1])};
            face.Corners.push_back(int(Corners.size()));
            Corners.push_back(c);
        }
        if (face.Corners.size() > kMaxCorners) {
            why = "a surface record has more than 255 points";
            return false;
        }
        Faces.push_back(std::move(face));
    }
    return true;
}

// Vertices: corners at the same place (and of the same recorded vertex) are one vertex; recorded
// vertices in their numbers' order, then the others in order of appearance. `positionOfCorner`
// gets the position (from 0) of every corner's vertex.
void Importer::AddVertices(ObjModel& obj, std::vector<size_t>& positionOfCorner) {
    std::map<std::tuple<int, float, float, float>, size_t> vertexOf;
    std::vector<std::pair<int, size_t>> keys;  // (recorded number or -1, first corner)
    std::vector<size_t> cornerVertex(Corners.size());
    for (size_t c = 0; c < Corners.size(); ++c) {
        const Corner& k = Corners[c];
        auto [it, added] =
            vertexOf.emplace(std::make_tuple(k.Vertex, k.Position[0], k.Position[1], k.Position[2]), keys.size());
        if (added) keys.emplace_back(k.Vertex, c);
        cornerVertex[c] = it->second;
    }
    std::vector<size_t> byOrder(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) byOrder[i] = i;
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) {
        const int64_t ka = keys[a].first < 0 ? INT64_MAX : keys[a].first;
        const int64_t kb = keys[b].first < 0 ? INT64_MAX : keys[b].first;
        return ka < kb;
    });
    std::vector<size_t> position(keys.size());
    for (size_t i = 0; i < byOrder.size(); ++i) {
        position[byOrder[i]] = i;
        const Corner& k = Corners[keys[byOrder[i]].second];
        obj.Positions.insert(obj.Positions.end(), k.Position.begin(), k.Position.end());
    }
    positionOfCorner.resize(Corners.size());
    for (size_t c = 0; c < Corners.size(); ++c) positionOfCorner[c] = position[cornerVertex[c]];
}

// Materials in the file's order, so that the table follows it; then one group per face.
void Importer::AddGroups(ObjModel& obj, const std::vector<size_t>& positionOfCorner) {
    for (const tinygltf::Material& m : G.materials) {
        ObjGroup group;
        group.MaterialName = Latin1(m.name);
        obj.Groups.push_back(group);
    }
    std::stable_sort(Faces.begin(), Faces.end(), [](const Face& a, const Face& b) { return a.Order < b.Order; });
    for (size_t f = 0; f < Faces.size(); ++f) {
        const Face& face = Faces[f];
        ObjGroup group;
        group.Name = "Surface" + std::to_string(f);
        group.MaterialName = face.Material >= 0 ? Latin1(G.materials[size_t(face.Material)].name) : "";
        // The OBJ rule of textured surfaces, in glTF terms: a face is textured when a corner's
        // coordinate is not (0, 0); only then do its corners get coordinates.
        bool textured = false;
        for (int c : face.Corners) {
            const Corner& k = Corners[size_t(c)];
            if (k.HasTexCoord && (k.TexCoord[0] != 0.0f || k.TexCoord[1] != 0.0f)) textured = true;
        }
        ObjFace out;
        for (int c : face.Corners) {
            const Corner& k = Corners[size_t(c)];
            ObjFaceVertex v;
            v.PositionIndex = int32_t(positionOfCorner[size_t(c)] + 1);
            if (k.HasNormal) {
                // In the model's scale: a normal written from a stored one comes back whole, and
                // ImportObj keeps whole unit normals as they are.
                for (float x : k.Normal) obj.Normals.push_back(x * 16384.0f);
                v.NormalIndex = int32_t(obj.NumNormals());
            }
            if (textured) {
                // glTF counts v down from the top row, OBJ up from the bottom.
                obj.TexCoords.push_back(k.TexCoord[0]);
                obj.TexCoords.push_back(1.0f - k.TexCoord[1]);
                v.TexCoordIndex = int32_t(obj.NumTexCoords());
            }
            out.Vertices.push_back(v);
        }
        group.Faces.push_back(std::move(out));
        obj.Groups.push_back(std::move(group));
    }
}

bool Importer::Run(ObjModel& obj) {
    for (const std::string& e : G.extensionsRequired)
        if (!AcceptedRequiredExtension(e))
            return Diag.Fail("it needs the extension " + e + ", which is not supported" +
                             (e == "KHR_draco_mesh_compression" || e == "EXT_meshopt_compression"
                                  ? " (compressed geometry); export it without compression"
                                  : ""));

    // The default scene; without scenes, every node that is no other node's child.
    std::vector<int> roots;
    int scene = G.defaultScene >= 0 ? G.defaultScene : G.scenes.empty() ? -1 : 0;
    if (scene >= int(G.scenes.size()))
        return Diag.Fail("its default scene " + std::to_string(scene) + " does not exist");
    if (scene >= 0) {
        roots = G.scenes[size_t(scene)].nodes;
        if (G.scenes.size() > 1) ++Dropped["scenes other than the default"];
    } else {
        std::vector<bool> child(G.nodes.size(), false);
        for (const tinygltf::Node& node : G.nodes)
            for (int c : node.children)
                if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
        for (size_t i = 0; i < G.nodes.size(); ++i)
            if (!child[i]) roots.push_back(int(i));
    }
    std::vector<bool> seen(G.nodes.size(), false);
    for (int root : roots)
        if (!Node(root, kIdentity, seen, 0)) return false;
    if (!G.animations.empty()) ++Dropped["animations"];
    if (Faces.empty() && Corners.empty()) return Diag.Fail("its scene holds no triangles with positions");

    std::vector<size_t> positionOfCorner;
    AddVertices(obj, positionOfCorner);
    if (obj.NumPositions() > kMaxVertices)
        return Diag.Fail("the scene has " + std::to_string(obj.NumPositions()) +
                         " distinct vertices; a model holds at most " + std::to_string(kMaxVertices));
    AddGroups(obj, positionOfCorner);

    for (const auto& [what, count] : Dropped)
        Diag.Remark(WarningKind::LeftOut, "left out: " + what + " (" + std::to_string(count) + ")", count);
    return true;
}

// A GLB header and chunk table that tinygltf can walk without reading past the data.
bool CheckGlbFrame(const uint8_t* data, size_t size, Diagnostics& diag) {
    const std::string damaged = "it is a damaged binary glTF file: ";
    ByteReader r(data, size);
    r.Skip(4);
    const uint32_t version = r.U32(), length = r.U32();
    if (size < 20) return diag.Fail(damaged + "its header is cut short");
    if (version != 2)
        return diag.Fail("it is a binary glTF file of version " + std::to_string(version) + "; version 2 is read");
    if (length != size)
        return diag.Fail(damaged + "it says it is " + std::to_string(length) + " bytes long, the file has " +
                         std::to_string(size));
    const uint32_t jsonLength = r.U32(), jsonType = r.U32();
    if (jsonType != 0x4E4F534Au || jsonLength > size - 20) return diag.Fail(damaged + "its JSON chunk is missing or cut short");
    const size_t rest = size - 20 - jsonLength;
    if (rest > 0) {
        if (rest < 8) return diag.Fail(damaged + "a chunk header is cut short");
        r.Seek(20 + size_t(jsonLength));
        const uint32_t binLength = r.U32();
        if (binLength > rest - 8) return diag.Fail(damaged + "its binary chunk runs past the end of the file");
    }
    return true;
}

// What the file says of its materials: name, base colour (linear in the file, as shown here),
// opacity, alpha mode and the picture of the base colour texture.
std::vector<SourceMaterial> DescribeMaterials(const tinygltf::Model& g, const std::string& folder) {
    std::vector<SourceMaterial> out;
    for (size_t i = 0; i < g.materials.size(); ++i) {
        const tinygltf::Material& m = g.materials[i];
        SourceMaterial d;
        d.Name = Latin1(m.name);
        const std::vector<double>& factor = m.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4) {
            for (int c = 0; c < 3; ++c) d.Rgb[c] = LinearToSrgb(float(factor[size_t(c)]));
            d.Opacity = float(std::min(1.0, std::max(0.0, factor[3])));
            d.HasColour = true;
        }
        d.Blend = m.alphaMode == "BLEND";
        const int texture = m.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0 && size_t(texture) < g.textures.size()) {
            const int source = g.textures[size_t(texture)].source;
            if (source >= 0 && size_t(source) < g.images.size()) {
                const tinygltf::Image& image = g.images[size_t(source)];
                if (image.as_is && !image.image.empty()) {
                    d.TextureData.assign(image.image.begin(), image.image.end());
                    d.TextureName = !image.uri.empty()  ? BaseName(image.uri)
                                    : image.name.empty() ? "image " + std::to_string(source) + " of the file"
                                                         : "the image " + image.name;
                } else if (!image.uri.empty() && !folder.empty()) {
                    d.TexturePath = folder + image.uri;
                    d.TextureName = BaseName(image.uri);
                }
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

// GltfToObj into a fresh ObjModel that replaces `obj` on success. Its refusals, and those of the
// helpers above, are clauses about the file ("it needs the extension ..."): ReadScene ends them.
// With `materials`, what the file says of its materials.
bool ParseScene(const uint8_t* data, size_t size, const std::string& folder, ObjModel& obj, Diagnostics& diag,
                std::vector<SourceMaterial>* materials = nullptr) {
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    if (binary && !CheckGlbFrame(data, size, diag)) return false;
    if (size > UINT32_MAX) return diag.Fail("it is larger than 4 GiB, more than a glTF file can be");

    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepImageUndecoded, nullptr);
    ExternalFiles files;
    files.HasFolder = !folder.empty();
    loader.SetFsCallbacks(tinygltf::FsCallbacks{FileExistsHere, SamePath, ReadRegularFile, NoFileWrite, &files});
    tinygltf::Model g;
    std::string err, warn;
    bool parsed = false;
    try {
        parsed = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, data, unsigned(size), folder)
                        : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(data),
                                                     unsigned(size), folder);
    } catch (const std::exception&) {
        return diag.Fail("it is a damaged glTF file: a value in its JSON text is not of the kind glTF asks for");
    }
    if (!parsed) return diag.Fail(RefusalReason(err, files, data, size, binary));

    ObjModel out;
    if (!Importer(g, diag).Run(out)) return false;
    obj = std::move(out);
    if (materials) *materials = DescribeMaterials(g, folder);
    return true;
}

bool ReadScene(const uint8_t* data, size_t size, const std::string& folder, ObjModel& obj, Diagnostics& diag,
               std::vector<SourceMaterial>* materials = nullptr) {
    Diagnostics found;
    if (!ParseScene(data, size, folder, obj, found, materials)) return diag.Fail(found.Error + ".");
    diag.Merge(found);
    return true;
}

}  // namespace

bool GltfToObj(const uint8_t* data, size_t size, const std::string& folder, ObjModel& obj, Diagnostics& diag) {
    return ReadScene(data, size, folder, obj, diag);
}

bool LoadGltfFile(const std::string& path, const ImportExportSettings& options, ShpModel& model, Diagnostics& diag,
                  const GameResources* libraries, std::vector<SourceMaterial>* materials) {
    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) return false;
    Bytes bytes;
    if (!ReadWholeFile(path, bytes, diag)) return false;
    ObjModel obj;
    std::string folder = DirName(path);
    if (folder.empty()) folder = ".";
    // What was left out comes first, then the conversion's own warnings (split polygons, cut
    // names, unknown materials) as OBJ's.
    Diagnostics found;
    std::vector<SourceMaterial> described;
    if (!ReadScene(bytes.data(), bytes.size(), folder + "/", obj, found, materials ? &described : nullptr) ||
        !ImportObj(model, obj, scale, found, libraries))
        return diag.Fail(found.Error);
    diag.Merge(found);
    if (materials) *materials = TableMaterials(obj, described);
    return true;
}

}  // namespace moldrake
