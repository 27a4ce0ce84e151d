// "Load Obj" without the window: the "Scale: " setting and the conversion of an ObjModel into
// a Version 16 ShpModel.
//
// The conversion checks the whole OBJ model before it builds anything: an index that names no
// entry, a count or a coordinate the SHP fields cannot hold refuses the file with a message
// that names the face (by its line) or the position and says why. The model then stays as it
// was.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/TextNumber.h"
#include "obj/ObjInterchange.h"

namespace moldrake {

namespace {

constexpr size_t kMaxVertices = 65535;
constexpr size_t kMaxSurfaces = 65535;
constexpr size_t kMaxMaterials = 256;
constexpr size_t kMaxCorners = 255;
constexpr double kFixedOne = 16384.0;  // 1.0 in the model's fixed-point normals and texture coordinates

// Nearest integer, halves away from zero: x + 0.5 (or x - 0.5) truncated toward zero.
// False when the result does not fit in 16 bits (or x is not a number).
bool Round16(double x, int16_t& out) {
    double r = x > 0 ? std::trunc(x + 0.5) : x < 0 ? std::trunc(x - 0.5) : 0.0;
    if (!(r >= -32768.0 && r <= 32767.0)) return false;
    out = int16_t(r);
    return true;
}

std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// How a message names a face: by its line in the file, or by its place when built in memory.
std::string FaceName(const ObjFace& face, size_t surface) {
    if (face.Line > 0) return "The face on line " + std::to_string(face.Line);
    return "Face " + std::to_string(surface + 1);
}

// Checks one index of a corner against the length of its list. `optional` indices may be
// absent (-1). Returns the reason when the index is unusable.
std::string CheckIndex(int32_t index, size_t count, bool optional, const char* what, const char* list) {
    if (index == -1 && optional) return "";
    if (index == -1)
        return std::string("no ") + what + " index could be read (relative indices such as -1 are not supported)";
    if (index < 0)
        return std::string("the relative (negative) ") + what + " index " + std::to_string(index) +
               " is not supported; indices must count from 1";
    if (index == 0) return std::string(what) + " index 0 names no " + list + " (indices count from 1)";
    if (size_t(index) > count)
        return std::string(what) + " index " + std::to_string(index) + " names no " + list + "; the file has " +
               std::to_string(count);
    return "";
}

// The SHP form of a group material: at most 15 characters, hyphens turned into spaces,
// padded with spaces to 15.
std::string ShpMaterialName(const std::string& materialName) {
    char buffer[16] = {};
    std::memcpy(buffer, materialName.data(), std::min<size_t>(materialName.size(), 15));
    for (int i = 0; i < 15; ++i)
        if (buffer[i] == '-') buffer[i] = ' ';
    for (int i = 14; i >= 0 && buffer[i] == '\0'; --i) buffer[i] = ' ';
    return std::string(buffer, strnlen(buffer, 16));
}

// The polygon's unit normal by Newell's method, in SHP axes, scaled by 16384; zero when the
// polygon has no area.
void FaceNormal(const ObjModel& obj, const ObjFace& face, int16_t normal[3]) {
    double n[3] = {0, 0, 0};
    const size_t k = face.Vertices.size();
    for (size_t c = 0; c < k; ++c) {
        const float* a = &obj.Positions[size_t(face.Vertices[c].PositionIndex - 1) * 3];
        const float* b = &obj.Positions[size_t(face.Vertices[(c + 1) % k].PositionIndex - 1) * 3];
        // SHP axes: (x, z, -y).
        double ax = a[0], ay = a[2], az = -double(a[1]);
        double bx = b[0], by = b[2], bz = -double(b[1]);
        n[0] += (ay - by) * (az + bz);
        n[1] += (az - bz) * (ax + bx);
        n[2] += (ax - bx) * (ay + by);
    }
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i) normal[i] = 0;
    if (!(length > 0) || !std::isfinite(length)) return;
    for (int i = 0; i < 3; ++i) Round16(n[i] / length * kFixedOne, normal[i]);
}

// A corner normal in SHP axes: the unit vector scaled by 16384, each component rounded; zero
// stays zero. A vector that already is a unit normal in that form (whole numbers whose length
// is 16384 within the rounding of its components, as "Save Obj" writes the stored normals) is
// kept as it stands: normalising it again could move a component by one.
void CornerNormal(double a, double b, double d, int16_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    double length = std::sqrt(a * a + b * b + d * d);
    if (!(length > 0)) return;
    const bool whole = a == std::trunc(a) && b == std::trunc(b) && d == std::trunc(d);
    if (whole && std::fabs(length - kFixedOne) <= 1.0) {
        out[0] = int16_t(a), out[1] = int16_t(b), out[2] = int16_t(d);
        return;
    }
    Round16(a / length * kFixedOne, out[0]);
    Round16(b / length * kFixedOne, out[1]);
    Round16(d / length * kFixedOne, out[2]);
}

}  // namespace

