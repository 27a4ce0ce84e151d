// "Load Obj" without the window: the "Scale: " setting and the conversion of an ObjModel into
// a Version 16 ShpModel.
//
// The conversion checks the whole OBJ model before it builds anything: an index that names no
// entry, a count or a coordinate the SHP fields cannot hold refuses the file with a message
// that names the face (by its line) or the position and says why. The model then stays as it
// was.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "common/TextNumber.h"
#include "obj/ObjInterchange.h"
#include "obj/ObjStandardReader.h"
#include "obj/PolygonSplit.h"

namespace moldrake {

namespace {

constexpr size_t kMaxVertices = 65535;
constexpr size_t kMaxSurfaces = 65535;
constexpr size_t kMaxMaterials = 256;
constexpr double kFixedOne = 16384.0;  // 1.0 in the model's fixed-point normals and texture coordinates

// Nearest integer, halves away from zero: x + 0.5 (or x - 0.5) truncated toward zero.
// False when the result does not fit in 16 bits (or x is not a number).
inline bool Round16(double x, int16_t& out) {
    if (!(x > -32768.5 && x < 32767.5)) return false;  // also refuses NaN
    out = int16_t(x > 0 ? int(x + 0.5) : x < 0 ? int(x - 0.5) : 0);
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
        return std::string("no ") + what +
               " index could be read (the narrow OBJ dialect reads the face forms v, v/vt and v/vt/vn, told apart "
               "by the number of slashes on the line, and no relative index such as -1)";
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
void FaceNormal(const ObjModel& obj, const ObjFaceVertex* corners, size_t k, int16_t normal[3]) {
    double n[3] = {0, 0, 0};
    for (size_t c = 0; c < k; ++c) {
        const float* a = &obj.Positions[size_t(corners[c].PositionIndex - 1) * 3];
        const float* b = &obj.Positions[size_t(corners[c + 1 < k ? c + 1 : 0].PositionIndex - 1) * 3];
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

// Distinct positions (by value) among a face's corners, counted up to 3.
size_t DistinctPositions(const ObjModel& obj, const ObjFace& face) {
    const float* seen[3];
    size_t distinct = 0;
    for (const ObjFaceVertex& v : face.Vertices) {
        const float* p = &obj.Positions[size_t(v.PositionIndex - 1) * 3];
        bool known = false;
        for (size_t i = 0; i < distinct && !known; ++i)
            known = seen[i][0] == p[0] && seen[i][1] == p[1] && seen[i][2] == p[2];
        if (known) continue;
        seen[distinct++] = p;
        if (distinct == 3) break;
    }
    return distinct;
}

// A material name up to a NUL, without trailing spaces.
std::string Trimmed(const std::string& name) {
    std::string out(name.c_str());
    size_t end = out.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

// What makes two material names one: letter case, hyphens against spaces and trailing spaces
// do not count, over the whole name.
std::string NameKey(const std::string& name) {
    std::string key = Trimmed(name);
    for (char& c : key) c = c == '-' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return Trimmed(key);
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int FirstFaceLine(const ObjGroup& group) { return group.Faces.empty() ? 0 : group.Faces.front().Line; }

// One table entry per distinct group material, in order of first appearance; `groupMaterial`
// gets the ID of every group's entry. A name longer than 15 characters is cut; where the cut
// name meets another material's name it ends in "~1", "~2", ... instead.
bool MakeMaterialTable(const ObjModel& obj, ShpModel& out, std::vector<uint8_t>& groupMaterial,
                       ImportWarnings& warnings, std::string* error) {
    std::set<std::string> fitting;  // the SHP names (upper case) of names that need no cut
    for (const ObjGroup& group : obj.Groups)
        if (Trimmed(group.MaterialName).size() <= 15) fitting.insert(Upper(ShpMaterialName(group.MaterialName)));
    auto taken = [&](const std::string& shpName) {
        return out.FindMaterialIdByName(shpName) >= 0 || fitting.count(Upper(shpName)) > 0;
    };

    std::map<std::string, uint8_t> byKey;
    groupMaterial.clear();
    for (const ObjGroup& group : obj.Groups) {
        const std::string key = NameKey(group.MaterialName);
        auto known = byKey.find(key);
        if (known != byKey.end()) {
            groupMaterial.push_back(known->second);
            continue;
        }
        std::string name = ShpMaterialName(group.MaterialName);
        const std::string full = Trimmed(group.MaterialName);
        if (full.size() > 15) {
            const bool clash = taken(name);
            for (int n = 1; taken(name); ++n) {
                const std::string suffix = "~" + std::to_string(n);
                name = ShpMaterialName(Trimmed(ShpMaterialName(full).substr(0, 15 - suffix.size())) + suffix);
            }
            const std::string change = full + " -> " + Trimmed(name);
            WarningOf(warnings, ImportWarningKind::NamesCut).Add(FirstFaceLine(group), change);
            if (clash) WarningOf(warnings, ImportWarningKind::NamesClashed).Add(FirstFaceLine(group), change);
        }
        if (out.NumMaterials >= kMaxMaterials) {
            if (error)
                *error = "The OBJ file uses more than " + std::to_string(kMaxMaterials) +
                         " materials; a model holds at most " + std::to_string(kMaxMaterials) + ".";
            return false;
        }
        const uint16_t created = out.NumMaterials;
        out.ResizeMaterials(uint16_t(created + 1));
        ShpMaterialRef& entry = out.Materials[created];
        std::memset(entry.Name, 0, sizeof entry.Name);
        std::memcpy(entry.Name, name.data(), std::min<size_t>(name.size(), 15));
        entry.ID = uint8_t(created);
        entry.Unknown = 0;
        byKey[key] = uint8_t(created);
        groupMaterial.push_back(uint8_t(created));
    }
    return true;
}

// Faces without a material and, when libraries are loaded, materials that none of them holds.
void ReportMaterials(const ObjModel& obj, const ShpModel& out, const std::vector<uint8_t>& groupMaterial,
                     const GameResources* libraries, ImportWarnings& warnings) {
    const bool checkLibraries =
        libraries && (libraries->MothsLibrary.NumRecords > 0 || libraries->DowntownLibrary.NumRecords > 0 ||
                      libraries->Moths2Library.NumRecords > 0);
    std::vector<bool> reported(out.NumMaterials, false);
    for (size_t g = 0; g < obj.Groups.size(); ++g) {
        const ObjGroup& group = obj.Groups[g];
        const ShpMaterialRef& entry = out.Materials[groupMaterial[g]];
        const std::string name = Trimmed(entry.NameText());
        if (name.empty()) {
            for (const ObjFace& face : group.Faces)
                if (face.Vertices.size() >= 3) WarningOf(warnings, ImportWarningKind::FacesWithoutMaterial).Add(face.Line);
            continue;
        }
        if (!checkLibraries || reported[groupMaterial[g]] || group.Faces.empty()) continue;
        reported[groupMaterial[g]] = true;
        if (!libraries->FindMaterial(entry.NameText()))
            WarningOf(warnings, ImportWarningKind::UnknownMaterials).Add(FirstFaceLine(group), name);
    }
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

bool ImportObj(ShpModel& model, const ObjModel& obj, float objScale, std::string* error,
               ImportWarnings* warningsOut, const GameResources* libraries) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    ImportWarnings warnings;

    const size_t numPositions = obj.NumPositions();
    const size_t numTexCoords = obj.NumTexCoords();
    const size_t numNormals = obj.NumNormals();

    if (numPositions > kMaxVertices)
        return refuse("The OBJ file has " + std::to_string(numPositions) + " positions; a model holds at most " +
                      std::to_string(kMaxVertices) + " vertices.");

    // Each normal in SHP axes (nx, nz, -ny), made a unit vector and scaled by 16384, once.
    std::vector<int16_t> cornerNormals(numNormals * 3);
    std::vector<bool> normalFinite(numNormals);
    for (size_t i = 0; i < numNormals; ++i) {
        const float* n = &obj.Normals[i * 3];
        normalFinite[i] = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
        if (normalFinite[i]) CornerNormal(n[0], n[2], -double(n[1]), &cornerNormals[i * 3]);
    }

    // Every corner of a face that becomes surfaces must name entries that exist.
    size_t numFaces = 0;
    {
        size_t surface = 0;
        for (const ObjGroup& group : obj.Groups) {
            for (const ObjFace& face : group.Faces) {
                const size_t k = face.Vertices.size();
                if (k < 3) {
                    WarningOf(warnings, ImportWarningKind::FacesSkipped).Add(face.Line);
                    continue;
                }
                for (size_t c = 0; c < k; ++c) {
                    const ObjFaceVertex& v = face.Vertices[c];
                    const bool usable =
                        v.PositionIndex > 0 && size_t(v.PositionIndex) <= numPositions &&
                        (v.TexCoordIndex == -1 || (v.TexCoordIndex > 0 && size_t(v.TexCoordIndex) <= numTexCoords)) &&
                        (v.NormalIndex == -1 || (v.NormalIndex > 0 && size_t(v.NormalIndex) <= numNormals));
                    if (!usable) {
                        std::string why = CheckIndex(v.PositionIndex, numPositions, false, "position", "position");
                        if (why.empty())
                            why = CheckIndex(v.TexCoordIndex, numTexCoords, true, "texture coordinate",
                                             "texture coordinate");
                        if (why.empty()) why = CheckIndex(v.NormalIndex, numNormals, true, "normal", "normal");
                        return refuse(FaceName(face, surface) + ", corner " + std::to_string(c + 1) + ": " + why +
                                      ".");
                    }
                    if (v.NormalIndex > 0 && !normalFinite[size_t(v.NormalIndex - 1)])
                        return refuse(FaceName(face, surface) + ", corner " + std::to_string(c + 1) + ": normal " +
                                      std::to_string(v.NormalIndex) + " is not a finite vector.");
                }
                ++surface;
            }
        }
        numFaces = surface;
    }

    // The surfaces to make: one per face, or the pieces of a face with too many corners.
    struct Source {
        const ObjFaceVertex* Corners;
        size_t NumCorners;
        size_t Group;
        const ObjFace* Face;
    };
    std::vector<Source> sources;
    sources.reserve(numFaces);
    std::deque<std::vector<ObjFaceVertex>> pieces;
    for (size_t g = 0; g < obj.Groups.size(); ++g) {
        for (const ObjFace& face : obj.Groups[g].Faces) {
            const size_t k = face.Vertices.size();
            if (k < 3) continue;
            if (DistinctPositions(obj, face) < 3) WarningOf(warnings, ImportWarningKind::DegenerateFaces).Add(face.Line);
            if (k <= kMaxSurfaceCorners) {
                sources.push_back({face.Vertices.data(), k, g, &face});
                continue;
            }
            std::vector<Point3> points;
            points.reserve(k);
            for (const ObjFaceVertex& v : face.Vertices) {
                const float* p = &obj.Positions[size_t(v.PositionIndex - 1) * 3];
                points.push_back({p[0], p[1], p[2]});
            }
            const auto split = SplitPolygon(points, kMaxSurfaceCorners);
            ImportWarning& w = WarningOf(warnings, ImportWarningKind::FacesSplit);
            w.Add(face.Line);
            w.Surfaces += split.size();
            for (const std::vector<size_t>& piece : split) {
                pieces.emplace_back();
                for (size_t c : piece) pieces.back().push_back(face.Vertices[c]);
                sources.push_back({pieces.back().data(), piece.size(), g, &face});
            }
        }
    }
    if (sources.size() > kMaxSurfaces)
        return refuse("The OBJ file gives " + std::to_string(sources.size()) + " surfaces (from " +
                      std::to_string(numFaces) + " faces); a model holds at most " + std::to_string(kMaxSurfaces) +
                      " surfaces.");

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

    std::vector<uint8_t> groupMaterial;
    if (!MakeMaterialTable(obj, out, groupMaterial, warnings, error)) return false;
    ReportMaterials(obj, out, groupMaterial, libraries, warnings);

    // Surfaces in order: the faces of each group in turn.
    out.NumSurfaces = uint16_t(sources.size());
    out.Surfaces.resize(sources.size());
    for (size_t next = 0; next < sources.size(); ++next) {
        const Source& source = sources[next];
        const ObjFace& face = *source.Face;
        ShpSurface& s = out.Surfaces[next];
        const size_t k = source.NumCorners;
        s.Unknown = 0;
        s.MaterialUnknown = 0;
        s.NumPoints = uint8_t(k);
        s.Material = groupMaterial[source.Group];
        FaceNormal(obj, source.Corners, k, s.Normal);

        s.Indices.resize(k);
        s.PointNormals.assign(k * 3, 0);
        bool textured = false;
        for (size_t c = 0; c < k; ++c) {
            const ObjFaceVertex& v = source.Corners[c];
            s.Indices[c] = uint16_t(v.PositionIndex - 1);
            if (v.NormalIndex > 0) {
                std::memcpy(&s.PointNormals[c * 3], &cornerNormals[size_t(v.NormalIndex - 1) * 3], 3 * sizeof(int16_t));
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
                const ObjFaceVertex& v = source.Corners[c];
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
    }

    model = std::move(out);
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const ImportWarning& a, const ImportWarning& b) { return a.Kind < b.Kind; });
    if (warningsOut) *warningsOut = std::move(warnings);
    return true;
}

bool ReadObjFile(const std::string& path, ObjDialect dialect, ObjModel& obj, std::string* error, bool* opened) {
    const bool regular = std::filesystem::is_regular_file(path);
    if (opened) *opened = regular;
    std::string why = "the file cannot be opened.";
    if (dialect == ObjDialect::Narrow) {
        if (regular && ObjFile().Read(obj, path)) return true;
    } else if (regular && ReadStandardObjFile(obj, path, &why)) {
        return true;
    }
    if (error) *error = why;
    return false;
}

std::vector<SourceMaterial> TableMaterials(const ObjModel& obj, const std::vector<SourceMaterial>& described) {
    std::vector<SourceMaterial> out;
    std::set<std::string> keys;
    for (const ObjGroup& group : obj.Groups) {
        const std::string key = NameKey(group.MaterialName);
        if (!keys.insert(key).second) continue;
        const SourceMaterial* found = nullptr;
        for (const SourceMaterial& m : described) {
            if (m.Name == group.MaterialName) {
                found = &m;
                break;
            }
            if (!found && NameKey(m.Name) == key) found = &m;
        }
        out.push_back(found ? *found : SourceMaterial());
    }
    return out;
}

bool LoadObjFile(const std::string& path, const ImportExportSettings& options, ShpModel& model,
                 const std::string& tempObjPath, std::string* error, ImportWarnings* warnings,
                 const GameResources* libraries, std::vector<SourceMaterial>* materials,
                 Warnings* materialRemarks) {
    // A file that cannot be opened leaves the OBJ model empty: the conversion then gives an
    // empty Version 16 model.
    ObjModel obj;
    bool opened = false;
    if (!ReadObjFile(path, options.Dialect, obj, error, &opened)) {
        if (opened) return false;
        obj = ObjModel();
    }
    if (!tempObjPath.empty()) ObjFile().Write(obj, tempObjPath);

    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, error)) return false;
    if (!ImportObj(model, obj, scale, error, warnings, libraries)) return false;
    if (materials) {
        Diagnostics diag;
        *materials = TableMaterials(obj, ReadObjMaterials(obj, path, diag));
        if (materialRemarks) materialRemarks->insert(materialRemarks->end(), diag.List.begin(), diag.List.end());
    }
    return true;
}

}  // namespace moldrake
