// "&File Information": the page, the header, the vertex browser and the bounding-box editor.
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoHeaderTest = FileInfoTest;

TEST_F(FileInfoHeaderTest, BeforeAnyModelTheTabIsDisabledAndShowsZeros) {
    OpenWindow();
    EXPECT_FALSE(Info()->TabItem()->isEnabled());
    EXPECT_EQ(Text(Info()->HeaderLabel(0)), "Version: 0");
    EXPECT_EQ(Text(Info()->HeaderLabel(9)), "Unknown5: 0");
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(Text(Info()->BoundsMinField(axis)), "0");
        EXPECT_EQ(Text(Info()->BoundsMaxField(axis)), "0");
    }
    EXPECT_EQ(Text(Info()->VertexCountLabel()), "Number of Vertices: 0");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (0,0,0)");
    EXPECT_EQ(Text(Info()->VertexIndexField()), "");
    EXPECT_EQ(Text(Info()->SurfaceCountLabel()), "NumSurfaces: 0");
    EXPECT_EQ(Text(Info()->MaterialUnknownLabel()), "Unknown:");
    EXPECT_EQ(Detail(7), "materialDiffuse2: ");
    // The widgets as built: field widths, list heights, who gets the messages.
    // Wide enough for every value they can hold (vertex 65534, a box coordinate of -32768).
    EXPECT_EQ(Info()->VertexIndexField()->getNumColumns(), 5);
    EXPECT_EQ(Info()->BoundsMaxField(2)->getNumColumns(), 6);
    // Typing in a box field is an unsaved edit of the model.
    EXPECT_EQ(Info()->BoundsMaxField(2)->getTarget(), Info());
    // Lists show at least three rows, and more in a bigger window (they fill the height).
    EXPECT_EQ(Info()->MaterialList()->getNumVisible(), 3);
    EXPECT_EQ(Info()->SurfaceTexCoordsList()->getNumVisible(), 3);
    EXPECT_TRUE(Info()->SurfaceTexCoordsList()->getLayoutHints() & LAYOUT_FILL_Y);
    EXPECT_EQ(Info()->SurfaceNormalsList()->getSelector(), FXSelector(FileInfoPanel::ID_INFO_LIST));
    EXPECT_EQ(Info()->MaterialIdField()->getSelector(), FXSelector(FileInfoPanel::ID_MATERIAL_ID));
}

TEST_F(FileInfoHeaderTest, ThePageFitsTheWindowAtItsStartingSize) {
    OpenWithLibraries();
    Show(SampleModel());
    Window->TabBook()->setCurrent(1);
    Window->layout();
    Refresh();
    ASSERT_EQ(Window->getHeight(), 600);
    auto* page = dynamic_cast<FXComposite*>(Info()->TabItem()->getNext());
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->getDefaultHeight(), page->getHeight());
    EXPECT_LE(page->getDefaultWidth(), page->getWidth());
    // The rows that fill height keep their size: the surfaceMaterial field and the ID field show.
    EXPECT_GE(Info()->SurfaceMaterialField()->getParent()->getHeight(),
              Info()->SurfaceMaterialField()->getParent()->getDefaultHeight());
    EXPECT_GE(Info()->MaterialIdField()->getParent()->getHeight(), Info()->MaterialIdField()->getParent()->getDefaultHeight());
    // The last rows of the two columns end inside the page.
    FXint x = 0, y = 0;
    Info()->SurfaceNormalsList()->translateCoordinatesTo(x, y, page, 0, Info()->SurfaceNormalsList()->getHeight());
    EXPECT_LE(y, page->getHeight());
    Info()->HeaderLabel(9)->translateCoordinatesTo(x, y, page, 0, Info()->HeaderLabel(9)->getHeight());
    FXint materialsTop = 0;
    Info()->MaterialList()->translateCoordinatesTo(x, materialsTop, page, 0, 0);
    EXPECT_LT(y, materialsTop);  // "Unknown5" is not covered by the material table
}

TEST_F(FileInfoHeaderTest, ALoadShowsTheHeaderVertexZeroAndEnablesTheTab) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Header.BoundingBoxMin[1] = -300;
    model.Header.BoundingBoxMax[2] = 400;
    Show(model);
    EXPECT_TRUE(Info()->TabItem()->isEnabled());
    const char* expected[10] = {"Version: 12",     "Unknown1: 65535", "Unknown2: 0",      "Unknown3: 0",
                                "FileSize: -7",    "Unknown4: 0",     "PointsOffset: 0",  "FacesOffset: 0",
                                "MaterialOffset: 0", "Unknown5: 123456"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(Info()->HeaderLabel(i)), expected[i]);
    EXPECT_EQ(Text(Info()->BoundsMinField(1)), "-300");
    EXPECT_EQ(Text(Info()->BoundsMaxField(2)), "400");
    EXPECT_EQ(Text(Info()->VertexIndexField()), "0");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (1,-2,3)");
    EXPECT_EQ(Text(Info()->VertexCountLabel()), "Number of Vertices: 10");
}

