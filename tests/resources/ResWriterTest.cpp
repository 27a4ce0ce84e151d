// The archive writer: unchanged archives come back byte for byte, changes touch only what they
// name, and the archive on disk survives every failed write.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "common/FileSizeLimit.h"
#include "common/TestPlatform.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "resources/ResArchive.h"
#include "resources/ResTestSupport.h"
#include "resources/ResWriter.h"

namespace moldrake {
namespace {

using test::InTempDir;

ResEntry Entry(const std::string& name, uint32_t offset, uint32_t size, uint32_t word) {
    ResEntry e;
    const std::string padded = PadResourceName(name);
    std::memcpy(e.Name, padded.data(), padded.size());
    e.Offset = offset;
    e.Size = size;
    e.EntryWord = word;
    return e;
}

// An archive as an old tool might leave it: data out of directory order with gaps between, an
// entry sharing the bytes of another, an empty entry, a name with bytes after its NUL, odd
// EntryWords and DirectoryWord, and bytes between the directory and its offset at the end.
// Data: "GAP" 0..2, B 3..12, "GAP" 13..15, A 16..35, "END" 36..38.
Bytes OddArchive(const std::string& stray = "stray bytes") {
    ByteWriter w;
    w.Raw("GAPbbbbbbbbbbGAPaaaaaaaaaaaaaaaaaaaaEND", 39);
    std::vector<ResEntry> directory = {Entry("A.SPR", 16, 20, 0xA1A1A1A1), Entry("B.SPR", 3, 10, 7),
                                       Entry("SHARED.SPR", 5, 4, 8), Entry("EMPTY.SPR", 39, 0, 9)};
    directory[0].Name[14] = 'Z';  // after the NUL that ends the name
    const Bytes bytes = ResDirectoryBytes(0xBEEF, directory);
    w.Raw(bytes.data(), bytes.size());
    w.Raw(stray.data(), stray.size());
    w.U32(39);
    return w.Out;
}

Bytes Data(const std::string& text) { return Bytes(text.begin(), text.end()); }

ResChange PutEntry(const std::string& name, const std::string& data) { return {ResChangeKind::Put, name, Data(data)}; }
ResChange Remove(const std::string& name) { return {ResChangeKind::Remove, name, {}}; }

class ResWriter : public InTempDir {
protected:
    // The archive in `path` after the changes, written in memory; fails the test when refused.
    static Bytes Changed(const Bytes& archive, const std::vector<ResChange>& changes) {
        ResArchive a;
        EXPECT_TRUE(a.OpenFromBytes(archive, test::Checked()));
        Bytes out;
        Diagnostics diag;
        EXPECT_TRUE(WriteResArchiveBytes(a, archive, changes, out, diag)) << diag.Error;
        return out;
    }
    static Bytes EntryData(const Bytes& archive, const std::string& name) {
        ResArchive a;
        Bytes out;
        Diagnostics diag;
        if (!a.OpenFromBytes(archive, diag)) return Data("<not an archive>");
        const int at = a.Find(PadResourceName(name));
        if (at < 0 || !a.ReadEntryFromBytes(size_t(at - 1), archive, out, diag)) return Data("<none>");
        return out;
    }
    // Writes `changes` over the archive file `path` to `target` ("" in place).
    static bool WriteFile(const std::string& path, const std::vector<ResChange>& changes, const std::string& target,
                          Diagnostics& diag, ResWriteReport* report = nullptr) {
        ResArchive a;
        EXPECT_TRUE(a.Open(path, test::Checked()));
        ResWriteReport local;
        return WriteResArchive(a, changes, target, report ? *report : local, diag);
    }
};

TEST_F(ResWriter, AnArchiveWrittenWithNoChangeIsTheSameFile) {
    ASSERT_TRUE(WriteDemoData("demo", test::Checked()));
    const std::pair<const char*, Bytes> archives[] = {
        {"demo HardWar.RES", Get("demo/HardWar.RES")},
        {"demo HardUp.RES", Get("demo/HardUp.RES")},
        {"out of order, gaps, stray bytes", OddArchive()},
        {"out of order, gaps", OddArchive("")},
        {"empty", BuildResArchive({})},
    };
    for (const auto& [what, bytes] : archives) {
        SCOPED_TRACE(what);
        ASSERT_GT(bytes.size(), 4u);
        EXPECT_EQ(Changed(bytes, {}), bytes);
        // Through files: as a copy, and in place.
        InTempDir::Put("T.RES", bytes);
        Diagnostics diag;
        ASSERT_TRUE(WriteFile("T.RES", {}, "copy.res", diag)) << diag.Error;
        EXPECT_EQ(Get("copy.res"), bytes);
        ASSERT_TRUE(WriteFile("T.RES", {}, "", diag)) << diag.Error;
        EXPECT_EQ(Get("T.RES"), bytes);
        std::filesystem::remove("T.RES.orig");
    }
}

TEST_F(ResWriter, ChangesTouchOnlyTheEntriesTheyName) {
    const Bytes old = OddArchive();
    ResArchive before;
    ASSERT_TRUE(before.OpenFromBytes(old, test::Checked()));
    // Names in any letter case and either form; B goes, but SHARED, which uses part of B's bytes,
    // keeps them.
    const std::vector<ResChange> changes = {PutEntry("new.spr", "new data"), PutEntry("a.SPR", "AAAA"), Remove("B.spr"),
                                            PutEntry("NEWER   .spr", "")};
    ResPlan plan;
    Diagnostics diag;
    ASSERT_TRUE(PlanResChanges(before, changes, plan, diag)) << diag.Error;
    ASSERT_EQ(plan.Outcomes.size(), 4u);
    const std::pair<ResOutcomeKind, std::string> outcomes[] = {{ResOutcomeKind::Added, "new.spr"},
                                                               {ResOutcomeKind::Replaced, "A.SPR"},
                                                               {ResOutcomeKind::Removed, "B.SPR"},
                                                               {ResOutcomeKind::Added, "NEWER.spr"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.Outcomes[i].Kind, outcomes[i].first) << i;
        EXPECT_EQ(plan.Outcomes[i].Name, outcomes[i].second) << i;
    }
    EXPECT_EQ(plan.Outcomes[1].Size, 4u);
    EXPECT_EQ(plan.Outcomes[2].Size, 10u);

    const Bytes out = Changed(old, changes);
    ResArchive after;
    ASSERT_TRUE(after.OpenFromBytes(out, test::Checked()));
    EXPECT_EQ(after.DirectoryWord, 0xBEEF);
    ASSERT_EQ(after.NumEntries, 5);
    // Replaced: same place in the directory, same name bytes and EntryWord, new data.
    EXPECT_EQ(std::memcmp(after.Entries[0].Name, before.Entries[0].Name, 16), 0);
    EXPECT_EQ(after.Entries[0].EntryWord, 0xA1A1A1A1u);
    EXPECT_EQ(EntryData(out, "A.SPR"), Data("AAAA"));
    // Untouched: same offsets, EntryWords and bytes; the old data is kept as it lay.
    for (size_t i : {1, 2}) {
        const ResEntry &x = after.Entries[i], &y = before.Entries[i + 1];
        EXPECT_EQ(std::memcmp(x.Name, y.Name, 16), 0) << i;
        EXPECT_EQ(x.EntryWord, y.EntryWord) << i;
        EXPECT_EQ(x.Offset, y.Offset) << i;
        EXPECT_EQ(x.Size, y.Size) << i;
    }
    EXPECT_EQ(EntryData(out, "SHARED.SPR"), Data("bbbb"));
    EXPECT_TRUE(std::equal(old.begin(), old.begin() + 39, out.begin()));
    // New: at the end of the directory, EntryWord 0, names in the padded form.
    EXPECT_EQ(after.Entries[3].NameText(), "new     .spr");
    EXPECT_EQ(after.Entries[3].EntryWord, 0u);
    EXPECT_EQ(EntryData(out, "NEW.SPR"), Data("new data"));
    EXPECT_EQ(after.Entries[4].NameText(), "NEWER   .spr");
    EXPECT_EQ(after.Entries[4].Size, 0u);
    // The bytes after the directory stay after it.
    const size_t strayAt = after.DirectoryOffset + 4 + 28 * 5;
    EXPECT_EQ(Bytes(out.begin() + long(strayAt), out.end() - 4), Data("stray bytes"));
}

TEST_F(ResWriter, SpaceAtTheEndOfTheDataIsGivenBack) {
    const Bytes old = OddArchive();
    // Adding, then replacing that entry again and again does not grow the archive; removing it
    // gives back the very archive it was added to.
    const Bytes added = Changed(old, {PutEntry("X.SPR", "0123456789")});
    EXPECT_EQ(added.size(), old.size() + 10 + 28);
    const Bytes replaced = Changed(Changed(added, {PutEntry("x.spr", "abcdefghij")}), {PutEntry("X.SPR", "9876543210")});
    EXPECT_EQ(replaced.size(), added.size());
    EXPECT_EQ(EntryData(replaced, "X.SPR"), Data("9876543210"));
    EXPECT_EQ(Changed(replaced, {Remove("X.SPR")}), old);
    // Bytes that are not the removed entry's stay: "END" after A, and bytes another entry shares.
    EXPECT_EQ(Changed(old, {Remove("A.SPR")}).size(), old.size() - 28);
    Bytes shared = BuildResArchive({{"P.SPR", Data("0123456789")}, {"Q.SPR", Data("")}});
    PatchResEntry(shared, 1, 5, 5);
    const Bytes kept = Changed(shared, {Remove("P.SPR")});
    EXPECT_EQ(kept.size(), shared.size() - 28);
    EXPECT_EQ(EntryData(kept, "Q.SPR"), Data("56789"));
    EXPECT_EQ(Changed(shared, {Remove("P.SPR"), Remove("Q.SPR")}), BuildResArchive({}));
}

TEST_F(ResWriter, RefusesWhatItCannotWriteAsAsked) {
    ResArchive a;
    const Bytes old = OddArchive();
    ASSERT_TRUE(a.OpenFromBytes(old, test::Checked()));
    const std::pair<std::string, const char*> refused[] = {
        {"TOOLONGNAME.SPR", "base name of 1 to 8"},
        {".SPR", "base name of 1 to 8"},
        {"NOEXTENSION", "no extension"},
        {"A.B.SPR", "more than one dot"},
        {"LONG.SPRX", "extension of 1 to 3"},
        {"NAME.", "extension of 1 to 3"},
        {"TWO WORD.SPR", "holds a space"},
        {"SUB/X.SPR", "cannot hold"},
        {"\xC3\x89T\xC3\x89.SPR", "cannot hold"},
    };
    for (const auto& [name, reason] : refused) {
        ResPlan plan;
        Diagnostics diag;
        EXPECT_FALSE(PlanResChanges(a, {PutEntry(name, "x")}, plan, diag)) << name;
        EXPECT_NE(diag.Error.find("entry name \"" + name + "\""), std::string::npos) << diag.Error;
        EXPECT_NE(diag.Error.find(reason), std::string::npos) << diag.Error;
    }
    ResPlan plan;
    Diagnostics diag;
    EXPECT_FALSE(PlanResChanges(a, {Remove("B.SPR"), Remove("b.spr")}, plan, diag));
    EXPECT_EQ(diag.Error, "no entry named \"b.spr\"");

    // An entry whose data runs into the directory cannot be kept; it can be removed.
    Bytes bad = old;
    PatchResEntry(bad, 1, 30, 20);
    ASSERT_TRUE(a.OpenFromBytes(bad, test::Checked()));
    Bytes out;
    Diagnostics refusal;
    EXPECT_FALSE(WriteResArchiveBytes(a, bad, {PutEntry("C.SPR", "c")}, out, refusal));
    EXPECT_NE(refusal.Error.find("entry \"B       .SPR\" (bytes 30 to 50) does not lie in the data"),
              std::string::npos)
        << refusal.Error;
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(EntryData(Changed(bad, {Remove("B.SPR")}), "SHARED.SPR"), Data("bbbb"));

    // The directory counts at most 65535 entries.
    std::vector<ResBuildEntry> many(65535);
    for (size_t i = 0; i < many.size(); ++i) many[i].Name = "E" + std::to_string(i) + ".SPR";
    const Bytes full = BuildResArchive(many);
    ASSERT_TRUE(a.OpenFromBytes(full, test::Checked()));
    Diagnostics tooMany;
    EXPECT_FALSE(WriteResArchiveBytes(a, full, {PutEntry("ONEMORE.SPR", "x")}, out, tooMany));
    EXPECT_NE(tooMany.Error.find("more than 65535 entries"), std::string::npos) << tooMany.Error;
    EXPECT_TRUE(WriteResArchiveBytes(a, full, {PutEntry("E7.SPR", "x")}, out, tooMany)) << tooMany.Error;
}

TEST_F(ResWriter, TheOriginalIsKeptOnceAndACopyLeavesTheArchiveAlone) {
    const Bytes original = OddArchive();
    InTempDir::Put("GAME.RES", original);
    Diagnostics diag;
    ResWriteReport report;
    // A copy never takes the name of the kept original, also before there is one.
    EXPECT_FALSE(WriteFile("GAME.RES", {}, "GAME.RES.orig", diag));
    EXPECT_NE(diag.Error.find("where the original of GAME.RES is kept"), std::string::npos) << diag.Error;
    EXPECT_FALSE(Exists("GAME.RES.orig"));
    ASSERT_TRUE(WriteFile("GAME.RES", {PutEntry("ONE.SPR", "1")}, "", diag, &report)) << diag.Error;
    EXPECT_TRUE(report.KeptOriginal);
    EXPECT_EQ(Get("GAME.RES.orig"), original);
    // Another name of the same file is the archive itself.
    ASSERT_TRUE(WriteFile("GAME.RES", {PutEntry("TWO.SPR", "2")}, "./GAME.RES", diag, &report)) << diag.Error;
    EXPECT_FALSE(report.KeptOriginal);
    EXPECT_EQ(Get("GAME.RES.orig"), original);
    const Bytes twice = Get("GAME.RES");
    EXPECT_EQ(EntryData(twice, "ONE.SPR"), Data("1"));
    EXPECT_EQ(EntryData(twice, "TWO.SPR"), Data("2"));

    // -o: a copy; the archive and its original stay as they are.
    InTempDir::Put("copy.res", Data("an older copy"));
    ASSERT_TRUE(WriteFile("GAME.RES", {Remove("ONE.SPR")}, "copy.res", diag, &report)) << diag.Error;
    EXPECT_FALSE(report.KeptOriginal);
    EXPECT_EQ(EntryData(Get("copy.res"), "ONE.SPR"), Data("<none>"));
    EXPECT_EQ(Get("GAME.RES"), twice);
    EXPECT_FALSE(Exists("copy.res.orig"));
    // ... but never over the kept original.
    Diagnostics refusal;
    EXPECT_FALSE(WriteFile("GAME.RES", {}, "./GAME.RES.orig", refusal));
    EXPECT_NE(refusal.Error.find("where the original of GAME.RES is kept"), std::string::npos) << refusal.Error;
    EXPECT_EQ(Get("GAME.RES.orig"), original);

    // A new archive over an existing file keeps that file once, as an archive changed in place.
    InTempDir::Put("NEW.RES", Data("not an archive yet"));
    ASSERT_TRUE(CreateResArchive("NEW.RES", {PutEntry("A.SPR", "a"), PutEntry("B.SPR", "bb")}, report, diag)) << diag.Error;
    EXPECT_TRUE(report.KeptOriginal);
    EXPECT_EQ(Get("NEW.RES"), BuildResArchive({{"A.SPR", Data("a")}, {"B.SPR", Data("bb")}}));
    EXPECT_EQ(Get("NEW.RES.orig"), Data("not an archive yet"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"GAME.RES", "GAME.RES.orig", "NEW.RES", "NEW.RES.orig", "copy.res"}));
}

// Through a symbolic link, the file it names is changed and the link stays.
TEST_F(ResWriter, ThroughASymbolicLinkTheFileItNamesIsChanged) {
    if (test::kNoSymlinks) GTEST_SKIP() << test::kNoSymlinks;
    const Bytes original = OddArchive();
    Diagnostics diag;
    ResWriteReport report;
    std::filesystem::create_directory("game");
    InTempDir::Put("game/LINKED.RES", original);
    std::filesystem::create_symlink("game/LINKED.RES", "LINK.RES");
    ASSERT_TRUE(WriteFile("LINK.RES", {PutEntry("ONE.SPR", "1")}, "", diag, &report)) << diag.Error;
    EXPECT_TRUE(std::filesystem::is_symlink("LINK.RES"));
    EXPECT_EQ(EntryData(Get("game/LINKED.RES"), "ONE.SPR"), Data("1"));
    EXPECT_EQ(Get("game/LINKED.RES.orig"), original);
    std::filesystem::remove_all("game");
    std::filesystem::remove("LINK.RES");
}

TEST_F(ResWriter, AnArchiveChangedOnDiskSinceItWasOpenedIsNotWritten) {
    InTempDir::Put("GAME.RES", OddArchive());
    ResArchive a;
    ASSERT_TRUE(a.Open("GAME.RES", test::Checked()));
    const Bytes other = BuildResArchive({{"OTHER.SPR", Data("other")}});
    InTempDir::Put("GAME.RES", other);
    ResWriteReport report;
    Diagnostics diag;
    EXPECT_FALSE(WriteResArchive(a, {PutEntry("X.SPR", "x")}, "", report, diag));
    EXPECT_NE(diag.Error.find("changed since it was opened"), std::string::npos) << diag.Error;
    EXPECT_EQ(Get("GAME.RES"), other);
    EXPECT_FALSE(Exists("GAME.RES.orig"));
}

// A write stopped half way, by the writer's fault hook or by a real full disk, leaves the archive
// as it was, makes no original and leaves nothing beside it.
TEST_F(ResWriter, AWriteThatFailsHalfWayLeavesTheArchiveAsItWas) {
    // A large untouched entry, so that the copy of the old data is what stops.
    const Bytes original = BuildResArchive({{"BIG.SPR", Bytes(200000, 7)}, {"SMALL.SPR", Data("small")}}, 3);
    const Bytes newData(5000, 9);
    for (int fullDisk = 0; fullDisk < 2; ++fullDisk) {
        SCOPED_TRACE(fullDisk ? "file size limit" : "fault hook");
        InTempDir::Put("GAME.RES", original);
        const std::vector<std::string> before = Files();
        ResArchive a;
        ASSERT_TRUE(a.Open("GAME.RES", test::Checked()));
        ResWriteReport report;
        Diagnostics diag;
        bool written;
        {
            std::optional<test::FileSizeLimit> limit;
            if (fullDisk) {
                limit.emplace(100000);
                MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(*limit);
            } else {
                FailNextWriteAfterBytes = 100000;
            }
            written = WriteResArchive(a, {{ResChangeKind::Put, "NEW.SPR", newData}}, "", report, diag);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(report.File, "GAME.RES");
        EXPECT_NE(diag.Error.find("could not be written beside GAME.RES"), std::string::npos) << diag.Error;
        EXPECT_NE(diag.Error.find(fullDisk ? "too large" : "simulated"), std::string::npos) << diag.Error;
        EXPECT_NE(diag.Error.find("nothing was changed"), std::string::npos) << diag.Error;
        EXPECT_EQ(Get("GAME.RES"), original);
        EXPECT_EQ(Files(), before);  // no GAME.RES.orig, no temporary file
    }
    // With room, the same write goes through.
    ResArchive a;
    ASSERT_TRUE(a.Open("GAME.RES", test::Checked()));
    ResWriteReport report;
    Diagnostics diag;
    ASSERT_TRUE(WriteResArchive(a, {{ResChangeKind::Put, "NEW.SPR", newData}}, "", report, diag)) << diag.Error;
    EXPECT_EQ(EntryData(Get("GAME.RES"), "NEW.SPR"), newData);
    EXPECT_EQ(EntryData(Get("GAME.RES"), "BIG.SPR"), Bytes(200000, 7));
}

}  // namespace
}  // namespace moldrake
