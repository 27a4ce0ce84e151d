#include "ui/GuiHarness.h"

namespace moldrake::testing {

using MainWindowTest = GuiTest;

TEST_F(MainWindowTest, OpensWithTitleSizeTabsAndCommandPanel) {
    OpenWindow();
    EXPECT_STREQ(Window->getTitle().text(), "Moldrake v0.04");
    EXPECT_EQ(Window->getWidth(), 800);
    EXPECT_EQ(Window->getHeight(), 600);
    EXPECT_EQ(Window->TabBook->getCurrent(), 0);
    EXPECT_STREQ(Window->ViewTab->getText().text(), "3d View");
    EXPECT_STREQ(Window->FileInfoTab->getText().text(), "File Information");
    EXPECT_STREQ(Window->MaterialsTab->getText().text(), "Materials");
    EXPECT_STREQ(Window->SettingsTab->getText().text(), "Import/Export Settings");
    EXPECT_FALSE(Window->FileInfoTab->isEnabled());
    EXPECT_FALSE(Window->MaterialsTab->isEnabled());
    EXPECT_TRUE(Window->SettingsTab->isEnabled());
    EXPECT_FALSE(Window->LoadShpButton->isEnabled());
    EXPECT_TRUE(Window->SaveShpButton->isEnabled());
    EXPECT_TRUE(Window->LoadObjButton->isEnabled());
    EXPECT_TRUE(Window->SaveObjButton->isEnabled());
    EXPECT_STREQ(Window->LoadShpButton->getText().text(), "Load SHP");  // "&" marks the accelerator
    EXPECT_STREQ(Window->SetHardWarButton->getText().text(), "Set HardWar.Res");
    EXPECT_STREQ(Window->SetHardWarButton->getTipText().text(), "Standard resource file for Hardwar");
}

TEST_F(MainWindowTest, IdentifiersCountFromTheToolkitBase) {
    EXPECT_EQ(GLTestWindow::ID_CANVAS, FXMainWindow::ID_LAST);
    EXPECT_EQ(GLTestWindow::ID_LOAD_SHP - GLTestWindow::ID_CANVAS, 62 - 55);
    EXPECT_EQ(GLTestWindow::ID_ZOOM - GLTestWindow::ID_CANVAS, 76 - 55);
    EXPECT_EQ(GLTestWindow::ID_MATERIAL_FIELD - GLTestWindow::ID_CANVAS, 99 - 55);
    EXPECT_EQ(GLTestWindow::ID_MATERIAL_SLIDER - GLTestWindow::ID_CANVAS, 101 - 55);
}

TEST_F(MainWindowTest, ImportExportTabStartsWithDefaults) {
    OpenWindow();
    EXPECT_STREQ(Window->ScaleField->getText().text(), "100");
    EXPECT_STREQ(Window->AmbientScaleField->getText().text(), "0.5");
    EXPECT_FALSE(Window->ColourTexturedCheck->getCheck());
    EXPECT_FALSE(Window->ConvertSprsCheck->getCheck());
    EXPECT_STREQ(Window->ConvertSprsCheck->getText().text(), "Convert SPRs to BMPs automaticallyy");
}

}  // namespace moldrake::testing
