// The bytes of the game's files (RES, PAL, SPR, MAT) forged from plain values, in exactly the
// layouts the readers of resources/ expect. The demo data set is made with them; tests, fuzz seeds
// and benchmarks forge their inputs (and broken ones) with them. Not part of the program's format
// library: nothing the window or the CLI reads or writes goes through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "resources/MatLibrary.h"

namespace moldrake {

// One entry of an archive to build. `Name` is written in archive form (PadResourceName), so
// "HARDWAR.PAL" and "HARDWAR .PAL" give the same entry; at most 16 bytes of it are kept.
struct ResBuildEntry {
    std::string Name;
    Bytes Data;
    uint32_t EntryWord = 0;
};

// A RES archive: the entries' data back to back from offset 0, then the directory (NumEntries,
// DirectoryWord, 28-byte entries with their names scrambled with kResNameKey), then the u32
// DirectoryOffset in the last 4 bytes.
Bytes BuildResArchive(const std::vector<ResBuildEntry>& entries, uint16_t directoryWord = 0);

// File position of the 28-byte directory record of entry `index` in an archive built above
// (tests use it to forge Offset and Size fields).
size_t ResEntryRecordPosition(const Bytes& archive, size_t index);
// Overwrites the Offset and Size fields of entry `index`.
void PatchResEntry(Bytes& archive, size_t index, uint32_t offset, uint32_t size);

// A PAL palette: FormatWord, NumColours, then the colours (flat 6-bit r,g,b triples).
Bytes BuildPalette(const std::vector<uint8_t>& colours, uint16_t formatWord = 0);

// An SPR image: the 48-byte header ("TRPS", Width, Height, PixelsOffset 48, PaletteOffset,
// AlphaOffset), the pixels (top row first), then the embedded palette in PAL layout when
// `paletteColours` is given, then the alpha plane when `alpha` is given.
Bytes BuildSpr(int32_t width, int32_t height, const Bytes& pixels,
               const std::optional<std::vector<uint8_t>>& paletteColours = std::nullopt,
               const std::optional<Bytes>& alpha = std::nullopt);

// A material name as libraries and models hold it: space-padded to 15 characters.
std::string PadMaterialName(const std::string& name);
// A material with the name (padded), colour and SPR file given and all other fields zero.
MatMaterial MakeMatMaterial(const std::string& name, uint8_t colour, const std::string& sprFile = "");

// MAT bytes in the compact layout (FormatVersion 2, 46-byte records), as MatLibrary::SaveToBytes writes.
Bytes BuildMatCompact(const std::vector<MatMaterial>& records);
// MAT bytes in the long layout (100-byte records): each one-byte value is stored as the last byte
// of its 4-byte field, the Padding bytes are not stored. `formatVersion` must not be 2.
Bytes BuildMatLong(const std::vector<MatMaterial>& records, uint16_t formatVersion = 1);

}  // namespace moldrake
