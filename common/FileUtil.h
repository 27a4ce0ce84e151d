// Whole-file reading and safe file replacement shared by every writer.
#pragma once

#include <string>

#include "common/ByteReader.h"

namespace moldrake {

// Reads a whole file. Returns false (and leaves `out` empty) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);
// The same into text (for the text formats: no copy of the bytes into a string afterwards).
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr);

// Replaces `path` with `data`: writes a temporary file beside it, flushes it, then renames it
// over the target. On any failure the old file is left as it was, the temporary file is removed,
// false is returned and `error` (when given) says why.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteFileAtomic(const std::string& path, const Bytes& data, std::string* error = nullptr) {
    return WriteFileAtomic(path, data.data(), data.size(), error);
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr) {
    return WriteFileAtomic(path, text.data(), text.size(), error);
}

// The same for files made in bulk that a rerun makes again (a gallery's pictures and models):
// written beside the target and renamed into place, but not waited for until on the disk.
bool WriteGeneratedFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteGeneratedFile(const std::string& path, const Bytes& data, std::string* error = nullptr) {
    return WriteGeneratedFile(path, data.data(), data.size(), error);
}
inline bool WriteGeneratedFile(const std::string& path, const std::string& text, std::string* error = nullptr) {
    return WriteGeneratedFile(path, text.data(), text.size(), error);
}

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
