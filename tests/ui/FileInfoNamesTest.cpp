// "&File Information" in names, not numbers: the material drop-down, the kind word, the palette
// swatches, the texture's picture, the surfaces that use an entry, and type-ahead in the lists.
#include <fxkeys.h>

#include "resources/SprImage.h"
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoNamesTest = FileInfoTest;

// The drop-down offers the table's entries as "ID: NAME"; a choice is one undo step, and the
// offer follows the table.
TEST_F(FileInfoNamesTest, ASurfacesMaterialIsChosenFromTheTableAsOneStep) {
    OpenWithLibraries();
    Show(SampleModel());
    FXComboBox* box = Info()->SurfaceMaterialField();
    std::vector<std::string> choices;
    for (int i = 0; i < box->getNumItems(); ++i) choices.push_back(box->getItemText(i).text());
    EXPECT_EQ(choices, (std::vector<std::string>{"1: HULL", "2: SHARED", "3: NOWHERE", "4: ENGINE"}));
    EXPECT_EQ(Text(box), "1: HULL");

    Choose(box, 3);
    EXPECT_EQ(Model().Surfaces[0].Material, 4);
    EXPECT_EQ(Text(box), "4: ENGINE");
    Choose(box, 1);
    EXPECT_EQ(Model().Surfaces[0].Material, 2);
    Doc().Undo();
    EXPECT_EQ(Model().Surfaces[0].Material, 4) << "each choice is a step of its own";
    EXPECT_EQ(Text(box), "4: ENGINE");
    Doc().Undo();
    EXPECT_EQ(Model().Surfaces[0].Material, 1);
    EXPECT_FALSE(Doc().CanUndo());

    Materials()->setCurrentItem(2);  // NOWHERE: no surface uses it, so no question
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    EXPECT_EQ(box->getNumItems(), 3);
    EXPECT_EQ(std::string(box->getItemText(2).text()), "4: ENGINE");
    ShpModel orphan = SampleModel();
    orphan.Surfaces[0].Material = 9;
    Show(orphan);
    EXPECT_EQ(Text(box), "9: (not in the table)");
}

// In a Version 14 file the kind word chooses the record's layout; bit 2 hides the surface
// unless "View ZFighting Polys" is on.
TEST_F(FileInfoNamesTest, TheKindWordIsShownWithItsMeaning) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Header.Version = 14;
    model.Surfaces[0].Unknown = 0x8000;
    model.Surfaces[1].Unknown = 0x4004;
    Show(model);
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Kind: 0x8000 (quad, textured)");
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Kind: 0x4004 (quad, coloured, z-fighting)");
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Kind: 0x0000 (generic)");
    Window->TabBook()->setCurrent(1);
    Refresh();
    LayOut();
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_PREV);
    LayOut();
    FXLabel* kind = Info()->SurfaceUnknownLabel();
    EXPECT_GE(kind->getWidth(), kind->getDefaultWidth()) << "the label is cut";
}

// Colour and the ambient colour's index (Unknown) are palette indices: each has a swatch of its
// colour, and none when the palette has no such colour or no library has the material.
TEST_F(FileInfoNamesTest, PaletteIndicesHaveSwatchesOfTheirColours) {
    OpenWithLibraries();
    Show(SampleModel());  // entry 0: HULL, Colour 5 = (63, 32, 0), Unknown 7 = black
    Window->TabBook()->setCurrent(1);
    Refresh();
    LayOut();
    FXFrame* colour = Info()->MaterialSwatch(1);
    FXFrame* ambient = Info()->MaterialSwatch(2);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(Info()->MaterialSwatch(0), nullptr);
    EXPECT_TRUE(colour->shown());
    EXPECT_EQ(colour->getBackColor(), FXRGB(252, 128, 0));
    EXPECT_TRUE(ambient->shown());
    EXPECT_EQ(ambient->getBackColor(), FXRGB(0, 0, 0));
    EXPECT_GT(colour->getWidth(), 0);
    EXPECT_GE(colour->getX(), Info()->MaterialDetailLabel(1)->getX() + Info()->MaterialDetailLabel(1)->getWidth())
        << "beside its number";

    struct Case {
        int entry;
        bool shown;
    } cases[] = {{3, false} /* ENGINE: Colour 200, beyond the 8 colours */, {2, false} /* in no library */,
                 {1, true} /* SHARED: Colour 1 */};
    for (const Case& c : cases) {
        Materials()->setCurrentItem(c.entry);
        CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
        EXPECT_EQ(colour->shown(), c.shown != 0) << c.entry;
    }
}