// The field and the coordinates shown always agree: a corrected index is the vertex shown.
TEST_F(FileInfoHeaderTest, VertexBrowserShowsTheCorrectedIndex) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Info()->VertexIndexField(), "4");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (41,-42,43)");

    Type(Info()->VertexIndexField(), "-5");
    EXPECT_EQ(Text(Info()->VertexIndexField()), "0");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (1,-2,3)");

    Type(Info()->VertexIndexField(), "999");
    EXPECT_EQ(Text(Info()->VertexIndexField()), "9");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (91,-92,93)");

    CommandTo(Info(), FileInfoPanel::ID_VERTEX_NEXT);  // to 10 and back to 9
    EXPECT_EQ(Text(Info()->VertexIndexField()), "9");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (91,-92,93)");

    CommandTo(Info(), FileInfoPanel::ID_VERTEX_PREV);
    EXPECT_EQ(Text(Info()->VertexIndexField()), "8");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (81,-82,83)");

    Type(Info()->VertexIndexField(), "0");
    CommandTo(Info(), FileInfoPanel::ID_VERTEX_PREV);  // at 0 it stays and shows vertex 0 again
    EXPECT_EQ(Text(Info()->VertexIndexField()), "0");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (1,-2,3)");
    CommandTo(Info(), FileInfoPanel::ID_VERTEX_NEXT);
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (11,-12,13)");

    Type(Info()->VertexIndexField(), "");  // an empty field changes nothing
    CommandTo(Info(), FileInfoPanel::ID_VERTEX_NEXT);
    EXPECT_EQ(Text(Info()->VertexIndexField()), "");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (11,-12,13)");
}

TEST_F(FileInfoHeaderTest, VertexDisplayByStride) {
    OpenWithLibraries();
    struct Case {
        uint16_t stride;
        const char* shown;
    } cases[] = {
        {6, " = (31,32,33)\n (34,35,36)"},  // position, then the three extra words
        {4, " = (31,32,33)"},
        {5, " = (31,32,33)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stride);
        std::vector<int16_t> words;
        for (int v = 0; v < 5; ++v)
            for (int w = 0; w < c.stride; ++w) words.push_back(int16_t(10 * v + w + 1));
        ShpModel model;
        SetVertices(model, c.stride, words);
        Show(model);
        Type(Info()->VertexIndexField(), "3");
        EXPECT_EQ(Text(Info()->VertexCoordsLabel()), c.shown);
        EXPECT_EQ(Text(Info()->VertexCountLabel()), "Number of Vertices: 5");
    }
}

TEST_F(FileInfoHeaderTest, AVertexArrayShorterThanItsCountIsNotReadBeyond) {
    OpenWithLibraries();
    ShpModel model;
    SetVertices(model, 3, {1, 2, 3, 4, 5, 6});
    model.NumVertices = 50;  // as a forged file might claim
    Show(model);
    Type(Info()->VertexIndexField(), "1");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (4,5,6)");
    Type(Info()->VertexIndexField(), "40");
    EXPECT_EQ(Text(Info()->VertexCoordsLabel()), " = (no vertex)");
}

TEST_F(FileInfoHeaderTest, CalculateFindsTheBoxAndShowsItAtOnce) {
    OpenWithLibraries();
    struct Case {
        std::vector<int16_t> words;
        std::vector<std::string> min, max;
    } cases[] = {
        {{1, 2, 3, -4, 5, -6}, {"-4", "2", "-6"}, {"1", "5", "3"}},
        // -32768 never exceeds the starting maximum -32767.
        {{-32768, 0, 0}, {"-32768", "0", "0"}, {"-32767", "0", "0"}},
    };
    for (const Case& c : cases) {
        ShpModel model;
        SetVertices(model, 3, c.words);
        Show(model);
        Info()->BoundsMinField(0)->setText("777");  // edits are discarded by "&Calculate"
        CommandTo(Info(), FileInfoPanel::ID_CALCULATE);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(Text(Info()->BoundsMinField(axis)), c.min[size_t(axis)]);
            EXPECT_EQ(Text(Info()->BoundsMaxField(axis)), c.max[size_t(axis)]);
            EXPECT_EQ(std::to_string(Model().Header.BoundingBoxMin[axis]), c.min[size_t(axis)]);
            EXPECT_EQ(std::to_string(Model().Header.BoundingBoxMax[axis]), c.max[size_t(axis)]);
        }
    }
}

