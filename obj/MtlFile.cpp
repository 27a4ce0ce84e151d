// What an OBJ file's MTL libraries say of its materials, for the records made of them.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "obj/ObjInterchange.h"

namespace moldrake {

namespace {

// MTL files of a model are small; a larger file is not read.
constexpr size_t kMaxMtlSize = 16u << 20;

bool ReadNumber(const std::string& word, float& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

uint8_t ShownByte(float value) { return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f)); }

// The text after the keyword, without surrounding blanks.
std::string Rest(const std::string& line, size_t from) {
    const size_t first = line.find_first_not_of(" \t", from);
    if (first == std::string::npos) return "";
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// The file a map_Kd line names: the options before it (-s 1 1 1, -clamp on, ...) are skipped; the
// rest of the line, spaces and all, is the file.
std::string MapFile(const std::string& rest) {
    bool option = false;
    for (size_t p = 0; p < rest.size();) {
        const size_t start = rest.find_first_not_of(" \t", p);
        if (start == std::string::npos) break;
        const size_t end = std::min(rest.find_first_of(" \t", start), rest.size());
        const std::string word = rest.substr(start, end - start);
        float number = 0;
        if (word.size() > 1 && word[0] == '-' && !ReadNumber(word, number))
            option = true;
        else if (!option || !(ReadNumber(word, number) || word == "on" || word == "off"))
            return rest.substr(start);
        p = end;
    }
    return "";
}

std::string FolderOf(const std::string& path) {
    const std::string folder = DirName(path);
    return folder.empty() ? "." : folder;
}

}  // namespace

std::vector<SourceMaterial> ReadMtlText(const std::string& text, const std::string& folder) {
    std::vector<SourceMaterial> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        const std::string rest = Rest(line, line.find(keyword) + keyword.size());
        if (keyword == "newmtl") {
            out.emplace_back();
            out.back().Name = rest;
            continue;
        }
        if (out.empty()) continue;
        SourceMaterial& m = out.back();
        std::vector<float> numbers;
        std::string word;
        float value = 0;
        while (words >> word && ReadNumber(word, value)) numbers.push_back(value);
        if (keyword == "Kd" && !numbers.empty()) {
            // Kd as shown, as "Save Obj" writes it: one number is a grey.
            for (int i = 0; i < 3; ++i) m.Rgb[i] = ShownByte(numbers[numbers.size() >= 3 ? size_t(i) : 0]);
            m.HasColour = true;
        } else if (keyword == "d" && !numbers.empty()) {
            m.Opacity = std::min(1.0f, std::max(0.0f, numbers[0]));
        } else if (keyword == "Tr" && !numbers.empty()) {
            m.Opacity = 1.0f - std::min(1.0f, std::max(0.0f, numbers[0]));
        } else if (keyword == "map_Kd") {
            std::string file = MapFile(rest);
            for (char& c : file)
                if (c == '\\') c = '/';
            if (file.empty()) continue;
            m.TextureName = BaseName(file);
            m.TexturePath = FsPath(file).has_root_path() ? file : folder + "/" + file;
        }
    }
    return out;
}

std::vector<SourceMaterial> ReadObjMaterials(const ObjModel& obj, const std::string& objPath, Diagnostics& diag) {
    std::vector<SourceMaterial> out;
    if (obj.MaterialLibrary.empty()) return out;
    const std::string folder = FolderOf(objPath);
    // "mtllib a.mtl b.mtl": several files; a name with spaces when the whole names a file.
    std::vector<std::string> names;
    std::error_code ec;
    if (std::filesystem::is_regular_file(FsPath(folder + "/" + obj.MaterialLibrary), ec)) {
        names.push_back(obj.MaterialLibrary);
    } else {
        std::istringstream words(obj.MaterialLibrary);
        for (std::string word; words >> word;) names.push_back(word);
    }
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        std::string text;
        Diagnostics reading;
        const auto size = std::filesystem::file_size(FsPath(path), ec);
        if (!ec && size > kMaxMtlSize) reading.Fail("it is larger than an MTL file of a model.");
        if (reading.Ok() && ReadWholeFile(path, text, reading)) {
            std::vector<SourceMaterial> found = ReadMtlText(text, FolderOf(path));
            out.insert(out.end(), found.begin(), found.end());
            continue;
        }
        diag.Remark(WarningKind::Other, "The material library " + name + " was not read, so its materials get the "
                                        "default colour and no texture: " + reading.Error);
    }
    return out;
}

}  // namespace moldrake
