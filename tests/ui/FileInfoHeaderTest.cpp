// "&File Information": the page, the header, the vertex browser and the bounding-box editor.
#include "ui/FileInfoFixture.h"

namespace moldrake::testing {

using FileInfoHeaderTest = FileInfoTest;

TEST_F(FileInfoHeaderTest, BeforeAnyModelTheTabIsDisabledAndShowsZeros) {
    OpenWindow();
    EXPECT_FALSE(Window->FileInfoTab->isEnabled());
    EXPECT_EQ(Text(Window->HeaderLabels[0]), "Version: 0");
    EXPECT_EQ(Text(Window->HeaderLabels[9]), "Unknown5: 0");
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(Text(Window->BoundsMinFields[axis]), "0");
        EXPECT_EQ(Text(Window->BoundsMaxFields[axis]), "0");
    }
    EXPECT_EQ(Text(Window->VertexCountLabel), "Number of Vertices: 0");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (0,0,0)");
    EXPECT_EQ(Text(Window->VertexIndexField), "");
    EXPECT_EQ(Text(Window->SurfaceCountLabel), "NumSurfaces: 0");
    EXPECT_EQ(Text(Window->MaterialUnknownLabel), "Unknown:");
    EXPECT_EQ(Detail(7), "materialDiffuse2: ");
    // The widgets as built: field widths, list heights, who gets the messages.
    // Wide enough for every value they can hold (vertex 65534, a box coordinate of -32768).
    EXPECT_EQ(Window->VertexIndexField->getNumColumns(), 5);
    EXPECT_EQ(Window->BoundsMaxFields[2]->getNumColumns(), 6);
    // Typing in a box field is an unsaved edit of the model.
    EXPECT_EQ(Window->BoundsMaxFields[2]->getTarget(), Window);
    EXPECT_EQ(Window->MaterialList->getNumVisible(), 15);
    EXPECT_EQ(Window->SurfaceTexCoordsList->getNumVisible(), 4);
    EXPECT_EQ(Window->SurfaceNormalsList->getSelector(), FXSelector(GLTestWindow::ID_INFO_LIST));
    EXPECT_EQ(Window->MaterialIdField->getSelector(), FXSelector(GLTestWindow::ID_MATERIAL_ID));
}

TEST_F(FileInfoHeaderTest, ThePageFitsTheWindowAtItsStartingSize) {
    OpenWithLibraries();
    Show(SampleModel());
    Window->TabBook->setCurrent(1);
    Window->layout();
    Refresh();
    ASSERT_EQ(Window->getHeight(), 600);
    auto* page = dynamic_cast<FXComposite*>(Window->FileInfoTab->getNext());
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->getDefaultHeight(), page->getHeight());
    EXPECT_LE(page->getDefaultWidth(), page->getWidth());
    // The rows that fill height keep their size: the surfaceMaterial field and the ID field show.
    EXPECT_GE(Window->SurfaceMaterialField->getParent()->getHeight(),
              Window->SurfaceMaterialField->getParent()->getDefaultHeight());
    EXPECT_GE(Window->MaterialIdField->getParent()->getHeight(), Window->MaterialIdField->getParent()->getDefaultHeight());
    // The last rows of the two columns end inside the page.
    FXint x = 0, y = 0;
    Window->SurfaceNormalsList->translateCoordinatesTo(x, y, page, 0, Window->SurfaceNormalsList->getHeight());
    EXPECT_LE(y, page->getHeight());
    Window->HeaderLabels[9]->translateCoordinatesTo(x, y, page, 0, Window->HeaderLabels[9]->getHeight());
    FXint materialsTop = 0;
    Window->MaterialList->translateCoordinatesTo(x, materialsTop, page, 0, 0);
    EXPECT_LT(y, materialsTop);  // "Unknown5" is not covered by the material table
}

TEST_F(FileInfoHeaderTest, ALoadShowsTheHeaderVertexZeroAndEnablesTheTab) {
    OpenWithLibraries();
    ShpModel model = SampleModel();
    model.Header.BoundingBoxMin[1] = -300;
    model.Header.BoundingBoxMax[2] = 400;
    Show(model);
    EXPECT_TRUE(Window->FileInfoTab->isEnabled());
    const char* expected[10] = {"Version: 12",     "Unknown1: 65535", "Unknown2: 0",      "Unknown3: 0",
                                "FileSize: -7",    "Unknown4: 0",     "PointsOffset: 0",  "FacesOffset: 0",
                                "MaterialOffset: 0", "Unknown5: 123456"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(Window->HeaderLabels[i]), expected[i]);
    EXPECT_EQ(Text(Window->BoundsMinFields[1]), "-300");
    EXPECT_EQ(Text(Window->BoundsMaxFields[2]), "400");
    EXPECT_EQ(Text(Window->VertexIndexField), "0");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (1,-2,3)");
    EXPECT_EQ(Text(Window->VertexCountLabel), "Number of Vertices: 10");
}

