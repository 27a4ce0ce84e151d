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
    EXPECT_EQ(Text(Window->MaterialIdField), "1");
    EXPECT_EQ(Text(Window->MaterialUnknownLabel), "Unknown: 3");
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
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    EXPECT_EQ(Text(Window->MaterialIdField), "2");
    EXPECT_EQ(Detail(1), "Colour: 1 (0.00,0.00,0.00)");  // MOTHS.MAT's record, not DOWNTOWN.MAT's colour 2

    Materials()->setCurrentItem(2);  // a name no library holds
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    const char* absent[9] = {"SPRFile: (not in any library)", "Colour: ", "Unknown: ", "AmbientLight1: ",
                             "AmbientLight2: ", "Transparency/Diffuse 1: ", "Transparency/Diffuse 2: ",
                             "Ambient2: ", "Shinniness2: "};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Detail(i), absent[i]) << "detail " << i;
    EXPECT_EQ(Text(Window->MaterialIdField), "3");

    Materials()->setCurrentItem(3);  // MOTHS2.MAT, colour beyond the 8-colour palette
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    EXPECT_EQ(Detail(0), "SPRFile: ENG.SPR");
    EXPECT_EQ(Detail(1), "Colour: 200 (no colour)");
}

TEST_F(FileInfoMaterialsTest, AClickInASurfaceListRedisplaysTheCurrentEntry) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(3);
    Window->MaterialIdField->setText("99");  // typed but not entered
    Command(GLTestWindow::ID_INFO_LIST, Window->SurfaceIndicesList);
    EXPECT_EQ(Text(Window->MaterialIdField), "4");
    EXPECT_EQ(Detail(0), "SPRFile: ENG.SPR");
}

TEST_F(FileInfoMaterialsTest, IdFieldAcceptsZeroTo255) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(1);
    Command(GLTestWindow::ID_INFO_LIST, Materials());

    Window->SceneValid = true;
    Type(Window->MaterialIdField, "256", true);
    EXPECT_EQ(Text(Window->MaterialIdField), "2");  // restored
    EXPECT_EQ(Window->Model.Materials[1].ID, 2);
    EXPECT_FALSE(Window->ModelModified);
    Type(Window->MaterialIdField, "-1", true);
    EXPECT_EQ(Text(Window->MaterialIdField), "2");

    Type(Window->MaterialIdField, "255", true);
    EXPECT_EQ(Text(Window->MaterialIdField), "255");
    EXPECT_EQ(Window->Model.Materials[1].ID, 255);
    EXPECT_TRUE(Window->ModelModified);
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04 *");
    EXPECT_EQ(Window->Model.Materials[0].ID, 1);
}

TEST_F(FileInfoMaterialsTest, ReplaceWithANameInSmallLetters) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    std::memcpy(model.Materials[2].Name, "NOWHERE-ELSE-X", 14);
    Show(model);
    Materials()->setCurrentItem(2);
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    Window->SceneValid = true;

    PickInSelector(PadMaterialName("glass"));
    Command(GLTestWindow::ID_MATERIAL_REPLACE);
    EXPECT_EQ(ModalRuns, 1);
    EXPECT_EQ(Materials()->getItemText(2).text(), PadMaterialName("glass"));  // as chosen
    EXPECT_EQ(Window->Model.Materials[2].NameText(), PadMaterialName("GLASS"));
    EXPECT_EQ(Window->Model.Materials[2].ID, 3);  // ID and Unknown kept
    EXPECT_EQ(Detail(1), "Colour: 2 (0.00,0.00,0.00)");
    EXPECT_TRUE(Window->ModelModified);
    EXPECT_EQ(Materials()->getCurrentItem(), 2);
    EXPECT_TRUE(Window->MaterialSelectorResult.empty());
}

TEST_F(FileInfoMaterialsTest, ReplaceWithAShortNameKeepsTheBytesAfterItsEnd) {
    OpenWithLibraries();
    std::strcpy(Window->Resources.DowntownLibrary.Records[1].Name, "ab");  // an unpadded record name
    Show(SampleModel());
    Materials()->setCurrentItem(2);  // "NOWHERE        "

    PickInSelector("ab");
    Command(GLTestWindow::ID_MATERIAL_REPLACE);
    const ShpMaterialRef& entry = Window->Model.Materials[2];
    EXPECT_EQ(std::string(entry.Name, 3), std::string("AB\0", 3));
    EXPECT_EQ(std::string(entry.Name + 3, 12), "HERE        ");
    EXPECT_EQ(entry.Name[15], '\0');
    EXPECT_EQ(entry.NameText(), "AB");
    EXPECT_EQ(Materials()->getItemText(2).text(), std::string("ab"));
    EXPECT_EQ(Detail(1), "Colour: 3 (0.00,0.00,0.00)");  // found again under its new name

    AnswerModal([](FXDialogBox&) -> FXuint { return 0; });  // "Cancel": nothing changes
    Command(GLTestWindow::ID_MATERIAL_REPLACE);
    EXPECT_EQ(entry.NameText(), "AB");
    EXPECT_EQ(Materials()->getItemText(2).text(), std::string("ab"));
}

