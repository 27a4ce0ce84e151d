// "Select Material": the list of the three libraries and the "OK" handler, once through the
// toolkit's real modal loop.
#include <fxkeys.h>

#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using MaterialSelectorTest = FileInfoTest;

// The dialog's own message IDs follow on from FXDialogBox::ID_LAST, so they cannot clash with the
// base class's IDs. The metaclass lookup by name shows that the class was registered with the
// toolkit.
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
    // The list is set to show fifteen rows at a time.
    EXPECT_EQ(dialog.MaterialList->getNumVisible(), 15);
    // Each library gives one header line and then its records' padded names, in the order
    // MOTHS.MAT, DOWNTOWN.MAT, MOTHS2.MAT. That puts the headers at indices 0, 4 and 7.
    EXPECT_EQ(Items(dialog.MaterialList),
              (std::vector<std::string>{"---MOTHS.MAT---", PadMaterialName("HULL"), PadMaterialName("SHARED"),
                                        PadMaterialName("glass"), "---DOWNTOWN.MAT---", PadMaterialName("SHARED"),
                                        PadMaterialName("road"), "---MOTHS2.MAT---", PadMaterialName("ENGINE")}));
    // The first item, the MOTHS.MAT header, is current at start, so an OK pressed straight away is
    // refused.
    EXPECT_EQ(dialog.MaterialList->getCurrentItem(), 0);
}

TEST_F(MaterialSelectorTest, OkStoresANameButNeverAHeader) {
    OpenWithLibraries();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    // The dialog is created but never shown or run: each OK is sent directly to handle().
    dialog.create();
    const char* said[3] = {
        "Select Material: \"---MOTHS.MAT---\" is the heading of MOTHS.MAT, not a material: choose one of the names "
        "under it.",
        "Select Material: \"---DOWNTOWN.MAT---\" is the heading of DOWNTOWN.MAT, not a material: choose one of the "
        "names under it.",
        "Select Material: \"---MOTHS2.MAT---\" is the heading of MOTHS2.MAT, not a material: choose one of the names "
        "under it."};
    int k = 0;
    // These are the three header indices from the listing above; k steps through said in the same
    // order.
    for (int header : {0, 4, 7}) {
        Messages.clear();
        dialog.MaterialList->setCurrentItem(header);
        dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        // A refused OK leaves result as it was (empty here) and reports exactly one message.
        EXPECT_EQ(result, "") << "header item " << header;
        ASSERT_EQ(Messages.size(), 1u) << "header item " << header;
        EXPECT_EQ(Messages[0], said[k++]);
    }
    Messages.clear();
    dialog.MaterialList->setCurrentItem(5);  // SHARED under DOWNTOWN.MAT
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, PadMaterialName("SHARED"));
    // A non-empty value is planted first, so that an OK that appended to the buffer would leave
    // "earlier" in front of the name.
    result = "earlier";
    // Item 8 is ENGINE, the only record of MOTHS2.MAT.
    dialog.MaterialList->setCurrentItem(8);
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, PadMaterialName("ENGINE"));  // the whole buffer is replaced
}

TEST_F(MaterialSelectorTest, EmptyLibrariesGiveTheThreeHeadersOnly) {
    // OpenWindow loads no libraries, unlike OpenWithLibraries, so each of the three headers has
    // nothing under it.
    OpenWindow();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    EXPECT_EQ(Items(dialog.MaterialList),
              (std::vector<std::string>{"---MOTHS.MAT---", "---DOWNTOWN.MAT---", "---MOTHS2.MAT---"}));
    dialog.create();
    // The current item is 0, the MOTHS.MAT header. Because that library is empty, the refusal
    // wording differs from the wording for a header that has names under it.
    dialog.handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
    EXPECT_EQ(result, "");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("is the heading of MOTHS.MAT, which holds no materials"), std::string::npos)
        << Messages[0];
}

