// "&File Information": the surface browser, its three point lists and the surfaceMaterial field.
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoSurfacesTest = FileInfoTest;

TEST_F(FileInfoSurfacesTest, ATexturedSurfaceAfterALoad) {
    OpenWithLibraries();
    Show(SampleModel());
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "0");
    EXPECT_EQ(Text(Info()->SurfaceCountLabel()), "Number of Surfaces: 3");
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Kind: 0x1234 (z-fighting)");
    EXPECT_EQ(Text(Info()->SurfaceMaterialField()), "1: HULL");
    EXPECT_EQ(Text(Info()->SurfaceMaterialUnknownLabel()), "MaterialUnknown: 9");
    EXPECT_EQ(Text(Info()->SurfaceNormalLabel()), "Normal: (0.00,0.00,1.00)");
    EXPECT_EQ(Text(Info()->SurfaceNumPointsLabel()), "NumPoints: 3");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0xC0 (textured, coloured)");
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"0 (1,-2,3)", "1 (11,-12,13)", "2 (21,-22,23)"}));
    EXPECT_EQ(Items(Info()->SurfaceTexCoordsList()), (std::vector<std::string>{"(0,-50)", "(100,-50)", "(200,-50)"}));
    EXPECT_EQ(Items(Info()->SurfaceNormalsList()),
              (std::vector<std::string>{"(0,0,16384)", "(1,-1,16384)", "(2,-2,16384)"}));
}

TEST_F(FileInfoSurfacesTest, APlainSurfaceWithAnIndexThatNamesNoVertex) {
    OpenWithLibraries();
    Show(SampleModel());
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "1");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0x40 (coloured)");
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Kind: 0x8001");
    EXPECT_EQ(Text(Info()->SurfaceNormalLabel()), "Normal: (-0.50,0.00,0.00)");
    EXPECT_EQ(Items(Info()->SurfaceTexCoordsList()), std::vector<std::string>{"<No TextureCoords>"});
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"3 (31,-32,33)", "4 (41,-42,43)", "5 (51,-52,53)", "77 (no vertex)"}));
    EXPECT_EQ(Info()->SurfaceNormalsList()->getNumItems(), 4);
}

// Flags are a byte: shown unsigned, in hexadecimal, with what the value means (the same number
// "moldrake-cli info" gives, 192 for 0xC0), and never wider than the surfaces column.
TEST_F(FileInfoSurfacesTest, FlagsShowUnsignedInHexadecimalWithTheirMeaning) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetSurfaces(model, {Surface(0xC0, {0, 1, 2}), Surface(0x40, {0, 1, 2}), Surface(0x80, {0, 1, 2})});
    Show(model);
    const char* shown[3] = {"Flags: 0xC0 (textured, coloured)", "Flags: 0x40 (coloured)", "Flags: 0x80 (coloured)"};
    for (int s = 0; s < 3; ++s) {
        Type(Info()->SurfaceIndexField(), std::to_string(s));
        EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), shown[s]);
    }
    Type(Info()->SurfaceIndexField(), "0");
    Window->TabBook()->setCurrent(1);
    Refresh();
    LayOut();
    FXLabel* flags = Info()->SurfaceFlagsLabel();
    EXPECT_GE(flags->getWidth(), flags->getDefaultWidth()) << "the label is cut";
}

TEST_F(FileInfoSurfacesTest, ListsShorterThanNumPointsAreNotReadBeyond) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    ShpSurface& s = model.Surfaces[0];
    s.NumPoints = 200;  // the arrays hold 3 points
    s.TextureCoords.resize(3);
    Show(model);
    EXPECT_EQ(Info()->SurfaceIndicesList()->getNumItems(), 3);
    EXPECT_EQ(Items(Info()->SurfaceTexCoordsList()), std::vector<std::string>{"(0,-50)"});
    EXPECT_EQ(Info()->SurfaceNormalsList()->getNumItems(), 3);
    EXPECT_EQ(Text(Info()->SurfaceNumPointsLabel()), "NumPoints: 200");
}

// The field and the surface shown always agree: a corrected index is the surface shown.
TEST_F(FileInfoSurfacesTest, SurfaceBrowserShowsTheCorrectedIndex) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Info()->SurfaceIndexField(), "7");
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0x40 (coloured)");  // surface 2
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0x40 (coloured)");
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_PREV);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "1");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0x40 (coloured)");
    Type(Info()->SurfaceIndexField(), "-3");
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "0");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 0xC0 (textured, coloured)");
    Type(Info()->SurfaceIndexField(), "2");
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"9 (91,-92,93)", "8 (81,-82,83)", "7 (71,-72,73)"}));
}

