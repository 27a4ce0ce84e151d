// Builds SHP files byte by byte for tests: a header of any version, surfaces of any kind in the
// layout the version uses, vertices, materials, blocks in any order with optional gaps, and
// forged counts or offsets. It encodes the file format on its own (it does not call the writer),
// so tests of the reader check the reader against an independent statement of the layout.
//
//   ShpBuilder b(16);
//   b.AddVertex({0, 0, 0, 0, 0, 0});
//   b.AddSurface(ShpBuilder::Generic(1, kFlagsPlain, {0, 0, 0}));
//   b.AddMaterial("DUMMY", 1);
//   Bytes file = b.Build();
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "shp/ShpModel.h"

namespace moldrake::test {

class ShpBuilder {
public:
    // One surface record as it stands on file. The builder writes exactly the list entries given
    // (tests choose how many), in the order the kind and version dictate.
    struct Surface {
        uint16_t Kind = 0;  // the `Unknown` kind word
        uint8_t Material = 0;
        uint8_t MaterialUnknown = 0;
        int16_t Normal[3] = {0, 0, 0};
        uint8_t NumPoints = 0;  // written for Version < 14 and for the generic kind
        uint8_t Flags = 0;      // idem
        std::vector<uint16_t> Indices;       // one byte each for compact kinds of Version >= 14
        std::vector<int16_t> PointNormals;   // 3 words per entry
        std::vector<int16_t> TextureCoords;  // 2 words per entry
        uint8_t SkippedFill = 0x5A;          // the 18 bytes after the indices of a 0x0400 surface
    };

    struct Material {
        char Name[16] = {};
        uint8_t ID = 0;
        uint8_t Unknown = 0;
    };

    enum class Block { Surfaces, Vertices, Materials };

    ShpHeader Header;
    std::vector<Surface> Surfaces;
    std::vector<std::vector<int16_t>> Vertices;  // each vertex's words, written as given
    std::vector<Material> Materials;
    std::vector<Block> Order = {Block::Surfaces, Block::Vertices, Block::Materials};
    size_t FirstBlockAt = 82;  // bytes 56.. up to here are filled with GapFill
    size_t GapBetweenBlocks = 0;
    uint8_t GapFill = 0;
    int32_t MarkerBytes = -1;  // written at 56 when FirstBlockAt >= 60
    // Forgeries: counts and offsets written instead of the true ones.
    std::optional<uint16_t> NumSurfaces, NumVertices, NumMaterials;
    std::optional<int32_t> FacesOffset, PointsOffset, MaterialOffset, FileSize;

    explicit ShpBuilder(uint16_t version = 16) { Header.Version = version; }

    static Surface Generic(uint8_t material, uint8_t flags, std::vector<uint16_t> indices, uint16_t kind = 0) {
        Surface s;
        s.Kind = kind;
        s.Material = material;
        s.Flags = flags;
        s.NumPoints = uint8_t(indices.size());
        s.Indices = std::move(indices);
        s.PointNormals.assign(s.Indices.size() * 3, 0);
        if (flags == kFlagsTextured) s.TextureCoords.assign(s.Indices.size() * 2, 0);
        return s;
    }

    static Material MakeMaterial(const std::string& name, uint8_t id, uint8_t unknown = 0, char byte15 = ' ') {
        Material m;
        std::memset(m.Name, ' ', 15);
        std::memcpy(m.Name, name.data(), std::min<size_t>(name.size(), 15));
        m.Name[15] = byte15;
        m.ID = id;
        m.Unknown = unknown;
        return m;
    }

    ShpBuilder& AddSurface(Surface s) { Surfaces.push_back(std::move(s)); return *this; }
    ShpBuilder& AddVertex(std::vector<int16_t> words) { Vertices.push_back(std::move(words)); return *this; }
    ShpBuilder& AddMaterial(const std::string& name, uint8_t id, uint8_t unknown = 0) {
        Materials.push_back(MakeMaterial(name, id, unknown));
        return *this;
    }
    // Vertices 0..count-1 with words (i, i+1, i+2, extra...) for a stride of `stride` words.
    ShpBuilder& AddVertices(size_t count, size_t stride) {
        for (size_t i = 0; i < count; ++i) {
            std::vector<int16_t> v(stride);
            for (size_t w = 0; w < stride; ++w) v[w] = int16_t(i * 10 + w);
            Vertices.push_back(v);
        }
        return *this;
    }

    static bool IsCompact(uint16_t kind) {
        return kind == 0x8000 || kind == 0x4000 || kind == 0x4001 || kind == 0x4004 || kind == 0xFFEE ||
               kind == 0x0800 || kind == 0x0400;
    }

    // Offsets of the blocks in the last Build().
    int32_t BuiltFacesOffset = 0, BuiltPointsOffset = 0, BuiltMaterialOffset = 0;

