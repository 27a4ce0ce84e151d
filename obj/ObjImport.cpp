// "Load Obj" without the window: the "Scale: " setting and the conversion of an ObjModel into
// a Version 16 ShpModel.
//
// The conversion runs in phases: check the counts and every face's corners, gather the surfaces
// to make (splitting faces with too many corners), convert the positions, make the material
// table, make the surfaces, report. Everything that can refuse the file is checked before the
// model is replaced: an index that names no entry, a count or a coordinate the SHP fields cannot
// hold refuses it with a message that names the face (by its line) or the position and says why.
// The model then stays as it was.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "common/Platform.h"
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

// Phase 4: the material table. One table entry per distinct group material, in order of first
// appearance; `groupMaterial` gets the ID of every group's entry. A name longer than 15 characters
// is cut; where the cut name meets another material's name it ends in "~1", "~2", ... instead.
bool MakeMaterialTable(const ObjModel& obj, ShpModel& out, std::vector<uint8_t>& groupMaterial,
                       Warnings& warnings, Diagnostics& diag) {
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
            WarningOf(warnings, WarningKind::NamesCut).Add(FirstFaceLine(group), change);
            if (clash) WarningOf(warnings, WarningKind::NamesClashed).Add(FirstFaceLine(group), change);
        }
        if (out.NumMaterials >= kMaxMaterials)
            return diag.Fail("The OBJ file uses more than " + std::to_string(kMaxMaterials) +
                             " materials; a model holds at most " + std::to_string(kMaxMaterials) + ".");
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
                     const GameResources* libraries, Warnings& warnings) {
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
                if (face.Vertices.size() >= 3) WarningOf(warnings, WarningKind::FacesWithoutMaterial).Add(face.Line);
            continue;
        }
        if (!checkLibraries || reported[groupMaterial[g]] || group.Faces.empty()) continue;
        reported[groupMaterial[g]] = true;
        if (!libraries->FindMaterial(entry.NameText()))
            WarningOf(warnings, WarningKind::UnknownMaterials).Add(FirstFaceLine(group), name);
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

// Every OBJ normal in SHP axes (nx, nz, -ny), made a unit vector and scaled by 16384, once.
struct CornerNormals {
    std::vector<int16_t> Values;  // 3 per normal
    std::vector<bool> Finite;
};

CornerNormals ConvertNormals(const ObjModel& obj) {
    const size_t count = obj.NumNormals();
    CornerNormals out;
    out.Values.assign(count * 3, 0);
    out.Finite.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        const float* n = &obj.Normals[i * 3];
        out.Finite[i] = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
        if (out.Finite[i]) CornerNormal(n[0], n[2], -double(n[1]), &out.Values[i * 3]);
    }
    return out;
}

// Why corner `c` of a face is unusable; empty when it names entries that exist.
std::string CornerProblem(const ObjModel& obj, const ObjFaceVertex& v, const CornerNormals& normals) {
    const size_t numPositions = obj.NumPositions(), numTexCoords = obj.NumTexCoords(), numNormals = obj.NumNormals();
    const bool usable = v.PositionIndex > 0 && size_t(v.PositionIndex) <= numPositions &&
                        (v.TexCoordIndex == -1 || (v.TexCoordIndex > 0 && size_t(v.TexCoordIndex) <= numTexCoords)) &&
                        (v.NormalIndex == -1 || (v.NormalIndex > 0 && size_t(v.NormalIndex) <= numNormals));
    if (!usable) {
        std::string why = CheckIndex(v.PositionIndex, numPositions, false, "position", "position");
        if (why.empty()) why = CheckIndex(v.TexCoordIndex, numTexCoords, true, "texture coordinate", "texture coordinate");
        if (why.empty()) why = CheckIndex(v.NormalIndex, numNormals, true, "normal", "normal");
        return why;
    }
    if (v.NormalIndex > 0 && !normals.Finite[size_t(v.NormalIndex - 1)])
        return "normal " + std::to_string(v.NormalIndex) + " is not a finite vector";
    return "";
}