// The dialog is wide enough for its title and its longest name, and a tooltip that was showing
// when it opened is gone.
TEST_F(MaterialSelectorTest, WideEnoughForTitleAndNamesWithNoTooltipOverTheList) {
    OpenWithLibraries();
    // A name of fifteen W's, a wide letter, is added to MOTHS2.MAT, and NumRecords is updated to
    // match the size of the records vector.
    Resources().Moths2Library.Records.push_back(MakeMatMaterial("WWWWWWWWWWWWWWW", 1));
    Resources().Moths2Library.NumRecords = uint16_t(Resources().Moths2Library.Records.size());
    FXToolTip* tip = nullptr;
    // The test looks for the application's tooltip among the root window's children, so that it
    // can be shown before the dialog is built.
    for (FXWindow* w = App()->getRootWindow()->getFirst(); w; w = w->getNext())
        if (w->isMemberOf(FXMETACLASS(FXToolTip))) tip = static_cast<FXToolTip*>(w);
    ASSERT_NE(tip, nullptr) << "the window has a tooltip";
    tip->setText("Give the current entry another library material");
    tip->show();
    std::string result;
    MaterialSelectorDialog dialog(Window, Resources(), &result);
    // Constructing the dialog is enough to hide the tooltip, before create() or show() is called.
    EXPECT_FALSE(tip->shown());
    dialog.create();
    dialog.show(PLACEMENT_OWNER);
    App()->repaint();
    FXFont* font = dialog.MaterialList->getFont();
    const int widest = font->getTextWidth(PadMaterialName("WWWWWWWWWWWWWWW").c_str());
    // The list must be wide enough for the widest padded name plus a vertical scroll bar. The
    // dialog must be at least 100 pixels wider than its title text.
    EXPECT_GE(dialog.MaterialList->getWidth(), widest + App()->getScrollBarSize()) << "a name is cut";
    EXPECT_GE(dialog.getWidth(), App()->getNormalFont()->getTextWidth("Select Material") + 100) << "the title is cut";
    dialog.hide();
}

// Presses the dialog's buttons from a timeout while its modal loop runs.
class DialogPresser : public FXObject {
    FXDECLARE(DialogPresser)
public:
    // Timer IDs, dispatched through the SEL_TIMEOUT entries of DialogPresserMap, so each handler
    // runs from inside the dialog's modal loop.
    enum { ID_PRESS_OK = 1, ID_GIVE_UP };
    MaterialSelectorDialog* Dialog = nullptr;
    int Item = 0;
    // Selects Item and then sends OK, as a press of the button would. The dialog itself decides
    // whether it closes.
    long onPressOk(FXObject*, FXSelector, void*) {
        Dialog->MaterialList->setCurrentItem(Item);
        Dialog->handle(this, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        return 1;
    }
    long onGiveUp(FXObject*, FXSelector, void*) {
        // ID_CANCEL ends the dialog's modal loop with a zero result.
        Dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 1;
    }
};

FXDEFMAP(DialogPresser) DialogPresserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, DialogPresser::ID_PRESS_OK, DialogPresser::onPressOk),
    FXMAPFUNC(SEL_TIMEOUT, DialogPresser::ID_GIVE_UP, DialogPresser::onGiveUp),
};
FXIMPLEMENT(DialogPresser, FXObject, DialogPresserMap, ARRAYNUMBER(DialogPresserMap))

// In the toolkit's real modal loop: a header and OK keep the dialog open (and say why); a double
// click on a name, or Enter in the list, accepts it.
class ListPresser : public FXObject {
    FXDECLARE(ListPresser)
public:
    // Timer IDs, dispatched through the SEL_TIMEOUT entries of ListPresserMap.
    enum { ID_HEADER_OK = 1, ID_ACCEPT_BY_LIST, ID_GIVE_UP };
    MaterialSelectorDialog* Dialog = nullptr;
    bool ByEnter = false;
    bool OpenAfterHeader = false;
    // Selects item 4, the DOWNTOWN.MAT header, and sends OK. The handler records whether the
    // dialog is still shown at that moment, because by the time execute returns the dialog is
    // closed.
    long onHeaderOk(FXObject*, FXSelector, void*) {
        Dialog->MaterialList->setCurrentItem(4);
        Dialog->handle(this, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
        OpenAfterHeader = Dialog->shown();
        return 1;
    }
    // Item 6 is road under DOWNTOWN.MAT. With ByEnter set, a Return key press goes to the list
    // itself, which must pass it on for the dialog to accept. Otherwise a double-click carrying
    // the item index goes straight to the dialog.
    long onAcceptByList(FXObject*, FXSelector, void*) {
        FXList* list = Dialog->MaterialList;
        list->setCurrentItem(6);  // road
        if (ByEnter) {
            FXEvent event{};
            event.type = SEL_KEYPRESS;
            event.code = KEY_Return;
            list->handle(list, FXSEL(SEL_KEYPRESS, 0), &event);
        } else {
            Dialog->handle(list, FXSEL(SEL_DOUBLECLICKED, MaterialSelectorDialog::ID_LIST), (void*)(FXival)6);
        }
        return 1;
    }
    long onGiveUp(FXObject*, FXSelector, void*) {
        Dialog->handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_CANCEL), nullptr);
        return 1;
    }
};

