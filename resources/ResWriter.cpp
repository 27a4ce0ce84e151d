// Writing RES archives: the directory changes give, where every byte of the new file comes from,
// and the safe replacement of the archive.
#include "resources/ResWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/Platform.h"
#include "resources/MatLibrary.h"

namespace moldrake {

namespace {

constexpr uint64_t kEntryBytes = 28;
constexpr size_t kMaxEntries = 65535;

int FindPlanned(const std::vector<ResPlannedEntry>& entries, const std::string& name) {
    const std::string padded = PadResourceName(name);
    for (size_t i = 0; i < entries.size(); ++i)
        if (NamesEqualNoCase(padded, entries[i].Entry.NameText())) return int(i);
    return -1;
}

// Where every byte of the new archive comes from: the old bytes [0, KeptData), the data of the
// changes in `Appended` (in this order), the directory, the old bytes between the old directory
// and the trailer, and the trailer.
struct Layout {
    uint64_t KeptData = 0;
    std::vector<int> Appended;       // changes whose data follows the kept data
    std::vector<ResEntry> Directory;  // with the new offsets
    uint16_t DirectoryWord = 0;
    uint64_t DirectoryOffset = 0;
    uint64_t StrayOffset = 0, StrayLength = 0;
    uint64_t Length = 0;
};

uint64_t End(const ResEntry& e) { return uint64_t(e.Offset) + e.Size; }

std::string Quoted(const ResEntry& e) { return "\"" + e.NameText() + "\""; }

// `hasFile`: the archive was read from bytes (false for a new archive, which has none).
bool MakeLayout(const ResArchive& archive, bool hasFile, const std::vector<ResChange>& changes, const ResPlan& plan,
                Layout& layout, Diagnostics& diag) {
    layout = Layout();
    layout.DirectoryWord = plan.DirectoryWord;
    const uint64_t oldDirectory = hasFile ? archive.DirectoryOffset : 0;

    std::vector<bool> kept(archive.Entries.size(), false);
    uint64_t keptEnd = 0;
    for (const ResPlannedEntry& p : plan.Entries) {
        if (p.Change >= 0) continue;
        const ResEntry& e = archive.Entries[size_t(p.Original)];
        if (End(e) > oldDirectory)
            return diag.Fail("entry " + Quoted(e) + " (bytes " + std::to_string(e.Offset) + " to " +
                             std::to_string(End(e)) + ") does not lie in the data before the directory (at " +
                             std::to_string(oldDirectory) + "); remove or replace it first");
        kept[size_t(p.Original)] = true;
        keptEnd = std::max(keptEnd, End(e));
    }
    // The old data is kept up to the directory, less what removed or replaced entries held at its
    // end (a run of them, back to back or overlapping, as long as no kept entry reaches there).
    std::vector<const ResEntry*> dropped;
    for (size_t i = 0; i < archive.Entries.size(); ++i)
        if (!kept[i] && archive.Entries[i].Size > 0) dropped.push_back(&archive.Entries[i]);
    std::sort(dropped.begin(), dropped.end(), [](const ResEntry* a, const ResEntry* b) { return End(*a) > End(*b); });
    uint64_t keptData = oldDirectory;
    for (const ResEntry* d : dropped) {
        if (End(*d) < keptData) break;  // nothing later reaches the end of the kept data either
        keptData = std::min<uint64_t>(keptData, d->Offset);
    }
    layout.KeptData = std::max(keptData, keptEnd);

    uint64_t next = layout.KeptData;
    for (const ResPlannedEntry& p : plan.Entries) {
        ResEntry e = p.Entry;
        if (p.Change >= 0) {
            e.Offset = uint32_t(std::min<uint64_t>(next, UINT32_MAX));
            e.Size = uint32_t(changes[size_t(p.Change)].Data.size());
            layout.Appended.push_back(p.Change);
            next += e.Size;
        }
        layout.Directory.push_back(e);
    }
    layout.DirectoryOffset = next;
    if (hasFile) {
        const uint64_t oldEnd = archive.DirectoryOffset + 4 + kEntryBytes * archive.Entries.size();
        if (archive.FileLength >= 4 && oldEnd < uint64_t(archive.FileLength) - 4) {
            layout.StrayOffset = oldEnd;
            layout.StrayLength = archive.FileLength - 4 - oldEnd;
        }
    }
    layout.Length = next + 4 + kEntryBytes * layout.Directory.size() + layout.StrayLength + 4;
    if (layout.Length > UINT32_MAX)
        return diag.Fail("the archive would be larger than an archive can be (" + std::to_string(layout.Length) +
                         " bytes; at most 4294967295)");
    return true;
}

// Receives the pieces of the new archive in order.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool Write(const void* data, size_t size) = 0;
    virtual bool CopyOld(uint64_t offset, uint64_t length) = 0;
};

bool WriteLayout(const Layout& layout, const std::vector<ResChange>& changes, Sink& sink) {
    if (!sink.CopyOld(0, layout.KeptData)) return false;
    for (int change : layout.Appended) {
        const Bytes& data = changes[size_t(change)].Data;
        if (!data.empty() && !sink.Write(data.data(), data.size())) return false;
    }
    const Bytes directory = ResDirectoryBytes(layout.DirectoryWord, layout.Directory);
    if (!sink.Write(directory.data(), directory.size())) return false;
    if (layout.StrayLength > 0 && !sink.CopyOld(layout.StrayOffset, layout.StrayLength)) return false;
    ByteWriter trailer;
    trailer.U32(uint32_t(layout.DirectoryOffset));
    return sink.Write(trailer.Out.data(), trailer.Out.size());
}

class MemorySink : public Sink {
public:
    MemorySink(const Bytes& old, Bytes& out) : Old(old), Out(out) {}
    bool Write(const void* data, size_t size) override {
        const auto* p = static_cast<const uint8_t*>(data);
        Out.insert(Out.end(), p, p + size);
        return true;
    }
    bool CopyOld(uint64_t offset, uint64_t length) override {
        if (offset > Old.size() || length > Old.size() - offset) return false;
        Out.insert(Out.end(), Old.begin() + long(offset), Old.begin() + long(offset + length));
        return true;
    }

private:
    const Bytes& Old;
    Bytes& Out;
};

class FileSink : public Sink {
public:
    FileSink(int oldFd, FileBeside& file) : OldFd(oldFd), File(file) {}
    bool Write(const void* data, size_t size) override { return File.Write(data, size); }
    bool CopyOld(uint64_t offset, uint64_t length) override {
        return length == 0 || (OldFd >= 0 && File.CopyFrom(OldFd, offset, length));
    }

private:
    int OldFd;
    FileBeside& File;
};

// A file descriptor closed at the end of the scope.
struct Descriptor {
    int Fd = -1;
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor() {
        if (Fd >= 0) CloseFile(Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

bool SameDirectory(const ResArchive& a, const std::vector<ResEntry>& entries, uint16_t directoryWord) {
    if (a.DirectoryWord != directoryWord || a.Entries.size() != entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ResEntry &x = a.Entries[i], &y = entries[i];
        if (x.EntryWord != y.EntryWord || std::memcmp(x.Name, y.Name, 16) != 0 || x.Offset != y.Offset ||
            x.Size != y.Size)
            return false;
    }
    return true;
}

// Reads the written file back as the program will: it opens as an archive with the directory
// meant, every entry lies in its data and reads, and the new data reads back as it was given.
bool ReadBack(const std::string& path, const Layout& layout, const std::vector<ResChange>& changes, std::string& why) {
    ResArchive check;
    Diagnostics opening;
    if (!check.Open(path, opening)) {
        why = "it does not open as an archive: " + Clause(opening.Error);
        return false;
    }
    if (check.FileLength != layout.Length || check.DirectoryOffset != layout.DirectoryOffset ||
        !SameDirectory(check, layout.Directory, layout.DirectoryWord)) {
        why = "its directory is not the one written";
        return false;
    }
    for (const ResEntry& e : check.Entries) {
        if (End(e) > check.DirectoryOffset) {
            why = "entry " + Quoted(e) + " does not lie in its data";
            return false;
        }
    }
    Descriptor file(OpenForReading(path));
    if (file.Fd < 0) {
        why = std::string("it cannot be opened again: ") + std::strerror(errno);
        return false;
    }
    // Every byte of the data (the kept data holds every kept entry), then the appended data
    // compared with what was given.
    std::vector<uint8_t> buffer(size_t(1) << 20);
    auto readAt = [&](uint64_t offset, size_t n) {
        size_t have = 0;
        while (have < n) {
            const long long r = ReadAt(file.Fd, buffer.data() + have, n - have, offset + have);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                why = r < 0 ? std::string("it cannot be read: ") + std::strerror(errno) : "it ends early";
                return false;
            }
            have += size_t(r);
        }
        return true;
    };
    for (uint64_t at = 0; at < layout.KeptData;) {
        const size_t n = size_t(std::min<uint64_t>(buffer.size(), layout.KeptData - at));
        if (!readAt(at, n)) return false;
        at += n;
    }
    uint64_t at = layout.KeptData;
    for (int change : layout.Appended) {
        const Bytes& data = changes[size_t(change)].Data;
        for (size_t done = 0; done < data.size();) {
            const size_t n = std::min(buffer.size(), data.size() - done);
            if (!readAt(at, n)) return false;
            if (std::memcmp(buffer.data(), data.data() + done, n) != 0) {
                why = "the data of \"" + changes[size_t(change)].Name + "\" reads back differently";
                return false;
            }
            done += n;
            at += n;
        }
    }
    return true;
}

// Two names of one file, or, for a file not there yet, the same path.
bool SameFile(const std::string& a, const std::string& b) {
    const PathInfo x = InfoOfPath(a), y = InfoOfPath(b);
    if (x.Exists && y.Exists) return x.Device == y.Device && x.Inode == y.Inode;
    std::error_code ec1, ec2;
    const auto pa = std::filesystem::weakly_canonical(FsPath(a), ec1), pb = std::filesystem::weakly_canonical(FsPath(b), ec2);
    return !ec1 && !ec2 && pa == pb;
}

bool Exists(const std::string& path) {
    const PathInfo info = InfoOfPath(path);
    return info.Exists || info.Link;
}

// Keeps the file at `path` as it is now under `original`, unless something is there already.
// A second name of the same file costs nothing and stays the old file once the new one is
// renamed over `path`; where the file system has no such names, it is copied.
bool KeepOriginal(const std::string& path, const std::string& original, bool& made, std::string& why) {
    made = false;
    if (Exists(original)) return true;
    if (LinkFile(path, original)) {
        made = true;
        return true;
    }
    if (errno == EEXIST) return true;
    Descriptor from(OpenForReading(path));
    const PathInfo info = InfoOfFile(from.Fd);
    if (from.Fd < 0 || !info.Exists) {
        why = std::string("the archive cannot be read: ") + std::strerror(errno);
        return false;
    }
    Diagnostics copying;
    FileBeside copy(copying);
    if (!(copy.Begin(original) && copy.CopyFrom(from.Fd, 0, info.Size) && copy.Finish() && copy.Commit())) {
        why = Clause(copying.Error);
        return false;
    }
    made = true;
    return true;
}

std::string Why(const std::string& error) { return error.empty() ? "unknown error" : error; }

// The steps shared by WriteResArchive and CreateResArchive. `source` is the open archive file
// (-1 for a new archive).
bool WriteSafely(const ResArchive& archive, int& source, const std::vector<ResChange>& changes,
                 const std::string& target, bool keepOriginal, ResWriteReport& report, Diagnostics& diag) {
    report.File = target;
    Layout layout;
    if (!MakeLayout(archive, source >= 0, changes, report.Plan, layout, diag)) {
        report.File = archive.Path.empty() ? target : archive.Path;
        return false;
    }
    // What writers killed half way left beside the archive (a temporary as large as the archive
    // each) goes before this write adds one of its own.
    RemoveStaleTemporaries(target);
    if (keepOriginal) RemoveStaleTemporaries(OriginalArchivePath(target));
    Diagnostics writing;
    FileBeside file(writing);
    FileSink sink(source, file);
    if (!file.Begin(target) || !WriteLayout(layout, changes, sink) || !file.Finish())
        return diag.Fail("the new archive could not be written beside " + target + " (" + Why(Clause(writing.Error)) +
                         "); nothing was changed");
    std::string why;
    if (!ReadBack(file.TempPath(), layout, changes, why))
        return diag.Fail("the new archive written beside " + target + " did not read back: " + why +
                         "; nothing was changed");
    bool made = false;
    const std::string original = OriginalArchivePath(target);
    if (keepOriginal && !KeepOriginal(target, original, made, why)) {
        report.File = original;
        return diag.Fail("the original could not be kept as " + original + " (" + why + "); nothing was changed");
    }
    // The old archive is no longer read: closed before the rename, which Windows refuses over a
    // file that is still open.
    if (source >= 0) {
        CloseFile(source);
        source = -1;
    }
    if (!file.Commit()) {
        if (made) RemoveFile(original);
        return diag.Fail("the new archive could not take the place of " + target + " (" +
                         Why(Clause(writing.Error)) + "); nothing was changed");
    }
    report.KeptOriginal = made;
    return true;
}

}  // namespace

std::string ArchiveNameOfFile(const std::string& path) {
    std::string name = BaseName(path);
    for (char& c : name) c = char(std::toupper((unsigned char)c));
    return name;
}

const char* ResOutcomeWord(ResOutcomeKind kind) {
    switch (kind) {
        case ResOutcomeKind::Added: return "added";
        case ResOutcomeKind::Replaced: return "replaced";
        case ResOutcomeKind::Removed: return "removed";
    }
    return "";
}

bool PlanResChanges(const ResArchive& archive, const std::vector<ResChange>& changes, ResPlan& plan,
                    Diagnostics& diag) {
    plan = ResPlan();
    plan.DirectoryWord = archive.DirectoryWord;
    for (size_t i = 0; i < archive.Entries.size(); ++i) plan.Entries.push_back({archive.Entries[i], int(i), -1});
    for (size_t k = 0; k < changes.size(); ++k) {
        const ResChange& change = changes[k];
        const int at = FindPlanned(plan.Entries, change.Name);
        if (change.Kind == ResChangeKind::Remove) {
            if (at < 0) return diag.Fail("no entry named \"" + change.Name + "\"");
            const ResEntry& e = plan.Entries[size_t(at)].Entry;
            plan.Outcomes.push_back({ResOutcomeKind::Removed, UnpadResourceName(e.NameText()), e.Size});
            plan.Entries.erase(plan.Entries.begin() + at);
            continue;
        }
        if (change.Data.size() > UINT32_MAX)
            return diag.Fail("\"" + change.Name + "\" is larger than an archive entry can be");
        const uint32_t size = uint32_t(change.Data.size());
        if (at >= 0) {
            ResPlannedEntry& p = plan.Entries[size_t(at)];
            p.Change = int(k);
            p.Entry.Size = size;
            plan.Outcomes.push_back({ResOutcomeKind::Replaced, UnpadResourceName(p.Entry.NameText()), size});
            continue;
        }
        const std::string name = UnpadResourceName(change.Name);
        const std::string problem = EightThreeNameProblem(name);
        if (!problem.empty()) return diag.Fail("entry name " + problem);
        if (plan.Entries.size() >= kMaxEntries)
            return diag.Fail("the archive would hold more than " + std::to_string(kMaxEntries) + " entries");
        ResPlannedEntry p;
        const std::string padded = PadResourceName(name);
        std::memcpy(p.Entry.Name, padded.data(), std::min<size_t>(padded.size(), 16));
        p.Entry.Size = size;
        p.Change = int(k);
        plan.Entries.push_back(p);
        plan.Outcomes.push_back({ResOutcomeKind::Added, name, size});
    }
    return true;
}

bool WriteResArchive(const ResArchive& archive, const std::vector<ResChange>& changes, const std::string& target,
                     ResWriteReport& report, Diagnostics& diag) {
    report = ResWriteReport();
    report.File = archive.Path;
    if (archive.Path.empty() || archive.FileLength == 0) return diag.Fail("no archive is open");
    if (!PlanResChanges(archive, changes, report.Plan, diag)) return false;
    const bool inPlace = target.empty() || target == archive.Path || SameFile(target, archive.Path);
    if (!inPlace && SameFile(target, OriginalArchivePath(archive.Path))) {
        report.File = target;
        return diag.Fail("that is where the original of " + archive.Path + " is kept; choose another file");
    }
    Descriptor source(OpenForReading(archive.Path));
    if (source.Fd < 0) return diag.Fail(CannotRead(archive.Path, std::strerror(errno)));
    // The directory must still be the one the changes were made over.
    ResArchive now;
    Diagnostics reopening;
    if (!now.Open(archive.Path, reopening) || now.FileLength != archive.FileLength ||
        now.DirectoryOffset != archive.DirectoryOffset ||
        !SameDirectory(now, archive.Entries, archive.DirectoryWord))
        return diag.Fail("the archive has changed since it was opened; open it again");
    if (!inPlace) return WriteSafely(archive, source.Fd, changes, target, false, report, diag);
    // In place, the file itself changes: an archive reached through a symbolic link is written
    // (and its original kept) beside the file the link names, and the link stays.
    std::string file = archive.Path;
    std::error_code ec;
    if (std::filesystem::is_symlink(FsPath(file), ec)) {
        const std::filesystem::path named = std::filesystem::canonical(FsPath(file), ec);
        if (!ec) file = PathText(named);
    }
    return WriteSafely(archive, source.Fd, changes, file, true, report, diag);
}

bool CreateResArchive(const std::string& target, const std::vector<ResChange>& changes, ResWriteReport& report,
                      Diagnostics& diag) {
    report = ResWriteReport();
    report.File = target;
    const ResArchive empty;
    if (!PlanResChanges(empty, changes, report.Plan, diag)) return false;
    int none = -1;
    return WriteSafely(empty, none, changes, target, Exists(target), report, diag);
}

bool WriteResArchiveBytes(const ResArchive& archive, const Bytes& archiveBytes, const std::vector<ResChange>& changes,
                          Bytes& out, Diagnostics& diag) {
    out.clear();
    ResPlan plan;
    Layout layout;
    if (!PlanResChanges(archive, changes, plan, diag) ||
        !MakeLayout(archive, !archiveBytes.empty(), changes, plan, layout, diag))
        return false;
    out.reserve(size_t(layout.Length));
    MemorySink sink(archiveBytes, out);
    if (!WriteLayout(layout, changes, sink)) {
        out.clear();
        return diag.Fail("the archive's bytes do not match its directory");
    }
    return true;
}

std::string OriginalArchivePath(const std::string& path) { return path + ".orig"; }

}  // namespace moldrake
