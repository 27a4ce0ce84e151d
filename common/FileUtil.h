// Whole-file reading and safe file replacement shared by every writer.
#pragma once

#include <cstdint>
#include <string>

#include "common/ByteReader.h"
#include "common/Diagnostics.h"

namespace moldrake {

// Reads a whole file. Returns false (and leaves `out` empty) when it cannot be opened or read;
// `diag` then says so ("The file PATH cannot be read: ...").
bool ReadWholeFile(const std::string& path, Bytes& out, Diagnostics& diag);
// The same into text (for the text formats: no copy of the bytes into a string afterwards).
bool ReadWholeFile(const std::string& path, std::string& out, Diagnostics& diag);
// For callers to whom a missing file is no news (loose resources, fixtures).
bool ReadWholeFile(const std::string& path, Bytes& out);

// Replaces `path` with `data`: writes a temporary file beside it, flushes it, then renames it
// over the target. On any failure the old file is left as it was, the temporary file is removed,
// false is returned and `diag` says why ("The file PATH could not be written: ...").
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, Diagnostics& diag);
inline bool WriteFileAtomic(const std::string& path, const Bytes& data, Diagnostics& diag) {
    return WriteFileAtomic(path, data.data(), data.size(), diag);
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text, Diagnostics& diag) {
    return WriteFileAtomic(path, text.data(), text.size(), diag);
}
// For callers that have nobody to tell (the archive paths at exit, fixtures).
bool WriteFileAtomic(const std::string& path, const Bytes& data);
bool WriteFileAtomic(const std::string& path, const std::string& text);

// The sentences of a file that cannot be read or written, `why` in plain words.
std::string CannotRead(const std::string& path, const std::string& why);
std::string CannotWrite(const std::string& path, const std::string& why);

// The same for files made in bulk that a rerun makes again (a gallery's pictures and models):
// written beside the target and renamed into place, but not waited for until on the disk.
bool WriteGeneratedFile(const std::string& path, const void* data, size_t size, Diagnostics& diag);
inline bool WriteGeneratedFile(const std::string& path, const Bytes& data, Diagnostics& diag) {
    return WriteGeneratedFile(path, data.data(), data.size(), diag);
}
inline bool WriteGeneratedFile(const std::string& path, const std::string& text, Diagnostics& diag) {
    return WriteGeneratedFile(path, text.data(), text.size(), diag);
}

// Test hook: when set, the next atomic write fails after writing this many bytes (simulates a
// writer stopped half way / a full disk). Reset to -1 after it has fired once.
extern long long FailNextWriteAfterBytes;

// A file written beside its target and renamed over it once it is complete: the steps of
// WriteFileAtomic for writers that produce their file in pieces (and may copy large parts of
// another file, which the kernel does without passing them through the program). The temporary
// file is removed when the writer ends without Commit. After the first failure every call
// returns false; the first failure is told in `diag` ("The file TARGET could not be written: ...").
class FileBeside {
public:
    explicit FileBeside(Diagnostics& diag) : Diag(diag) {}
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;
    ~FileBeside();

    // Creates the temporary file beside `target`.
    bool Begin(const std::string& target);
    bool Write(const void* data, size_t size);
    // Appends `length` bytes of the open file `fd` from `offset` on.
    bool CopyFrom(int fd, uint64_t offset, uint64_t length);
    // Flushes the file to the disk (unless `toDisk` is false: WriteGeneratedFile) and gives it the
    // permissions of the target it replaces (new files: 0666 less the umask); it can be read back
    // at TempPath() afterwards.
    bool Finish(bool toDisk = true);
    // Renames the finished file over the target; a file finished to the disk also has its folder
    // synced, so that the rename itself survives a power cut.
    bool Commit();

    const std::string& TempPath() const { return Temp; }
    uint64_t Written() const { return Count; }
    bool Ok() const { return !Failed; }

private:
    bool Fail(const std::string& why);
    // How many of `wanted` bytes may still be written before the test hook stops the writer.
    size_t Allowed(size_t wanted);

    Diagnostics& Diag;
    bool Failed = false;
    std::string Target, Temp;
    int Fd = -1;
    uint64_t Count = 0;
    long long FailAfter = -1;
    bool Committed = false;
    bool ToDisk = false;
};

// Temporaries of FileBeside are named TARGET + ".moldrake-tmp-" + the writer's process id + "-"
// + a unique part, so that a later writer can tell those of writers that are gone.
// Removes the temporaries beside `target` whose writers are no longer running (a writer killed
// half way); those of running processes, and names that carry no process id, stay. Returns how
// many were removed.
int RemoveStaleTemporaries(const std::string& target);


// The folder part of a path ("" when there is none), and the file-name part.
std::string DirName(const std::string& path);
std::string BaseName(const std::string& path);

// True when `name` is a plain file name: not empty, no '/' or '\\', not "." or "..",
// no ".." component, no drive prefix.
bool IsPlainFileName(const std::string& name);

}  // namespace moldrake
