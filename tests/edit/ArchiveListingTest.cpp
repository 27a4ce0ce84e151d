// The listing of the "Archives" tab without any window: the loader's order over loose files and
// the two archives, pending changes, the filter, and the bytes each row stands for.
#include "edit/ArchiveListing.h"

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "edit/DemoArchivesFixture.h"

namespace moldrake {
namespace {

class ArchiveListingTest : public DemoArchivesTest {
protected:
    // The rows as "NAME|TYPE|SIZE|FROM".
    std::vector<std::string> Rows() {
        // Each row becomes "NAME|TYPE|SIZE|FROM", so a whole listing can be compared at once,
        // including its order.
        std::vector<std::string> texts;
        for (const ListingRow& row : ListArchives(Doc, Dir.string()))
            texts.push_back(row.Name + "|" + row.Type + "|" + std::to_string(row.Size) + "|" + FromText(row));
        return texts;
    }
    const ListingRow* Row(const std::string& name, ListingSource where) {
        // The listing is kept in rows_ so the returned pointer stays valid until the next call to
        // Row rebuilds it.
        rows_ = ListArchives(Doc, Dir.string());
        for (const ListingRow& row : rows_)
            if (row.Name == name && row.Where == where) return &row;
        return nullptr;
    }
    // Kind stays at its default, which these tests use to add or replace an entry under the given
    // name.
    static ResChange Put(const std::string& name, Bytes data) {
        ResChange change;
        change.Name = name;
        change.Data = std::move(data);
        return change;
    }

    std::vector<ListingRow> rows_;
};

TEST_F(ArchiveListingTest, RowsFollowTheLoadersOrder) {
    Bytes ship;
    ASSERT_TRUE(ReadWholeFile(P("DEMOSHIP.SHP"), ship));
    const std::string shipSize = std::to_string(ship.size());
    // The loose DEMOSHIP.SHP comes first and shadows the archive's copy; MOTHS.MAT put into
    // HardUp.RES is shadowed by HardWar.RES's; a loose file under the padded name counts too.
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(1, Put("MOTHS.MAT", Bytes(4, 0)), "Add")));
    // A loose file under the padded name "ARROW   .SPR" counts as ARROW.SPR: it is listed just
    // before HardUp.RES's copy and shadows it.
    ASSERT_TRUE(WriteFileAtomic(P("ARROW   .SPR"), Bytes(3, 9)));
    const std::vector<std::string> rows = Rows();
    // HardWar.RES's entries in archive order, with the loose DEMOSHIP.SHP just before the copy it
    // shadows; then HardUp.RES's entries; then pending additions. Archive sizes come from each
    // entry's Size; loose and pending rows give their byte counts (3 and 4).
    const std::vector<std::string> expected = {
        "DOWNTOWN.MAT|MAT library|" + std::to_string(Doc.Archive(0).Entries[0].Size) + "|HardWar.RES",
        "MOTHS.MAT|MAT library|" + std::to_string(Doc.Archive(0).Entries[1].Size) + "|HardWar.RES",
        "HARDWAR.PAL|PAL palette|" + std::to_string(Doc.Archive(0).Entries[2].Size) + "|HardWar.RES",
        "CHECKER.SPR|SPR texture|" + std::to_string(Doc.Archive(0).Entries[3].Size) + "|HardWar.RES",
        "STRIPES.SPR|SPR texture|" + std::to_string(Doc.Archive(0).Entries[4].Size) + "|HardWar.RES",
        "GRADIENT.SPR|SPR texture|" + std::to_string(Doc.Archive(0).Entries[5].Size) + "|HardWar.RES",
        "DEMOSHIP.SHP|SHP model|" + shipSize + "|working folder",
        "DEMOSHIP.SHP|SHP model|" + shipSize + "|HardWar.RES (shadowed by working folder)",
        "MOTHS2.MAT|MAT library|" + std::to_string(Doc.Archive(1).Entries[0].Size) + "|HardUp.RES",
        "GRILLE.SPR|SPR texture|" + std::to_string(Doc.Archive(1).Entries[1].Size) + "|HardUp.RES",
        "ARROW   .SPR|SPR texture|3|working folder",
        "ARROW.SPR|SPR texture|" + std::to_string(Doc.Archive(1).Entries[2].Size) +
            "|HardUp.RES (shadowed by working folder)",
        "MOTHS.MAT|MAT library|4|HardUp.RES (added, not saved; shadowed by HardWar.RES)",
    };
    EXPECT_EQ(rows, expected);
    // The loose file stands for what the loader delivers.
    Bytes bytes;
    // Reading the working-folder row gives the loose file's bytes, the same bytes the loader
    // delivers for that name.
    ASSERT_TRUE(ReadListingRow(Doc, *Row("DEMOSHIP.SHP", ListingSource::WorkingFolder), bytes, test::Checked(),
                               Dir.string()));
    EXPECT_EQ(bytes, ship);
}

