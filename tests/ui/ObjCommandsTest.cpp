// "Load Obj" and "Save Obj" pressed in the real window, with the file dialogs answered.
#include <filesystem>
#include <sstream>

#include "demo/GameFileBytes.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {
namespace {

// Returns the label's current text as a std::string so tests can compare it directly with string
// literals.
std::string Label(const FXLabel* label) { return label->getText().text(); }

// Copies every item's text in list order; an empty list gives an empty vector, so a size
// difference also shows up when two snapshots are compared.
std::vector<std::string> ListItems(const FXList* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->getNumItems(); ++i) items.push_back(list->getItemText(i).text());
    return items;
}

// What the "&File Information" tab shows, for before/after comparisons.
std::vector<std::string> PanelTexts(const FileInfoPanel* info) {
    // The ten header labels, the vertex and surface texts, the index field and both lists always
    // go in in this order, so two snapshots taken before and after a command can be compared
    // element by element.
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back(Label(info->HeaderLabel(i)));
    texts.push_back(Label(info->VertexCountLabel()));
    texts.push_back(Label(info->VertexCoordsLabel()));
    texts.push_back(Label(info->SurfaceCountLabel()));
    texts.push_back(info->SurfaceIndexField()->getText().text());
    for (const std::string& item : ListItems(info->MaterialList())) texts.push_back(item);
    for (const std::string& item : ListItems(info->SurfaceIndicesList())) texts.push_back(item);
    return texts;
}

// Three positions, one texture coordinate and one normal, and one triangle in group Hull with
// material DARK-STEEL; each corner reuses vt 1 and vn 1.
const char kGoodObj[] =
    "v 1 2 3\nv 0 0 0\nv 2 0 0\nvt 0.5 0.25\nvn 0 1 0\n"
    "g Hull\nusemtl DARK-STEEL\nf 1/1/1 2/1/1 3/1/1\n";

// Adds nothing to GuiTest: each test opens the window itself and answers its file dialogs through
// the harness.
class ObjCommandsTest : public GuiTest {};

