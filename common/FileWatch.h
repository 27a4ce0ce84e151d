// Noticing that a file was written again by another program (a model saved again from Blender),
// with one cheap stat per check. A file caught half-written is not taken: a change counts only
// once the file's size and modification time have held still between two checks in a row.
#pragma once

#include <cstdint>
#include <string>

namespace moldrake {

// What one stat tells of a file: enough to see that it was written again or replaced.
struct FileStamp {
    bool Exists = false;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;  // modification time, nanoseconds since the epoch
    uint64_t Device = 0;
    uint64_t Inode = 0;  // a file saved beside and renamed over the old one has a new inode

    bool operator==(const FileStamp& other) const {
        return Exists == other.Exists && Size == other.Size && ModifiedNs == other.ModifiedNs &&
               Device == other.Device && Inode == other.Inode;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The file's stamp now; Exists is false when it cannot be stat'ed.
FileStamp StampFile(const std::string& path);

// Watches one file. The owner checks it now and then (a timer); Poll says, once per change, that
// the file differs from the one the owner holds and is ready to be read again.
class FileWatch {
public:
    // The file as it is now is the one held: changes count from here. An empty path stops.
    void Watch(const std::string& path);
    void Stop() { Watch(""); }
    const std::string& Path() const { return path_; }

    // One check: stats the file. True when it differs from the file held and its stamp is the
    // same as at the previous check (it has held still), it exists and is not empty; the new
    // stamp is then the one held, so each change is told once (whatever the owner does with it).
    bool Poll();
    // The same rule on a stamp taken by the caller.
    bool Poll(const FileStamp& now);

private:
    std::string path_;
    FileStamp held_;      // the file the owner holds
    FileStamp previous_;  // at the previous check
};

}  // namespace moldrake
