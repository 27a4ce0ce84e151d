// The in-memory SHP model, with its reader (Load / LoadFromBytes) and writer (Save / SaveToBytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"
#include "common/SmallVector.h"

namespace moldrake {

class ObjModel;

struct ShpHeader {
    uint16_t Version = 0;
    uint16_t Unknown1 = 0;
    uint16_t Unknown2 = 0;
    uint16_t Unknown3 = 0;
    int32_t FileSize = 0;
    int32_t Unknown4 = 0;
    int32_t PointsOffset = 0;
    int32_t FacesOffset = 0;
    int32_t MaterialOffset = 0;
    int32_t Unknown5 = 0;
    int32_t BoundingBoxMin[3] = {0, 0, 0};
    int32_t BoundingBoxMax[3] = {0, 0, 0};
};

constexpr uint8_t kFlagsTextured = 0xC0;
constexpr uint8_t kFlagsPlain = 0x40;

// A surface's Flags byte for a person: unsigned, in hexadecimal, beside what it means here.
// Only 0xC0 carries texture coordinates ("0xC0 (textured, coloured)"); a surface with any other
// value is drawn in its material's colour alone ("0x40 (coloured)").
std::string FlagsText(uint8_t flags);
// A surface's kind word (its Unknown) in hexadecimal beside what it means to the reader and the
// viewer: "0x8000 (quad, textured)" (a compact layout of a Version 14 file), "0x1234 (generic)",
// ", z-fighting" for bit 2 (drawn only while "View ZFighting Polys" is on).
std::string SurfaceKindText(uint16_t kind, int32_t version);

struct ShpSurface {
    uint16_t Unknown = 0;          // the surface kind word
    uint8_t Material = 0;
    uint8_t MaterialUnknown = 0;
    int16_t Normal[3] = {0, 0, 0};
    uint8_t NumPoints = 0;
    uint8_t Flags = 0;
    // Inline for up to 4 points: a model's surfaces cost no allocations of their own.
    SmallVector<uint16_t, 4> Indices;       // one per point
    SmallVector<int16_t, 12> PointNormals;  // 3 per point
    SmallVector<int16_t, 8> TextureCoords;  // 2 per point; empty unless Flags == 0xC0

    bool HasTextureCoords() const { return Flags == kFlagsTextured; }
};

struct ShpMaterialRef {
    char Name[16] = {};  // space-padded to 15 characters, byte 15 always NUL in memory
    uint8_t ID = 0;
    uint8_t Unknown = 0;

    std::string NameText() const;  // up to the first NUL
};

// The four letters the writer stores in words 4 and 5 of vertex 25 (stride 6 models).
extern const char kWriterMark[4];

class ShpModel {
public:
    std::vector<int16_t> Vertices;  // NumVertices * VertexStride words
    uint16_t NumVertices = 0;
    uint16_t VertexStride = 3;
    std::vector<ShpSurface> Surfaces;
    uint16_t NumSurfaces = 0;
    ShpHeader Header;
    int32_t LoadMarker = 0;
    std::vector<ShpMaterialRef> Materials;
    uint16_t NumMaterials = 0;
    std::string FileName;
    std::string ShpLoadError = "No Error";

    ShpModel() { Reset(); }

    void Reset();
    int FindMaterialById(uint8_t id) const;
    // The surfaces (indices, rising) that find their material at `entry` of the table: those
    // whose Material is its ID, unless an earlier entry has that ID (the first one wins).
    std::vector<int> SurfacesUsingEntry(size_t entry) const;
    int FindMaterialIdByName(const std::string& name) const;
    void ResizeMaterials(uint16_t count);

    // Reads the file whole and parses it into a fresh model; on success the result replaces this
    // model, on failure this model keeps its content (FileName and ShpLoadError aside).
    bool Load(const std::string& path);
    // The same, the failure also told in `diag` as a sentence that ends with ShpLoadError in
    // brackets, as `info` prints it.
    bool Load(const std::string& path, Diagnostics& diag);
    // Parses bytes into a fresh model that replaces this one on success (FileName is kept).
    // False with ShpLoadError set when the bytes are too short for the header or the vertex /
    // material offsets are unusable; this model then keeps its content. Counts are trusted only as
    // far as the bytes can start records (see shp/ShpReader.cpp), so a forged count costs nothing.
    bool LoadFromBytes(const Bytes& bytes);
    // The same, the failure also told in `diag` as Load tells it.
    bool LoadFromBytes(const Bytes& bytes, Diagnostics& diag);

    // Lays the file out (changing the model in memory as the writer does) and writes it beside
    // the target, then renames it into place. False (and `diag` saying why) when it could not be
    // written; the old file is then intact.
    bool Save(const std::string& path, Diagnostics& diag);
    Bytes SaveToBytes();

    // Vertex word access (no bounds beyond Vertices).
    const int16_t* Vertex(size_t i) const { return &Vertices[i * VertexStride]; }
};

}  // namespace moldrake
