// The in-memory SHP model: reset, material-table lookups and resizing.
// The reader is in ShpReader.cpp, the writer in ShpWriter.cpp.
#include "shp/ShpModel.h"

#include "common/Names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace moldrake {

const char kWriterMark[4] = {'M', 'L', 'D', 'K'};

std::string ShpMaterialRef::NameText() const { return std::string(Name, strnlen(Name, sizeof Name)); }

std::string FlagsText(uint8_t flags) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text += kDigits[flags >> 4];
    text += kDigits[flags & 0xF];
    return text + (flags == kFlagsTextured ? " (textured, coloured)" : " (coloured)");
}

void ShpModel::Reset() {
    // VertexStride is deliberately kept: every load and every conversion sets it.
    Vertices.clear();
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
    size_t n = std::min<size_t>(NumMaterials, Materials.size());
    for (size_t i = 0; i < n; ++i)
        if (Materials[i].ID == id) return int(i);
    return -1;
}

int ShpModel::FindMaterialIdByName(const std::string& name) const {
    size_t n = std::min<size_t>(NumMaterials, Materials.size());
    for (size_t i = 0; i < n; ++i) {
        if (SameMaterialName(Materials[i].NameText(), name)) return Materials[i].ID;
    }
    return -1;
}

void ShpModel::ResizeMaterials(uint16_t count) {
    // The first min(old, new) entries are kept; entries beyond the old table are all zero bytes.
    std::vector<ShpMaterialRef> table(count);
    size_t keep = std::min<size_t>({size_t(NumMaterials), Materials.size(), size_t(count)});
    std::copy(Materials.begin(), Materials.begin() + keep, table.begin());
    Materials.swap(table);
    NumMaterials = count;
}

}  // namespace moldrake
