// What differs between the systems the program runs on, behind one small interface: every other
// file uses these instead of POSIX or Windows calls. Paths are UTF-8 text everywhere in the
// program; on Windows they reach the system through its wide (UTF-16) calls, and '\\' and drive
// letters are accepted as well as '/'. Every file is opened in binary mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace moldrake {

// A UTF-8 path as std::filesystem takes it, and back to UTF-8 text.
std::filesystem::path FsPath(const std::string& utf8);
std::string PathText(const std::filesystem::path& path);

// fopen of a UTF-8 path, always binary ("r", "w", ... are taken as "rb", "wb", ...). On Windows
// the file may be renamed over and removed while it is open, as on POSIX.
FILE* OpenFile(const std::string& path, const char* mode);
// Moves a stream to an absolute position (also past 2 GB); false on failure.
bool SeekFile(FILE* file, uint64_t offset);
// A descriptor for reading (-1 and errno on failure), not passed to child processes.
int OpenForReading(const std::string& path);
// Creates a new file from a template ending in "XXXXXX" (the X's are replaced) for writing;
// -1 and errno on failure.
int CreateUniqueFile(std::string& pathTemplate);
int CloseFile(int fd);
// write / pread of a descriptor (-1 and errno on failure).
long long WriteSome(int fd, const void* data, size_t size);
long long ReadAt(int fd, void* data, size_t size, uint64_t offset);
// Copies `size` bytes at `*offset` of `from` to the end of `to` inside the kernel where the
// system can; -1 with errno ENOSYS where it cannot (the caller copies through a buffer).
long long CopyInKernel(int from, uint64_t* offset, int to, size_t size);
// Waits until the file's data is on the disk.
bool SyncToDisk(int fd);
// Gives the new file `fd` the permissions of `target`, or the usual ones for a new file.
void CopyPermissions(int fd, const std::string& target);
// Renames `from` over `to`, replacing it (also when it is open elsewhere); false and errno.
bool RenameOver(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// A second name for a file where the file system has them; false and errno otherwise.
bool LinkFile(const std::string& existing, const std::string& newName);

struct PathInfo {
    bool Exists = false;
    bool Directory = false;
    bool Link = false;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;
    uint64_t Device = 0;
    uint64_t Inode = 0;  // with Device, the same for two names of one file
};
// What is at `path` (a link is followed, but Link tells that it was one).
PathInfo InfoOfPath(const std::string& path);
PathInfo InfoOfFile(int fd);
PathInfo InfoOfFile(FILE* file);

// The names in a folder ("." and ".." left out), in the order the system gives them.
std::vector<std::string> ListFolder(const std::string& folder);
// The name of the entry of `folder` that equals `name` ignoring case, as the game finds files on
// Windows; `name` itself when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name);

// The program's arguments as UTF-8 (Windows gives `argv` in its ANSI code page: they are taken
// from the wide command line instead).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The folder of the running program ("" when it cannot be told).
std::string ProgramFolder();

// This process's id.
long CurrentProcessId();
// True while a process with this id exists (one of another user's counts too).
bool ProcessIsRunning(long pid);
// Flushes a folder's entries (a rename into it) to the disk; false with `why` when it cannot.
// Where renames reach the disk with the file (Windows), there is nothing to do.
bool SyncFolder(const std::string& folder, std::string& why);

// True when the stream is a terminal (progress lines).
bool IsTerminal(FILE* stream);
// A write past a file-size limit fails instead of ending the program (where such a signal
// exists).
void IgnoreFileSizeSignal();

}  // namespace moldrake
