// The platform layer on POSIX systems (Linux).
#include "common/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace moldrake {

std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string PathText(const std::filesystem::path& path) { return path.string(); }

FILE* OpenFile(const std::string& path, const char* mode) {
    std::string binary = mode;
    // POSIX fopen treats 'b' as doing nothing. Adding it lets both platforms take the same mode
    // strings.
    if (binary.find('b') == std::string::npos) binary += 'b';
    return std::fopen(path.c_str(), binary.c_str());
}

// fseeko takes an off_t, which reaches past 2 GB where off_t is 64 bits wide.
bool SeekFile(FILE* file, uint64_t offset) { return fseeko(file, off_t(offset), SEEK_SET) == 0; }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// mkostemp writes the chosen letters into the string's own buffer, so the caller's template ends
// up holding the real name.
int CreateUniqueFile(std::string& pathTemplate) { return mkostemp(pathTemplate.data(), O_CLOEXEC); }

int CloseFile(int fd) { return ::close(fd); }

long long WriteSome(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

long long ReadAt(int fd, void* data, size_t size, uint64_t offset) {
    return ::pread(fd, data, size, off_t(offset));
}

long long CopyInKernel(int from, uint64_t* offset, int to, size_t size) {
    loff_t at = loff_t(*offset);
    // The source offset goes through a copy, and only the bytes actually copied advance *offset.
    // With no destination offset, the data lands at `to`'s current position. A result of 0 means
    // the end of `from`.
    const ssize_t n = ::copy_file_range(from, &at, to, nullptr, size, 0);
    if (n > 0) *offset += uint64_t(n);
    return n;
}

// fsync sets EINVAL for files that cannot be synced, and that case counts as done.
bool SyncToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

void CopyPermissions(int fd, const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is set to 0 and put straight back. A
        // mask of 022 gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool LinkFile(const std::string& existing, const std::string& newName) {
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

namespace {

PathInfo FromStat(const struct stat& st) {
    PathInfo info;
    info.Exists = true;
    info.Directory = S_ISDIR(st.st_mode);
    info.Size = uint64_t(st.st_size);
    // Example: 2 s and 5 ns become 2000000005.
    info.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    info.Device = uint64_t(st.st_dev);
    info.Inode = uint64_t(st.st_ino);
    return info;
}

}  // namespace

PathInfo InfoOfPath(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        PathInfo info;
        // stat failed but lstat works, which means a dangling link: Exists stays false while Link
        // is true.
        info.Link = !path.empty() && ::lstat(path.c_str(), &st) == 0;  // a link to nothing
        return info;
    }
    PathInfo info = FromStat(st);
    struct stat own {};
    // stat followed any link, so only lstat of the path itself can tell that the path was a link.
    info.Link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return info;
}

PathInfo InfoOfFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? FromStat(st) : PathInfo();
}

PathInfo InfoOfFile(FILE* file) { return InfoOfFile(fileno(file)); }

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder means the current directory.
    if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    std::string found;
    for (const std::string& entry : ListFolder(folder)) {
        if (strcasecmp(entry.c_str(), name.c_str()) != 0) continue;
        // An exact match wins at once. Otherwise the first case-insensitive match in readdir order
        // is kept, and with none the name comes back unchanged.
        if (entry == name) return entry;
        if (found.empty()) found = entry;
    }
    return found.empty() ? name : found;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + (argc > 0 ? argc : 0));
}

std::string ProgramFolder() {
    std::error_code ec;
    // This Linux /proc link gives the executable's path. When it cannot be read, ec is set and the
    // result is "".
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

bool IsTerminal(FILE* stream) { return ::isatty(fileno(stream)) == 1; }

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

long CurrentProcessId() { return long(::getpid()); }

bool ProcessIsRunning(long pid) {
    // Ids of 0 or less are refused because kill treats them as process groups. The round trip
    // through pid_t refuses ids that would be truncated into another id.
    if (pid <= 0 || pid != long(pid_t(pid))) return false;
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to someone
    // else.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool SyncFolder(const std::string& folder, std::string& why) {
    // Only an fsync of the folder itself makes a rename into it reach the disk.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A file system that cannot sync a folder reports EINVAL, and that case counts as done.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) why = std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace moldrake