    Bytes Build() {
        ByteWriter w;
        w.Zeros(56);
        while (w.Tell() < FirstBlockAt) w.U8(GapFill);
        if (FirstBlockAt >= 60) PatchI32(w, 56, MarkerBytes);
        for (size_t i = 0; i < Order.size(); ++i) {
            if (i > 0) for (size_t g = 0; g < GapBetweenBlocks; ++g) w.U8(GapFill);
            switch (Order[i]) {
            case Block::Surfaces: BuiltFacesOffset = int32_t(w.Tell()); WriteSurfaces(w); break;
            case Block::Vertices: BuiltPointsOffset = int32_t(w.Tell()); WriteVertices(w); break;
            case Block::Materials: BuiltMaterialOffset = int32_t(w.Tell()); WriteMaterials(w); break;
            }
        }
        ByteWriter h;
        const ShpHeader& hd = Header;
        h.U16(hd.Version);
        h.U16(hd.Unknown1);
        h.U16(hd.Unknown2);
        h.U16(hd.Unknown3);
        h.I32(FileSize.value_or(int32_t(w.Tell())));
        h.I32(hd.Unknown4);
        h.I32(PointsOffset.value_or(BuiltPointsOffset));
        h.I32(FacesOffset.value_or(BuiltFacesOffset));
        h.I32(MaterialOffset.value_or(BuiltMaterialOffset));
        h.I32(hd.Unknown5);
        if (hd.Version == 16) {
            for (int a = 0; a < 3; ++a) h.I32(hd.BoundingBoxMin[a]);
            for (int a = 0; a < 3; ++a) h.I32(hd.BoundingBoxMax[a]);
        } else {
            for (int a = 0; a < 3; ++a) {
                h.I32(hd.BoundingBoxMin[a]);
                h.I32(hd.BoundingBoxMax[a]);
            }
        }
        std::memcpy(w.Out.data(), h.Out.data(), 56);
        return w.Out;
    }

private:
    static void PatchI32(ByteWriter& w, size_t at, int32_t v) { w.PatchU32(at, uint32_t(v)); }

    void WriteSurfaces(ByteWriter& w) const {
        w.U16(NumSurfaces.value_or(uint16_t(Surfaces.size())));
        const bool v14 = Header.Version >= 14;
        for (const Surface& s : Surfaces) {
            const bool compact = v14 && IsCompact(s.Kind);
            if (v14) {
                w.U16(s.Kind);
                w.U8(s.Material);
                w.U8(s.MaterialUnknown);
                for (int16_t n : s.Normal) w.I16(n);
                if (!compact) {
                    w.U8(s.NumPoints);
                    w.U8(s.Flags);
                }
            } else {
                w.U8(s.NumPoints);
                w.U8(s.Flags);
                for (int16_t n : s.Normal) w.I16(n);
                w.U8(s.Material);
                w.U8(s.MaterialUnknown);
                w.U16(s.Kind);
            }
            for (uint16_t i : s.Indices) {
                if (compact) w.U8(uint8_t(i));
                else w.U16(i);
            }
            if (s.Kind == 0x0400) {
                for (int k = 0; k < 18; ++k) w.U8(s.SkippedFill);
                continue;
            }
            const bool texturesFirst = s.Kind == 0x8000 || s.Kind == 0x4000 || s.Kind == 0xFFEE || s.Kind == 0x0800;
            if (texturesFirst) {
                for (int16_t t : s.TextureCoords) w.I16(t);
                for (int16_t n : s.PointNormals) w.I16(n);
            } else {
                for (int16_t n : s.PointNormals) w.I16(n);
                for (int16_t t : s.TextureCoords) w.I16(t);
            }
        }
    }

    void WriteVertices(ByteWriter& w) const {
        w.U16(NumVertices.value_or(uint16_t(Vertices.size())));
        for (const auto& v : Vertices)
            for (int16_t word : v) w.I16(word);
    }

    void WriteMaterials(ByteWriter& w) const {
        w.U16(NumMaterials.value_or(uint16_t(Materials.size())));
        for (const Material& m : Materials) {
            w.Raw(m.Name, 16);
            w.U8(m.ID);
            w.U8(m.Unknown);
        }
    }
};

// A model built in memory (as the OBJ conversion builds one), for writer tests.
inline ShpSurface MakeSurface(uint8_t material, uint8_t flags, std::vector<uint16_t> indices) {
    ShpSurface s;
    s.Material = material;
    s.Flags = flags;
    s.NumPoints = uint8_t(indices.size());
    s.Indices = std::move(indices);
    s.PointNormals.assign(s.Indices.size() * 3, 0);
    if (flags == kFlagsTextured) s.TextureCoords.assign(s.Indices.size() * 2, 0);
    return s;
}

inline ShpMaterialRef MakeMaterialRef(const std::string& name, uint8_t id, uint8_t unknown = 0) {
    ShpMaterialRef m;
    std::memset(m.Name, ' ', 15);
    std::memcpy(m.Name, name.data(), std::min<size_t>(name.size(), 15));
    m.Name[15] = '\0';
    m.ID = id;
    m.Unknown = unknown;
    return m;
}

}  // namespace moldrake::test