// The field takes the IDs of the material table (1 to 4 here): each key that makes the text one of
// them stores it; text on its way to one stores nothing.
TEST_F(FileInfoSurfacesTest, SurfaceMaterialFieldStoresTheIdsOfTheTable) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Info()->SurfaceIndexField(), "1");
    ASSERT_EQ(Model().Surfaces[1].Material, 2);
    struct Case {
        const char* typed;
        int stored;
    } cases[] = {{"", 2}, {"4", 4}, {"300", 4}, {"-", 4}, {"-1", 4}, {"3abc", 3}, {"9", 3}, {"1", 1}};
    for (const Case& c : cases) {
        Type(Info()->SurfaceMaterialField(), c.typed);
        EXPECT_EQ(Model().Surfaces[1].Material, c.stored) << "typed " << c.typed;
        EXPECT_EQ(Text(Info()->SurfaceMaterialField()), c.typed);  // the field keeps what is typed
    }
    EXPECT_TRUE(Messages.empty()) << "nothing is said while typing";
    EXPECT_EQ(Model().Surfaces[0].Material, 1);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()).size(), 4u);
    Type(Info()->SurfaceMaterialField(), "2abc", true);  // committed: shown as the ID stored
    EXPECT_EQ(Model().Surfaces[1].Material, 2);
    EXPECT_EQ(Text(Info()->SurfaceMaterialField()), "2: SHARED");

    // The store goes to the surface named by the index field, corrected first.
    Info()->SurfaceIndexField()->setText("9");
    Type(Info()->SurfaceMaterialField(), "4");
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Model().Surfaces[2].Material, 4);
}

// A value committed that is no material of the table is refused: the user is told why, the
// surface keeps the material it had before the typing, and the field shows it.
TEST_F(FileInfoSurfacesTest, SurfaceMaterialThatIsNoIdOfTheTableIsRefused) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    SetMaterials(model, {Entry("HULL", 1), Entry("SHARED", 2), Entry("A", 3), Entry("B", 4), Entry("C", 5)});
    Show(model);
    Type(Info()->SurfaceIndexField(), "1");
    struct Case {
        const char* typed;
        const char* why;
    } cases[] = {
        {"9", "Surface material: Surface 1 keeps material 2: no entry of the material table has the ID 9 "
              "(its IDs are 1, 2, 3, 4 and 5)."},
        {"-5", "Surface material: Surface 1 keeps material 2: -5 is not an ID (IDs go from 0 to 255)."},
        {"abc", "Surface material: Surface 1 keeps material 2: \"abc\" is not a number."},
        {"", "Surface material: Surface 1 keeps material 2: the field holds no number."},
    };
    for (const Case& c : cases) {
        Messages.clear();
        Type(Info()->SurfaceMaterialField(), "5");  // a value of the table on the way
        Type(Info()->SurfaceMaterialField(), c.typed, true);
        ASSERT_EQ(Messages.size(), 1u) << c.typed;
        EXPECT_EQ(OneLine(Messages[0]), c.why);
        EXPECT_EQ(MessageKinds[0], MessageKind::Failure);
        EXPECT_EQ(Model().Surfaces[1].Material, 2) << c.typed;
        EXPECT_EQ(Text(Info()->SurfaceMaterialField()), "2: SHARED") << c.typed;
        EXPECT_FALSE(Doc().CanUndo()) << "a refused run leaves no step";
        EXPECT_FALSE(Doc().IsModified(DocumentFile::Model));
    }
    // An empty table takes no material at all.
    SetMaterials(model, {});
    Show(model);
    Messages.clear();
    Type(Info()->SurfaceMaterialField(), "0", true);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("the material table has no entries"), std::string::npos) << Messages[0];
    EXPECT_EQ(Model().Surfaces[0].Material, 1);
}

TEST_F(FileInfoSurfacesTest, EditsInTheTabAreSavedAndLoadBack) {
    OpenWithLibraries();
    Show(SampleModel());
    // Material table: an ID, a replaced and an added entry, one removed.
    Materials()->setCurrentItem(1);
    Type(Info()->MaterialIdField(), "42", true);
    Materials()->setCurrentItem(0);
    PickInSelector(PadMaterialName("glass"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REPLACE);
    PickInSelector(PadMaterialName("road"));
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_ADD);
    Materials()->setCurrentItem(2);
    CommandTo(Info(), FileInfoPanel::ID_MATERIAL_REMOVE);
    // A surface's material and the box.
    Type(Info()->SurfaceIndexField(), "2");
    Type(Info()->SurfaceMaterialField(), "42");  // the ID given above
    Type(Info()->BoundsMinField(2), "-99");

    ChooseFile(Path("EDITED.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP);
    EXPECT_TRUE(Messages.empty());

    Show(ShpModel());  // something else in between
    ChooseFile(Path("EDITED.SHP"));
    Command(GLTestWindow::ID_LOAD_SHP);
    const ShpModel& back = Model();
    ASSERT_EQ(back.NumMaterials, 4);
    EXPECT_EQ(Items(Materials()), (std::vector<std::string>{PadMaterialName("GLASS"), PadMaterialName("SHARED"),
                                                            PadMaterialName("ENGINE"), PadMaterialName("ROAD")}));
    EXPECT_EQ(back.Materials[0].ID, 1);
    EXPECT_EQ(back.Materials[1].ID, 42);
    EXPECT_EQ(back.Materials[3].ID, 0);
    EXPECT_EQ(back.Surfaces[2].Material, 42);
    EXPECT_EQ(back.Header.BoundingBoxMin[2], -99);
    EXPECT_EQ(Text(Info()->BoundsMinField(2)), "-99");
    EXPECT_EQ(Text(Info()->MaterialIdField()), "1");
    EXPECT_EQ(Detail(1), "Colour: 2 (0.00,0.00,0.00)");  // GLASS found in MOTHS.MAT whatever its case
}

}  // namespace moldrake::testing