// Phase 1: the counts a model can hold, and every corner of a face that becomes surfaces naming
// entries that exist. Faces with fewer than 3 corners are skipped (a warning).
bool CheckFaces(const ObjModel& obj, const CornerNormals& normals, Warnings& warnings, Diagnostics& diag) {
    const size_t numPositions = obj.NumPositions();
    if (numPositions > kMaxVertices)
        return diag.Fail("The OBJ file has " + std::to_string(numPositions) + " positions; a model holds at most " +
                         std::to_string(kMaxVertices) + " vertices.");
    size_t surface = 0;
    for (const ObjGroup& group : obj.Groups) {
        for (const ObjFace& face : group.Faces) {
            if (face.Vertices.size() < 3) {
                WarningOf(warnings, WarningKind::FacesSkipped).Add(face.Line);
                continue;
            }
            for (size_t c = 0; c < face.Vertices.size(); ++c) {
                const std::string why = CornerProblem(obj, face.Vertices[c], normals);
                if (!why.empty())
                    return diag.Fail(FaceName(face, surface) + ", corner " + std::to_string(c + 1) + ": " + why + ".");
            }
            ++surface;
        }
    }
    return true;
}

// One surface to make: a face, or a piece of a face with too many corners.
struct Source {
    const ObjFaceVertex* Corners;
    size_t NumCorners;
    size_t Group;
    const ObjFace* Face;
};

struct Sources {
    std::vector<Source> List;
    std::deque<std::vector<ObjFaceVertex>> Pieces;  // the corners of split faces (stable addresses)
    size_t NumFaces = 0;                            // faces with 3 corners or more
};

// Phase 2: the surfaces in order, the faces of each group in turn; faces without 3 distinct
// positions and faces split into pieces are remarked on.
void GatherSurfaces(const ObjModel& obj, Warnings& warnings, Sources& out) {
    for (size_t g = 0; g < obj.Groups.size(); ++g) {
        for (const ObjFace& face : obj.Groups[g].Faces) {
            const size_t k = face.Vertices.size();
            if (k < 3) continue;
            ++out.NumFaces;
            if (DistinctPositions(obj, face) < 3) WarningOf(warnings, WarningKind::DegenerateFaces).Add(face.Line);
            if (k <= kMaxSurfaceCorners) {
                out.List.push_back({face.Vertices.data(), k, g, &face});
                continue;
            }
            std::vector<Point3> points;
            points.reserve(k);
            for (const ObjFaceVertex& v : face.Vertices) {
                const float* p = &obj.Positions[size_t(v.PositionIndex - 1) * 3];
                points.push_back({p[0], p[1], p[2]});
            }
            const auto split = SplitPolygon(points, kMaxSurfaceCorners);
            Warning& w = WarningOf(warnings, WarningKind::FacesSplit);
            w.Add(face.Line);
            w.Surfaces += split.size();
            for (const std::vector<size_t>& piece : split) {
                out.Pieces.emplace_back();
                for (size_t c : piece) out.Pieces.back().push_back(face.Vertices[c]);
                out.List.push_back({out.Pieces.back().data(), piece.size(), g, &face});
            }
        }
    }
}

bool CheckSurfaceCount(const Sources& sources, Diagnostics& diag) {
    if (sources.List.size() <= kMaxSurfaces) return true;
    return diag.Fail("The OBJ file gives " + std::to_string(sources.List.size()) + " surfaces (from " +
                     std::to_string(sources.NumFaces) + " faces); a model holds at most " +
                     std::to_string(kMaxSurfaces) + " surfaces.");
}

// An empty Version 16 model with stride 6, as the conversion makes it.
ShpModel EmptyModel(const std::string& fileName) {
    ShpModel out;
    out.Reset();
    out.FileName = fileName;
    out.Header.Version = 16;
    out.Header.Unknown2 = 1;
    out.VertexStride = 6;
    return out;
}

