/*
 * Forges the bytes of RES archives, PAL palettes, SPR images and MAT libraries from plain values.
 * It either writes them directly with ByteWriter or hands them to the format library's own
 * encoders (ResDirectoryBytes, Palette::EncodePalette, EncodeSpr, MatLibrary::SaveToBytes).
 * PatchResEntry finds records through ResEntryRecordPosition, which reads back the directory
 * offset stored in the archive's last 4 bytes. So both only work on archives laid out as
 * BuildResArchive lays them out.
 */
#include "demo/GameFileBytes.h"

#include <algorithm>
#include <cstring>

#include "resources/ResArchive.h"
#include "resources/SprImage.h"

namespace moldrake {

// Each entry's Offset is the writer's position before its data is appended, so offsets are running
// totals. Entries of 10 and 6 bytes get offsets 0 and 10, and the directory then starts at 16. A
// padded name longer than 16 bytes is cut to 16.
Bytes BuildResArchive(const std::vector<ResBuildEntry>& entries, uint16_t directoryWord) {
    ByteWriter w;
    std::vector<ResEntry> directory(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ResBuildEntry& e = entries[i];
        const std::string padded = PadResourceName(e.Name);
        directory[i].EntryWord = e.EntryWord;
        std::memcpy(directory[i].Name, padded.data(), std::min<size_t>(padded.size(), 16));
        directory[i].Offset = uint32_t(w.Tell());
        directory[i].Size = uint32_t(e.Data.size());
        w.Raw(e.Data.data(), e.Data.size());
    }
    // The directory's position is taken after all the data and before the directory itself, and
    // goes into the last 4 bytes as DirectoryOffset.
    const uint32_t directoryOffset = uint32_t(w.Tell());
    const Bytes bytes = ResDirectoryBytes(directoryWord, directory);
    w.Raw(bytes.data(), bytes.size());
    w.U32(directoryOffset);
    return w.Out;
}

size_t ResEntryRecordPosition(const Bytes& archive, size_t index) {
    ByteReader r(archive);
    r.Seek(archive.size() >= 4 ? archive.size() - 4 : 0);
    // The trailing u32 gives the directory's start, and 4 bytes are skipped before the first
    // 28-byte record. With the directory at 16, entry 1's record is at 16 + 4 + 28 = 48.
    return size_t(r.U32()) + 4 + 28 * index;
}

void PatchResEntry(Bytes& archive, size_t index, uint32_t offset, uint32_t size) {
    size_t at = ResEntryRecordPosition(archive, index);
    // A record that would run past the end is left alone, so an out-of-range index changes
    // nothing.
    if (at + 28 > archive.size()) return;
    // Offset fills bytes 20 to 23 of the record and Size fills bytes 24 to 27, least significant
    // byte first: an offset of 0x1234 is written as 0x34, 0x12, 0, 0.
    for (int i = 0; i < 4; ++i) {
        archive[at + 20 + i] = uint8_t(offset >> (8 * i));
        archive[at + 24 + i] = uint8_t(size >> (8 * i));
    }
}

Bytes BuildPalette(const std::vector<uint8_t>& colours, uint16_t formatWord) {
    return Palette::EncodePalette(colours, formatWord);
}

Bytes BuildSpr(int32_t width, int32_t height, const Bytes& pixels,
               const std::optional<std::vector<uint8_t>>& paletteColours, const std::optional<Bytes>& alpha) {
    // A negative width or height counts as zero, which gives an empty plane.
    const size_t planeSize = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    // Short planes are padded with zeros, long ones cut.
    auto plane = [planeSize](const Bytes& given) {
        Bytes p(planeSize, 0);
        std::copy_n(given.begin(), std::min(planeSize, given.size()), p.begin());
        return p;
    };
    Palette own;
    if (paletteColours) {
        own.Colours = *paletteColours;
        // NumColours is the number of whole triples: 7 colour bytes give 2 colours.
        own.NumColours = uint16_t(paletteColours->size() / 3);
    }
    const Bytes alphaPlane = alpha ? plane(*alpha) : Bytes();
    // alphaPlane is declared outside the call because EncodeSpr receives a pointer to it.
    return EncodeSpr(width, height, plane(pixels), alpha ? &alphaPlane : nullptr, paletteColours ? &own : nullptr);
}

std::string PadMaterialName(const std::string& name) {
    // The name is cut to 15 characters and then padded with spaces: "Hull" becomes "Hull" followed
    // by 11 spaces.
    std::string padded = name.substr(0, 15);
    padded.resize(15, ' ');
    return padded;
}

MatMaterial MakeMatMaterial(const std::string& name, uint8_t colour, const std::string& sprFile) {
    MatMaterial m;
    std::string padded = PadMaterialName(name);
    std::memcpy(m.Name, padded.data(), 15);
    std::memcpy(m.SPRFile, sprFile.data(), std::min<size_t>(sprFile.size(), 12));
    m.Colour = colour;
    return m;
}

Bytes BuildMatCompact(const std::vector<MatMaterial>& records) {
    MatLibrary library;
    library.Records = records;
    library.NumRecords = uint16_t(records.size());
    library.FormatVersion = 2;
    return library.SaveToBytes();
}

// Each record is 4 zero bytes, a 16-byte name (15 characters and a space), Colour, Unknown,
// Unknown1, 2 zero bytes, Unknown2, 2 zero bytes, six 4-byte values, 2 zero bytes, the 12-byte SPR
// file and 32 zero bytes. That adds up to 100 bytes.
Bytes BuildMatLong(const std::vector<MatMaterial>& records, uint16_t formatVersion) {
    ByteWriter w;
    w.U16(uint16_t(records.size()));
    w.U16(formatVersion);
    auto value = [&w](uint8_t v) { w.Zeros(3); w.U8(v); };  // only the last byte of four is read
    for (const MatMaterial& m : records) {
        w.Zeros(4);
        uint8_t name[16];
        std::memcpy(name, m.Name, 15);
        name[15] = ' ';
        w.Raw(name, 16);
        w.U8(m.Colour);
        w.U8(m.Unknown);
        w.U16(m.Unknown1);
        w.Zeros(2);
        w.U16(m.Unknown2);
        w.Zeros(2);
        value(m.AmbientLight);
        value(m.Transparency);
        value(m.AmbientColour);
        value(m.Shinniness);
        value(m.HasTransparency);
        value(m.Unknown3);
        w.Zeros(2);
        w.Raw(m.SPRFile, 12);
        w.Zeros(32);
    }
    return w.Out;
}

}  // namespace moldrake
