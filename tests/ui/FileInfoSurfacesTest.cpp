// "&File Information": the surface browser, its three point lists and the surfaceMaterial field.
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoSurfacesTest = FileInfoTest;

TEST_F(FileInfoSurfacesTest, ATexturedSurfaceAfterALoad) {
    OpenWithLibraries();
    Show(SampleModel());
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "0");
    EXPECT_EQ(Text(Info()->SurfaceCountLabel()), "Number of Surfaces: 3");
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Unknown: 4660");
    EXPECT_EQ(Text(Info()->SurfaceMaterialField()), "1");
    EXPECT_EQ(Text(Info()->SurfaceMaterialUnknownLabel()), "MaterialUnknown: 9");
    EXPECT_EQ(Text(Info()->SurfaceNormalLabel()), "Normal: (0.00,0.00,1.00)");
    EXPECT_EQ(Text(Info()->SurfaceNumPointsLabel()), "NumPoints: 3");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: -64");  // 0xC0 as a signed byte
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
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 64");
    EXPECT_EQ(Text(Info()->SurfaceUnknownLabel()), "Unknown: 32769");
    EXPECT_EQ(Text(Info()->SurfaceNormalLabel()), "Normal: (-0.50,0.00,0.00)");
    EXPECT_EQ(Items(Info()->SurfaceTexCoordsList()), std::vector<std::string>{"<No TextureCoords>"});
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"3 (31,-32,33)", "4 (41,-42,43)", "5 (51,-52,53)", "77 (no vertex)"}));
    EXPECT_EQ(Info()->SurfaceNormalsList()->getNumItems(), 4);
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
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 64");  // surface 2
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_NEXT);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 64");
    CommandTo(Info(), FileInfoPanel::ID_SURFACE_PREV);
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "1");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: 64");
    Type(Info()->SurfaceIndexField(), "-3");
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "0");
    EXPECT_EQ(Text(Info()->SurfaceFlagsLabel()), "Flags: -64");
    Type(Info()->SurfaceIndexField(), "2");
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()),
              (std::vector<std::string>{"9 (91,-92,93)", "8 (81,-82,83)", "7 (71,-72,73)"}));
}

TEST_F(FileInfoSurfacesTest, SurfaceMaterialFieldStoresTheLowEightBits) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Info()->SurfaceIndexField(), "1");
    struct Case {
        const char* typed;
        int stored;
    } cases[] = {{"", 0}, {"7", 7}, {"300", 44}, {"256", 0}, {"-1", 255}, {"12abc", 12}};
    for (const Case& c : cases) {
        Type(Info()->SurfaceMaterialField(), c.typed);
        EXPECT_EQ(Model().Surfaces[1].Material, c.stored) << "typed " << c.typed;
        EXPECT_EQ(Text(Info()->SurfaceMaterialField()), c.typed);  // the field keeps what was typed
    }
    EXPECT_EQ(Model().Surfaces[0].Material, 1);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));
    EXPECT_EQ(Items(Info()->SurfaceIndicesList()).size(), 4u);

    // The store goes to the surface named by the index field, corrected first.
    Info()->SurfaceIndexField()->setText("9");
    Type(Info()->SurfaceMaterialField(), "5");
    EXPECT_EQ(Text(Info()->SurfaceIndexField()), "2");
    EXPECT_EQ(Model().Surfaces[2].Material, 5);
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
    Type(Info()->SurfaceMaterialField(), "300");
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
    EXPECT_EQ(back.Surfaces[2].Material, 44);
    EXPECT_EQ(back.Header.BoundingBoxMin[2], -99);
    EXPECT_EQ(Text(Info()->BoundsMinField(2)), "-99");
    EXPECT_EQ(Text(Info()->MaterialIdField()), "1");
    EXPECT_EQ(Detail(1), "Colour: 2 (0.00,0.00,0.00)");  // GLASS found in MOTHS.MAT whatever its case
}

}  // namespace moldrake::testing
