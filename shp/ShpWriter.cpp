// The SHP writer: one fixed layout — header (56 bytes), LoadMarker, 22 zero bytes, the surface
// block at 82 with every surface in the generic form of the model's version, the vertex block,
// the material table. Writing also changes the model in memory: kind words cleared, the extra
// words of stride-6 vertices cleared (with the writer's mark in vertex 25), indices that name
// no vertex replaced by 1, and the recomputed offsets and FileSize stored in the header.
//
// The writer never reads outside the model's arrays: where a count says more than an array
// holds (a model edited or built in memory), the missing entries are written as zeros.
#include <algorithm>
#include <cstring>

#include "common/ByteReader.h"
#include "common/FileUtil.h"
#include "shp/ShpModel.h"

namespace moldrake {

namespace {

constexpr size_t kFacesOffset = 82;
constexpr size_t kMarkVertex = 25;
constexpr size_t kMaterialEntryBytes = 18;

// The mark as the two i16 words that hold its four letters in file order.
int16_t MarkWord(int half) {
    return int16_t(uint16_t(uint8_t(kWriterMark[2 * half])) | (uint16_t(uint8_t(kWriterMark[2 * half + 1])) << 8));
}

template <typename List>
typename List::value_type At(const List& v, size_t i) {
    return i < v.size() ? v[i] : typename List::value_type(0);
}

// The first `count` words of `words`, zeros where the list is shorter.
template <typename List>
void WriteWords(ByteWriter& out, const List& words, size_t count) {
    const size_t have = std::min(count, words.size());
    out.I16s(words.data(), have);
    out.Zeros((count - have) * 2);
}

void WriteHeader(ByteWriter& out, const ShpHeader& h) {
    out.U16(h.Version);
    out.U16(h.Unknown1);
    out.U16(h.Unknown2);
    out.U16(h.Unknown3);
    out.I32(h.FileSize);
    out.I32(h.Unknown4);
    out.I32(h.PointsOffset);
    out.I32(h.FacesOffset);
    out.I32(h.MaterialOffset);
    out.I32(h.Unknown5);
    if (h.Version == 16) {
        for (int32_t v : h.BoundingBoxMin) out.I32(v);
        for (int32_t v : h.BoundingBoxMax) out.I32(v);
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            out.I32(h.BoundingBoxMin[axis]);
            out.I32(h.BoundingBoxMax[axis]);
        }
    }
}

void WriteSurface(ByteWriter& out, uint16_t version, ShpSurface& s, uint16_t numVertices) {
    if (version >= 14) {
        out.U16(s.Unknown);
        out.U8(s.Material);
        out.U8(s.MaterialUnknown);
        for (int16_t n : s.Normal) out.I16(n);
        out.U8(s.NumPoints);
        out.U8(s.Flags);
    } else {
        out.U8(s.NumPoints);
        out.U8(s.Flags);
        for (int16_t n : s.Normal) out.I16(n);
        out.U8(s.Material);
        out.U8(s.MaterialUnknown);
        out.U16(s.Unknown);
    }
    const size_t points = s.NumPoints;
    for (size_t k = 0; k < points; ++k) {
        uint16_t index = At(s.Indices, k);
        if (index >= numVertices) {
            index = 1;  // an index that names no vertex
            if (k < s.Indices.size()) s.Indices[k] = index;
        }
        out.U16(index);
    }
    WriteWords(out, s.PointNormals, points * 3);
    if (s.HasTextureCoords()) WriteWords(out, s.TextureCoords, points * 2);
}

// Bytes the file will have: the header and padding, then the three blocks.
size_t FileBytes(const ShpModel& m) {
    size_t bytes = kFacesOffset + 3 * 2;  // and the three counts
    bytes += size_t(m.NumVertices) * m.VertexStride * 2 + kMaterialEntryBytes * m.NumMaterials;
    for (size_t i = 0; i < m.NumSurfaces; ++i) {
        const size_t points = i < m.Surfaces.size() ? m.Surfaces[i].NumPoints : 0;
        const bool textured = i < m.Surfaces.size() && m.Surfaces[i].HasTextureCoords();
        bytes += 12 + points * (textured ? 12 : 8);
    }
    return bytes;
}

}  // namespace

Bytes ShpModel::SaveToBytes() {
    ByteWriter out;
    out.Out.reserve(FileBytes(*this));

    // Header placeholder (rewritten at the end), LoadMarker as held, padding up to the surfaces.
    WriteHeader(out, Header);
    out.I32(LoadMarker);
    Header.FacesOffset = int32_t(kFacesOffset);
    out.Zeros(kFacesOffset - out.Tell());

    // The model as it is written: no kind words, no extra words on stride-6 vertices.
    const size_t stride = VertexStride;
    if (stride == 6) {
        for (size_t v = 0; v < NumVertices; ++v)
            for (size_t w = 3; w < 6; ++w)
                if (v * 6 + w < Vertices.size()) Vertices[v * 6 + w] = 0;
        if (NumVertices > kMarkVertex && kMarkVertex * 6 + 5 < Vertices.size()) {
            Vertices[kMarkVertex * 6 + 4] = MarkWord(0);
            Vertices[kMarkVertex * 6 + 5] = MarkWord(1);
        }
    }
    for (ShpSurface& s : Surfaces) s.Unknown = 0;

    out.U16(NumSurfaces);
    for (size_t i = 0; i < NumSurfaces; ++i) {
        if (i < Surfaces.size()) {
            WriteSurface(out, Header.Version, Surfaces[i], NumVertices);
        } else {
            ShpSurface empty;  // a count beyond the array: an empty record keeps the file consistent
            WriteSurface(out, Header.Version, empty, NumVertices);
        }
    }

    Header.PointsOffset = int32_t(out.Tell());
    out.U16(NumVertices);
    WriteWords(out, Vertices, size_t(NumVertices) * stride);

    Header.MaterialOffset = int32_t(out.Tell());
    out.U16(NumMaterials);
    for (size_t i = 0; i < NumMaterials; ++i) {
        ShpMaterialRef entry = i < Materials.size() ? Materials[i] : ShpMaterialRef{};
        entry.Name[15] = ' ';  // the file pads the name with a space; in memory byte 15 stays NUL
        out.Raw(entry.Name, sizeof entry.Name);
        out.U8(entry.ID);
        out.U8(entry.Unknown);
    }
    static_assert(sizeof(ShpMaterialRef::Name) + 2 == kMaterialEntryBytes, "material entry is 18 bytes");

    Header.FileSize = int32_t(out.Tell());

    ByteWriter head;
    WriteHeader(head, Header);
    std::copy(head.Out.begin(), head.Out.end(), out.Out.begin());
    return std::move(out.Out);
}

bool ShpModel::Save(const std::string& path, Diagnostics& diag) {
    Bytes bytes = SaveToBytes();
    return WriteFileAtomic(path, bytes, diag);
}

}  // namespace moldrake
