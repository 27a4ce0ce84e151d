/*
 * Checks ResArchive: reading a directory stored key-combined at the end of the archive, one-based
 * Find on padded names, PadResourceName, refusing broken archives while leaving the object empty,
 * and keeping entry reads within the archive. It also checks the order in which LoadResource
 * searches loose files and the two archives. BuildResArchive lays out each entry's data first,
 * then a 4-byte directory header with 28 bytes per entry, then the directory offset in the last 4
 * bytes. The file tests run in a temporary directory, where Put places loose files and archives
 * for Open and LoadResource.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/Checked.h"
#include "demo/GameFileBytes.h"
#include "resources/ResArchive.h"
#include "resources/ResTestSupport.h"

namespace moldrake {
namespace {

using test::InTempDir;

Bytes Fill(size_t n, uint8_t v) { return Bytes(n, v); }

std::vector<ResBuildEntry> TwoEntries() {
    // The third value of each entry is its entry word, read back as EntryWord.
    return {{"HARDWAR.PAL", Fill(10, 0xAA), 7}, {"MOTHS.MAT", Fill(5, 0xBB), 9}};
}

TEST(ResArchive, DirectoryIsScrambledOnFileAndReadBackDescrambled) {
    // 0x1234 is the directory word, read back as DirectoryWord.
    Bytes file = BuildResArchive(TwoEntries(), 0x1234);
    // Data 15 bytes, then the directory: 4 + 2 * 28, then the 4-byte directory offset.
    ASSERT_EQ(file.size(), 15u + 4 + 56 + 4);
    // Entry 0's record starts after the 15 data bytes and the 4-byte directory header.
    size_t record = ResEntryRecordPosition(file, 0);
    EXPECT_EQ(record, 15u + 4);
    // The name bytes on file are the name combined with the key, not the name itself.
    EXPECT_EQ(file[record + 4], uint8_t('H' ^ 'Q'));
    // The name starts 4 bytes into the record. Byte 7 is the space that pads HARDWAR to eight
    // characters, and byte 15 is a NUL.
    EXPECT_EQ(file[record + 4 + 7], uint8_t(' ' ^ 'N'));
    EXPECT_EQ(file[record + 4 + 15], uint8_t(0 ^ 'X'));

    ResArchive a;
    Diagnostics diag;
    ASSERT_TRUE(a.OpenFromBytes(file, diag)) << diag.Error;
    EXPECT_TRUE(diag.Ok());
    EXPECT_FALSE(diag.HasWarnings());
    EXPECT_EQ(a.DirectoryOffset, 15u);
    EXPECT_EQ(a.FileLength, file.size());
    EXPECT_EQ(a.NumEntries, 2);
    EXPECT_EQ(a.DirectoryWord, 0x1234);
    ASSERT_EQ(a.Entries.size(), 2u);
    // Names read back in padded form, with the part before the dot padded to eight characters with
    // spaces.
    EXPECT_EQ(a.Entries[0].NameText(), "HARDWAR .PAL");
    EXPECT_EQ(a.Entries[0].EntryWord, 7u);
    EXPECT_EQ(a.Entries[0].Offset, 0u);
    EXPECT_EQ(a.Entries[0].Size, 10u);
    EXPECT_EQ(a.Entries[1].NameText(), "MOTHS   .MAT");
    EXPECT_EQ(a.Entries[1].Offset, 10u);
    EXPECT_EQ(a.Entries[1].Size, 5u);

    Bytes data;
    // Entry indices here count from zero, while the error message counts from one.
    ASSERT_TRUE(a.ReadEntryFromBytes(1, file, data, diag));
    EXPECT_EQ(data, Fill(5, 0xBB));
    EXPECT_FALSE(a.ReadEntryFromBytes(2, file, data, diag));
    EXPECT_EQ(diag.Error, "It has no entry 3: it holds 2.");
}

TEST(ResArchive, FindIsOneBasedAndIgnoresLetterCase) {
    ResArchive a;
    ASSERT_TRUE(a.OpenFromBytes(BuildResArchive(TwoEntries()), test::Checked()));
    // Find returns one-based positions, and -1 when no name matches.
    EXPECT_EQ(a.Find("HARDWAR .PAL"), 1);
    EXPECT_EQ(a.Find("hardwar .pal"), 1);
    EXPECT_EQ(a.Find("Moths   .Mat"), 2);
    EXPECT_EQ(a.Find("MOTHS.MAT"), -1);  // only the padded form is an entry name
    EXPECT_EQ(a.Find("NOTHERE .SPR"), -1);
    EXPECT_EQ(a.Find(""), -1);
}

TEST(ResArchive, PadResourceName) {
    // A name with fewer than eight characters before its last dot gets spaces up to eight. Longer
    // names, names without a dot and names already padded come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"MOTHS.MAT", "MOTHS   .MAT"},
        {"HARDWAR.PAL", "HARDWAR .PAL"},
        {"DOWNTOWN.MAT", "DOWNTOWN.MAT"},
        {"NINECHARS.SPR", "NINECHARS.SPR"},  // nine before the dot: unchanged
        {".PAL", "        .PAL"},
        {"A.B.SPR", "A.B     .SPR"},          // the last dot counts
        {"HARDWAR .PAL", "HARDWAR .PAL"},     // already padded
        {"NODOT", "NODOT"},                   // no dot: used as it is
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PadResourceName(in), out) << in;
}

class ResArchiveFile : public InTempDir {};

TEST_F(ResArchiveFile, FailedOpensLeaveNoEntriesAndAValidOpenAfterwardsSucceeds) {
    // 200 + 5 data bytes: the file could hold 9 entries, it has 2.
    Bytes valid = BuildResArchive({{"HARDWAR.PAL", Fill(200, 1)}, {"MOTHS.MAT", Fill(5, 2)}});
    Put("valid.res", valid);

    Bytes beyond = valid;  // directory offset past the end
    ByteWriter w;
    // The last four bytes get an offset one past the end of the file.
    w.U32(uint32_t(beyond.size() + 1));
    std::copy(w.Out.begin(), w.Out.end(), beyond.end() - 4);
    Put("beyond.res", beyond);

    Bytes tooMany = valid;  // entry count larger than length / 28
    // The directory header, whose first two bytes hold the count, starts after the 205 data bytes.
    size_t dir = valid.size() - 4 - 56 - 4;
    // The file is 269 bytes, room for 269 / 28 = 9 entries, so the count becomes 10.
    uint16_t count = uint16_t(valid.size() / 28 + 1);
    tooMany[dir] = uint8_t(count);
    tooMany[dir + 1] = uint8_t(count >> 8);
    Put("toomany.res", tooMany);

    Bytes runsPast = valid;  // a count the length allows, but the directory ends early
    // Three 28-byte entries after the header would reach byte 293, past the end of the 269-byte
    // file.
    runsPast[dir] = 3;
    Put("runspast.res", runsPast);

    Put("short.res", Bytes{1, 2, 3});
    std::filesystem::create_directory("folder.res");

    struct Case { const char* path; const char* reason; };
    const Case cases[] = {
        {"beyond.res", "beyond the end"},
        {"toomany.res", "more than the file can hold"},
        {"runspast.res", "runs past the end"},
        {"short.res", "too short"},
        {"missing.res", "No such file"},
        {"folder.res", "it is a folder"},
    };
    for (const Case& c : cases) {
        ResArchive a;
        // Each bad open follows a good one, so it must clear the two entries.
        ASSERT_TRUE(a.Open("valid.res", test::Checked()));
        ASSERT_EQ(a.NumEntries, 2);
        Diagnostics diag;
        EXPECT_FALSE(a.Open(c.path, diag)) << c.path;
        EXPECT_EQ(a.NumEntries, 0) << c.path;
        EXPECT_TRUE(a.Entries.empty()) << c.path;
        // Path takes the new name even though the open failed.
        EXPECT_EQ(a.Path, c.path);
        EXPECT_NE(diag.Error.find(c.reason), std::string::npos) << c.path << ": " << diag.Error;
        // The same object opens a valid archive afterwards.
        EXPECT_TRUE(a.Open("valid.res", test::Checked()));
        EXPECT_EQ(a.NumEntries, 2);
    }
}

TEST_F(ResArchiveFile, PathOfOneCharacterChangesNothing) {
    Put("valid.res", BuildResArchive(TwoEntries()));
    ResArchive a;
    ASSERT_TRUE(a.Open("valid.res", test::Checked()));
    Diagnostics diag;
    // Unlike the cases above, a one-character or empty path fails with Path and entries still
    // those of the archive opened before.
    EXPECT_FALSE(a.Open("x", diag));
    EXPECT_FALSE(a.Open("", diag));
    EXPECT_FALSE(diag.Ok());
    EXPECT_EQ(a.Path, "valid.res");
    EXPECT_EQ(a.NumEntries, 2);
}

TEST_F(ResArchiveFile, EntriesNeverReadPastTheArchiveEnd) {
    // Archive of 10 + 10 + 4 + 3*28 + 4 = 112 bytes.
    std::vector<ResBuildEntry> entries = {{"A.SPR", Fill(10, 1)}, {"B.SPR", Fill(10, 2)}, {"C.SPR", Fill(0, 0)}};
    Bytes file = BuildResArchive(entries);
    ASSERT_EQ(file.size(), 112u);
    PatchResEntry(file, 0, 100, 50);          // ends past the end, Size within the archive: zero-filled
    PatchResEntry(file, 1, 5, 0xFFFFFFF0u);   // forged size: cut to the 107 bytes from offset 5
    PatchResEntry(file, 2, 0xFFFFFF00u, 0xFFFFFFFFu);  // offset and size both forged: nothing
    Put("forged.res", file);

    ResArchive a;
    ASSERT_TRUE(a.Open("forged.res", test::Checked()));
    // Pass 0 reads through the archive's file and pass 1 from the bytes in memory, and both must
    // give the same results.
    for (int pass = 0; pass < 2; ++pass) {
        auto read = [&](size_t i) {
            Bytes out;
            Diagnostics diag;
            EXPECT_TRUE(pass == 0 ? a.ReadEntry(i, out, diag) : a.ReadEntryFromBytes(i, file, out, diag)) << diag.Error;
            return out;
        };
        Bytes e0 = read(0);
        ASSERT_EQ(e0.size(), 50u);
        // Only 112 - 100 = 12 bytes exist from offset 100, so the other 38 come back as zeros.
        EXPECT_TRUE(std::equal(e0.begin(), e0.begin() + 12, file.begin() + 100));
        EXPECT_TRUE(std::all_of(e0.begin() + 12, e0.end(), [](uint8_t b) { return b == 0; }));
        Bytes e1 = read(1);
        ASSERT_EQ(e1.size(), 107u);
        EXPECT_TRUE(std::equal(e1.begin(), e1.end(), file.begin() + 5));
        EXPECT_TRUE(read(2).empty());
    }
}

// The order of search of LoadResource.
class LoadResourceOrder : public InTempDir {
protected:
    // Both archives are opened from files in the temporary directory by OpenArchives.
    ResArchive HardWar, HardUp;
    void OpenArchives(const std::vector<ResBuildEntry>& hardWar, const std::vector<ResBuildEntry>& hardUp) {
        Put("HardWar.RES", BuildResArchive(hardWar));
        Put("HardUp.RES", BuildResArchive(hardUp));
        ASSERT_TRUE(HardWar.Open("HardWar.RES", test::Checked()));
        ASSERT_TRUE(HardUp.Open("HardUp.RES", test::Checked()));
    }
    Bytes Load(const std::string& name) {
        Bytes out;
        Diagnostics diag;
        if (!LoadResource(name, HardWar, HardUp, out, diag)) return Text("<none>");
        return out;
    }
};

TEST_F(LoadResourceOrder, LooseFileThenPaddedLooseFileThenHardWarThenHardUp) {
    OpenArchives({{"MOTHS.MAT", Text("hardwar")}, {"HARDWAR.PAL", Text("pal-hw")}},
                 {{"MOTHS.MAT", Text("hardup")}, {"ONLYUP.SPR", Text("up")}});
    EXPECT_EQ(Load("MOTHS.MAT"), Text("hardwar"));   // in both archives: HardWar.RES wins
    EXPECT_EQ(Load("hardwar.pal"), Text("pal-hw"));  // any letter case, padded
    EXPECT_EQ(Load("ONLYUP.SPR"), Text("up"));
    EXPECT_EQ(Load("NONE.SPR"), Text("<none>"));

    // A loose file under the padded name wins over both archives.
    Put("MOTHS   .MAT", Text("padded loose"));
    EXPECT_EQ(Load("MOTHS.MAT"), Text("padded loose"));
    // A loose file under the name as given wins over the padded one.
    Put("MOTHS.MAT", Text("loose"));
    EXPECT_EQ(Load("MOTHS.MAT"), Text("loose"));
}

TEST_F(LoadResourceOrder, FailedHardWarGoesStraightToHardUp) {
    OpenArchives({{"MOTHS.MAT", Text("hardwar")}}, {{"MOTHS.MAT", Text("hardup")}});
    Diagnostics diag;
    // The failed open clears HardWar's entries, so the search moves on to HardUp.
    EXPECT_FALSE(HardWar.Open("missing.res", diag));
    EXPECT_EQ(Load("MOTHS.MAT"), Text("hardup"));
}

TEST_F(LoadResourceOrder, FoundInAnArchiveThatCannotBeReopenedGivesNothing) {
    OpenArchives({{"MOTHS.MAT", Text("hardwar")}}, {{"MOTHS.MAT", Text("hardup")}});
    std::filesystem::remove("HardWar.RES");
    // HardWar still lists the entry but its file is gone, and the load fails instead of falling
    // back to HardUp.
    EXPECT_EQ(Load("MOTHS.MAT"), Text("<none>"));
}

TEST_F(LoadResourceOrder, NamesThatAreNotPlainFileNamesAreNeverOpenedAsLooseFiles) {
    OpenArchives({{"X.SPR", Text("archive")}}, {});
    std::filesystem::create_directory("sub");
    Put("sub/A.SPR", Text("inside sub"));
    Put("../moldrake-outside.spr", Text("outside"));
    // Names with a path separator or a parent reference, and names of folders, are never read as
    // loose files, and neither archive holds them.
    EXPECT_EQ(Load("sub/A.SPR"), Text("<none>"));
    EXPECT_EQ(Load("sub\\A.SPR"), Text("<none>"));
    EXPECT_EQ(Load("../moldrake-outside.spr"), Text("<none>"));
    EXPECT_EQ(Load(".."), Text("<none>"));
    EXPECT_EQ(Load("sub"), Text("<none>"));  // a directory is not a resource
    // Removes the file written outside the temporary directory.
    std::filesystem::remove("../moldrake-outside.spr");
}

}  // namespace
}  // namespace moldrake
