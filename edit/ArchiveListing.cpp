/*
 * Builds the listing of the two archives' entries, merging each archive as opened with the
 * document's pending plan, so entries show as replaced, added or removed. Loose files in the
 * working folder that would shadow an entry get their own rows. Every row is marked with whether
 * the loader delivers it or which source shadows it. The file also names kinds and type texts from
 * extensions, filters rows by text, and reads a row's bytes. Those bytes come from the folder
 * file, the pending change, or the archive entry as opened, in that order of checks.
 */
#include "common/Platform.h"
#include "edit/ArchiveListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "common/FileUtil.h"

namespace moldrake {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

// Takes the text after the last dot, in upper case; a name with no dot gives "".
std::string Extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : Upper(name.substr(dot + 1));
}

ListingSource SourceOf(int archive) { return archive == 0 ? ListingSource::HardWarRes : ListingSource::HardUpRes; }

// An unreadable size shows as 0 instead of failing the listing.
uint64_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(FsPath(path), ec);
    return ec ? 0 : uint64_t(size);
}

ListingRow EntryRow(const std::string& paddedName, int archive) {
    ListingRow row;
    row.Name = UnpadResourceName(paddedName);
    row.Type = ResourceTypeName(row.Name);
    row.Kind = KindOfResource(row.Name);
    row.Where = SourceOf(archive);
    row.Archive = archive;
    return row;
}

}  // namespace

const char* SourceName(ListingSource source) {
    switch (source) {
        case ListingSource::WorkingFolder: return "working folder";
        case ListingSource::HardWarRes: return "HardWar.RES";
        case ListingSource::HardUpRes: return "HardUp.RES";
    }
    return "";
}

ResourceKind KindOfResource(const std::string& name) {
    const std::string ext = Extension(name);
    if (ext == "SHP" || ext == "WHP") return ResourceKind::Model;
    if (ext == "SPR") return ResourceKind::Texture;
    if (ext == "MAT") return ResourceKind::Library;
    if (ext == "PAL") return ResourceKind::Palette;
    return ResourceKind::Other;
}

// "A.WHP" gives "WHP model", "README.TXT" gives "TXT file", and a name with no extension gives
// "file".
std::string ResourceTypeName(const std::string& name) {
    const std::string ext = Extension(name);
    switch (KindOfResource(name)) {
        case ResourceKind::Model: return ext + " model";
        case ResourceKind::Texture: return "SPR texture";
        case ResourceKind::Library: return "MAT library";
        case ResourceKind::Palette: return "PAL palette";
        case ResourceKind::Other: break;
    }
    return ext.empty() ? "file" : ext + " file";
}

std::string FromText(const ListingRow& row) {
    std::string text = SourceName(row.Where);
    std::string notes;
    switch (row.Pending) {
        case PendingState::None: break;
        case PendingState::Added: notes = "added, not saved"; break;
        case PendingState::Replaced: notes = "replaced, not saved"; break;
        case PendingState::Removed: notes = "removed, not saved"; break;
    }
    // Removed rows are never delivered but get no shadow note. A shadowed replacement reads
    // "HardUp.RES (replaced, not saved; shadowed by HardWar.RES)".
    if (!row.Delivered && row.Pending != PendingState::Removed)
        notes += (notes.empty() ? "" : "; ") + std::string("shadowed by ") + SourceName(row.ShadowedBy);
    return notes.empty() ? text : text + " (" + notes + ")";
}

bool RowMatches(const ListingRow& row, const std::string& filter) {
    if (filter.empty()) return true;
    // Matching ignores case and looks for the filter as a substring of the name, the type and the
    // From text.
    const std::string wanted = Upper(filter);
    for (const std::string& text : {row.Name, row.Type, FromText(row)})
        if (Upper(text).find(wanted) != std::string::npos) return true;
    return false;
}

std::string LooseFileFor(const std::string& folder, const std::string& paddedName) {
    const std::string unpadded = UnpadResourceName(paddedName);
    // The unpadded spelling is tried before the padded one, and names that are not plain file
    // names are skipped.
    for (const std::string& name : {unpadded, PadResourceName(unpadded)}) {
        if (!IsPlainFileName(name)) continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(FsPath(folder) / FsPath(name), ec)) return name;
    }
    return std::string();
}

