// RES archives: the scrambled directory, reading entries, and the load-by-name service.
#include "resources/ResArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "resources/MatLibrary.h"

namespace moldrake {

// Each of the 16 name bytes in a directory entry is XORed with the byte at the same index here.
// XOR undoes itself, so the same loop descrambles in ReadDirectory and scrambles in
// ResDirectoryBytes.
const char kResNameKey[16] = {'Q', 'U', 'I', 'L', 'T', 'M', 'A', 'N', 'G', 'O', 'B', 'R', 'A', 'V', 'E', 'X'};

namespace {

// An entry is a 4-byte EntryWord, 16 scrambled name bytes, a 4-byte Offset and a 4-byte Size: 28
// bytes.
constexpr size_t kEntrySize = 28;

// Reads `n` bytes at absolute position `offset` of the archive; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, size_t n, uint8_t* out)>;

// An archive file opened for reading, with its length.
struct ArchiveFile {
    FILE* File = nullptr;
    uint64_t Length = 0;

    ~ArchiveFile() {
        if (File) std::fclose(File);
    }
    // Checks for a folder by path before opening, and again on the opened handle. If Exists is
    // false on the handle, querying the open file failed, and errno gives the reason.
    bool Open(const std::string& path, Diagnostics& diag) {
        if (InfoOfPath(path).Directory) return diag.Fail(CannotRead(path, "it is a folder"));
        File = OpenFile(path, "rb");
        if (!File) return diag.Fail(CannotRead(path, std::strerror(errno)));
        const PathInfo info = InfoOfFile(File);
        if (!info.Exists) return diag.Fail(CannotRead(path, std::strerror(errno)));
        if (info.Directory) return diag.Fail(CannotRead(path, "it is a folder"));
        Length = info.Size;
        return true;
    }
    // The lambda captures `this`, so it must not outlive this ArchiveFile. Each call seeks and
    // then reads, and a short read counts as failure.
    ReadAt Reader() {
        return [this](uint64_t offset, size_t n, uint8_t* out) {
            if (!SeekFile(File, offset)) return false;
            return std::fread(out, 1, n, File) == n;
        };
    }
};

// Captures `bytes` by reference, so the buffer must outlive the reader. Writing the bound as `n >
// size - offset` avoids overflow in `offset + n`.
ReadAt MemoryReader(const Bytes& bytes) {
    return [&bytes](uint64_t offset, size_t n, uint8_t* out) {
        if (offset > bytes.size() || n > bytes.size() - offset) return false;
        if (n > 0) std::memcpy(out, bytes.data() + offset, n);  // an empty read may have no buffer
        return true;
    };
}

// Reads the trailer and the directory of an archive of `length` bytes into `archive`.
bool ReadDirectory(ResArchive& archive, uint64_t length, const ReadAt& readAt, Diagnostics& diag) {
    // Layout read here: the last 4 bytes hold the directory offset. At that offset are a U16 count
    // and a U16 word, followed by `count` 28-byte entries. DirectoryOffset and FileLength are set
    // before the later checks, so they stay set if one of those checks fails.
    const std::string size = " (" + std::to_string(length) + " bytes)";
    if (length < 4) return diag.Fail("It is too short for a RES archive" + size + ".");
    // Offsets are 32-bit and FileLength is stored as uint32, so a longer file cannot be addressed.
    if (length > UINT32_MAX) return diag.Fail("It is larger than a RES archive can be" + size + ".");
    uint8_t trailer[4];
    if (!readAt(length - 4, 4, trailer)) return diag.Fail("Its last 4 bytes, the directory offset, cannot be read.");
    archive.DirectoryOffset = ByteReader(trailer, 4).U32();
    archive.FileLength = uint32_t(length);
    const uint64_t dirOffset = archive.DirectoryOffset;
    if (dirOffset > length)
        return diag.Fail("It is not a RES archive: its directory offset " + std::to_string(dirOffset) +
                         " lies beyond the end of the file" + size + ".");
    uint8_t head[4];
    // With length 100, a directory offset of 97 fails here because its 4-byte head would end at
    // 101.
    if (dirOffset + 4 > length || !readAt(dirOffset, 4, head))
        return diag.Fail("It is not a RES archive: its directory at " + std::to_string(dirOffset) +
                         " runs past the end of the file" + size + ".");
    ByteReader headReader(head, 4);
    const uint16_t count = headReader.U16();
    const uint16_t directoryWord = headReader.U16();
    // A cheap bound checked before allocating: each entry needs 28 bytes, so a 1000-byte file
    // allows at most 35 entries.
    if (count > length / kEntrySize)
        return diag.Fail("It is not a RES archive: its directory counts " + std::to_string(count) +
                         " entries, more than the file can hold" + size + ".");
    const uint64_t dirSize = uint64_t(count) * kEntrySize;
    Bytes directory(dirSize);
    // The full bound: with the directory at 4 and 3 entries, the file needs at least 4 + 4 + 84 =
    // 92 bytes. An empty directory reads nothing.
    if (dirOffset + 4 + dirSize > length || (dirSize > 0 && !readAt(dirOffset + 4, dirSize, directory.data())))
        return diag.Fail("It is not a RES archive: its directory of " + std::to_string(count) + " entries at " +
                         std::to_string(dirOffset) + " runs past the end of the file" + size + ".");
    std::vector<ResEntry> entries(count);
    ByteReader r(directory);
    for (ResEntry& e : entries) {
        e.EntryWord = r.U32();
        uint8_t name[16];
        r.Read(name, 16);
        for (int i = 0; i < 16; ++i) name[i] ^= uint8_t(kResNameKey[i]);
        std::memcpy(e.Name, name, 16);
        // Byte 16 ends the string, so a name that fills all 16 bytes still ends.
        e.Name[16] = '\0';
        e.Offset = r.U32();
        e.Size = r.U32();
    }
    // The archive's entries are replaced only after every entry has been read.
    archive.NumEntries = count;
    archive.DirectoryWord = directoryWord;
    archive.Entries = std::move(entries);
    return true;
}

// The data of one entry. Only bytes inside the archive are read; the rest of Size is zero, but
// a Size larger than the whole archive is cut to what lies there, so a forged Size never makes
// a buffer larger than the archive.
void ReadEntryData(const ResEntry& e, uint64_t length, const ReadAt& readAt, Bytes& out) {
    // With length 1000, Offset 900 and Size 300, 100 bytes are available. The buffer is 300 bytes:
    // 100 are read and the rest stay zero. A Size of 5000 exceeds the archive and is cut to 100.
    // An Offset at or past the end gives a buffer of Size zero bytes.
    const uint64_t available = e.Offset < length ? length - e.Offset : 0;
    const uint64_t size = e.Size <= length ? e.Size : available;
    out.assign(size_t(size), 0);
    const uint64_t take = std::min(size, available);
    if (take > 0 && !readAt(e.Offset, size_t(take), out.data())) {
        std::fill(out.begin(), out.end(), 0);  // a failed read leaves the buffer zero
    }
}

}  // namespace

// strnlen stops at 16, whether or not byte 16 is NUL.
std::string ResEntry::NameText() const { return std::string(Name, strnlen(Name, 16)); }

void ResArchive::Clear() {
    Path.clear();
    DirectoryOffset = 0;
    FileLength = 0;
    NumEntries = 0;
    DirectoryWord = 0;
    Entries.clear();
}

bool ResArchive::Open(const std::string& path, Diagnostics& diag) {
    // Paths of 0 or 1 characters are refused before anything is changed.
    if (path.size() <= 1) return diag.Fail("The archive path \"" + path + "\" is too short to name a file.");
    // Path is set before reading, and stays set even if the directory fails, because ReadEntry
    // reopens the file from it.
    Path = path;
    NumEntries = 0;
    DirectoryWord = 0;
    Entries.clear();
    ArchiveFile file;
    return file.Open(path, diag) && ReadDirectory(*this, file.Length, file.Reader(), diag);
}

// Path is left as it was, so entries of an archive opened this way are read with
// ReadEntryFromBytes.
bool ResArchive::OpenFromBytes(const Bytes& bytes, Diagnostics& diag) {
    NumEntries = 0;
    DirectoryWord = 0;
    Entries.clear();
    return ReadDirectory(*this, bytes.size(), MemoryReader(bytes), diag);
}

int ResArchive::Find(const std::string& name) const {
    for (size_t i = 0; i < Entries.size(); ++i)
        if (NamesEqualNoCase(name, Entries[i].NameText())) return int(i) + 1;
    return -1;
}

namespace {

bool NoEntry(size_t index, size_t count, Diagnostics& diag) {
    return diag.Fail("It has no entry " + std::to_string(index + 1) + ": it holds " + std::to_string(count) + ".");
}

}  // namespace

bool ResArchive::ReadEntry(size_t index, Bytes& out, Diagnostics& diag) const {
    out.clear();
    if (index >= Entries.size()) return NoEntry(index, Entries.size(), diag);
    // The file is reopened for each read, so nothing stays open between calls.
    ArchiveFile file;
    if (!file.Open(Path, diag)) return false;
    ReadEntryData(Entries[index], file.Length, file.Reader(), out);
    return true;
}

bool ResArchive::ReadEntryFromBytes(size_t index, const Bytes& archive, Bytes& out, Diagnostics& diag) const {
    out.clear();
    if (index >= Entries.size()) return NoEntry(index, Entries.size(), diag);
    ReadEntryData(Entries[index], archive.size(), MemoryReader(archive), out);
    return true;
}

std::string PadResourceName(const std::string& name) {
    // rfind takes the last dot. "HARDWAR.PAL" has its dot at 7 and gets one space: "HARDWAR .PAL".
    // With the dot at 8 or later, the name is returned unchanged.
    size_t dot = name.rfind('.');
    // A name without a dot has no base name to pad; it is used as it is.
    if (dot == std::string::npos || dot >= 8) return name;
    return name.substr(0, dot) + std::string(8 - dot, ' ') + name.substr(dot);
}

std::string UnpadResourceName(const std::string& name) {
    auto trimRight = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return trimRight(name);
    // "HARDWAR .PAL" becomes "HARDWAR" + ".PAL". The outer trim removes spaces after the
    // extension.
    return trimRight(trimRight(name.substr(0, dot)) + name.substr(dot));
}

// Mirrors the layout ReadDirectory parses: count, word, then each entry with the first 16 bytes of
// its Name scrambled. Reading these bytes back gives the same entries.
Bytes ResDirectoryBytes(uint16_t directoryWord, const std::vector<ResEntry>& entries) {
    ByteWriter w;
    w.Out.reserve(4 + kEntrySize * entries.size());
    w.U16(uint16_t(entries.size()));
    w.U16(directoryWord);
    for (const ResEntry& e : entries) {
        w.U32(e.EntryWord);
        uint8_t name[16];
        std::memcpy(name, e.Name, 16);
        for (int i = 0; i < 16; ++i) name[i] ^= uint8_t(kResNameKey[i]);
        w.Raw(name, 16);
        w.U32(e.Offset);
        w.U32(e.Size);
    }
    return w.Out;
}

bool LoadResource(const std::string& name, const ResArchive& hardWar, const ResArchive& hardUp, Bytes& out,
                  Diagnostics& diag) {
    out.clear();
    const std::string padded = PadResourceName(name);
    // Loose files in the working directory come first; a name that is not a plain file name
    // (a path, "..") is never opened.
    if (IsPlainFileName(name)) {
        // The name as given is tried first. The padded form is tried only when padding changed it.
        if (ReadWholeFile(name, out)) return true;
        if (padded != name && ReadWholeFile(padded, out)) return true;
    }
    // An archive with no entries (never opened, or failed to open) is skipped. The first archive
    // that holds the name wins, so HardWar comes before HardUp.
    for (const ResArchive* archive : {&hardWar, &hardUp}) {
        if (archive->NumEntries == 0) continue;
        int position = archive->Find(padded);
        // Once a name is found, a failed read is returned as is; the next archive is not tried.
        if (position > 0) return archive->ReadEntry(size_t(position - 1), out, diag);
    }
    return diag.Fail(kResourceNotFound);
}

}  // namespace moldrake
