// The in-memory SHP model: reset, material-table lookups and resizing.
// The reader is in ShpReader.cpp, the writer in ShpWriter.cpp.
#include "shp/ShpModel.h"

#include <cstdio>

#include "common/Names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace moldrake {

const char kWriterMark[4] = {'M', 'L', 'D', 'K'};

// strnlen stops at the array's end, so even a name with no NUL yields at most 16 characters.
std::string ShpMaterialRef::NameText() const { return std::string(Name, strnlen(Name, sizeof Name)); }

std::string FlagsText(uint8_t flags) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text += kDigits[flags >> 4];
    text += kDigits[flags & 0xF];
    return text + (flags == kFlagsTextured ? " (textured, coloured)" : " (coloured)");
}

std::string SurfaceKindText(uint16_t kind, int32_t version) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", unsigned(kind));
    std::string meaning;
    // Named kinds are given only for Version 14 and later, where the reader treats them as compact
    // layouts; earlier files show just the hex and any z-fighting note.
    if (version >= 14) {
        switch (kind) {
            case 0x8000: meaning = "quad, textured"; break;
            case 0x4000: case 0x4001: case 0x4004: case 0xFFEE: meaning = "quad, coloured"; break;
            case 0x0800: meaning = "triangle, textured"; break;
            case 0x0400: meaning = "triangle, coloured"; break;
            default: meaning = "generic"; break;
        }
    }
    // Bit 2 is noted whatever the version: 0x4004 reads "0x4004 (quad, coloured, z-fighting)", and
    // 0x0004 under Version 13 reads "0x0004 (z-fighting)".
    if (kind & 4) meaning += meaning.empty() ? "z-fighting" : ", z-fighting";
    return meaning.empty() ? std::string(hex) : std::string(hex) + " (" + meaning + ")";
}

void ShpModel::Reset() {
    // VertexStride is deliberately kept: every load and every conversion sets it.
    Vertices.clear();
    // shrink_to_fit asks the vectors to give back their capacity, so a reset after a large model
    // need not keep its memory.
    Vertices.shrink_to_fit();
    NumVertices = 0;
    Surfaces.clear();
    Surfaces.shrink_to_fit();
    NumSurfaces = 0;
    Header = ShpHeader{};
    LoadMarker = 0;
    Materials.clear();
    Materials.shrink_to_fit();
    NumMaterials = 0;
    ShpLoadError = "No Error";
}

int ShpModel::FindMaterialById(uint8_t id) const {
    // Only entries below both NumMaterials and the table's size are searched; the first match
    // wins, so a duplicate ID resolves to the earlier entry.
    size_t n = std::min<size_t>(NumMaterials, Materials.size());
    for (size_t i = 0; i < n; ++i)
        if (Materials[i].ID == id) return int(i);
    return -1;
}

std::vector<int> ShpModel::SurfacesUsingEntry(size_t entry) const {
    std::vector<int> users;
    if (entry >= std::min<size_t>(NumMaterials, Materials.size())) return users;
    const uint8_t id = Materials[entry].ID;
    // An entry shadowed by an earlier one with the same ID has no users, because a lookup by ID
    // stops at the earlier entry.
    if (FindMaterialById(id) != int(entry)) return users;
    const size_t n = std::min<size_t>(NumSurfaces, Surfaces.size());
    for (size_t s = 0; s < n; ++s)
        if (Surfaces[s].Material == id) users.push_back(int(s));
    return users;
}

int ShpModel::FindMaterialIdByName(const std::string& name) const {
    size_t n = std::min<size_t>(NumMaterials, Materials.size());
    for (size_t i = 0; i < n; ++i) {
        // Returns the matching entry's ID, not its table position; -1 when no name matches.
        if (SameMaterialName(Materials[i].NameText(), name)) return Materials[i].ID;
    }
    return -1;
}

void ShpModel::ResizeMaterials(uint16_t count) {
    // The first min(old, new) entries are kept; entries beyond the old table are all zero bytes.
    std::vector<ShpMaterialRef> table(count);
    // Bounding by Materials.size() as well means a NumMaterials larger than the vector never
    // copies past its end.
    size_t keep = std::min<size_t>({size_t(NumMaterials), Materials.size(), size_t(count)});
    std::copy(Materials.begin(), Materials.begin() + keep, table.begin());
    Materials.swap(table);
    NumMaterials = count;
}

}  // namespace moldrake
