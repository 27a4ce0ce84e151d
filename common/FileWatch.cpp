/*
 * Tells a watcher's owner, one cheap check at a time, when a file has been written again and has
 * stopped changing. StampFile turns one platform stat into a FileStamp, and Poll compares it with
 * the stamp from the previous check and with the stamp of the file the owner holds.
 */
#include "common/FileWatch.h"

#include "common/Platform.h"

namespace moldrake {

FileStamp StampFile(const std::string& path) {
    FileStamp stamp;
    const PathInfo info = InfoOfPath(path);
    if (!info.Exists) return stamp;
    stamp.Exists = true;
    stamp.Size = info.Size;
    stamp.ModifiedNs = info.ModifiedNs;
    stamp.Device = info.Device;
    stamp.Inode = info.Inode;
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
    // Example: a save lands between checks as stamp S. The next check sees S unlike previous_ and
    // waits. The check after that sees S twice and unlike held_, so it returns true. Every later
    // check then matches held_.
    const bool stillSinceLastCheck = now == previous_;
    previous_ = now;
    // Missing (being replaced), empty (truncated before it is written) or still moving: wait.
    if (!now.Exists || now.Size == 0 || !stillSinceLastCheck || now == held_) return false;
    held_ = now;
    return true;
}

}  // namespace moldrake
