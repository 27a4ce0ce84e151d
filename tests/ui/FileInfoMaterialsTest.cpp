// "&File Information": the material table — details from the libraries, "ID: ", "Replace",
// "Add" and "Remove" with the material selector answered by the test.
#include <cstring>

#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoMaterialsTest = FileInfoTest;

TEST_F(FileInfoMaterialsTest, ListAndDetailsOfTheFirstEntryAfterALoad) {
    OpenWithLibraries();
    Show(SampleModel());
    EXPECT_EQ(Items(Materials()), (std::vector<std::string>{PadMaterialName("HULL"), PadMaterialName("SHARED"),
                                                            PadMaterialName("NOWHERE"), PadMaterialName("ENGINE")}));
    EXPECT_EQ(Materials()->getCurrentItem(), 0);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "1");
    EXPECT_EQ(Text(Info()->MaterialUnknownLabel()), "Unknown: 3");
    const char* expected[9] = {"SPRFile: HULL.SPR",         "Colour: 5 (0.98,0.50,0.00)", "Unknown: 7",
                               "AmbientLight1: 1",          "AmbientLight2: 2",           "Transparency/Diffuse 1: 3",
                               "Transparency/Diffuse 2: 4", "Ambient2: 5",                "Shinniness2: 64"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Detail(i), expected[i]) << "detail " << i;
}

TEST_F(FileInfoMaterialsTest, DetailsForEachKindOfEntry) {
    OpenWithLibraries();
    Show(SampleModel());
    // A click in the list shows the entry that became current.
    Materials()->setCurrentItem(1);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    EXPECT_EQ(Text(Info()->MaterialIdField()), "2");
    EXPECT_EQ(Detail(1), "Colour: 1 (0.00,0.00,0.00)");  // MOTHS.MAT's record, not DOWNTOWN.MAT's colour 2

    Materials()->setCurrentItem(2);  // a name no library holds
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    const char* absent[9] = {"SPRFile: (not in any library)", "Colour: ", "Unknown: ", "AmbientLight1: ",
                             "AmbientLight2: ", "Transparency/Diffuse 1: ", "Transparency/Diffuse 2: ",
                             "Ambient2: ", "Shinniness2: "};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Detail(i), absent[i]) << "detail " << i;
    EXPECT_EQ(Text(Info()->MaterialIdField()), "3");

    Materials()->setCurrentItem(3);  // MOTHS2.MAT, colour beyond the 8-colour palette
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    EXPECT_EQ(Detail(0), "SPRFile: ENG.SPR");
    EXPECT_EQ(Detail(1), "Colour: 200 (no colour)");
}

TEST_F(FileInfoMaterialsTest, AClickInASurfaceListRedisplaysTheCurrentEntry) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(3);
    Info()->MaterialIdField()->setText("99");  // typed but not entered
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Info()->SurfaceIndicesList());
    EXPECT_EQ(Text(Info()->MaterialIdField()), "4");
    EXPECT_EQ(Detail(0), "SPRFile: ENG.SPR");
}

// An ID is a number from 0 to 255 that no other entry uses: anything else is refused with the
// reason, and the field shows the entry's ID again.
TEST_F(FileInfoMaterialsTest, IdFieldTakesAFreeIdFrom0To255) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(1);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());

    const std::string keeps = "Material ID: SHARED keeps the ID 2: ";
    struct Case {
        const char* typed;
        std::string why;
    } refused[] = {
        {"256", keeps + "256 is not an ID (IDs go from 0 to 255)."},
        {"-1", keeps + "-1 is not an ID (IDs go from 0 to 255)."},
        {"abc", keeps + "\"abc\" is not a number."},
        {"4", keeps + "the ID 4 is already used by ENGINE (each entry needs an ID of its own: surfaces find their "
                      "material by it)."},
    };
    for (const Case& c : refused) {
        Messages.clear();
        Type(Info()->MaterialIdField(), c.typed, true);
        ASSERT_EQ(Messages.size(), 1u) << c.typed;
        EXPECT_EQ(OneLine(Messages[0]), c.why);
        EXPECT_EQ(Text(Info()->MaterialIdField()), "2");  // restored
        EXPECT_EQ(Model().Materials[1].ID, 2);
        EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    }
    Messages.clear();
    Type(Info()->MaterialIdField(), "2abc", true);  // its own ID: nothing to say, nothing changes
    EXPECT_EQ(Text(Info()->MaterialIdField()), "2");
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));

    Type(Info()->MaterialIdField(), "255", true);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "255");
    EXPECT_EQ(Model().Materials[1].ID, 255);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 *");
    EXPECT_EQ(Model().Materials[0].ID, 1);
    EXPECT_TRUE(Messages.empty()) << Messages[0];
}