// The texture of the entry shown: its pixels in the palette, see-through parts over the
// checkerboard; nothing for a material without a texture file that can be read.
TEST_F(FileInfoNamesTest, TheTextureOfTheEntryShownIsAPicture) {
    OpenWithLibraries();
    // HULL.SPR, 2 x 2: a top row of colour 5, a bottom row see-through.
    Bytes alpha{255, 255, 0, 0};
    Diagnostics diag;
    ASSERT_TRUE(WriteSpr(Path("HULL.SPR"), 2, 2, Bytes{5, 5, 5, 5}, &alpha, nullptr, diag)) << diag.Error;
    Show(SampleModel());
    Window->TabBook()->setCurrent(1);
    Refresh();
    TexturePicture* picture = Info()->MaterialTexture();
    ASSERT_NE(picture->Picture(), nullptr);
    FXImage* image = picture->Picture();
    EXPECT_EQ(image->getWidth(), 48);
    EXPECT_EQ(image->getHeight(), 48);
    EXPECT_EQ(image->getPixel(5, 5), FXRGB(252, 128, 0));
    EXPECT_EQ(image->getPixel(2, 30), FXRGB(0x99, 0x99, 0x99));  // the checkerboard's squares
    EXPECT_EQ(image->getPixel(10, 30), FXRGB(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(picture->getImage(), image);
    EXPECT_TRUE(picture->shown());
    EXPECT_GT(picture->getWidth(), 0);

    Materials()->setCurrentItem(3);  // ENGINE: ENG.SPR is nowhere
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    EXPECT_EQ(picture->Picture(), nullptr);
    EXPECT_EQ(picture->getImage(), nullptr);
}

// The surfaces that use the entry shown are listed; choosing one shows it.
TEST_F(FileInfoNamesTest, TheSurfacesThatUseAMaterialAreOneChoiceAway) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Surfaces[2].Material = 2;
    Show(model);
    Materials()->setCurrentItem(1);  // SHARED
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    FXListBox* users = Info()->MaterialUsersBox();
    EXPECT_EQ(Text(Info()->MaterialUsersLabel()), "Used by 2 surfaces:");
    ASSERT_EQ(users->getNumItems(), 2);
    EXPECT_EQ(std::string(users->getItemText(1).text()), "Surface 2");
    EXPECT_TRUE(users->isEnabled());
    users->setCurrentItem(1);
    SendTo(Info(), users, SEL_COMMAND, FileInfoPanel::ID_MATERIAL_USERS, (void*)(FXival)1);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"9 (91,-92,93)", "8 (81,-82,83)", "7 (71,-72,73)"}));

    // An edit of a surface's material changes the list of the entry shown.
    Type(Info()->SurfaceIndexField(), "0");
    Type(Info()->SurfaceMaterialField(), "2", true);
    EXPECT_EQ(Text(Info()->MaterialUsersLabel()), "Used by 3 surfaces:");
    Materials()->setCurrentItem(2);  // NOWHERE
    CommandTo(Info(), FileInfoPanel::ID_INFO_LIST, Materials());
    EXPECT_EQ(Text(Info()->MaterialUsersLabel()), "Used by no surface");
    EXPECT_EQ(users->getNumItems(), 0);
    EXPECT_FALSE(users->isEnabled());
}

// Letters typed in a list select the next item starting with them and show it as a click does;
// other keys stay the list's own.
TEST_F(FileInfoNamesTest, LettersTypedInAListSelectTheNextItemStartingWithThem) {
    OpenWithLibraries();
    Show(SampleModel());  // HULL, SHARED, NOWHERE, ENGINE
    FXList* list = Materials();
    Key(list, 's', "s", 1000);
    EXPECT_EQ(list->getCurrentItem(), 1);
    EXPECT_TRUE(list->isItemSelected(1));
    EXPECT_EQ(Text(Info()->MaterialIdField()), "2") << "shown as a click shows it";
    Key(list, 'h', "h", 1100);  // "sh": still SHARED
    EXPECT_EQ(list->getCurrentItem(), 1);
    Key(list, 'e', "e", 5000);  // a new run
    EXPECT_EQ(list->getCurrentItem(), 3);
    EXPECT_EQ(Text(Info()->MaterialIdField()), "4");
    Key(list, 'x', "x", 9000);  // nothing starts with it: nothing moves
    EXPECT_EQ(list->getCurrentItem(), 3);
    Key(list, KEY_Up, "", 9100);  // the list's own key
    EXPECT_EQ(list->getCurrentItem(), 2);

    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);  // surface 1: 3, 4, 5, 77
    FXList* indices = Info()->SurfaceIndicesList();
    Key(indices, '7', "7", 20000);
    EXPECT_EQ(indices->getCurrentItem(), 3);
}

}  // namespace moldrake::testing