TEST_F(FileInfoMaterialsTest, RemoveTheMiddleEntry) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {Entry("HULL", 1), Entry("SHARED", 2), Entry("ENGINE", 4, 8)});
    Show(model);
    Materials()->setCurrentItem(1);
    Window->SceneValid = true;
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Items(Materials()), (std::vector<std::string>{PadMaterialName("HULL"), PadMaterialName("ENGINE")}));
    EXPECT_EQ(Window->Model.NumMaterials, 2);
    ASSERT_EQ(Window->Model.Materials.size(), 2u);
    EXPECT_EQ(Window->Model.Materials[1].ID, 4);
    // The details show the entry that followed the removed one, and it is the list's current
    // (and highlighted) item: an edit of "ID: " goes to the entry shown.
    EXPECT_EQ(Text(Window->MaterialIdField), "4");
    EXPECT_EQ(Text(Window->MaterialUnknownLabel), "Unknown: 8");
    EXPECT_EQ(Materials()->getCurrentItem(), 1);
    EXPECT_TRUE(Materials()->isItemSelected(1));
    EXPECT_FALSE(Materials()->isItemSelected(0));
    EXPECT_TRUE(Window->ModelModified);
    Type(Window->MaterialIdField, "9", true);
    EXPECT_EQ(Window->Model.Materials[1].ID, 9);
    EXPECT_EQ(Window->Model.Materials[0].ID, 1);
    // Surfaces keep their Material bytes.
    EXPECT_EQ(Window->Model.Surfaces[1].Material, 2);
    // Removing the last entry: the new last one is current and shown.
    Materials()->setCurrentItem(1);
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Materials()->getCurrentItem(), 0);
    EXPECT_EQ(Text(Window->MaterialIdField), "1");
}

TEST_F(FileInfoMaterialsTest, RemoveTheLastEntryShowsTheNewLastThenTheCreationTexts) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {Entry("HULL", 1), Entry("ENGINE", 4)});
    Show(model);
    Materials()->setCurrentItem(1);
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    EXPECT_EQ(Text(Window->MaterialIdField), "1");
    EXPECT_EQ(Detail(0), "SPRFile: HULL.SPR");

    Command(GLTestWindow::ID_MATERIAL_REMOVE);  // current is the first (and only) entry
    EXPECT_EQ(Window->Model.NumMaterials, 0);
    EXPECT_EQ(Materials()->getNumItems(), 0);
    EXPECT_EQ(Text(Window->MaterialIdField), "");
    EXPECT_EQ(Text(Window->MaterialUnknownLabel), "Unknown:");
    EXPECT_EQ(Detail(0), "materialSPRFile: ");
    EXPECT_EQ(Detail(8), "materialShinniness2: ");

    // With an empty table "Replace", "Remove" and a click change nothing (Replace still asks).
    Command(GLTestWindow::ID_MATERIAL_REMOVE);
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    PickInSelector(PadMaterialName("HULL"));
    Command(GLTestWindow::ID_MATERIAL_REPLACE);
    EXPECT_EQ(Window->Model.NumMaterials, 0);
    EXPECT_TRUE(Window->MaterialSelectorResult.empty());
}

TEST_F(FileInfoMaterialsTest, AddANameInSmallLetters) {
    OpenWithLibraries();
    Show(SampleModel());
    Materials()->setCurrentItem(1);
    Command(GLTestWindow::ID_INFO_LIST, Materials());
    Window->SceneValid = true;

    PickInSelector(PadMaterialName("road"));
    Command(GLTestWindow::ID_MATERIAL_ADD);
    ASSERT_EQ(Window->Model.NumMaterials, 5);
    ASSERT_EQ(Window->Model.Materials.size(), 5u);
    const ShpMaterialRef& added = Window->Model.Materials[4];
    EXPECT_EQ(added.NameText(), PadMaterialName("ROAD"));
    EXPECT_EQ(added.Name[15], '\0');
    EXPECT_EQ(added.ID, 0);
    EXPECT_EQ(added.Unknown, 0);
    EXPECT_EQ(Materials()->getItemText(4).text(), PadMaterialName("ROAD"));
    // The new entry is current and shown, ready for its ID.
    EXPECT_EQ(Materials()->getCurrentItem(), 4);
    EXPECT_EQ(Text(Window->MaterialIdField), "0");
    EXPECT_TRUE(Window->ModelModified);
    EXPECT_TRUE(Window->MaterialSelectorResult.empty());
}

TEST_F(FileInfoMaterialsTest, AddToAnEmptyTableMakesTheNewItemCurrent) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {});
    Show(model);
    PickInSelector(PadMaterialName("HULL"));
    Command(GLTestWindow::ID_MATERIAL_ADD);
    EXPECT_EQ(Materials()->getNumItems(), 1);
    EXPECT_EQ(Materials()->getCurrentItem(), 0);
    Type(Window->MaterialIdField, "17", true);
    EXPECT_EQ(Window->Model.Materials[0].ID, 17);
}

TEST_F(FileInfoMaterialsTest, OkOnAHeaderOrCancelLeavesTheTableUnchanged) {
    OpenWithLibraries();
    Show(SampleModel());
    const std::vector<std::string> before = Items(Materials());
    Window->SceneValid = true;

    PickInSelector(MaterialSelectorDialog::kHeaderDowntown);
    Command(GLTestWindow::ID_MATERIAL_REPLACE);
    PickInSelector(MaterialSelectorDialog::kHeaderMoths);
    Command(GLTestWindow::ID_MATERIAL_ADD);
    AnswerModal([](FXDialogBox& box) -> FXuint {  // a name chosen, then "Cancel"
        auto& dialog = dynamic_cast<MaterialSelectorDialog&>(box);
        dialog.MaterialList->setCurrentItem(1);
        return 0;
    });
    Command(GLTestWindow::ID_MATERIAL_ADD);

    EXPECT_EQ(ModalRuns, 3);
    EXPECT_EQ(Items(Materials()), before);
    EXPECT_EQ(Window->Model.NumMaterials, 4);
    EXPECT_EQ(Window->Model.Materials[0].NameText(), PadMaterialName("HULL"));
    EXPECT_TRUE(Window->SceneValid);
    EXPECT_TRUE(Window->MaterialSelectorResult.empty());
}

}  // namespace moldrake::testing
