// What "Add to Archive..." would write, without any window: the model's entry name, the loose
// files that differ, and the refusals that come before anything is written.
#include "common/Checked.h"
#include "edit/AddToArchive.h"

#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "edit/DemoArchivesFixture.h"

namespace moldrake {
namespace {

class AddToArchiveTest : public DemoArchivesTest {
protected:
    void SetUp() override {
        DemoArchivesTest::SetUp();
        if (HasFatalFailure()) return;
        Doc.LoadLibraries();
        ShpModel ship;
        ASSERT_TRUE(ship.Load(P("DEMOSHIP.SHP")));
        Doc.ReplaceModel(std::move(ship), P("DEMOSHIP.SHP"));
    }
    std::string Plan() {
        ArchiveAdditions additions;
        Diagnostics diag;
        if (!PlanArchiveAdditions(Doc, additions, diag, Dir.string())) return "refused: " + diag.Error;
        std::string text;
        for (const ArchiveAddition& a : additions.Files) text += a.Name + "@" + std::to_string(a.Archive) + " ";
        for (const std::string& name : additions.Unchanged) text += name + "=same ";
        return text;
    }
};

TEST(ModelEntryName, TakesTheStemOfTheFileNameInUpperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"HardWar.RES: DEMOSHIP.SHP", "DEMOSHIP.SHP"}, {"/some/dir/ship.obj", "SHIP.SHP"},
        {"pod.whp", "POD.SHP"}, {"noext", "NOEXT.SHP"}, {"", ""}};
    for (const auto& [name, entry] : cases) EXPECT_EQ(ModelEntryName(name), entry) << name;
}

TEST_F(AddToArchiveTest, OnlyWhatDiffersFromTheArchivesIsWritten) {
    // The demo ship as the archive holds it; its textures and MOTHS.MAT come from the archives.
    EXPECT_EQ(Plan(), "DEMOSHIP.SHP=same ");
    // A loose texture that differs goes back where the loader finds it; one that is the same
    // is left out; one that is not 8.3 is never looked at (the record names it).
    ASSERT_TRUE(WriteFileAtomic(P("GRILLE.SPR"), Bytes(9, 1)));
    Bytes checker;
    ASSERT_TRUE(Doc.Resources().LoadResource("CHECKER.SPR", checker, test::Checked()));
    ASSERT_TRUE(WriteFileAtomic(P("CHECKER.SPR"), checker));
    EXPECT_EQ(Plan(), "GRILLE.SPR@1 DEMOSHIP.SHP=same CHECKER.SPR=same ");

    // A model of another name is new.
    Doc.ReplaceModel(ShpModel(Doc.Model()), "", "HardUp.RES: OTHER.SHP");
    EXPECT_EQ(Plan(), "OTHER.SHP@-1 GRILLE.SPR@1 CHECKER.SPR=same ");
}

TEST_F(AddToArchiveTest, RefusesBeforeAnythingIsWritten) {
    // A library the model uses with edits not saved: the file would not be what is shown.
    MatMaterial hull = Doc.Library(1).Records[size_t(Doc.Library(1).FindByName("HULL"))];
    hull.Colour = uint8_t(hull.Colour + 1);
    ASSERT_TRUE(Doc.Apply(LibraryRecordEdit(1, Doc.Library(1).FindByName("HULL"), hull, "Colour")));
    EXPECT_EQ(Plan(), "refused: MOTHS.MAT has edits that are not saved: save it on the Materials tab first.");
    Doc.Undo();
    // A name that is no 8.3 name.
    Doc.ReplaceModel(ShpModel(Doc.Model()), "", "a-much-too-long-name.shp");
    EXPECT_NE(Plan().find("refused: The model cannot be stored as A-MUCH-TOO-LONG-NAME.SHP"), std::string::npos);

    // An archive with changes of its own waiting is not written, nor is the other one.
    Doc.ReplaceModel(ShpModel(Doc.Model()), "", "NEW.SHP");
    ASSERT_TRUE(WriteFileAtomic(P("GRILLE.SPR"), Bytes(9, 1)));
    ArchiveAdditions additions;
    Diagnostics diag;
    ASSERT_TRUE(PlanArchiveAdditions(Doc, additions, diag, Dir.string()));
    ResChange remove;
    remove.Kind = ResChangeKind::Remove;
    remove.Name = "ARROW.SPR";
    ASSERT_TRUE(Doc.Apply(ArchiveChangeEdit(1, remove, "Remove")));
    Bytes hardWar, hardUp;
    ASSERT_TRUE(ReadWholeFile(P("HardWar.RES"), hardWar));
    ASSERT_TRUE(ReadWholeFile(P("HardUp.RES"), hardUp));
    std::vector<int> written;
    EXPECT_FALSE(WriteArchiveAdditions(Doc, additions, 0, written, diag));
    EXPECT_EQ(diag.Error, "HardUp.RES has changes waiting to be written: save them (Save Archives) or undo them first.");
    EXPECT_TRUE(written.empty());
    Bytes after;
    ASSERT_TRUE(ReadWholeFile(P("HardWar.RES"), after));
    EXPECT_EQ(after, hardWar);
    ASSERT_TRUE(ReadWholeFile(P("HardUp.RES"), after));
    EXPECT_EQ(after, hardUp);
}

}  // namespace
}  // namespace moldrake