// Phase 3: the vertices. OBJ y (up) becomes -z, OBJ z becomes y.
bool ConvertPositions(const ObjModel& obj, float objScale, ShpModel& out, Diagnostics& diag) {
    const size_t numPositions = obj.NumPositions();
    out.NumVertices = uint16_t(numPositions);
    out.Vertices.assign(numPositions * 6, 0);
    for (size_t i = 0; i < numPositions; ++i) {
        const float x = obj.Positions[i * 3], y = obj.Positions[i * 3 + 1], z = obj.Positions[i * 3 + 2];
        const float px = objScale * x;
        const float py = objScale * y;
        const float pz = objScale * z;
        int16_t* w = &out.Vertices[i * 6];
        if (!Round16(px, w[0]) || !Round16(pz, w[1]) || !Round16(-py, w[2]))
            return diag.Fail("Position " + std::to_string(i + 1) + " (" + Number(x) + ", " + Number(y) + ", " +
                             Number(z) + ") scaled by " + Number(objScale) +
                             " lies outside the coordinates a model can hold (-32768 to 32767); choose a smaller "
                             "\"Scale: \".");
    }
    return true;
}

// The corners of a surface: indices, and point normals (the face normal where none is given).
// True when a corner has a texture coordinate other than (0, 0).
bool MakeCorners(const ObjModel& obj, const Source& source, const CornerNormals& normals, ShpSurface& s) {
    const size_t k = source.NumCorners;
    s.Indices.resize(k);
    s.PointNormals.assign(k * 3, 0);
    bool textured = false;
    for (size_t c = 0; c < k; ++c) {
        const ObjFaceVertex& v = source.Corners[c];
        s.Indices[c] = uint16_t(v.PositionIndex - 1);
        if (v.NormalIndex > 0) {
            std::memcpy(&s.PointNormals[c * 3], &normals.Values[size_t(v.NormalIndex - 1) * 3], 3 * sizeof(int16_t));
        } else {
            // No normal given: the corner takes the face normal.
            for (int i = 0; i < 3; ++i) s.PointNormals[c * 3 + i] = s.Normal[i];
        }
        if (v.TexCoordIndex > 0) {
            const float* t = &obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2];
            if (t[0] != 0.0f || t[1] != 0.0f) textured = true;
        }
    }
    return textured;
}

// The texture coordinates of a textured surface; a corner without one counts as (0, 0).
bool MakeTextureCoords(const ObjModel& obj, const Source& source, size_t number, ShpSurface& s, Diagnostics& diag) {
    const size_t k = source.NumCorners;
    s.TextureCoords.assign(k * 2, 0);
    for (size_t c = 0; c < k; ++c) {
        const ObjFaceVertex& v = source.Corners[c];
        float u = 0.0f, tv = 0.0f;
        if (v.TexCoordIndex > 0) {
            u = obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2];
            tv = obj.TexCoords[size_t(v.TexCoordIndex - 1) * 2 + 1];
        }
        const float su = 16384.0f * u;
        const float sv = 16384.0f * tv;
        const float st = 16384.0f - sv;
        if (!Round16(su, s.TextureCoords[c * 2]) || !Round16(st, s.TextureCoords[c * 2 + 1]))
            return diag.Fail(FaceName(*source.Face, number) + ", corner " + std::to_string(c + 1) +
                             ": texture coordinate " + std::to_string(v.TexCoordIndex) + " (" + Number(u) + ", " +
                             Number(tv) + ") lies outside what a model can hold (-32768 to 32767 in units of 1/16384).");
    }
    return true;
}

// Phase 5: the surfaces in order.
bool MakeSurfaces(const ObjModel& obj, const Sources& sources, const std::vector<uint8_t>& groupMaterial,
                  const CornerNormals& normals, ShpModel& out, Diagnostics& diag) {
    out.NumSurfaces = uint16_t(sources.List.size());
    out.Surfaces.resize(sources.List.size());
    for (size_t next = 0; next < sources.List.size(); ++next) {
        const Source& source = sources.List[next];
        ShpSurface& s = out.Surfaces[next];
        s.Unknown = 0;
        s.MaterialUnknown = 0;
        s.NumPoints = uint8_t(source.NumCorners);
        s.Material = groupMaterial[source.Group];
        FaceNormal(obj, source.Corners, source.NumCorners, s.Normal);
        if (MakeCorners(obj, source, normals, s)) {
            s.Flags = kFlagsTextured;
            if (!MakeTextureCoords(obj, source, next, s, diag)) return false;
        } else {
            s.Flags = kFlagsPlain;
            s.TextureCoords.clear();
        }
    }
    return true;
}

