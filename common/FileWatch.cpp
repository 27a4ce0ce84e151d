#include "common/FileWatch.h"

#include <sys/stat.h>

namespace moldrake {

FileStamp StampFile(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return stamp;
    stamp.Exists = true;
    stamp.Size = uint64_t(info.st_size);
    stamp.ModifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.Device = uint64_t(info.st_dev);
    stamp.Inode = uint64_t(info.st_ino);
    return stamp;
}

void FileWatch::Watch(const std::string& path) {
    path_ = path;
    held_ = previous_ = StampFile(path);
}

bool FileWatch::Poll() {
    if (path_.empty()) return false;
    return Poll(StampFile(path_));
}

bool FileWatch::Poll(const FileStamp& now) {
    const bool stillSinceLastCheck = now == previous_;
    previous_ = now;
    // Missing (being replaced), empty (truncated before it is written) or still moving: wait.
    if (!now.Exists || now.Size == 0 || !stillSinceLastCheck || now == held_) return false;
    held_ = now;
    return true;
}

}  // namespace moldrake