// The field and the coordinates shown always agree: a corrected index is the vertex shown.
TEST_F(FileInfoHeaderTest, VertexBrowserShowsTheCorrectedIndex) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Window->VertexIndexField, "4");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (41,-42,43)");

    Type(Window->VertexIndexField, "-5");
    EXPECT_EQ(Text(Window->VertexIndexField), "0");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (1,-2,3)");

    Type(Window->VertexIndexField, "999");
    EXPECT_EQ(Text(Window->VertexIndexField), "9");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (91,-92,93)");

    Command(GLTestWindow::ID_VERTEX_NEXT);  // to 10 and back to 9
    EXPECT_EQ(Text(Window->VertexIndexField), "9");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (91,-92,93)");

    Command(GLTestWindow::ID_VERTEX_PREV);
    EXPECT_EQ(Text(Window->VertexIndexField), "8");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (81,-82,83)");

    Type(Window->VertexIndexField, "0");
    Command(GLTestWindow::ID_VERTEX_PREV);  // at 0 it stays and shows vertex 0 again
    EXPECT_EQ(Text(Window->VertexIndexField), "0");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (1,-2,3)");
    Command(GLTestWindow::ID_VERTEX_NEXT);
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (11,-12,13)");

    Type(Window->VertexIndexField, "");  // an empty field changes nothing
    Command(GLTestWindow::ID_VERTEX_NEXT);
    EXPECT_EQ(Text(Window->VertexIndexField), "");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (11,-12,13)");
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
        Type(Window->VertexIndexField, "3");
        EXPECT_EQ(Text(Window->VertexCoordsLabel), c.shown);
        EXPECT_EQ(Text(Window->VertexCountLabel), "Number of Vertices: 5");
    }
}

TEST_F(FileInfoHeaderTest, AVertexArrayShorterThanItsCountIsNotReadBeyond) {
    OpenWithLibraries();
    ShpModel model;
    SetVertices(model, 3, {1, 2, 3, 4, 5, 6});
    model.NumVertices = 50;  // as a forged file might claim
    Show(model);
    Type(Window->VertexIndexField, "1");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (4,5,6)");
    Type(Window->VertexIndexField, "40");
    EXPECT_EQ(Text(Window->VertexCoordsLabel), " = (no vertex)");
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
        Window->BoundsMinFields[0]->setText("777");  // edits are discarded by "&Calculate"
        Command(GLTestWindow::ID_CALCULATE);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(Text(Window->BoundsMinFields[axis]), c.min[size_t(axis)]);
            EXPECT_EQ(Text(Window->BoundsMaxFields[axis]), c.max[size_t(axis)]);
            EXPECT_EQ(std::to_string(Window->Model.Header.BoundingBoxMin[axis]), c.min[size_t(axis)]);
            EXPECT_EQ(std::to_string(Window->Model.Header.BoundingBoxMax[axis]), c.max[size_t(axis)]);
        }
    }
}

TEST_F(FileInfoHeaderTest, CalculateWithoutVerticesChangesNothing) {
    OpenWithLibraries();
    ShpModel model;
    model.Header.BoundingBoxMax[0] = 9;
    Show(model);
    Window->BoundsMinFields[0]->setText("12");
    Command(GLTestWindow::ID_CALCULATE);
    EXPECT_EQ(Text(Window->BoundsMinFields[0]), "12");
    EXPECT_EQ(Text(Window->BoundsMaxFields[0]), "9");
    EXPECT_EQ(Window->Model.Header.BoundingBoxMin[0], 0);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[0], 9);
}

TEST_F(FileInfoHeaderTest, TheTypedBoxIsAnEditAndIsSavedAsNumbers) {
    OpenWithLibraries();
    Show(SampleModel());
    Type(Window->BoundsMaxFields[0], "12abc");
    Type(Window->BoundsMaxFields[1], "abc");
    Type(Window->BoundsMaxFields[2], "  -70000");
    Type(Window->BoundsMinFields[0], "+5");
    // What is typed is the model's box at once (an edit that Undo takes back), not only at a save.
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(Text(Window->BoundsMaxFields[0]), "12abc") << "the field keeps what was typed";
    EXPECT_TRUE(Window->ModelModified);

    ChooseFile("");  // a cancelled save changes nothing
    Command(GLTestWindow::ID_SAVE_SHP);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[0], 12);
    EXPECT_TRUE(Window->ModelModified);

    ChooseFile(Path("BOX.SHP"));
    Command(GLTestWindow::ID_SAVE_SHP);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[1], 0);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMax[2], -70000);
    EXPECT_EQ(Window->Model.Header.BoundingBoxMin[0], 5);

    ShpModel back;
    ASSERT_TRUE(back.Load(Path("BOX.SHP"))) << back.ShpLoadError;
    EXPECT_EQ(back.Header.BoundingBoxMax[0], 12);
    EXPECT_EQ(back.Header.BoundingBoxMax[1], 0);
    EXPECT_EQ(back.Header.BoundingBoxMax[2], -70000);
    EXPECT_EQ(back.Header.BoundingBoxMin[0], 5);
}

}  // namespace moldrake::testing
