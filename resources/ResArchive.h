// RES archives (HardWar.RES, HardUp.RES) and the load-by-name service over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

// The 16-byte key with which the names of a RES directory are scrambled (a constant of the format).
extern const char kResNameKey[16];

struct ResEntry {
    uint32_t EntryWord = 0;
    char Name[17] = {};  // descrambled, NUL-terminated (16 bytes on file)
    uint32_t Offset = 0;
    uint32_t Size = 0;

    std::string NameText() const;  // up to the first NUL
};

class ResArchive {
public:
    std::string Path;
    uint32_t DirectoryOffset = 0;
    uint32_t FileLength = 0;
    uint16_t NumEntries = 0;
    uint16_t DirectoryWord = 0;
    std::vector<ResEntry> Entries;

    // Reads the directory of the archive at `path`; false (no entries, `diag` saying why) when the
    // file cannot be read or is no RES archive.
    bool Open(const std::string& path, Diagnostics& diag);
    // Parses an archive held in memory (Open reads the file and calls this).
    bool OpenFromBytes(const Bytes& bytes, Diagnostics& diag);
    // 1-based position of the first entry whose name equals `name` (any letter case); -1 if none.
    int Find(const std::string& name) const;
    // Reads the data of Entries[index] from the archive file at Path. Never reads past the
    // archive's end: bytes beyond it are zero up to Size while Size fits in the archive; a larger
    // Size is cut to what the archive holds. False (and `diag` saying why) when there is no such
    // entry or the file cannot be opened.
    bool ReadEntry(size_t index, Bytes& out, Diagnostics& diag) const;
    // The same on an archive held in memory.
    bool ReadEntryFromBytes(size_t index, const Bytes& archive, Bytes& out, Diagnostics& diag) const;
    void Clear();
};

// The archive form of a name: the base name space-padded to 8 characters before the dot.
std::string PadResourceName(const std::string& name);
// The name without the padding spaces before its dot: "HARDWAR .PAL" becomes "HARDWAR.PAL".
std::string UnpadResourceName(const std::string& name);

// The directory as it lies in the file at DirectoryOffset: NumEntries, DirectoryWord, then the
// 28-byte entries with their 16 name bytes scrambled with kResNameKey.
Bytes ResDirectoryBytes(uint16_t directoryWord, const std::vector<ResEntry>& entries);

// Looks `name` up as a loose file in the working directory, then under its padded name, then in
// hardWar, then in hardUp (padded name only). Names holding a path separator or a ".." component
// are never opened as loose files. False, with `diag` saying why, when nothing was found
// (kResourceNotFound) or the archive that holds it could not be read.
constexpr const char* kResourceNotFound = "It was not found in the working folder, HardWar.RES or HardUp.RES.";
bool LoadResource(const std::string& name, const ResArchive& hardWar, const ResArchive& hardUp, Bytes& out,
                  Diagnostics& diag);

}  // namespace moldrake