bool ReadObjScale(const std::string& text, float& scale, std::string* error) {
    bool ok = false;
    double value = TextToDecimal(text, &ok);
    auto refuse = [&](const std::string& why) {
        if (error) *error = "The \"Scale: \" value \"" + text + "\" " + why;
        return false;
    };
    if (!ok) return refuse("is not a number; enter the number of SHP units per OBJ unit, such as 100.");
    float f = float(value);
    if (!std::isfinite(f)) return refuse("is too large; enter the number of SHP units per OBJ unit, such as 100.");
    if (!(f > 0.0f)) return refuse("must be greater than 0 (it is the number of SHP units per OBJ unit, such as 100).");
    scale = f;
    return true;
}

bool ImportObj(ShpModel& model, const ObjModel& obj, float objScale, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };

    const size_t numPositions = obj.NumPositions();
    const size_t numTexCoords = obj.NumTexCoords();
    const size_t numNormals = obj.NumNormals();
    size_t numFaces = 0;
    for (const ObjGroup& group : obj.Groups) numFaces += group.Faces.size();

    if (numPositions > kMaxVertices)
        return refuse("The OBJ file has " + std::to_string(numPositions) + " positions; a model holds at most " +
                      std::to_string(kMaxVertices) + " vertices.");
    if (numFaces > kMaxSurfaces)
        return refuse("The OBJ file has " + std::to_string(numFaces) + " faces; a model holds at most " +
                      std::to_string(kMaxSurfaces) + " surfaces.");

    // Every corner must name entries that exist.
    {
        size_t surface = 0;
        for (const ObjGroup& group : obj.Groups) {
            for (const ObjFace& face : group.Faces) {
                const size_t k = face.Vertices.size();
                if (k < 3 || k > kMaxCorners)
                    return refuse(FaceName(face, surface) + " has " + std::to_string(k) + " corners; a surface " +
                                  (k < 3 ? "needs at least 3." : "holds at most 255."));
                for (size_t c = 0; c < k; ++c) {
                    const ObjFaceVertex& v = face.Vertices[c];
                    std::string why = CheckIndex(v.PositionIndex, numPositions, false, "position", "position");
                    if (why.empty())
                        why = CheckIndex(v.TexCoordIndex, numTexCoords, true, "texture coordinate",
                                         "texture coordinate");
                    if (why.empty()) why = CheckIndex(v.NormalIndex, numNormals, true, "normal", "normal");
                    if (!why.empty())
                        return refuse(FaceName(face, surface) + ", corner " + std::to_string(c + 1) + ": " + why +
                                      ".");
                    if (v.NormalIndex > 0) {
                        const float* n = &obj.Normals[size_t(v.NormalIndex - 1) * 3];
                        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
                            return refuse(FaceName(face, surface) + ", corner " + std::to_string(c + 1) +
                                          ": normal " + std::to_string(v.NormalIndex) + " is not a finite vector.");
                    }
                }
                ++surface;
            }
        }
    }

    ShpModel out;
    out.Reset();
    out.FileName = model.FileName;
    out.Header.Version = 16;
    out.Header.Unknown2 = 1;
    out.VertexStride = 6;

    // Vertices: OBJ y (up) becomes -z, OBJ z becomes y.
    out.NumVertices = uint16_t(numPositions);
    out.Vertices.assign(numPositions * 6, 0);
    for (size_t i = 0; i < numPositions; ++i) {
        const float x = obj.Positions[i * 3], y = obj.Positions[i * 3 + 1], z = obj.Positions[i * 3 + 2];
        const float px = objScale * x;
        const float py = objScale * y;
        const float pz = objScale * z;
        int16_t* w = &out.Vertices[i * 6];
        if (!Round16(px, w[0]) || !Round16(pz, w[1]) || !Round16(-py, w[2]))
            return refuse("Position " + std::to_string(i + 1) + " (" + Number(x) + ", " + Number(y) + ", " +
                          Number(z) + ") scaled by " + Number(objScale) +
                          " lies outside the coordinates a model can hold (-32768 to 32767); choose a smaller "
                          "\"Scale: \".");
    }

    // Materials: one entry per distinct group material, in order of first appearance.
    std::vector<std::string> groupNames;
    groupNames.reserve(obj.Groups.size());
    for (const ObjGroup& group : obj.Groups) {
        std::string name = ShpMaterialName(group.MaterialName);
        groupNames.push_back(name);
        if (out.FindMaterialIdByName(name) >= 0) continue;
        if (out.NumMaterials >= kMaxMaterials)
            return refuse("The OBJ file uses more than " + std::to_string(kMaxMaterials) +
                          " materials; a model holds at most " + std::to_string(kMaxMaterials) + ".");
        uint16_t created = out.NumMaterials;
        out.ResizeMaterials(uint16_t(created + 1));
        ShpMaterialRef& entry = out.Materials[created];
        std::memset(entry.Name, 0, sizeof entry.Name);
        std::memcpy(entry.Name, name.data(), std::min<size_t>(name.size(), 15));
        entry.ID = uint8_t(created);
        entry.Unknown = 0;
    }

    // Surfaces: the faces of each group in turn.
    out.NumSurfaces = uint16_t(numFaces);
    out.Surfaces.resize(numFaces);
    size_t next = 0;
    for (size_t g = 0; g < obj.Groups.size(); ++g) {
        const int material = out.FindMaterialIdByName(groupNames[g]);
        for (const ObjFace& face : obj.Groups[g].Faces) {
            ShpSurface& s = out.Surfaces[next];
            const size_t k = face.Vertices.size();
            s.Unknown = 0;
            s.MaterialUnknown = 0;
            s.NumPoints = uint8_t(k);
            s.Material = uint8_t(material < 0 ? 0 : material);
            FaceNormal(obj, face, s.Normal);

            s.Indices.resize(k);
            s.PointNormals.assign(k * 3, 0);
            bool textured = false;
            for (size_t c = 0; c < k; ++c) {
                const ObjFaceVertex& v = face.Vertices[c];
                s.Indices[c] = uint16_t(v.PositionIndex - 1);
                if (v.NormalIndex > 0) {
                    const float* n = &obj.Normals[size_t(v.NormalIndex - 1) * 3];
                    // SHP axes (nx, nz, -ny), made a unit vector and scaled by 16384.
                    CornerNormal(n[0], n[2], -double(n[1]), &s.PointNormals[c * 3]);
                } else {
                    // No normal given: the corner takes the face normal.
                    for (int i = 0; i < 3; ++i) s.PointNormals[c * 3 + i] = s.Normal[i];
                }
                if (v.TexCoordIndex > 0) {
                    const float* t = &obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2];
                    if (t[0] != 0.0f || t[1] != 0.0f) textured = true;
                }
            }

            if (textured) {
                s.Flags = kFlagsTextured;
                s.TextureCoords.assign(k * 2, 0);
                for (size_t c = 0; c < k; ++c) {
                    const ObjFaceVertex& v = face.Vertices[c];
                    // A corner without a texture coordinate counts as (0, 0).
                    float u = 0.0f, tv = 0.0f;
                    if (v.TexCoordIndex > 0) {
                        u = obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2];
                        tv = obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2 + 1];
                    }
                    const float su = 16384.0f * u;
                    const float sv = 16384.0f * tv;
                    const float st = 16384.0f - sv;
                    if (!Round16(su, s.TextureCoords[c * 2]) || !Round16(st, s.TextureCoords[c * 2 + 1]))
                        return refuse(FaceName(face, next) + ", corner " + std::to_string(c + 1) +
                                      ": texture coordinate " + std::to_string(v.TexCoordIndex) + " (" + Number(u) +
                                      ", " + Number(tv) +
                                      ") lies outside what a model can hold (-32768 to 32767 in units of 1/16384).");
                }
            } else {
                s.Flags = kFlagsPlain;
                s.TextureCoords.clear();
            }
            ++next;
        }
    }

    model = std::move(out);
    return true;
}

bool LoadObjFile(const std::string& path, const ImportExportSettings& options, ShpModel& model,
                 const std::string& tempObjPath, std::string* error) {
    ObjModel obj;
    ObjFile file;
    // A file that cannot be opened leaves the OBJ model empty: the conversion then gives an
    // empty Version 16 model.
    file.Read(obj, path);
    if (!tempObjPath.empty()) file.Write(obj, tempObjPath);

    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, error)) return false;
    return ImportObj(model, obj, scale, error);
}

}  // namespace moldrake
