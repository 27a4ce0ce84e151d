/*
 * Opens the main window through the GUI harness and checks what it shows at start: its title and
 * 800 x 600 size, the four tab pages in order with their labels and enabled states, the file
 * buttons of the command panel, and the defaults of the Import/Export settings.
 */
#include "ui/GuiHarness.h"

namespace moldrake::testing {

using MainWindowTest = GuiTest;

TEST_F(MainWindowTest, OpensWithTitleSizeTabsAndCommandPanel) {
    OpenWindow();
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04");
    EXPECT_EQ(Window->getWidth(), 800);
    EXPECT_EQ(Window->getHeight(), 600);
    // Index 0, the 3d view, is the tab in front at start.
    EXPECT_EQ(Window->TabBook()->getCurrent(), 0);
    // The four pages in the order of their tabs, each after its tab item and a class of its own.
    const char* pages[4] = {"ViewPanel", "FileInfoPanel", "MaterialsPanel", "SettingsPanel"};
    // The tab book's children alternate tab item and page, so page i sits at child index 2 * i +
    // 1: pages 0 to 3 are children 1, 3, 5 and 7.
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(Window->TabBook()->childAtIndex(2 * i + 1)->getClassName(), pages[i]);
    EXPECT_STREQ(View()->TabItem()->getText().text(), "3d View");
    EXPECT_STREQ(Info()->TabItem()->getText().text(), "File Information");
    EXPECT_STREQ(Mats()->TabItem()->getText().text(), "Materials");
    EXPECT_STREQ(Settings()->TabItem()->getText().text(), "Import/Export Settings");
    // With no libraries loaded, the File Information and Materials tabs start disabled, while the
    // settings tab is enabled.
    EXPECT_FALSE(Info()->TabItem()->isEnabled());
    EXPECT_FALSE(Mats()->TabItem()->isEnabled());
    EXPECT_TRUE(Settings()->TabItem()->isEnabled());
    // Load SHP starts disabled, while the other three file buttons start enabled.
    EXPECT_FALSE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    EXPECT_TRUE(Button(GLTestWindow::ID_SAVE_SHP)->isEnabled());
    EXPECT_TRUE(Button(GLTestWindow::ID_LOAD_OBJ)->isEnabled());
    EXPECT_TRUE(Button(GLTestWindow::ID_SAVE_OBJ)->isEnabled());
    EXPECT_STREQ(Button(GLTestWindow::ID_LOAD_SHP)->getText().text(), "Load SHP");  // "&" marks the accelerator
    EXPECT_STREQ(Button(GLTestWindow::ID_SET_HARDWAR_RES)->getText().text(), "Set HardWar.Res");
    EXPECT_STREQ(Button(GLTestWindow::ID_SET_HARDWAR_RES)->getTipText().text(), "Standard resource file for Hardwar");
}

TEST_F(MainWindowTest, ImportExportTabStartsWithDefaults) {
    OpenWindow();
    // Scale and ambient scale are text fields, so their defaults are compared as the strings they
    // show.
    EXPECT_STREQ(Settings()->ScaleField()->getText().text(), "100");
    EXPECT_STREQ(Settings()->AmbientScaleField()->getText().text(), "0.5");
    EXPECT_FALSE(Settings()->ColourTexturedCheck()->getCheck());
    EXPECT_FALSE(Settings()->ConvertSprsCheck()->getCheck());
    EXPECT_STREQ(Settings()->ConvertSprsCheck()->getText().text(), "Convert SPRs to BMPs automaticallyy");
}

}  // namespace moldrake::testing