TEST_F(FileInfoHeaderTest, CalculateWithoutVerticesChangesNothing) {
    OpenWithLibraries();
    ShpModel model;
    model.Header.BoundingBoxMax[0] = 9;
    Show(model);
    Info()->BoundsMinField(0)->setText("12");
    CommandTo(Info(), FileInfoPanel::ID_CALCULATE);
    EXPECT_EQ(Text(Info()->BoundsMinField(0)), "12");
    EXPECT_EQ(Text(Info()->BoundsMaxField(0)), "9");
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], 0);
    EXPECT_EQ(Model().Header.BoundingBoxMax[0], 9);
}

TEST_F(FileInfoHeaderTest, TheTypedBoxIsAnEditAndIsSavedAsNumbers) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Info()->BoundsMaxField(0), "12abc");
    Type(Info()->BoundsMaxField(1), "abc");
    Type(Info()->BoundsMaxField(2), "  -70000");
    Type(Info()->BoundsMinField(0), "+5");
    // What is typed is the model's box at once (an edit that Undo takes back), not only at a save.
    EXPECT_EQ(Model().Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(Text(Info()->BoundsMaxField(0)), "12abc") << "the field keeps what was typed";
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));

    ChooseFile("");  // a cancelled save changes nothing
    Command(GLTestWindow::ID_SAVE_SHP);
    EXPECT_EQ(Model().Header.BoundingBoxMax[0], 12);
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));

    ChooseFile(Path("BOX.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP);
    EXPECT_EQ(Model().Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(Model().Header.BoundingBoxMax[1], 0);
    EXPECT_EQ(Model().Header.BoundingBoxMax[2], -70000);
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], 5);

    ShpModel back;
    ASSERT_TRUE(back.Load(Path("BOX.SHP"))) << back.ShpLoadError;
    EXPECT_EQ(back.Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(back.Header.BoundingBoxMax[1], 0);
    EXPECT_EQ(back.Header.BoundingBoxMax[2], -70000);
    EXPECT_EQ(back.Header.BoundingBoxMin[0], 5);
}

// A box field committed with text that holds no coordinate is refused: the user is told why, the
// box keeps what it had before the typing, and the field shows it. What is taken shows as the
// number the model holds.
TEST_F(FileInfoHeaderTest, ABoxFieldRefusesTextThatHoldsNoCoordinate) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Header.BoundingBoxMax[1] = 300;
    model.Header.BoundingBoxMax[2] = 400;
    Show(model);
    struct Case {
        std::vector<std::string> keys;  // the texts the field holds key by key; the last one committed
        std::string why;
    } cases[] = {
        {{"abc"}, "Bounding box: Max y keeps 300: \"abc\" is not a number."},
        {{"7", "7x", "", "-"}, "Bounding box: Max y keeps 300: \"-\" is not a number."},
        {{"9", ""}, "Bounding box: Max y keeps 300: the field holds no number."},
        {{"99999999999"}, "Bounding box: Max y keeps 300: 99999999999 is beyond what the header holds "
                          "(-2147483648 to 2147483647)."},
    };
    for (const Case& c : cases) {
        Messages.clear();
        for (size_t k = 0; k < c.keys.size(); ++k) Type(Info()->BoundsMaxField(1), c.keys[k], k + 1 == c.keys.size());
        ASSERT_EQ(Messages.size(), 1u) << c.keys.back();
        EXPECT_EQ(OneLine(Messages[0]), c.why);
        EXPECT_EQ(Model().Header.BoundingBoxMax[1], 300);
        EXPECT_EQ(Text(Info()->BoundsMaxField(1)), "300");
        EXPECT_FALSE(Doc().CanUndo()) << "a refused run leaves no step";
    }
    Messages.clear();
    Type(Info()->BoundsMaxField(1), "12abc", true);
    EXPECT_EQ(Model().Header.BoundingBoxMax[1], 12);
    EXPECT_EQ(Text(Info()->BoundsMaxField(1)), "12");
    EXPECT_TRUE(Messages.empty());

    // Saved while a field holds no number (typed, not committed): refused the same way, and the
    // file holds the box the model holds.
    Type(Info()->BoundsMaxField(2), "none");
    ChooseFile(Path("BOX.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(OneLine(Messages[0]), "Bounding box: Max z keeps 400: \"none\" is not a number.");
    EXPECT_EQ(Text(Info()->BoundsMaxField(2)), "400");
    ShpModel back;
    ASSERT_TRUE(back.Load(Path("BOX.SHP"))) << back.ShpLoadError;
    EXPECT_EQ(back.Header.BoundingBoxMax[1], 12);
    EXPECT_EQ(back.Header.BoundingBoxMax[2], 400);
}

}  // namespace moldrake::testing
