// What the "Archives" tab lists: every entry of HardWar.RES and HardUp.RES as their pending changes
// leave them (entries removed but not yet written are still listed, marked so), and every loose file
// of the working folder that shadows one, each with where the resource loader takes that name from
// (a loose file first, then HardWar.RES, then HardUp.RES: the order of LoadResource).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteReader.h"
#include "edit/Document.h"

namespace moldrake {

enum class ListingSource { WorkingFolder, HardWarRes, HardUpRes };
enum class PendingState { None, Added, Replaced, Removed };

// What a resource is, by its name's extension.
enum class ResourceKind { Model, Texture, Library, Palette, Other };

struct ListingRow {
    std::string Name;  // without the archive's padding ("HULL.SPR"); a loose file: its file name
    std::string Type;  // "SHP model", "SPR texture", "MAT library", "PAL palette", "WAV file", "file"
    ResourceKind Kind = ResourceKind::Other;
    uint64_t Size = 0;  // the bytes this row stands for (a pending put: its new data)
    ListingSource Where = ListingSource::WorkingFolder;  // where this copy lies
    int Archive = -1;   // 0 HardWar.RES, 1 HardUp.RES; -1 for a loose file
    int Original = -1;  // the entry's place in the archive as it was opened; -1 when added
    int Change = -1;    // the pending change whose data it holds; -1: the data on disk
    PendingState Pending = PendingState::None;
    // The loader takes the name from this copy. When not (and not removed): where it takes it from.
    bool Delivered = true;
    ListingSource ShadowedBy = ListingSource::WorkingFolder;
};

// The rows: each archive's entries in directory order (removed ones where they were, added ones
// after them), HardWar.RES first, each loose file just before the first entry it shadows. `folder`
// is the working folder the loader reads loose files from.
std::vector<ListingRow> ListArchives(const Document& doc, const std::string& folder = ".");

// The loose file of the folder the loader would read for an entry name, as LoadResource looks:
// the name, then its padded form, as plain file names. Empty when there is none.
std::string LooseFileFor(const std::string& folder, const std::string& paddedName);

// "working folder", "HardWar.RES", "HardUp.RES".
const char* SourceName(ListingSource source);
// The "From" column: where the copy lies, what is pending for it, what shadows it:
// "HardWar.RES", "working folder", "HardUp.RES (shadowed by HardWar.RES)",
// "HardWar.RES (replaced, not saved)", "HardUp.RES (added, not saved; shadowed by working folder)".
std::string FromText(const ListingRow& row);
// The kind and type text of a resource name ("ship.shp": Model, "SHP model").
ResourceKind KindOfResource(const std::string& name);
std::string ResourceTypeName(const std::string& name);
// The row's name, type and From text hold `filter` (any letter case); an empty filter holds all.
bool RowMatches(const ListingRow& row, const std::string& filter);

// The bytes the row stands for: the loose file, the pending put's data, or the entry's data read
// from the archive. False, with `diag` saying why, when they cannot be read.
bool ReadListingRow(const Document& doc, const ListingRow& row, Bytes& out, Diagnostics& diag,
                    const std::string& folder = ".");

}  // namespace moldrake