TEST_F(ObjCommandsTest, LoadObjConvertsWithTheScaleAndRefreshesThePanels) {
    OpenWindow();
    WriteText("ship.obj", kGoodObj);
    const std::string folder = Window->ModelFolder();
    // With scale 50, position 1 2 3 becomes 50 150 -100 in the model: x is 1*50, the model's y
    // comes from the file's z (3*50), and its z is the file's y negated (-(2*50)).
    Settings()->ScaleField()->setText("50");
    ChooseFile(Path("ship.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_LOAD_OBJ), 1);

    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Select OBJ");
    EXPECT_EQ(FileDialogs[0].Patterns, "*.OBJ\nAll Files(*)");
    EXPECT_TRUE(FileDialogs[0].ExistingOnly);
    // The dialog opens in the model folder, and a load leaves that folder unchanged.
    EXPECT_EQ(FileDialogs[0].StartFolder, folder);
    EXPECT_EQ(Window->ModelFolder(), folder);
    EXPECT_TRUE(Messages.empty());

    const ShpModel& m = Model();
    EXPECT_EQ(m.Header.Version, 16);
    ASSERT_EQ(m.NumVertices, 3);
    EXPECT_EQ(m.Vertex(0)[0], 50);
    EXPECT_EQ(m.Vertex(0)[1], 150);
    EXPECT_EQ(m.Vertex(0)[2], -100);
    ASSERT_EQ(m.NumSurfaces, 1);
    EXPECT_EQ(m.Surfaces[0].Flags, kFlagsTextured);
    ASSERT_EQ(m.NumMaterials, 1);
    // The hyphen becomes a space and the name is padded to 15 characters: ten letters plus five
    // spaces.
    EXPECT_EQ(m.Materials[0].NameText(), "DARK STEEL     ");

    EXPECT_TRUE(Info()->TabItem()->isEnabled());
    EXPECT_EQ(Label(Info()->HeaderLabel(0)), "Version: 16");
    EXPECT_EQ(ListItems(Info()->MaterialList()).size(), 1u);
    // temp.obj holds what was read, written back as text: empty mtllib and o lines, a blank line
    // after each block, and a space after the last face corner.
    EXPECT_EQ(ReadText("temp.obj"),
              "mtllib \no \nv 1 2 3\nv 0 0 0\nv 2 0 0\n\nvt 0.5 0.25\n\nvn 0 1 0\n\n"
              "g Hull\nusemtl DARK-STEEL\nf 1/1/1 2/1/1 3/1/1 \n");
}

TEST_F(ObjCommandsTest, RefusedFileLeavesModelAndPanelsAndSaysWhy) {
    OpenWindow();
    WriteText("ship.obj", kGoodObj);
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Model().NumVertices, 3);
    const std::vector<std::string> panelsBefore = PanelTexts(Info());
    // Snapshots taken after a good load, so the refused load below can be shown to change neither
    // the model nor the panels.
    const std::vector<int16_t> verticesBefore = Model().Vertices;

    // The face names position 3, but only two positions exist, so the whole file is refused.
    WriteText("broken.obj", "v 0 0 0\nv 1 0 0\n# two positions only\nf 1 2 3\n");
    ChooseFile(Path("broken.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_LOAD_OBJ), 1);

    ASSERT_EQ(Messages.size(), 1u);
    // rfind with start 0 is true only when the message begins with "Load Obj: ".
    EXPECT_EQ(Messages[0].rfind("Load Obj: ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("broken.obj"), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("line 4, corner 3: position index 3 names no position; the file has 2"),
              std::string::npos)
        << Messages[0];
    EXPECT_EQ(Model().Vertices, verticesBefore);
    EXPECT_EQ(Model().NumSurfaces, 1);
    EXPECT_EQ(PanelTexts(Info()), panelsBefore);
    // temp.obj holds what was read, refused or not.
    EXPECT_NE(ReadText("temp.obj").find("f 1 2 3 \n"), std::string::npos);

    // A bad "Scale: " is refused the same way.
    Settings()->ScaleField()->setText("none");
    // The good file is chosen again, so the refusal can come only from the scale text.
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("\"Scale: \" value \"none\" is not a number"), std::string::npos) << Messages[1];
    EXPECT_EQ(Model().Vertices, verticesBefore);
}

// Blender's default export of a cube whose faces use two materials, one with a long name, and
// a lid of nine corners.
const char kBlenderObj[] =
    "# Blender 3.4.1\nmtllib cube.mtl\no Cube\n"
    "v 1 1 -1\nv 1 -1 -1\nv 1 1 1\nv 1 -1 1\nv -1 1 -1\nv -1 -1 -1\nv -1 1 1\nv -1 -1 1\n"
    "v 1 2 0\nv 0.766 2 0.643\nv 0.174 2 0.985\nv -0.5 2 0.866\nv -0.94 2 0.342\n"
    "v -0.94 2 -0.342\nv -0.5 2 -0.866\nv 0.174 2 -0.985\nv 0.766 2 -0.643\n"
    "vn 0 1 0\nvn 0 -1 0\ns 0\n"
    "usemtl Material\nf 1//1 5//1 7//1 3//1\n"
    "usemtl Spaceship_Hull_Light\nf 6//2 2//2 4//2 8//2\nf 9 10 11 12 13 14 15 16 17\n";

TEST_F(ObjCommandsTest, LoadObjReadsWhatBlenderWritesAndSaysWhatItChanged) {
    OpenWindow();
    EXPECT_EQ(std::string(Settings()->NarrowObjCheck()->getText().text()), "Read OBJ as the narrow dialect");
    EXPECT_FALSE(Settings()->NarrowObjCheck()->getCheck());
    // The check box lies three parents down from the page that follows the settings tab item in
    // its tab book.
    EXPECT_EQ(Settings()->NarrowObjCheck()->getParent()->getParent()->getParent(), Settings()->TabItem()->getNext());
    WriteText("cube.obj", kBlenderObj);
    ChooseFile(Path("cube.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);

    const ShpModel& m = Model();
    ASSERT_EQ(m.NumMaterials, 2);
    EXPECT_EQ(m.Materials[1].NameText(), "Spaceship_Hull_");
    ASSERT_EQ(m.NumSurfaces, 4);
    std::vector<int> materials;
    for (const ShpSurface& s : m.Surfaces) materials.push_back(s.Material);
    // Face one uses Material; the second face and both halves of the split nine-corner lid use the
    // second material, which gives four surfaces.
    EXPECT_EQ(materials, (std::vector<int>{0, 1, 1, 1}));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Load Obj: " + Path("cube.obj") +
                               " was converted with these changes:\n"
                               "- 1 face with more than 8 corners was split into 2 surfaces (line 28).\n"
                               "- 1 material name longer than 15 characters was cut: Spaceship_Hull_Light -> "
                               "Spaceship_Hull_.");
    EXPECT_EQ(ListItems(Info()->MaterialList()).size(), 2u);

    // The narrow dialect tells the faces apart by their slashes: these are refused, as they
    // always were, and the model stays.
    Settings()->NarrowObjCheck()->setCheck(TRUE);
    ChooseFile(Path("cube.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("was not converted"), std::string::npos) << Messages[1];
    // The first load gave a remark about its changes; the narrow load gave a failure.
    EXPECT_EQ(MessageKinds, (std::vector<MessageKind>{MessageKind::Remark, MessageKind::Failure}));
    EXPECT_EQ(Model().NumSurfaces, 4);
}

// A cancelled dialog writes no temp.obj and leaves the information tab disabled.
TEST_F(ObjCommandsTest, CancelChangesNothingAndAnUnreadableFileGivesAnEmptyModel) {
    OpenWindow();
    CancelFileDialog();
    Command(GLTestWindow::ID_LOAD_OBJ);
    EXPECT_FALSE(std::filesystem::exists(Path("temp.obj")));
    EXPECT_FALSE(Info()->TabItem()->isEnabled());

    ChooseFile(Path("does-not-exist.obj"));
    Command(GLTestWindow::ID_LOAD_OBJ);
    EXPECT_TRUE(Messages.empty());
    // A file that cannot be read is not an error: it yields an empty version-16 model and enables
    // the tab.
    EXPECT_EQ(Model().Header.Version, 16);
    EXPECT_EQ(Model().NumVertices, 0);
    EXPECT_TRUE(Info()->TabItem()->isEnabled());
    EXPECT_EQ(ReadText("temp.obj"), "mtllib \no \n\n\n\n");
}

// Stride 6 means six int16 values for each vertex, 18 for three vertices; the first three are the
// position, as the saved v line shows. A texture coordinate of 16384 stands for 1, so 8192 and
// 12288 give vt 0.5 0.25 once v is flipped (1 - 0.75).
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
    // Requires PadMaterialName to return at least 15 characters; only the first 15 are copied into
    // the fixed Name field.
    std::copy(name.begin(), name.begin() + 15, ref.Name);
    ref.ID = 3;
    m.Materials = {ref};
    m.NumMaterials = 1;
    return m;
}

TEST_F(ObjCommandsTest, SaveObjWritesTheFilesAndTakesTheBoundingBoxFromThePanel) {
    OpenWindow();
    Show(SmallModel());
    // The library record links the model's HULL material to HULL.SPR, which the texture conversion
    // then looks for.
    Resources().MothsLibrary.Records = {MakeMatMaterial("HULL", 0, "HULL.SPR")};
    Resources().MothsLibrary.NumRecords = 1;
    std::filesystem::create_directory(Path("out"));
    // The bounds text is committed into the header before saving, which the check on
    // BoundingBoxMin below shows.
    Info()->BoundsMinField(0)->setText("-7");
    Settings()->ConvertSprsCheck()->setCheck(TRUE);  // HULL.SPR exists nowhere: reported
    const std::string folderBefore = Window->ModelFolder();
    ChooseFile(Path("out/ship.obj"));
    EXPECT_EQ(Command(GLTestWindow::ID_SAVE_OBJ), 1);

    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Save As...");
    EXPECT_EQ(FileDialogs[0].Patterns, "*.OBJ\nAll Files(*)");
    EXPECT_FALSE(FileDialogs[0].ExistingOnly);
    EXPECT_EQ(FileDialogs[0].StartFolder, folderBefore);
    // Unlike a load, a save moves the model folder to where the file went.
    EXPECT_EQ(Window->ModelFolder(), Path("out"));
    EXPECT_EQ(Model().Header.BoundingBoxMin[0], -7);

    const std::string obj = ReadText("out/ship.obj");
    std::istringstream lines(obj);
    std::string first, v1;
    std::getline(lines, first);
    EXPECT_EQ(first, "mtllib ship.obj.mtl");
    // With the starting scale, vertex 150 -25 -200 becomes 1.5 2 -0.25: x/100, then -z/100, then
    // y/100.
    EXPECT_NE(obj.find("\nv 1.5 2 -0.25\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("\nvt 0.5 0.25\n"), std::string::npos) << obj;
    EXPECT_NE(obj.find("\ng Surface0\nusemtl HULL\nf 1/1/1 2/2/2 3/3/3 \n"), std::string::npos) << obj;
    EXPECT_NE(ReadText("out/ship.obj.mtl").find("newmtl HULL\n"), std::string::npos);
    // The material file names the BMP even though HULL.SPR could not be converted.
    EXPECT_NE(ReadText("out/ship.obj.mtl").find("map_Kd ./HULL.BMP\n"), std::string::npos);

    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Save Obj: Some textures were not converted", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("HULL.SPR"), std::string::npos) << Messages[0];
}

TEST_F(ObjCommandsTest, SaveObjReportsABadScaleAndAFileThatCannotBeWritten) {
    OpenWindow();
    Show(SmallModel());
    // Scale 0 is refused before either file is written.
    Settings()->ScaleField()->setText("0");
    ChooseFile(Path("a.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("must be greater than 0"), std::string::npos) << Messages[0];
    EXPECT_FALSE(std::filesystem::exists(Path("a.obj")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.obj.mtl")));

    Settings()->ScaleField()->setText("100");
    // The folder does not exist, so writing fails and the message names the path.
    ChooseFile(Path("missing/b.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].rfind("Save Obj: ", 0), 0u);
    EXPECT_NE(Messages[1].find("missing/b.obj could not be written"), std::string::npos) << Messages[1];

    CancelFileDialog();
    Command(GLTestWindow::ID_SAVE_OBJ);
    // A cancelled save adds no message.
    EXPECT_EQ(Messages.size(), 2u);
}

}  // namespace
}  // namespace moldrake::testing
