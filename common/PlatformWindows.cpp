// The platform layer on Windows: UTF-8 paths go through the wide (UTF-16) calls, files are opened
// in binary mode and shared for deletion so that a file open for reading can still be replaced by
// a rename, as on POSIX.
#include "common/Platform.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <random>

namespace moldrake {

namespace {

std::wstring Wide(const std::string& utf8) {
    // MultiByteToWideChar fails on a length of 0, so the empty case is answered here.
    if (utf8.empty()) return std::wstring();
    // The first call, with no buffer, returns the length needed, and the second call fills the
    // buffer. When the length is 0 or less, the result is empty.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// Win32 errors become errno values, so callers test errno the same way on both platforms. Any code
// not listed becomes EIO.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_NOT_SUPPORTED:
        // ENOSYS is the value that tells a caller it can fall back to another way of doing the
        // work.
        case ERROR_INVALID_FUNCTION: return ENOSYS;
        default: return EIO;
    }
}

// Because it always returns false, callers can end with `return FailWith(...)`.
bool FailWith(DWORD error) {
    errno = ErrnoOf(error);
    return false;
}

// A CRT descriptor over a file opened with the wide call, shared for reading, writing and
// deletion (a rename over it or its removal do not fail while it is open).
int OpenShared(const std::string& path, DWORD access, DWORD disposition, int crtFlags) {
    // The share flags let other openers read, write, rename over and delete the file while this
    // handle stays open.
    HANDLE h = CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        FailWith(GetLastError());
        return -1;
    }
    // On success the descriptor owns the handle, and closing fd closes it. If the call fails, the
    // handle is closed here instead. _O_NOINHERIT plays the role that O_CLOEXEC plays on POSIX.
    const int fd = _open_osfhandle(intptr_t(h), crtFlags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) CloseHandle(h);
    return fd;
}

int64_t FileTimeNs(const FILETIME& t) {
    const uint64_t ticks = (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;  // 100 ns since 1601
    // Subtracting the ticks between 1601 and 1970 moves the count onto the Unix epoch, and
    // multiplying by 100 turns ticks into nanoseconds. A count one second past the offset
    // (10,000,000 ticks) gives 1,000,000,000.
    return int64_t(ticks - 116444736000000000ULL) * 100;
}

PathInfo FromHandle(HANDLE h) {
    PathInfo info;
    BY_HANDLE_FILE_INFORMATION data {};
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &data)) return info;
    info.Exists = true;
    info.Directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.Size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.ModifiedNs = FileTimeNs(data.ftLastWriteTime);
    // The volume serial number and file index play the roles of st_dev and st_ino, so a file
    // renamed over the old one shows a new Inode.
    info.Device = data.dwVolumeSerialNumber;
    info.Inode = (uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    return info;
}

}  // namespace

std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::path(Wide(utf8)); }

std::string PathText(const std::filesystem::path& path) { return Narrow(path.wstring()); }

FILE* OpenFile(const std::string& path, const char* mode) {
    const std::string m = mode;
    const bool plus = m.find('+') != std::string::npos;
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    int flags = plus ? _O_RDWR : _O_RDONLY;
    // 'w' creates or truncates, 'a' opens or creates and then appends, and 'r' needs an existing
    // file. A '+' adds the other direction of access.
    if (m[0] == 'w') {
        access = plus ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        flags = plus ? _O_RDWR : _O_WRONLY;
    } else if (m[0] == 'a') {
        access = plus ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        flags = (plus ? _O_RDWR : _O_WRONLY) | _O_APPEND;
    } else if (plus) {
        access = GENERIC_READ | GENERIC_WRITE;
    }
    const int fd = OpenShared(path, access, disposition, flags);
    if (fd < 0) return nullptr;
    std::string binary = m;
    if (binary.find('b') == std::string::npos) binary += 'b';
    FILE* f = _fdopen(fd, binary.c_str());
    // The stream was not made, so fd still owns the handle and is closed here.
    if (!f) _close(fd);
    return f;
}

bool SeekFile(FILE* file, uint64_t offset) { return _fseeki64(file, int64_t(offset), SEEK_SET) == 0; }

int OpenForReading(const std::string& path) { return OpenShared(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY); }

