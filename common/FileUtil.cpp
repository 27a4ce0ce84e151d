/*
 * Reads whole files and writes files through a temporary beside the target that replaces it only
 * once complete. FileBeside is used in the order Begin, Write or CopyFrom, Finish, Commit; after
 * the first failure every step refuses, only that first failure reaches the Diagnostics, and the
 * destructor closes and deletes the temporary unless Commit renamed it. RemoveStaleTemporaries
 * deletes temporaries whose process, named in the file name, no longer runs.
 */
#include "common/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/Platform.h"

namespace moldrake {

// Negative means off. Begin takes the value and resets it, so only the next file opened sees the
// limit.
long long FailNextWriteAfterBytes = -1;

namespace {

// Temporary names are target + this mark + process id + "-" + a unique part;
// RemoveStaleTemporaries parses that shape, so the two must agree.
const char* const kTemporaryMark = ".moldrake-tmp-";

template <typename Buffer>
bool ReadWholeFileInto(const std::string& path, Buffer& out, Diagnostics& diag) {
    // Cleared first, and again on a read error, so that a failure leaves `out` empty.
    out.clear();
    // Checked by path and again on the open handle, since opening a folder for reading can succeed
    // and the path may change in between.
    if (InfoOfPath(path).Directory) return diag.Fail(CannotRead(path, "it is a folder"));
    FILE* f = OpenFile(path, "rb");
    if (!f) return diag.Fail(CannotRead(path, std::strerror(errno)));
    const PathInfo info = InfoOfFile(f);
    if (info.Directory) {
        std::fclose(f);
        return diag.Fail(CannotRead(path, "it is a folder"));
    }
    // One read of the size the file has now; a file that grows meanwhile is read on to its end.
    if (info.Size > 0) out.resize(size_t(info.Size));
    size_t have = std::fread(out.data(), 1, out.size(), f);
    out.resize(have);
    uint8_t buf[65536];
    size_t n;
    // The loop runs only when the first read got every byte expected: 100 bytes at open and 150
    // now gives one read of 100 and one of 50. A size of 0 reads everything through the loop.
    while (have == size_t(info.Size) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    // errno is taken before fclose, which may change it.
    const std::string why = ok ? "" : std::strerror(errno);
    std::fclose(f);
    if (ok) return true;
    out.clear();
    return diag.Fail(CannotRead(path, why));
}

}  // namespace

std::string CannotRead(const std::string& path, const std::string& why) {
    return "The file " + path + " cannot be read: " + why + ".";
}

std::string CannotWrite(const std::string& path, const std::string& why) {
    return "The file " + path + " could not be written: " + why + ".";
}

bool ReadWholeFile(const std::string& path, Bytes& out, Diagnostics& diag) {
    return ReadWholeFileInto(path, out, diag);
}

bool ReadWholeFile(const std::string& path, std::string& out, Diagnostics& diag) {
    return ReadWholeFileInto(path, out, diag);
}

bool ReadWholeFile(const std::string& path, Bytes& out) {
    Diagnostics unused;
    return ReadWholeFileInto(path, out, unused);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, Diagnostics& diag) {
    FileBeside file(diag);
    // The && chain stops at the first step that fails; the destructor then removes the temporary.
    return file.Begin(path) && file.Write(data, size) && file.Finish() && file.Commit();
}

bool WriteFileAtomic(const std::string& path, const Bytes& data) {
    Diagnostics unused;
    return WriteFileAtomic(path, data, unused);
}

bool WriteFileAtomic(const std::string& path, const std::string& text) {
    Diagnostics unused;
    return WriteFileAtomic(path, text, unused);
}

bool WriteGeneratedFile(const std::string& path, const void* data, size_t size, Diagnostics& diag) {
    FileBeside file(diag);
    // Finish(false) skips syncing the file and, through ToDisk, the folder after the rename.
    return file.Begin(path) && file.Write(data, size) && file.Finish(false) && file.Commit();
}

FileBeside::~FileBeside() {
    if (Fd >= 0) CloseFile(Fd);
    if (!Committed && !Temp.empty()) RemoveFile(Temp);
}

bool FileBeside::Fail(const std::string& why) {
    // Only the first failure is reported; an empty target gets its own message.
    if (!Failed) Diag.Fail(Target.empty() ? "No file name was given to write to." : CannotWrite(Target, why));
    Failed = true;
    return false;
}

bool FileBeside::Begin(const std::string& target) {
    if (target.empty()) return Fail("");
    Target = target;
    std::string tmpl = target + kTemporaryMark + std::to_string(CurrentProcessId()) + "-XXXXXX";
    Fd = CreateUniqueFile(tmpl);
    if (Fd < 0) return Fail(std::strerror(errno));
    // Temp is set only once the file exists, so the destructor never removes a file made by
    // something else.
    Temp = tmpl;
    FailAfter = FailNextWriteAfterBytes;
    FailNextWriteAfterBytes = -1;
    return true;
}

size_t FileBeside::Allowed(size_t wanted) {
    if (FailAfter < 0) return wanted;
    const uint64_t limit = uint64_t(FailAfter);
    // With FailAfter 10 and 8 bytes written, a wish for 5 gets 2; the next call gets 0, which
    // Write and CopyFrom report as a simulated failure.
    return Count >= limit ? 0 : size_t(std::min<uint64_t>(wanted, limit - Count));
}

bool FileBeside::Write(const void* data, size_t size) {
    if (Fd < 0 || Failed) return Fail("it is not open for writing");
    const auto* p = static_cast<const uint8_t*>(data);
    // A write may take fewer bytes than asked; the loop goes on from where it stopped and repeats
    // a call cut short by a signal.
    while (size > 0) {
        const size_t chunk = Allowed(size);
        if (chunk == 0) return Fail("simulated write failure");
        const long long w = WriteSome(Fd, p, chunk);
        if (w < 0) {
            if (errno == EINTR) continue;
            return Fail(std::strerror(errno));
        }
        p += w;
        size -= size_t(w);
        Count += uint64_t(w);
    }
    return true;
}

bool FileBeside::CopyFrom(int fd, uint64_t offset, uint64_t length) {
    if (Fd < 0 || Failed) return Fail("it is not open for writing");
    // The kernel copies between the two files (no pass through this program's memory; a reflink
    // on file systems that share blocks). File systems that cannot are copied through a buffer.
    bool inKernel = true;
    std::vector<uint8_t> buffer;
    while (length > 0) {
        const size_t chunk = Allowed(size_t(std::min<uint64_t>(length, uint64_t(1) << 30)));
        if (chunk == 0) return Fail("simulated write failure");
        if (inKernel) {
            const long long n = CopyInKernel(fd, &offset, Fd, chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                // These errors mean the kernel cannot copy between these files; the rest goes
                // through the buffer, where Write counts the bytes.
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                    inKernel = false;
                    continue;
                }
                return Fail(std::strerror(errno));
            }
            if (n == 0) return Fail("the file copied from ended early");
            // `offset` is handed to CopyInKernel by pointer and is not advanced here.
            length -= uint64_t(n);
            Count += uint64_t(n);
            continue;
        }
        buffer.resize(std::min<size_t>(chunk, size_t(1) << 20));
        const long long n = ReadAt(fd, buffer.data(), buffer.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(std::strerror(errno));
        }
        if (n == 0) return Fail("the file copied from ended early");
        if (!Write(buffer.data(), size_t(n))) return false;
        offset += uint64_t(n);
        length -= uint64_t(n);
    }
    return true;
}

bool FileBeside::Finish(bool toDisk) {
    if (Fd < 0 || Failed) return Fail("it is not open for writing");
    if (toDisk && !SyncToDisk(Fd)) return Fail(std::strerror(errno));
    ToDisk = toDisk;
    // Keep the permissions an existing target had; new files get the usual 0666 & ~umask.
    CopyPermissions(Fd, Target);
    const int fd = Fd;
    // Fd is cleared before closing so that the destructor never closes it again, even when the
    // close fails.
    Fd = -1;
    if (CloseFile(fd) != 0) return Fail(std::strerror(errno));
    return true;
}

bool FileBeside::Commit() {
    // Needs a Finish that succeeded: a temporary made and already closed.
    if (Temp.empty() || Fd >= 0 || Failed) return Fail("it is not finished");
    if (!RenameOver(Temp, Target)) return Fail(std::strerror(errno));
    Committed = true;
    // The file is in place; a folder that cannot be synced (some file systems refuse) leaves it so.
    std::string why;
    if (ToDisk) SyncFolder(DirName(Target).empty() ? "." : DirName(Target), why);
    return true;
}

int RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = DirName(target).empty() ? "." : DirName(target);
    const std::string prefix = BaseName(target) + kTemporaryMark;
    int removed = 0;
    for (const std::string& name : ListFolder(folder)) {
        // For model.shp, "model.shp.moldrake-tmp-4242-aB3xYz" gives process 4242 and is removed
        // only when that process no longer runs; names lacking the digits, the '-' or a part after
        // it are passed over.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // PREFIX + digits + "-" + the unique part: anything else is no temporary of ours.
        size_t at = prefix.size(), digits = 0;
        while (at < name.size() && name[at] >= '0' && name[at] <= '9' && digits < 18) ++at, ++digits;
        if (digits == 0 || at >= name.size() || name[at] != '-' || at + 1 == name.size()) continue;
        const long pid = std::stol(name.substr(prefix.size(), digits));
        if (pid <= 0 || ProcessIsRunning(pid)) continue;
        const std::string path = folder + "/" + name;
        const PathInfo info = InfoOfPath(path);
        // Folders and links with such a name are left alone.
        if (info.Exists && !info.Directory && !info.Link && RemoveFile(path)) ++removed;
    }
    return removed;
}

std::string DirName(const std::string& path) {
    // "a/b/c" gives "a/b", "/c" gives "/", "c" gives ""; a backslash counts as a separator too.
    size_t p = path.find_last_of("/\\");
    if (p == std::string::npos) return "";
    if (p == 0) return path.substr(0, 1);
    return path.substr(0, p);
}

std::string BaseName(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool IsPlainFileName(const std::string& name) {
    // Accepts only a single name within a folder: rejects "", ".", "..", any separator, a drive
    // prefix as in "C:x", and an embedded NUL.
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.find('\0') != std::string::npos) return false;
    return true;
}

}  // namespace moldrake