TEST_F(ArchiveListingTest, PendingChangesShowAndTheirBytesAreRead) {
    // The lower-case name still matches CHECKER.SPR, so the change replaces that entry, and its
    // row reports the new size of 3.
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, Put("checker.spr", Bytes{1, 2, 3}), "Replace")));
    ResChange remove;
    remove.Kind = ResChangeKind::Remove;
    remove.Name = "STRIPES.SPR";
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, remove, "Remove")));
    // "NOTES" has no extension and is no 8.3 name; the refused change leaves nothing pending.
    EXPECT_FALSE(Doc.Apply(ArchiveChangeEdit(0, Put("NOTES", Bytes(5, 'x')), "Add"))) << "no 8.3 name";
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(0, Put("NOTES.TXT", Bytes(5, 'x')), "Add")));

    const ListingRow* replaced = Row("CHECKER.SPR", ListingSource::HardWarRes);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(FromText(*replaced), "HardWar.RES (replaced, not saved)");
    EXPECT_EQ(replaced->Size, 3u);
    Bytes bytes;
    ASSERT_TRUE(ReadListingRow(Doc, *replaced, bytes, test::Checked(), Dir.string()));
    EXPECT_EQ(bytes, (Bytes{1, 2, 3}));

    const ListingRow* removed = Row("STRIPES.SPR", ListingSource::HardWarRes);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(FromText(*removed), "HardWar.RES (removed, not saved)");
    // A removed entry is no longer delivered, yet its bytes can still be read, since the archive
    // file is unchanged until it is saved.
    EXPECT_FALSE(removed->Delivered);
    ASSERT_TRUE(ReadListingRow(Doc, *removed, bytes, test::Checked(), Dir.string())) << "still in the file";
    EXPECT_EQ(bytes.size(), removed->Size);

    const ListingRow* added = Row("NOTES.TXT", ListingSource::HardWarRes);
    ASSERT_NE(added, nullptr);
    // A type with no known kind is named by its extension, "TXT file".
    EXPECT_EQ(added->Type, "TXT file");
    EXPECT_EQ(FromText(*added), "HardWar.RES (added, not saved)");

    // The filter looks at the name, the type and where it comes from, in any letter case.
    int matching = 0;
    // Three rows carry "not saved": the replaced, the removed and the added entry.
    for (const ListingRow& row : ListArchives(Doc, Dir.string())) matching += RowMatches(row, "not saved");
    EXPECT_EQ(matching, 3);
    // Each search matches in any letter case: "grille" the name, "texture" the type, "hardup" the
    // source. "model" matches none of them.
    EXPECT_TRUE(RowMatches(*Row("GRILLE.SPR", ListingSource::HardUpRes), "grille"));
    EXPECT_TRUE(RowMatches(*Row("GRILLE.SPR", ListingSource::HardUpRes), "texture"));
    EXPECT_TRUE(RowMatches(*Row("GRILLE.SPR", ListingSource::HardUpRes), "hardup"));
    EXPECT_FALSE(RowMatches(*Row("GRILLE.SPR", ListingSource::HardUpRes), "model"));
}

}  // namespace
}  // namespace moldrake
