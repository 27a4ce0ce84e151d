// Writing RES archives. Changes to an archive are values (a list of puts and removes over an
// opened archive) that can be kept pending, previewed as the directory they give, and written in
// one safe step: the new archive is written beside the old one, read back, and only then renamed
// over it; the first change in place keeps the original as ARCHIVE.orig.
//
// The writer keeps what it does not need to touch: the data of untouched entries stays where it
// was (copied in large blocks, by the kernel where it can), bytes between entries stay, the
// names and EntryWords of untouched entries and the DirectoryWord are written back as read, and
// so are any bytes between the directory and the last four bytes. An archive written with no
// change is the same file byte for byte. New data goes after the old data, before the directory;
// the space of removed or replaced entries at the end of the old data is given back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"
#include "resources/ResArchive.h"

namespace moldrake {

enum class ResChangeKind { Put, Remove };

// One change. Put adds an entry, or gives new data to the entry of that name (matched as Find
// matches: the padded 8.3 form, any letter case); a new entry's name must fit the 8.3 form.
// Remove takes out the entry of that name.
struct ResChange {
    ResChangeKind Kind = ResChangeKind::Put;
    std::string Name;  // "HULL.SPR" or "HULL    .SPR"
    Bytes Data;        // Put: the entry's bytes
};

// The archive name of a file to put: its file name in upper case ("dir/hull.spr" -> "HULL.SPR").
std::string ArchiveNameOfFile(const std::string& path);

enum class ResOutcomeKind { Added, Replaced, Removed };

// What one change did.
struct ResOutcome {
    ResOutcomeKind Kind = ResOutcomeKind::Added;
    std::string Name;   // the entry's name without its padding ("HULL.SPR")
    uint32_t Size = 0;  // the new data's size (Added, Replaced) or the removed entry's
};

// "added", "replaced", "removed".
const char* ResOutcomeWord(ResOutcomeKind kind);

// One entry of the directory the changes give.
struct ResPlannedEntry {
    ResEntry Entry;     // name (as read for an entry that was there), EntryWord (as read; 0 for a
                        // new entry), Size; Offset as read while the data is kept
    int Original = -1;  // position in the archive's Entries of the entry it was; -1 when new
    int Change = -1;    // position in the changes of its new data; -1 when its data is kept
};

struct ResPlan {
    uint16_t DirectoryWord = 0;
    std::vector<ResPlannedEntry> Entries;  // the directory after the changes, in its order
    std::vector<ResOutcome> Outcomes;      // what each change did, in the order of the changes
};

// The directory that `changes`, applied in order, give `archive`: a preview that reads and
// writes nothing. Replaced entries keep their place, name and EntryWord; new entries go at the
// end. False, with the reason in `diag`, when a put's name does not fit the 8.3 form, a remove
// names no entry, or the archive would pass 65535 entries.
bool PlanResChanges(const ResArchive& archive, const std::vector<ResChange>& changes, ResPlan& plan,
                    Diagnostics& diag);

struct ResWriteReport {
    ResPlan Plan;               // what the changes did
    std::string File;           // on failure: the file the error is about
    bool KeptOriginal = false;  // this write kept the original as ARCHIVE.orig
};

// Writes the archive opened from `archive.Path` with `changes` applied to `target`. When the
// target is the archive itself ("" or another name of the same file) the archive is changed in
// place: the first time, the original is kept as ARCHIVE.orig, which is never replaced later.
// Otherwise the target is written as a new copy (and replaced when it exists). The new file is
// written beside the target, flushed, opened again and read through (every entry, the new data
// compared) before it is renamed over the target. On any failure nothing at the target changes,
// nothing is left beside it, false is returned and `diag` says why. Refused as well: an archive
// that changed on disk since it was opened, and one whose untouched entries do not lie in the data
// before the directory (the writer would have to guess where they end).
bool WriteResArchive(const ResArchive& archive, const std::vector<ResChange>& changes, const std::string& target,
                     ResWriteReport& report, Diagnostics& diag);

// A new archive at `target` holding the puts of `changes` (DirectoryWord 0, EntryWords 0). An
// existing file at `target` is replaced as an archive changed in place: the first time it is kept
// as TARGET.orig.
bool CreateResArchive(const std::string& target, const std::vector<ResChange>& changes, ResWriteReport& report,
                      Diagnostics& diag);

// The same in memory: the bytes of the archive `archive` (opened from `archiveBytes`) with
// `changes` applied.
bool WriteResArchiveBytes(const ResArchive& archive, const Bytes& archiveBytes, const std::vector<ResChange>& changes,
                          Bytes& out, Diagnostics& diag);

// Where the original of an archive changed in place is kept: PATH + ".orig".
std::string OriginalArchivePath(const std::string& path);

}  // namespace moldrake