TEST_F(FileInfoMaterialsTest, ReplaceWithANameInSmallLetters) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    std::memcpy(model.Materials[2].Name, "NOWHERE-ELSE-X", 14);
    Show(model);
    Materials()->setCurrentItem(2);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());

    PickInSelector(PadMaterialName("glass"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    EXPECT_EQ(ModalRuns, 1);
    EXPECT_EQ(Materials()->getItemText(2).text(), PadMaterialName("glass"));  // as chosen
    EXPECT_EQ(Model().Materials[2].NameText(), PadMaterialName("GLASS"));
    EXPECT_EQ(Model().Materials[2].ID, 3);  // ID and Unknown kept
    EXPECT_EQ(Detail(1), "Colour: 2 (0.00,0.00,0.00)");
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    EXPECT_EQ(Materials()->getCurrentItem(), 2);
    EXPECT_TRUE(Info()->SelectorResult().empty());
}

TEST_F(FileInfoMaterialsTest, ReplaceWithAShortNameKeepsTheBytesAfterItsEnd) {
    OpenWithLibraries();
    std::strcpy(Resources().DowntownLibrary.Records[1].Name, "ab");  // an unpadded record name
    Show(SampleModel());
    Materials()->setCurrentItem(2);  // "NOWHERE        "

    PickInSelector("ab");
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    const ShpMaterialRef& entry = Model().Materials[2];
    EXPECT_EQ(std::string(entry.Name, 3), std::string("AB\0", 3));
    EXPECT_EQ(std::string(entry.Name + 3, 12), "HERE        ");
    EXPECT_EQ(entry.Name[15], '\0');
    EXPECT_EQ(entry.NameText(), "AB");
    EXPECT_EQ(Materials()->getItemText(2).text(), std::string("ab"));
    EXPECT_EQ(Detail(1), "Colour: 3 (0.00,0.00,0.00)");  // found again under its new name

    AnswerModal([](FXDialogBox&) -> FXuint { return 0; });  // "Cancel": nothing changes
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    EXPECT_EQ(entry.NameText(), "AB");
    EXPECT_EQ(Materials()->getItemText(2).text(), std::string("ab"));
}

TEST_F(FileInfoMaterialsTest, RemoveTheMiddleEntry) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {Entry("HULL", 1), Entry("SHARED", 2), Entry("ENGINE", 4, 8)});
    Show(model);
    Materials()->setCurrentItem(1);
    Answer(true);  // surface 1 uses SHARED
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Items(Materials()), (std::vector<std::string>{PadMaterialName("HULL"), PadMaterialName("ENGINE")}));
    EXPECT_EQ(Model().NumMaterials, 2);
    ASSERT_EQ(Model().Materials.size(), 2u);
    EXPECT_EQ(Model().Materials[1].ID, 4);
    // The details show the entry that followed the removed one, and it is the list's current
    // (and highlighted) item: an edit of "ID: " goes to the entry shown.
    EXPECT_EQ(Text(Info()->MaterialIdField()), "4");
    EXPECT_EQ(Text(Info()->MaterialUnknownLabel()), "Unknown: 8");
    EXPECT_EQ(Materials()->getCurrentItem(), 1);
    EXPECT_TRUE(Materials()->isItemSelected(1));
    EXPECT_FALSE(Materials()->isItemSelected(0));
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    Type(Info()->MaterialIdField(), "9", true);
    EXPECT_EQ(Model().Materials[1].ID, 9);
    EXPECT_EQ(Model().Materials[0].ID, 1);
    // Surfaces keep their Material bytes.
    EXPECT_EQ(Model().Surfaces[1].Material, 2);
    // Removing the last entry: the new last one is current and shown.
    Materials()->setCurrentItem(1);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Materials()->getCurrentItem(), 0);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "1");
}