int CreateUniqueFile(std::string& pathTemplate) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Like mkstemp, a template without six trailing X's is refused with EINVAL.
    if (pathTemplate.size() < 6 || pathTemplate.compare(pathTemplate.size() - 6, 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    std::random_device seed;
    // Mixing the process id and tick count into the seed keeps two processes that start together
    // from drawing the same names.
    std::mt19937 pick(seed() ^ GetCurrentProcessId() ^ GetTickCount());
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = pathTemplate.size() - 6; i < pathTemplate.size(); ++i)
            pathTemplate[i] = kLetters[pick() % (sizeof kLetters - 1)];
        const int fd = OpenShared(pathTemplate, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_RDWR);
        // CREATE_NEW fails with EEXIST only when the name is taken. Only that case draws new
        // letters, up to 100 times, and any other error is returned at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int CloseFile(int fd) { return _close(fd); }

long long WriteSome(int fd, const void* data, size_t size) {
    // _write takes an unsigned count, so sizes are capped at 1 GiB. A larger request is written in
    // part, and the count written is returned, as write does.
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : unsigned(size);
    return _write(fd, data, chunk);
}

long long ReadAt(int fd, void* data, size_t size, uint64_t offset) {
    HANDLE h = HANDLE(_get_osfhandle(fd));
    OVERLAPPED at {};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD read = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size);
    if (!ReadFile(h, data, chunk, &read, &at)) {
        // A read at or past the end reports ERROR_HANDLE_EOF, which is returned as pread's 0.
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        FailWith(GetLastError());
        return -1;
    }
    return read;
}

long long CopyInKernel(int, uint64_t*, int, size_t) {
    errno = ENOSYS;
    return -1;
}

bool SyncToDisk(int fd) {
    if (FlushFileBuffers(HANDLE(_get_osfhandle(fd)))) return true;
    return FailWith(GetLastError());
}

void CopyPermissions(int, const std::string&) {}  // a new file takes its folder's permissions

bool RenameOver(const std::string& from, const std::string& to) {
    // MOVEFILE_REPLACE_EXISTING lets the move replace the target. MOVEFILE_WRITE_THROUGH returns
    // only once the move has been flushed, and this is why SyncFolder has nothing to do here.
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    return FailWith(GetLastError());
}

bool RemoveFile(const std::string& path) {
    if (DeleteFileW(Wide(path).c_str())) return true;
    return FailWith(GetLastError());
}

bool LinkFile(const std::string& existing, const std::string& newName) {
    // The order is the reverse of POSIX link: the new name comes first.
    if (CreateHardLinkW(Wide(newName).c_str(), Wide(existing).c_str(), nullptr)) return true;
    return FailWith(GetLastError());
}

PathInfo InfoOfPath(const std::string& path) {
    PathInfo info;
    if (path.empty()) return info;
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // A reparse point counts as a link. The attributes are read before CreateFileW, which follows
    // the reparse point.
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // Access 0 only queries metadata, and FILE_FLAG_BACKUP_SEMANTICS lets folders open as well.
    HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        info = FromHandle(h);
        CloseHandle(h);
    }
    // Link is set even when the target could not be opened, as the POSIX form reports a link to
    // nothing.
    info.Link = link;
    return info;
}

PathInfo InfoOfFile(int fd) { return fd < 0 ? PathInfo() : FromHandle(HANDLE(_get_osfhandle(fd))); }

PathInfo InfoOfFile(FILE* file) { return InfoOfFile(_fileno(file)); }

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    // The "\\*" pattern lists every entry of the folder.
    HANDLE find = FindFirstFileW(Wide((folder.empty() ? "." : folder) + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Narrow(entry.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    std::string found;
    const std::wstring wanted = Wide(name);
    for (const std::string& entry : ListFolder(folder)) {
        // The comparison ignores case ordinally over UTF-16 rather than by locale rules. An exact
        // match still wins, as in the POSIX form.
        if (CompareStringOrdinal(Wide(entry).c_str(), -1, wanted.c_str(), -1, TRUE) != CSTR_EQUAL) continue;
        if (entry == name) return entry;
        if (found.empty()) found = entry;
    }
    return found.empty() ? name : found;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the wide command line splits into a different count than argc, the program falls back to
    // argv as given.
    if (!wide || count != argc) {
        if (wide) LocalFree(wide);
        return std::vector<std::string>(argv, argv + (argc > 0 ? argc : 0));
    }
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

std::string ProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // n equal to the buffer size means the path was cut short, so "" is returned.
    if (n == 0 || n >= path.size()) return std::string();
    path.resize(n);
    return PathText(std::filesystem::path(path).parent_path());
}

bool IsTerminal(FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void IgnoreFileSizeSignal() {}  // Windows has no such signal: a full disk fails the write

long CurrentProcessId() { return long(GetCurrentProcessId()); }

bool ProcessIsRunning(long pid) {
    // An id that does not fit in a DWORD is refused rather than truncated into another id.
    if (pid <= 0 || pid != long(DWORD(pid))) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Access denied means the process exists but cannot be opened, so it counts as running.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while handles to it remain. Only the exit code
    // STILL_ACTIVE marks it as running.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

bool SyncFolder(const std::string& folder, std::string& why) {
    const PathInfo info = InfoOfPath(folder);
    if (!info.Exists || !info.Directory) {
        // Only the folder's existence is checked. The messages repeat the strerror texts that the
        // POSIX form gives.
        why = info.Exists ? "Not a directory" : "No such file or directory";  // as the POSIX form says
        return false;
    }
    return true;
}

}  // namespace moldrake
