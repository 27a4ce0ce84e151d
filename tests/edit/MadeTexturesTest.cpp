// The textures "Texture..." makes go with the record's edit: what the document's libraries (in
// memory and saved) name decides whether the file stays, without a window.
#include <filesystem>

#include "common/FileUtil.h"
#include "edit/DemoArchivesFixture.h"
#include "edit/Edits.h"
#include "edit/MadeTextures.h"

namespace moldrake {
namespace {

using MadeTexturesTest = DemoArchivesTest;

TEST_F(MadeTexturesTest, AFileLivesWhileARecordNamesIt) {
    Doc.LoadLibraries();
    ASSERT_FALSE(Doc.Library(1).Records.empty());
    const Bytes data = {1, 2, 3, 4};
    ASSERT_TRUE(WriteFileAtomic("NEW.SPR", data));
    MadeTextures made(Dir.string());
    made.Made("NEW.SPR", data);
    MatMaterial record = Doc.Library(1).Records[0];
    SetSprFile(record, "new.spr");  // names compare without regard to letter case
    ASSERT_TRUE(Doc.Apply(LibraryRecordEdit(1, 0, record, "Texture")));
    EXPECT_TRUE(made.Tidy(Doc).empty());
    EXPECT_TRUE(Exists("NEW.SPR"));

    ASSERT_TRUE(Doc.Undo());
    EXPECT_EQ(made.Tidy(Doc), std::vector<std::string>{"NEW.SPR"});
    EXPECT_FALSE(Exists("NEW.SPR"));
    ASSERT_TRUE(Doc.Redo());
    EXPECT_TRUE(made.Tidy(Doc).empty());
    Bytes back;
    ASSERT_TRUE(ReadWholeFile("NEW.SPR", back));
    EXPECT_EQ(back, data) << "written back for the record that names it again";

    // Discarded, the edit in memory counts no more; saved, the library on disk names it.
    EXPECT_EQ(made.Tidy(Doc, true), std::vector<std::string>{"NEW.SPR"});
    EXPECT_TRUE(made.Tidy(Doc).empty());
    EXPECT_TRUE(Exists("NEW.SPR"));
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    EXPECT_TRUE(made.Tidy(Doc, true).empty());
    EXPECT_TRUE(Exists("NEW.SPR"));

    // A file the user put in its place is theirs: left alone.
    ASSERT_TRUE(Doc.Undo());
    ASSERT_TRUE(Doc.SaveLibrary(1, test::Checked()));
    ASSERT_TRUE(WriteFileAtomic("NEW.SPR", Bytes{9}));
    EXPECT_TRUE(made.Tidy(Doc).empty());
    EXPECT_TRUE(Exists("NEW.SPR"));
}

}  // namespace
}  // namespace moldrake