FXDEFMAP(ListPresser) ListPresserMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, ListPresser::ID_HEADER_OK, ListPresser::onHeaderOk),
    FXMAPFUNC(SEL_TIMEOUT, ListPresser::ID_ACCEPT_BY_LIST, ListPresser::onAcceptByList),
    FXMAPFUNC(SEL_TIMEOUT, ListPresser::ID_GIVE_UP, ListPresser::onGiveUp),
};
FXIMPLEMENT(ListPresser, FXObject, ListPresserMap, ARRAYNUMBER(ListPresserMap))

TEST_F(MaterialSelectorTest, AHeaderKeepsTheDialogOpenAndDoubleClickOrEnterAccepts) {
    OpenWithLibraries();
    for (bool byEnter : {false, true}) {
        Messages.clear();
        std::string result;
        ListPresser presser;
        presser.ByEnter = byEnter;
        MaterialSelectorDialog dialog(Window, Resources(), &result);
        presser.Dialog = &dialog;
        // Timeouts are in milliseconds and fire while execute runs the modal loop: the header OK
        // at 30, the acceptance at 80. The cancel at 10000 only ends a loop that nothing else
        // closed.
        App()->addTimeout(&presser, ListPresser::ID_HEADER_OK, 30);
        App()->addTimeout(&presser, ListPresser::ID_ACCEPT_BY_LIST, 80);
        App()->addTimeout(&presser, ListPresser::ID_GIVE_UP, 10000);  // never hang
        // execute returns nonzero when the dialog is accepted and zero when it is cancelled.
        EXPECT_NE(dialog.execute(PLACEMENT_OWNER), 0u) << (byEnter ? "Enter" : "double click");
        // The presser is destroyed at the end of each pass, so its pending cancel timeout must be
        // removed before then.
        App()->removeTimeout(&presser, ListPresser::ID_GIVE_UP);
        EXPECT_TRUE(presser.OpenAfterHeader);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find("heading of DOWNTOWN.MAT, not a material"), std::string::npos) << Messages[0];
        EXPECT_EQ(result, PadMaterialName("road"));
    }
}

TEST_F(MaterialSelectorTest, TheToolkitsModalRunReturnsNonzeroOnOkAndZeroOnCancel) {
    OpenWithLibraries();
    std::string result;
    DialogPresser presser;
    {
        MaterialSelectorDialog dialog(Window, Resources(), &result);
        presser.Dialog = &dialog;
        // Item 2 is SHARED under MOTHS.MAT.
        presser.Item = 2;
        App()->addTimeout(&presser, DialogPresser::ID_PRESS_OK, 50);
        App()->addTimeout(&presser, DialogPresser::ID_GIVE_UP, 10000);  // never hang
        EXPECT_NE(dialog.execute(PLACEMENT_OWNER), 0u);
        // The unused cancel timeout is removed so that it cannot fire into the second dialog's
        // loop.
        App()->removeTimeout(&presser, DialogPresser::ID_GIVE_UP);
        EXPECT_FALSE(dialog.shown());
    }
    EXPECT_EQ(result, PadMaterialName("SHARED"));
    {
        MaterialSelectorDialog dialog(Window, Resources(), &result);
        presser.Dialog = &dialog;
        // Only the cancel is scheduled, at 50 ms, so no OK is ever sent to this dialog.
        App()->addTimeout(&presser, DialogPresser::ID_GIVE_UP, 50);
        EXPECT_EQ(dialog.execute(PLACEMENT_OWNER), 0u);
    }
    EXPECT_EQ(result, PadMaterialName("SHARED"));  // "Cancel" leaves the buffer untouched
}

}  // namespace moldrake::testing
