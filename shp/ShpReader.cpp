// The SHP reader: header, surface block, vertex block and material table, each found through
// its header offset, in every layout the game's files use.
//
// How the reader treats files it cannot trust:
//  - fewer than 56 bytes (no complete header): the load fails with "Error Reading Header";
//  - a negative PointsOffset / MaterialOffset, or one that leaves no room for the block's u16
//    count: the load fails with "Error Reading VertexData" / "Error Reading Footer";
//  - everything else loads leniently: a value whose bytes are missing reads as zero, and a
//    surface block that ends early (or a FacesOffset outside the file) never fails the load.
//  - A count is trusted only as far as the bytes after it can start records: records are created
//    while the block still has at least one byte left; the record the data runs out in is
//    completed with zeros, records that would lie wholly beyond the end are not created and the
//    count in memory (NumSurfaces / NumVertices / NumMaterials) is lowered to the records made.
//    A count the file can hold is therefore read exactly, and a forged count costs nothing.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/ByteReader.h"
#include "common/FileUtil.h"
#include "common/Platform.h"
#include "shp/ShpModel.h"

namespace moldrake {

namespace {

constexpr size_t kHeaderBytes = 56;
constexpr size_t kMaterialEntryBytes = 18;
constexpr size_t kSkippedNormalBytes = 18;  // 0x0400 surfaces: three point normals, not kept

// Kinds of the compact Version >= 14 layout: no NumPoints/Flags bytes, four one-byte indices.
bool IsCompactKind(uint16_t kind) {
    switch (kind) {
    case 0x8000: case 0x4000: case 0x4001: case 0x4004: case 0xFFEE: case 0x0800: case 0x0400:
        return true;
    default:
        return false;
    }
}

// Kinds whose texture coordinates come before their point normals.
bool TexturesBeforeNormals(uint16_t kind) {
    return kind == 0x8000 || kind == 0x4000 || kind == 0xFFEE || kind == 0x0800;
}

// Number of points `NumPoints` ends at for kinds that carry fewer points than indices.
bool EndsWithThreePoints(uint16_t kind) { return kind == 0x0800 || kind == 0x0400; }

uint16_t StrideFor(const ShpHeader& h) {
    uint16_t stride = 3;
    if (h.Version == 13 || h.Version == 14) stride = 4;
    else if (h.Version == 15 || h.Version == 16) stride = 6;
    if (h.Unknown2 > 2) stride = h.Unknown2;
    return stride;
}

// Little-endian words from bytes known to be there.
inline uint16_t WordAt(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

inline void CopyWords(int16_t* out, const uint8_t* p, size_t words) {
    std::memcpy(out, p, words * 2);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (size_t i = 0; i < words; ++i) out[i] = int16_t(__builtin_bswap16(uint16_t(out[i])));
#endif
}

// The fixed part of a surface record and what follows it, from its first bytes.
struct SurfaceLayout {
    uint16_t Kind = 0;
    uint8_t NumPoints = 0;
    uint8_t Flags = 0;
    bool OneByteIndices = false;
    size_t FixedBytes = 0;   // kind, material, normal, and NumPoints/Flags unless compact
    size_t ListEntries = 0;  // texture coordinates / point normals present on file
    size_t TotalBytes = 0;   // the whole record
};

// The record's layout when its fixed part is within the `avail` bytes at `p`, else false.
bool SurfaceLayoutAt(const uint8_t* p, size_t avail, uint16_t version, SurfaceLayout& l) {
    if (version >= 14) {
        if (avail < 10) return false;
        l.Kind = WordAt(p);
        if (IsCompactKind(l.Kind)) {
            l.NumPoints = 4;
            l.Flags = (l.Kind == 0x8000 || l.Kind == 0x0800) ? kFlagsTextured : kFlagsPlain;
            l.OneByteIndices = true;
            l.FixedBytes = 10;
        } else {
            if (avail < 12) return false;
            l.NumPoints = p[10];
            l.Flags = p[11];
            l.FixedBytes = 12;
        }
        l.ListEntries = l.Kind == 0x0800 ? size_t(l.NumPoints) - 1 : l.NumPoints;
    } else {
        if (avail < 12) return false;
        l.NumPoints = p[0];
        l.Flags = p[1];
        l.Kind = WordAt(p + 10);
        l.FixedBytes = 12;
        l.ListEntries = l.NumPoints;
    }
    size_t lists = l.Kind == 0x0400 ? kSkippedNormalBytes
                                    : l.ListEntries * (l.Flags == kFlagsTextured ? 10 : 6);
    l.TotalBytes = l.FixedBytes + size_t(l.NumPoints) * (l.OneByteIndices ? 1 : 2) + lists;
    return true;
}

// The record's arrays sized for its points (never fewer entries than NumPoints ends at, so a user
// walking NumPoints points stays inside them), all zero.
void SizeArrays(ShpSurface& s) {
    const size_t points = s.NumPoints;
    const size_t arrayPoints = EndsWithThreePoints(s.Unknown) ? std::max<size_t>(points, 3) : points;
    s.Indices.assign(arrayPoints, 0);
    s.PointNormals.assign(arrayPoints * 3, 0);
    if (s.HasTextureCoords()) s.TextureCoords.assign(arrayPoints * 2, 0);
    else s.TextureCoords.clear();
}

// A record wholly inside the block: read straight from the bytes, with the same result as
// ReadSurface below.
void ReadWholeSurface(const uint8_t* p, const SurfaceLayout& l, uint16_t version, ShpSurface& s) {
    s.Unknown = l.Kind;
    s.NumPoints = l.NumPoints;
    s.Flags = l.Flags;
    if (version >= 14) {
        s.Material = p[2];
        s.MaterialUnknown = p[3];
        CopyWords(s.Normal, p + 4, 3);
    } else {
        CopyWords(s.Normal, p + 2, 3);
        s.Material = p[8];
        s.MaterialUnknown = p[9];
    }
    const size_t points = l.NumPoints;
    if (l.Kind != 0x0400 && !EndsWithThreePoints(l.Kind) && l.ListEntries == points) {
        // Every entry of the arrays comes from the file.
        s.Indices.resize_for_overwrite(points);
        s.PointNormals.resize_for_overwrite(points * 3);
        if (s.HasTextureCoords()) s.TextureCoords.resize_for_overwrite(points * 2);
        else s.TextureCoords.clear();
    } else {
        SizeArrays(s);
    }
    p += l.FixedBytes;
    if (l.OneByteIndices) {
        for (size_t k = 0; k < points; ++k) s.Indices[k] = p[k];
        p += points;
    } else {
        CopyWords(reinterpret_cast<int16_t*>(s.Indices.data()), p, points);
        p += 2 * points;
    }
    if (l.Kind != 0x0400) {
        const size_t n = l.ListEntries;
        const bool textured = s.HasTextureCoords();
        if (TexturesBeforeNormals(l.Kind)) {
            if (textured) CopyWords(s.TextureCoords.data(), p, 2 * n), p += 4 * n;
            CopyWords(s.PointNormals.data(), p, 3 * n);
        } else {
            CopyWords(s.PointNormals.data(), p, 3 * n);
            p += 6 * n;
            if (textured) CopyWords(s.TextureCoords.data(), p, 2 * n);
        }
    }
    if (EndsWithThreePoints(l.Kind)) s.NumPoints = 3;
}

// Reads `count` entries of `width` i16 words into the start of `out` (which is large enough).
template <typename List>
void ReadWords(ByteReader& in, List& out, size_t count, size_t width) {
    in.ReadI16s(out.data(), count * width);
}

// A record that may run past the end of the block: every value read through the checked reader,
// what is missing read as zero.
void ReadSurface(ByteReader& in, uint16_t version, ShpSurface& s) {
    size_t listEntries;  // texture coordinates / point normals present on file
    bool oneByteIndices = false;
    if (version >= 14) {
        s.Unknown = in.U16();
        s.Material = in.U8();
        s.MaterialUnknown = in.U8();
        for (int16_t& n : s.Normal) n = in.I16();
        if (IsCompactKind(s.Unknown)) {
            s.NumPoints = 4;
            s.Flags = (s.Unknown == 0x8000 || s.Unknown == 0x0800) ? kFlagsTextured : kFlagsPlain;
            oneByteIndices = true;
        } else {
            s.NumPoints = in.U8();
            s.Flags = in.U8();
        }
        listEntries = s.Unknown == 0x0800 ? size_t(s.NumPoints) - 1 : s.NumPoints;
    } else {
        s.NumPoints = in.U8();
        s.Flags = in.U8();
        for (int16_t& n : s.Normal) n = in.I16();
        s.Material = in.U8();
        s.MaterialUnknown = in.U8();
        s.Unknown = in.U16();
        listEntries = s.NumPoints;
    }

    // The points read; entries the file does not fill stay zero.
    const size_t points = s.NumPoints;
    SizeArrays(s);

    if (oneByteIndices) {
        uint8_t bytes[4];  // the compact kinds: always four
        in.Read(bytes, points);
        for (size_t k = 0; k < points; ++k) s.Indices[k] = bytes[k];
    } else {
        in.ReadU16s(s.Indices.data(), points);
    }

    if (s.Unknown == 0x0400) {
        in.Skip(kSkippedNormalBytes);
    } else if (TexturesBeforeNormals(s.Unknown)) {
        if (s.HasTextureCoords()) ReadWords(in, s.TextureCoords, listEntries, 2);
        ReadWords(in, s.PointNormals, listEntries, 3);
    } else {
        ReadWords(in, s.PointNormals, listEntries, 3);
        if (s.HasTextureCoords()) ReadWords(in, s.TextureCoords, listEntries, 2);
    }
    if (EndsWithThreePoints(s.Unknown)) s.NumPoints = 3;
}

// Records that can start in what is left: at least one byte of each must be present.
size_t RecordsThatCanStart(const ByteReader& in, size_t count, size_t recordBytes) {
    size_t left = in.Remaining();
    size_t canStart = left / recordBytes + (left % recordBytes != 0 ? 1 : 0);
    return std::min(count, canStart);
}

// Seeks to a block offset from the header; a negative offset reads as past the end.
void SeekToBlock(ByteReader& in, int32_t offset) {
    in.Seek(offset < 0 ? in.Length() : size_t(offset));
    in.ClearShort();
}

bool BlockCountFits(const ByteReader& in, int32_t offset) {
    return offset >= 0 && size_t(offset) + 2 <= in.Length();
}

bool ReadHeader(ByteReader& in, ShpModel& m) {
    if (in.Length() < kHeaderBytes) return false;
    ShpHeader& h = m.Header;
    in.Seek(0);
    h.Version = in.U16();
    h.Unknown1 = in.U16();
    h.Unknown2 = in.U16();
    h.Unknown3 = in.U16();
    h.FileSize = in.I32();
    h.Unknown4 = in.I32();
    h.PointsOffset = in.I32();
    h.FacesOffset = in.I32();
    h.MaterialOffset = in.I32();
    h.Unknown5 = in.I32();
    if (h.Version == 16) {
        for (int32_t& v : h.BoundingBoxMin) v = in.I32();
        for (int32_t& v : h.BoundingBoxMax) v = in.I32();
    } else {
        for (int axis = 0; axis < 3; ++axis) {
            h.BoundingBoxMin[axis] = in.I32();
            h.BoundingBoxMax[axis] = in.I32();
        }
    }
    m.LoadMarker = -1;
    // Bytes 56 up to the first block (the writer's marker and padding) are not read.
    return true;
}

// Never fails: a block that ends early leaves the rest of the surfaces zero or not created. Each
// record whose bytes are all there is read straight from them (checked once, from its fixed
// part); the one the block ends in goes through the checked reader.
void ReadSurfaces(ByteReader& in, const uint8_t* bytes, ShpModel& m) {
    SeekToBlock(in, m.Header.FacesOffset);
    uint16_t count = in.U16();
    m.Surfaces.clear();
    m.Surfaces.reserve(std::min<size_t>(count, in.Remaining()));
    const uint16_t version = m.Header.Version;
    for (size_t i = 0; i < count && in.Remaining() > 0; ++i) {
        m.Surfaces.emplace_back();
        const uint8_t* at = bytes + in.Tell();  // Remaining() > 0: inside the bytes
        SurfaceLayout layout;
        if (SurfaceLayoutAt(at, in.Remaining(), version, layout) && layout.TotalBytes <= in.Remaining()) {
            ReadWholeSurface(at, layout, version, m.Surfaces.back());
            in.Skip(layout.TotalBytes);
        } else {
            ReadSurface(in, version, m.Surfaces.back());
        }
    }
    m.NumSurfaces = uint16_t(m.Surfaces.size());
}

bool ReadVertices(ByteReader& in, ShpModel& m) {
    m.VertexStride = StrideFor(m.Header);
    if (!BlockCountFits(in, m.Header.PointsOffset)) return false;
    SeekToBlock(in, m.Header.PointsOffset);
    uint16_t count = in.U16();
    size_t stride = m.VertexStride;
    size_t made = RecordsThatCanStart(in, count, stride * 2);
    m.Vertices.resize(made * stride);
    in.ReadI16s(m.Vertices.data(), made * stride);
    m.NumVertices = uint16_t(made);
    return true;
}

bool ReadMaterials(ByteReader& in, ShpModel& m) {
    if (!BlockCountFits(in, m.Header.MaterialOffset)) return false;
    SeekToBlock(in, m.Header.MaterialOffset);
    uint16_t count = in.U16();
    size_t made = RecordsThatCanStart(in, count, kMaterialEntryBytes);
    Bytes table(made * kMaterialEntryBytes);
    in.Read(table.data(), table.size());  // the table is one block; a cut-off end reads as zeros
    m.Materials.assign(made, ShpMaterialRef{});
    ByteReader entries(table);
    for (ShpMaterialRef& entry : m.Materials) {
        entries.Read(entry.Name, sizeof entry.Name);
        entry.Name[15] = '\0';  // the file's byte 15 (a space) is not part of the name
        entry.ID = entries.U8();
        entry.Unknown = entries.U8();
    }
    m.NumMaterials = uint16_t(made);
    return true;
}

}  // namespace

bool ShpModel::LoadFromBytes(const Bytes& bytes) {
    ShpModel fresh;
    fresh.FileName = FileName;
    ByteReader in(bytes);
    const char* failure = nullptr;
    if (!ReadHeader(in, fresh)) {
        failure = "Error Reading Header";
    } else {
        ReadSurfaces(in, bytes.data(), fresh);
        if (!ReadVertices(in, fresh)) failure = "Error Reading VertexData";
        else if (!ReadMaterials(in, fresh)) failure = "Error Reading Footer";
    }
    if (failure) {
        ShpLoadError = failure;
        return false;
    }
    fresh.ShpLoadError = "No Error";
    *this = std::move(fresh);
    return true;
}

bool ShpModel::Load(const std::string& path) {
    if (path.size() <= 1) {
        ShpLoadError = "FileLength<=1";
        return false;
    }
    FileName = path;
    Bytes bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShpLoadError = "Error Opening File";
        return false;
    }
    return LoadFromBytes(bytes);
}

bool ShpModel::Load(const std::string& path, Diagnostics& diag) {
    if (path.size() <= 1) {
        ShpLoadError = "FileLength<=1";
        return diag.Fail("Its path is too short to name a file (" + ShpLoadError + ").");
    }
    FileName = path;
    Bytes bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShpLoadError = "Error Opening File";
        std::error_code ec;
        const char* why = !std::filesystem::exists(FsPath(path), ec)       ? "It cannot be opened: there is no such file"
                          : std::filesystem::is_directory(FsPath(path), ec) ? "It cannot be opened: it is a folder"
                                                                            : "It cannot be read";
        return diag.Fail(std::string(why) + " (" + ShpLoadError + ").");
    }
    return LoadFromBytes(bytes, diag);
}

