// Watching a file: a change is told once, and only when the file has held still between two checks.
#include "common/FileWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace moldrake {
namespace {

// Builds the stamp of a file that exists. The inode defaults to 7, so a case that changes only the
// inode stands for another file renamed over the old one.
FileStamp Stamp(uint64_t size, int64_t time, uint64_t inode = 7) {
    FileStamp s;
    s.Exists = true;
    s.Size = size;
    s.ModifiedNs = time;
    s.Inode = inode;
    return s;
}

// One call of Poll: the stamp it is given and whether it should tell a change.
struct Check {
    FileStamp Now;
    bool Told;
};

struct Case {
    const char* Name;
    std::vector<Check> Checks;
};

TEST(FileWatchTest, AChangeIsToldOnceWhenSizeAndTimeHoldStill) {
    // A default stamp, with Exists unset, stands for a file that is not there.
    const FileStamp missing;
    const Case cases[] = {
        {"seen twice alike", {{Stamp(10, 1), false}, {Stamp(10, 1), true}}},
        {"told once", {{Stamp(10, 1), false}, {Stamp(10, 1), true}, {Stamp(10, 1), false}, {Stamp(10, 1), false}}},
        {"still being written",
         {{Stamp(4, 1), false}, {Stamp(8, 2), false}, {Stamp(10, 3), false}, {Stamp(10, 3), true}}},
        {"same size, written again", {{Stamp(10, 1), false}, {Stamp(10, 2), false}, {Stamp(10, 2), true}}},
        {"renamed over, size and time kept",
         {{Stamp(10, 1), false}, {Stamp(10, 1), true}, {Stamp(10, 1, 8), false}, {Stamp(10, 1, 8), true}}},
        {"gone while replaced", {{missing, false}, {missing, false}, {Stamp(10, 5), false}, {Stamp(10, 5), true}}},
        {"truncated, not yet written", {{Stamp(0, 1), false}, {Stamp(0, 1), false}, {Stamp(9, 2), false},
                                        {Stamp(9, 2), true}}},
        {"a second change after the first",
         {{Stamp(10, 1), false}, {Stamp(10, 1), true}, {Stamp(12, 2), false}, {Stamp(12, 2), true}}},
    };
    // A change is told when a stamp differs from the state last held and the check before saw the
    // same stamp. In "still being written", sizes 4, 8 and 10 differ each time, so only the
    // repeated 10 is told. The "truncated" case shows that a file held still at size 0 is not
    // told.
    for (const Case& c : cases) {
        FileWatch watch;
        // The missing path makes the held state "missing". That is why "gone while replaced" tells
        // nothing until a real stamp has been seen twice.
        watch.Watch("/nonexistent/moldrake/file.shp");  // held: a file that does not exist
        for (size_t i = 0; i < c.Checks.size(); ++i)
            EXPECT_EQ(watch.Poll(c.Checks[i].Now), c.Checks[i].Told) << c.Name << ", check " << i;
    }
}

class FileWatchFileTest : public test::TempDir {};

TEST_F(FileWatchFileTest, ARealFileWrittenAgainIsToldAfterTwoChecks) {
    const std::string path = (Dir / "SHIP.SHP").string();
    auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    write("first");
    FileWatch watch;
    watch.Watch(path);
    EXPECT_EQ(watch.Path(), path);
    // Watch has stamped the file as it is, so an unchanged file is not a change.
    EXPECT_FALSE(watch.Poll());
    EXPECT_FALSE(watch.Poll()) << "unchanged";

    write("second, longer");
    EXPECT_FALSE(watch.Poll()) << "first sight of the change: it may still be written";
    EXPECT_TRUE(watch.Poll());
    EXPECT_FALSE(watch.Poll()) << "told once";

    // Saved beside and renamed over it: the same size, another file.
    const std::string beside = path + ".new";
    // copy_file keeps the contents and size, and the copied write time keeps the time. After the
    // rename only the inode differs, and that alone must count as a change.
    std::filesystem::copy_file(path, beside);
    std::filesystem::last_write_time(beside, std::filesystem::last_write_time(path));
    std::filesystem::rename(beside, path);
    EXPECT_FALSE(watch.Poll());
    EXPECT_TRUE(watch.Poll());

    // A watch made now holds the file as it is; a stopped watch tells nothing.
    write("third");
    // Watching again takes the file as it is now, "third", as the held state, so nothing is told.
    watch.Watch(path);
    EXPECT_FALSE(watch.Poll());
    write("fourth, changed");
    // Stop ends the watch. The "fourth" write just before it is never told, however many checks
    // follow.
    watch.Stop();
    EXPECT_FALSE(watch.Poll());
    EXPECT_FALSE(watch.Poll());
    // StampFile on a path that does not exist gives a stamp with Exists false.
    EXPECT_FALSE(StampFile((Dir / "missing").string()).Exists);
}

}  // namespace
}  // namespace moldrake
