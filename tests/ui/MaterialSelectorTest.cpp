// "Select Material": the list of the three libraries and the "OK" handler, once through the
// toolkit's real modal loop.
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using MaterialSelectorTest = FileInfoTest;

TEST_F(MaterialSelectorTest, IdentifiersFollowTheDialogBase) {
    EXPECT_EQ(MaterialSelectorDialog::ID_LIST, FXDialogBox::ID_LAST);
    EXPECT_EQ(MaterialSelectorDialog::ID_OK, FXDialogBox::ID_LAST + 1);
    EXPECT_NE(FXMetaClass::getMetaClassFromName("MaterialSelectorDialog"), nullptr);
}

TEST_F(MaterialSelectorTest, ListsTheLibrariesUnderTheirHeadersInOrder) {
    OpenWithLibraries();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    EXPECT_STREQ(dialog.getTitle().text(), "Select Material");
    EXPECT_EQ(dialog.MaterialList->getNumVisible(), 15);
    EXPECT_EQ(Items(dialog.MaterialList),
              (std::vector<std::string>{"---MOTHS.MAT---", PadMaterialName("HULL"), PadMaterialName("SHARED"),
                                        PadMaterialName("glass"), "---DOWNTOWN.MAT---", PadMaterialName("SHARED"),
                                        PadMaterialName("road"), "---MOTHS2.MAT---", PadMaterialName("ENGINE")}));
    EXPECT_EQ(dialog.MaterialList->getCurrentItem(), 0);
}

TEST_F(MaterialSelectorTest, OkStoresANameButNeverAHeader) {
    OpenWithLibraries();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    dialog.create();
    for (int header : {0, 4, 7}) {
        dialog.MaterialList->setCurrentItem(header);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        EXPECT_EQ(result, "") << "header item " << header;
    }
    dialog.MaterialList->setCurrentItem(5);  // SHARED under DOWNTOWN.MAT
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, PadMaterialName("SHARED"));
    result = "earlier";
    dialog.MaterialList->setCurrentItem(8);
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, PadMaterialName("ENGINE"));  // the whole buffer is replaced
}

TEST_F(MaterialSelectorTest, EmptyLibrariesGiveTheThreeHeadersOnly) {
    OpenWindow();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    EXPECT_EQ(Items(dialog.MaterialList),
              (std::vector<std::string>{"---MOTHS.MAT---", "---DOWNTOWN.MAT---", "---MOTHS2.MAT---"}));
    dialog.create();
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, "");
}

// Presses the dialog's buttons from a timeout while its modal loop runs.
class DialogPresser : public FXObject {
    FXDECLARE(DialogPresser)
public:
    enum { ID_PRESS_OK = 1, ID_GIVE_UP };
    MaterialSelectorDialog* Dialog = nullptr;
    int Item = 0;
    long onPressOk(FXObject*, FXSelector, void*) {
        Dialog->MaterialList->setCurrentItem(Item);
        Dialog->handle(this, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        return 1;
    }
    long onGiveUp(FXObject*, FXSelector, void*) {
        Dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 1;
    }
};

FXDEFMAP(DialogPresser) DialogPresserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, DialogPresser::ID_PRESS_OK, DialogPresser::onPressOk),
    FXMAPFUNC(SEL_TIMEOUT, DialogPresser::ID_GIVE_UP, DialogPresser::onGiveUp),
};
FXIMPLEMENT(DialogPresser, FXObject, DialogPresserMap, ARRAYNUMBER(DialogPresserMap))

TEST_F(MaterialSelectorTest, TheToolkitsModalRunReturnsNonzeroOnOkAndZeroOnCancel) {
    OpenWithLibraries();
    std::string result;
    DialogPresser presser;
    {
        MaterialSelectorDialog dialog(Window, Resources(), &result);
        presser.Dialog = &dialog;
        presser.Item = 2;
        App()->addTimeout(&presser, DialogPresser::ID_PRESS_OK, 50);
        App()->addTimeout(&presser, DialogPresser::ID_GIVE_UP, 10000);  // never hang
        EXPECT_NE(dialog.execute(PLACEMENT_OWNER), 0u);
        App()->removeTimeout(&presser, DialogPresser::ID_GIVE_UP);
        EXPECT_FALSE(dialog.shown());
    }
    EXPECT_EQ(result, PadMaterialName("SHARED"));
    {
        MaterialSelectorDialog dialog(Window, Resources(), &result);
        presser.Dialog = &dialog;
        App()->addTimeout(&presser, DialogPresser::ID_GIVE_UP, 50);
        EXPECT_EQ(dialog.execute(PLACEMENT_OWNER), 0u);
    }
    EXPECT_EQ(result, PadMaterialName("SHARED"));  // "Cancel" leaves the buffer untouched
}

}  // namespace moldrake::testing