bool ShpModel::LoadFromBytes(const Bytes& bytes, Diagnostics& diag) {
    if (LoadFromBytes(bytes)) return true;
    // A file that ends before a block its header points at was most likely cut short (an
    // interrupted copy or download): that is said first, then what exactly is missing.
    ShpModel header;
    ByteReader in(bytes);
    const bool haveHeader = ReadHeader(in, header);
    const bool vertices = ShpLoadError == "Error Reading VertexData";
    const int32_t offset = vertices ? header.Header.PointsOffset : header.Header.MaterialOffset;
    const char* block = vertices ? "vertex block" : "material table";
    const char* offsetName = vertices ? "PointsOffset" : "MaterialOffset";
    std::string why;
    if (!haveHeader)
        why = "The file is cut short (it holds " + std::to_string(bytes.size()) +
              " bytes, fewer than the 56 of an SHP header)";
    else if (offset >= 0)
        why = "The file is cut short (it ends at byte " + std::to_string(bytes.size()) + ", before the " + block +
              " that " + offsetName + " puts at byte " + std::to_string(offset) + ")";
    else
        why = std::string("Its ") + block + " cannot be read: " + offsetName + " is negative";
    return diag.Fail(why + " (" + ShpLoadError + ").");
}

}  // namespace moldrake