// Phase 6: the warnings, one entry per kind in the order of the kinds, after what `diag` holds.
void Report(Warnings warnings, Diagnostics& diag) {
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.Kind < b.Kind; });
    diag.List.insert(diag.List.end(), warnings.begin(), warnings.end());
}

}  // namespace

bool ReadObjScale(const std::string& text, float& scale, Diagnostics& diag) {
    bool ok = false;
    double value = TextToDecimal(text, &ok);
    auto refuse = [&](const std::string& why) { return diag.Fail("The \"Scale: \" value \"" + text + "\" " + why); };
    if (!ok) return refuse("is not a number; enter the number of SHP units per OBJ unit, such as 100.");
    float f = float(value);
    if (!std::isfinite(f)) return refuse("is too large; enter the number of SHP units per OBJ unit, such as 100.");
    if (!(f > 0.0f)) return refuse("must be greater than 0 (it is the number of SHP units per OBJ unit, such as 100).");
    scale = f;
    return true;
}

bool ImportObj(ShpModel& model, const ObjModel& obj, float objScale, Diagnostics& diag,
               const GameResources* libraries) {
    Warnings warnings;
    const CornerNormals normals = ConvertNormals(obj);
    if (!CheckFaces(obj, normals, warnings, diag)) return false;
    Sources sources;
    GatherSurfaces(obj, warnings, sources);
    if (!CheckSurfaceCount(sources, diag)) return false;

    ShpModel out = EmptyModel(model.FileName);
    if (!ConvertPositions(obj, objScale, out, diag)) return false;
    std::vector<uint8_t> groupMaterial;
    if (!MakeMaterialTable(obj, out, groupMaterial, warnings, diag)) return false;
    ReportMaterials(obj, out, groupMaterial, libraries, warnings);
    if (!MakeSurfaces(obj, sources, groupMaterial, normals, out, diag)) return false;

    model = std::move(out);
    Report(std::move(warnings), diag);
    return true;
}

bool ReadObjFile(const std::string& path, ObjDialect dialect, ObjModel& obj, Diagnostics& diag, bool* opened) {
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(FsPath(path), ec);
    if (opened) *opened = regular;
    if (!regular)
        return diag.Fail(std::filesystem::exists(FsPath(path), ec) ? "It cannot be opened: it is not a file."
                                                           : "It cannot be opened: there is no such file.");
    if (dialect == ObjDialect::Narrow) return ObjFile().Read(obj, path, diag);
    return ReadStandardObjFile(obj, path, diag);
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
                 const std::string& tempObjPath, Diagnostics& diag, const GameResources* libraries,
                 std::vector<SourceMaterial>* materials, Warnings* materialRemarks) {
    // A file that cannot be opened leaves the OBJ model empty: the conversion then gives an
    // empty Version 16 model.
    ObjModel obj;
    bool opened = false;
    Diagnostics reading;
    if (!ReadObjFile(path, options.Dialect, obj, reading, &opened)) {
        if (opened) return diag.Fail(reading.Error);
        obj = ObjModel();
    }
    if (!tempObjPath.empty()) {
        Diagnostics unused;  // temp.obj is a courtesy copy: a failure to write it stops nothing
        ObjFile().Write(obj, tempObjPath, unused);
    }

    float scale = 0;
    if (!ReadObjScale(options.ScaleText, scale, diag)) return false;
    if (!ImportObj(model, obj, scale, diag, libraries)) return false;
    if (materials) {
        Diagnostics read;
        *materials = TableMaterials(obj, ReadObjMaterials(obj, path, read));
        if (materialRemarks) materialRemarks->insert(materialRemarks->end(), read.List.begin(), read.List.end());
    }
    return true;
}

}  // namespace moldrake