std::vector<ListingRow> ListArchives(const Document& doc, const std::string& folder) {
    std::vector<ListingRow> entries;
    for (int archive = 0; archive < 2; ++archive) {
        const ResArchive& file = doc.Archive(archive);
        const ResPlan plan = doc.ArchivePlan(archive);
        // Where each entry of the archive as opened went in the plan (-1: removed).
        std::vector<int> planned(file.Entries.size(), -1);
        for (size_t p = 0; p < plan.Entries.size(); ++p)
            if (plan.Entries[p].Original >= 0 && size_t(plan.Entries[p].Original) < planned.size())
                planned[size_t(plan.Entries[p].Original)] = int(p);
        for (size_t i = 0; i < file.Entries.size(); ++i) {
            ListingRow row = EntryRow(file.Entries[i].NameText(), archive);
            row.Original = int(i);
            if (planned[i] < 0) {
                row.Pending = PendingState::Removed;
                row.Delivered = false;
                // A removed entry shows its size in the archive as opened; the others show their
                // planned size.
                row.Size = file.Entries[i].Size;
            } else {
                const ResPlannedEntry& p = plan.Entries[size_t(planned[i])];
                row.Change = p.Change;
                row.Pending = p.Change >= 0 ? PendingState::Replaced : PendingState::None;
                row.Size = p.Entry.Size;
            }
            entries.push_back(row);
        }
        // Entries the plan adds have no original index, and they follow that archive's existing
        // entries.
        for (const ResPlannedEntry& p : plan.Entries) {
            if (p.Original >= 0) continue;
            ListingRow row = EntryRow(p.Entry.NameText(), archive);
            row.Change = p.Change;
            row.Pending = PendingState::Added;
            row.Size = p.Entry.Size;
            entries.push_back(row);
        }
    }

    // The loader's order over what stays: a loose file, then the first entry of that name in
    // HardWar.RES, then in HardUp.RES.
    std::vector<ListingRow> rows;
    // The upper-case padded name is the key, so "moths.mat" and "MOTHS   .MAT" claim the same
    // slot.
    std::map<std::string, ListingSource> taken;  // padded upper-case name: where the loader takes it
    // The first row of a name claims it. If a loose file exists, its row goes in first and this
    // entry is marked shadowed by the working folder; otherwise the entry is delivered. Later rows
    // of that name are shadowed by whoever claimed it. With MOTHS.MAT in neither the folder nor a
    // pending removal, the HardWar.RES row is delivered and the HardUp.RES row is shadowed by
    // HardWar.RES. Removed rows claim nothing.
    for (ListingRow& row : entries) {
        if (row.Pending == PendingState::Removed) {
            rows.push_back(row);
            continue;
        }
        const std::string key = Upper(PadResourceName(row.Name));
        auto found = taken.find(key);
        if (found == taken.end()) {
            const std::string loose = LooseFileFor(folder, PadResourceName(row.Name));
            if (!loose.empty()) {
                ListingRow file;
                file.Name = loose;
                file.Type = ResourceTypeName(loose);
                file.Kind = KindOfResource(loose);
                file.Where = ListingSource::WorkingFolder;
                file.Size = FileSize(PathText(FsPath(folder) / FsPath(loose)));
                rows.push_back(file);
            }
            found = taken.emplace(key, loose.empty() ? row.Where : ListingSource::WorkingFolder).first;
            if (loose.empty()) {
                rows.push_back(row);
                continue;
            }
        }
        row.Delivered = false;
        row.ShadowedBy = found->second;
        rows.push_back(row);
    }
    return rows;
}

bool ReadListingRow(const Document& doc, const ListingRow& row, Bytes& out, Diagnostics& diag,
                    const std::string& folder) {
    out.clear();
    // A row with no archive is read from the working folder under its listed name.
    if (row.Archive < 0) {
        const std::string path = PathText(FsPath(folder) / FsPath(row.Name));
        Diagnostics read;
        if (ReadWholeFile(path, out, read)) return true;
        return diag.Fail(row.Name + " in the working folder could not be read: " + Clause(read.Error) + ".");
    }
    const std::vector<ResChange>& changes = doc.ArchiveChanges(row.Archive);
    // A pending change's data takes precedence over the archive's entry, so replaced and added
    // rows show what would be written.
    if (row.Change >= 0) {
        if (size_t(row.Change) >= changes.size()) return diag.Fail("The pending change of " + row.Name + " is gone.");
        out = changes[size_t(row.Change)].Data;
        return true;
    }
    const ResArchive& archive = doc.Archive(row.Archive);
    Diagnostics read;
    // A row with no original index and no change cannot be read from the archive.
    if (row.Original < 0 || !archive.ReadEntry(size_t(row.Original), out, read))
        return diag.Fail(row.Name + " could not be read from " + ArchiveFileName(row.Archive) +
                         (read.Error.empty() ? std::string(".") : ": " + Clause(read.Error) + "."));
    return true;
}

}  // namespace moldrake
