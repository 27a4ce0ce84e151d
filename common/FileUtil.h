// Whole-file reading and safe file replacement shared by every writer.
#pragma once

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

// Test hook: when set, the next atomic write fails after writing this many bytes (simulates a
// writer stopped half way / a full disk). Reset to -1 after it has fired once.
extern long long FailNextWriteAfterBytes;

// The folder part of a path ("" when there is none), and the file-name part.
std::string DirName(const std::string& path);
std::string BaseName(const std::string& path);

// True when `name` is a plain file name: not empty, no '/' or '\\', not "." or "..",
// no ".." component, no drive prefix.
bool IsPlainFileName(const std::string& name);

}  // namespace moldrake
