// "Load Obj" and "Save Obj" pressed in the real window, with the file dialogs answered.
#include <filesystem>
#include <sstream>

#include "ui/GuiHarness.h"
#include "resources/Builders.h"

namespace moldrake::testing {
namespace {

std::string Label(const FXLabel* label) { return label->getText().text(); }

std::vector<std::string> ListItems(const FXList* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->getNumItems(); ++i) items.push_back(list->getItemText(i).text());
    return items;
}

// What the "&File Information" tab shows, for before/after comparisons.
std::vector<std::string> PanelTexts(GLTestWindow* w) {
    std::vector<std::string> texts;
    for (FXLabel* label : w->HeaderLabels) texts.push_back(Label(label));
    texts.push_back(Label(w->VertexCountLabel));
    texts.push_back(Label(w->VertexCoordsLabel));
    texts.push_back(Label(w->SurfaceCountLabel));
    texts.push_back(w->SurfaceIndexField->getText().text());
    for (const std::string& item : ListItems(w->MaterialList)) texts.push_back(item);
    for (const std::string& item : ListItems(w->SurfaceIndicesList)) texts.push_back(item);
    return texts;
}

const char kGoodObj[] =
    "v 1 2 3\nv 0 0 0\nv 2 0 0\nvt 0.5 0.25\nvn 0 1 0\n"
    "g Hull\nusemtl DARK-STEEL\nf 1/1/1 2/1/1 3/1/1\n";

class ObjCommandsTest : public GuiTest {};

TEST_F(ObjCommandsTest, LoadObjConvertsWithTheScaleAndRefreshesThePanels) {
    OpenWindow();
    WriteText("ship.obj", kGoodObj);
    const std::string folder = Window->ModelFolder;
    Window->ScaleField->setText("50");
    ChooseFile(Path("ship.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_LOAD_OBJ), 1);

    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Select OBJ");
    EXPECT_EQ(FileDialogs[0].Patterns, "*.OBJ\nAll Files(*)");
    EXPECT_TRUE(FileDialogs[0].ExistingOnly);
    EXPECT_EQ(FileDialogs[0].StartFolder, folder);
    EXPECT_EQ(Window->ModelFolder, folder);
    EXPECT_TRUE(Messages.empty());

    const ShpModel& m = Window->Model;
    EXPECT_EQ(m.Header.Version, 16);
    ASSERT_EQ(m.NumVertices, 3);
    EXPECT_EQ(m.Vertex(0)[0], 50);
    EXPECT_EQ(m.Vertex(0)[1], 150);
    EXPECT_EQ(m.Vertex(0)[2], -100);
    ASSERT_EQ(m.NumSurfaces, 1);
    EXPECT_EQ(m.Surfaces[0].Flags, kFlagsTextured);
    ASSERT_EQ(m.NumMaterials, 1);
    EXPECT_EQ(m.Materials[0].NameText(), "DARK STEEL     ");

    EXPECT_TRUE(Window->FileInfoTab->isEnabled());
    EXPECT_EQ(Label(Window->HeaderLabels[0]), "Version: 16");
    EXPECT_EQ(ListItems(Window->MaterialList).size(), 1u);
    EXPECT_EQ(ReadText("temp.obj"),
              "mtllib \no \nv 1 2 3\nv 0 0 0\nv 2 0 0\n\nvt 0.5 0.25\n\nvn 0 1 0\n\n"
              "g Hull\nusemtl DARK-STEEL\nf 1/1/1 2/1/1 3/1/1 \n");
}

TEST_F(ObjCommandsTest, RefusedFileLeavesModelAndPanelsAndSaysWhy) {
    OpenWindow();
    WriteText("ship.obj", kGoodObj);
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Window->Model.NumVertices, 3);
    const std::vector<std::string> panelsBefore = PanelTexts(Window);
    const std::vector<int16_t> verticesBefore = Window->Model.Vertices;

    WriteText("broken.obj", "v 0 0 0\nv 1 0 0\n# two positions only\nf 1 2 3\n");
    ChooseFile(Path("broken.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_LOAD_OBJ), 1);

    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Load Obj: ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("broken.obj"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("line 4, corner 3: position index 3 names no position; the file has 2"),
              std::string::npos)
        << Messages[0];
    EXPECT_EQ(Window->Model.Vertices, verticesBefore);
    EXPECT_EQ(Window->Model.NumSurfaces, 1);
    EXPECT_EQ(PanelTexts(Window), panelsBefore);
    // temp.obj holds what was read, refused or not.
    EXPECT_NE(ReadText("temp.obj").find("f 1/-1/-1 2/-1/-1 3/-1/-1 "), std::string::npos);

    // A bad "Scale: " is refused the same way.
    Window->ScaleField->setText("none");
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("\"Scale: \" value \"none\" is not a number"), std::string::npos) << Messages[1];
    EXPECT_EQ(Window->Model.Vertices, verticesBefore);
}

TEST_F(ObjCommandsTest, CancelChangesNothingAndAnUnreadableFileGivesAnEmptyModel) {
    OpenWindow();
    CancelFileDialog();
    Command(GLTestWindow::ID_LOAD_OBJ);
    EXPECT_FALSE(std::filesystem::exists(Path("temp.obj")));
    EXPECT_FALSE(Window->FileInfoTab->isEnabled());

    ChooseFile(Path("does-not-exist.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Window->Model.Header.Version, 16);
    EXPECT_EQ(Window->Model.NumVertices, 0);
    EXPECT_TRUE(Window->FileInfoTab->isEnabled());
    EXPECT_EQ(ReadText("temp.obj"), "mtllib \no \n\n\n\n");
}

ShpModel SmallModel() {
    ShpModel m;
    m.Header.Version = 16;
    m.VertexStride = 6;
    m.Vertices = {150, -25, -200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0};
    m.NumVertices = 3;
    ShpSurface s;
    s.NumPoints = 3;
    s.Flags = kFlagsTextured;
    s.Indices = {0, 1, 2};
    s.PointNormals = {0, 0, 16384, 0, 0, 16384, 0, 0, 16384};
    s.TextureCoords = {8192, 12288, 0, 0, 16384, 0};
    s.Material = 3;
    m.Surfaces = {s};
    m.NumSurfaces = 1;
    ShpMaterialRef ref;
    std::string name = PadMaterialName("HULL");
    std::copy(name.begin(), name.begin() + 15, ref.Name);
    ref.ID = 3;
    m.Materials = {ref};
    m.NumMaterials = 1;
    return m;
}

TEST_F(ObjCommandsTest, SaveObjWritesTheFilesAndTakesTheBoundingBoxFromThePanel) {
    OpenWindow();
    Window->Model = SmallModel();
    Window->Resources.MothsLibrary.Records = {MakeMatMaterial("HULL", 0, "HULL.SPR")};
    Window->Resources.MothsLibrary.NumRecords = 1;
    std::filesystem::create_directory(Path("out"));
    Window->BoundsMinFields[0]->setText("-7");
    Window->ConvertSprsCheck->setCheck(TRUE);  // HULL.SPR exists nowhere: reported
    const std::string folderBefore = Window->ModelFolder;
    ChooseFile(Path("out/ship.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_SAVE_OBJ), 1);

    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Save As...");
    EXPECT_EQ(FileDialogs[0].Patterns, "*.OBJ\nAll Files(*)");
    EXPECT_FALSE(FileDialogs[0].ExistingOnly);
    EXPECT_EQ(FileDialogs[0].StartFolder, folderBefore);
    EXPECT_EQ(Window->ModelFolder, Path("out"));
    EXPECT_EQ(Window->Model.Header.BoundingBoxMin[0], -7);

    const std::string obj = ReadText("out/ship.obj");
    std::istringstream lines(obj);
    std::string first, v1;
    std::getline(lines, first);
    EXPECT_EQ(first, "mtllib ship.obj.mtl");
    EXPECT_NE(obj.find("\nv 1.5 2 -0.25\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("\nvt 0.5 0.25\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("\ng Surface0\nusemtl HULL\nf 1/1/1 2/2/2 3/3/3 \n"), std::string::npos) << obj;
    EXPECT_NE(ReadText("out/ship.obj.mtl").find("newmtl HULL\n"), std::string::npos);
    EXPECT_NE(ReadText("out/ship.obj.mtl").find("map_Kd ./HULL.BMP\n"), std::string::npos);

    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Save Obj: Some textures were not converted", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("HULL.SPR"), std::string::npos) << Messages[0];
}

TEST_F(ObjCommandsTest, SaveObjReportsABadScaleAndAFileThatCannotBeWritten) {
    OpenWindow();
    Window->Model = SmallModel();
    Window->ScaleField->setText("0");
    ChooseFile(Path("a.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("must be greater than 0"), std::string::npos) << Messages[0];
    EXPECT_FALSE(std::filesystem::exists(Path("a.obj")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.obj.mtl")));

    Window->ScaleField->setText("100");
    ChooseFile(Path("missing/b.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].rfind("Save Obj: ", 0), 0u);
    EXPECT_NE(Messages[1].find("missing/b.obj could not be written"), std::string::npos) << Messages[1];

    CancelFileDialog();
    Command(GLTestWindow::ID_SAVE_OBJ);
    EXPECT_EQ(Messages.size(), 2u);
}

}  // namespace
}  // namespace moldrake::testing
