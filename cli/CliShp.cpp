// moldrake-cli commands on SHP models: `info` (the model as JSON) and `resave` (load, then save
// with the model writer).
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/Cli.h"
#include "shp/ShpModel.h"

namespace moldrake::cli {

namespace {

using Json = nlohmann::ordered_json;

// Fixed-width names are bytes; anything beyond ASCII is taken as Latin-1 so the JSON stays UTF-8
// and every byte value survives.
std::string Latin1ToUtf8(const std::string& bytes) {
    // Each byte below 0x80 is copied as it is. Any higher byte becomes a two-byte UTF-8 sequence:
    // the lead byte is 0xC0 plus the top two bits, and the trail byte is 0x80 plus the low six
    // bits. For example, 0xE9 gives 0xC3 0xA9.
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Splits a flat sequence into arrays of `width` elements each. A tail shorter than `width` is left
// out. For example, 7 values with width 3 give two groups, and the seventh value does not appear.
template <typename T>
Json Groups(const T& words, size_t width) {
    Json list = Json::array();
    for (size_t i = 0; i + width <= words.size(); i += width) {
        Json group = Json::array();
        for (size_t k = 0; k < width; ++k) group.push_back(words[i + k]);
        list.push_back(std::move(group));
    }
    return list;
}

// Uses ordered_json, so keys print in the order they are set: header fields first, then vertices,
// surfaces, materials and the load error. The stored counts print next to the arrays actually
// read, so any mismatch between them shows in the output.
Json ModelJson(const ShpModel& m) {
    const ShpHeader& h = m.Header;
    Json j;
    j["Version"] = h.Version;
    j["Unknown1"] = h.Unknown1;
    j["Unknown2"] = h.Unknown2;
    j["Unknown3"] = h.Unknown3;
    j["FileSize"] = h.FileSize;
    j["Unknown4"] = h.Unknown4;
    j["PointsOffset"] = h.PointsOffset;
    j["FacesOffset"] = h.FacesOffset;
    j["MaterialOffset"] = h.MaterialOffset;
    j["Unknown5"] = h.Unknown5;
    j["BoundingBoxMin"] = {h.BoundingBoxMin[0], h.BoundingBoxMin[1], h.BoundingBoxMin[2]};
    j["BoundingBoxMax"] = {h.BoundingBoxMax[0], h.BoundingBoxMax[1], h.BoundingBoxMax[2]};
    j["LoadMarker"] = m.LoadMarker;
    j["VertexStride"] = m.VertexStride;
    j["NumVertices"] = m.NumVertices;
    // A zero stride gets an empty list, because Groups with width 0 would never advance its index.
    j["Vertices"] = m.VertexStride > 0 ? Groups(m.Vertices, m.VertexStride) : Json::array();
    j["NumSurfaces"] = m.NumSurfaces;
    Json surfaces = Json::array();
    for (const ShpSurface& s : m.Surfaces) {
        Json js;
        js["Unknown"] = s.Unknown;
        js["Material"] = s.Material;
        js["MaterialUnknown"] = s.MaterialUnknown;
        js["Normal"] = {s.Normal[0], s.Normal[1], s.Normal[2]};
        js["NumPoints"] = s.NumPoints;
        js["Flags"] = s.Flags;
        js["Indices"] = s.Indices;
        js["PointNormals"] = Groups(s.PointNormals, 3);
        // Null rather than an empty array, so a surface without texture coordinates can be told
        // apart from one that has an empty set.
        js["TextureCoords"] = s.HasTextureCoords() ? Groups(s.TextureCoords, 2) : Json(nullptr);
        surfaces.push_back(std::move(js));
    }
    j["Surfaces"] = std::move(surfaces);
    j["NumMaterials"] = m.NumMaterials;
    Json materials = Json::array();
    for (const ShpMaterialRef& e : m.Materials) {
        Json je;
        // Names go through Latin1ToUtf8 so that every byte of the fixed-width field can be printed
        // as valid UTF-8.
        je["Name"] = Latin1ToUtf8(e.NameText());
        je["ID"] = e.ID;
        je["Unknown"] = e.Unknown;
        materials.push_back(std::move(je));
    }
    j["Materials"] = std::move(materials);
    j["ShpLoadError"] = m.ShpLoadError;
    return j;
}

int RunInfo(const Args& args) {
    const std::string& path = args.Positional[0];
    ShpModel model;
    // LoadModelArgument returns 0 on success or the status it reported, and that status becomes
    // this command's exit code.
    if (const int status = LoadModelArgument(args, path, model)) return status;
    // dump(-1, ...) prints compact JSON on one line with ensure_ascii off. The replace handler
    // turns any invalid UTF-8 into U+FFFD instead of throwing.
    PrintJson(ModelJson(model).dump(-1, ' ', false, Json::error_handler_t::replace));
    return 0;
}

int RunResave(const Args& args) {
    const std::string &path = args.Positional[0], &out = args.Positional[1];
    ShpModel model;
    Diagnostics diag;
    // The model is written only after a successful load. Otherwise the load's diagnostics are
    // reported under the input path.
    if (!model.Load(path, diag)) return Report(path, diag);
    // The outcome is taken from the diagnostics Save fills, reported under the output path.
    model.Save(out, diag);
    return Report(out, diag);
}

}  // namespace

// Tries the name as a file on disk first and as a game-archive entry only when no such file
// exists. A local file therefore wins over an archive entry of the same name. Returns 0 or the
// status already reported.
int LoadModelArgument(const Args& args, const std::string& name, ShpModel& model) {
    Diagnostics read;
    std::error_code ec;
    // A path too short to name a file is refused by the reader, as it always was.
    if (std::filesystem::exists(name, ec) || ec || name.size() <= 1)
        return model.Load(name, read) ? 0 : Report(name, read);
    // Archive-opening warnings are collected apart from the load, and are used only to explain why
    // a name could not be found.
    GameResources res;
    Diagnostics archives;
    LoadGameResources(args, res, archives, false);
    Bytes bytes;
    if (Diagnostics found; !res.LoadResource(name, bytes, found)) {
        std::string why = "no such file or archive entry";
        // Each archive warning is appended in parentheses, so a failed lookup also shows which
        // archives could not be used.
        for (const Warning& w : archives.List) why += " (" + Clause(FormatWarning(w)) + ")";
        return Fail(name, why);
    }
    // LoadFromBytes is given no path, so the entry name is set on the model before it loads.
    model.FileName = name;
    return model.LoadFromBytes(bytes, read) ? 0 : Report(name, read);
}

std::vector<Command> ShpCommands() {
    return {
        {"info", "info MODEL [--res P] [--up P]",
         "loads an SHP model (a file, or an entry found as the loader finds it) and prints it as JSON", 1, 1,
         {"--res", "--up"}, {}, RunInfo},
        {"resave", "resave MODEL OUT",
         "loads an SHP model and writes it again with the model writer (no bounding-box edit)", 2, 2, {}, {},
         RunResave},
    };
}

}  // namespace moldrake::cli