// Removing an entry that surfaces use says how many and asks; "No" keeps it. An entry no surface
// uses (its ID unused, or hidden by an earlier entry with the same ID) goes without a question.
TEST_F(FileInfoMaterialsTest, RemovingAnEntrySurfacesUseSaysHowManyAndAsks) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Surfaces[2].Material = 2;
    SetMaterials(model, {Entry("HULL", 1), Entry("SHARED", 2), Entry("ENGINE", 4), Entry("HIDDEN", 2)});
    Show(model);
    Materials()->setCurrentItem(1);
    Answer(false);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(OneLine(Questions[0]),
              "Remove Material: 2 surfaces use SHARED (ID 2): without the entry they find no material of the table and are drawn in "
              "another colour. Remove the entry all the same?");
    EXPECT_EQ(Model().NumMaterials, 4);
    EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));

    Materials()->setCurrentItem(0);
    Answer(true);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_NE(Questions[1].find("1 surface uses HULL (ID 1): without the entry it finds"), std::string::npos)
        << Questions[1];
    EXPECT_EQ(Model().NumMaterials, 3);
    EXPECT_EQ(Model().Materials[0].NameText(), PadMaterialName("SHARED"));

    for (int entry : {1, 1}) {  // ENGINE (ID 4, unused), then HIDDEN (hidden by SHARED)
        Materials()->setCurrentItem(entry);
        CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    }
    EXPECT_EQ(Questions.size(), 2u) << "no question for an entry no surface uses";
    EXPECT_EQ(Model().NumMaterials, 1);
}

TEST_F(FileInfoMaterialsTest, RemoveTheLastEntryShowsTheNewLastThenTheCreationTexts) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {Entry("HULL", 1), Entry("ENGINE", 4)});
    Show(model);
    Materials()->setCurrentItem(1);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "1");
    EXPECT_EQ(Detail(0), "SPRFile: HULL.SPR");

    Answer(true);                                           // surface 0 uses HULL
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);  // current is the first (and only) entry
    EXPECT_EQ(Model().NumMaterials, 0);
    EXPECT_EQ(Materials()->getNumItems(), 0);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "");
    EXPECT_EQ(Text(Info()->MaterialUnknownLabel()), "Unknown:");
    EXPECT_EQ(Detail(0), "materialSPRFile: ");
    EXPECT_EQ(Detail(8), "materialShinniness2: ");

    // With an empty table "Replace", "Remove" and a click change nothing (Replace still asks).
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    PickInSelector(PadMaterialName("HULL"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    EXPECT_EQ(Model().NumMaterials, 0);
    EXPECT_TRUE(Info()->SelectorResult().empty());
}

TEST_F(FileInfoMaterialsTest, AddANameInSmallLetters) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(1);
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());

    PickInSelector(PadMaterialName("road"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
    ASSERT_EQ(Model().NumMaterials, 5);
    ASSERT_EQ(Model().Materials.size(), 5u);
    const ShpMaterialRef& added = Model().Materials[4];
    EXPECT_EQ(added.NameText(), PadMaterialName("ROAD"));
    EXPECT_EQ(added.Name[15], '\0');
    EXPECT_EQ(added.ID, 0);
    EXPECT_EQ(added.Unknown, 0);
    EXPECT_EQ(Materials()->getItemText(4).text(), PadMaterialName("ROAD"));
    // The new entry is current and shown, ready for its ID.
    EXPECT_EQ(Materials()->getCurrentItem(), 4);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "0");
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    EXPECT_TRUE(Info()->SelectorResult().empty());
}

TEST_F(FileInfoMaterialsTest, AddToAnEmptyTableMakesTheNewItemCurrent) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {});
    Show(model);
    PickInSelector(PadMaterialName("HULL"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
    EXPECT_EQ(Materials()->getNumItems(), 1);
    EXPECT_EQ(Materials()->getCurrentItem(), 0);
    Type(Info()->MaterialIdField(), "17", true);
    EXPECT_EQ(Model().Materials[0].ID, 17);
}

TEST_F(FileInfoMaterialsTest, OkOnAHeaderOrCancelLeavesTheTableUnchanged) {
    OpenWithLibraries();
    Show(SampleModel());
    const std::vector<std::string> before = Items(Materials());
    View()->DrawScene();
    ASSERT_TRUE(View()->SceneValid());

    PickInSelector(MaterialSelectorDialog::kHeaderDowntown);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    PickInSelector(MaterialSelectorDialog::kHeaderMoths);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
    AnswerModal([](FXDialogBox& box) -> FXuint {  // a name chosen, then "Cancel"
        auto& dialog = dynamic_cast<MaterialSelectorDialog&>(box);
        dialog.MaterialList->setCurrentItem(1);
        return 0;
    });
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);

    EXPECT_EQ(ModalRuns, 3);
    EXPECT_EQ(Items(Materials()), before);
    EXPECT_EQ(Model().NumMaterials, 4);
    EXPECT_EQ(Model().Materials[0].NameText(), PadMaterialName("HULL"));
    EXPECT_TRUE(View()->SceneValid());
    EXPECT_TRUE(Info()->SelectorResult().empty());
}

}  // namespace moldrake::testing
