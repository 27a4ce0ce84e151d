// "Load glTF" and "Save glTF" pressed in the real window, with the file dialogs answered.
#include <filesystem>

#include "demo/DemoData.h"
#include "gltf/TriangleGltf.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {
namespace {

class GltfCommandsTest : public GuiTest {
protected:
    // "Load glTF" in a fresh window, of a file `name` that holds `text`.
    void LoadText(const std::string& name, const std::string& text) {
        OpenWindow();
        WriteText(name, text);
        ChooseFile(Path(name));
        Command(GLTestWindow::ID_LOAD_GLTF);
    }
};

TEST_F(GltfCommandsTest, SaveThenLoadGivesTheModelBackAndRefreshesThePanels) {
    OpenWindow();
    ASSERT_TRUE(WriteDemoData(Path("demo"), test::Checked()));
    ShpModel ship;
    ASSERT_TRUE(ship.Load(Path("demo/DEMOSHIP.SHP")));
    Show(ship);
    const std::string folderBefore = Window->ModelFolder();
    std::filesystem::create_directory(Path("out"));
    ChooseFile(Path("out/ship.glb"));
    EXPECT_EQ(Command(GLTestWindow::ID_SAVE_GLTF, Button(GLTestWindow::ID_SAVE_GLTF)), 1);
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Save glTF As...");
    EXPECT_EQ(FileDialogs[0].Patterns, "glTF (*.glb,*.gltf)\nAll Files(*)");
    EXPECT_FALSE(FileDialogs[0].ExistingOnly);
    EXPECT_EQ(FileDialogs[0].StartFolder, folderBefore);
    EXPECT_EQ(Window->ModelFolder(), Path("out"));
    EXPECT_TRUE(std::filesystem::exists(Path("out/ship.glb")));
    EXPECT_TRUE(Messages.empty());

    OpenWindow();  // a fresh window: no model, "File Information" disabled
    ASSERT_FALSE(Info()->TabItem()->isEnabled());
    Settings()->ScaleField()->setText("100");
    ChooseFile(Path("out/ship.glb"));
    EXPECT_EQ(Command(GLTestWindow::ID_LOAD_GLTF, Button(GLTestWindow::ID_LOAD_GLTF)), 1);
    ASSERT_EQ(FileDialogs.size(), 2u);
    EXPECT_EQ(FileDialogs[1].Title, "Select glTF");
    EXPECT_TRUE(FileDialogs[1].ExistingOnly);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Model().NumVertices, ship.NumVertices);
    EXPECT_EQ(Model().NumSurfaces, ship.NumSurfaces);
    EXPECT_TRUE(Info()->TabItem()->isEnabled());
    EXPECT_EQ(Info()->SurfaceCountLabel()->getText().text(),
              "Number of Surfaces: " + std::to_string(ship.NumSurfaces));
}

TEST_F(GltfCommandsTest, RefusedFileLeavesTheModelAndSaysWhy) {
    LoadText("bad.glb", "glTF but not really");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Load glTF: ", 0), 0u) << Messages[0];
    EXPECT_NE(Messages[0].find("The model is unchanged."), std::string::npos) << Messages[0];

    ChooseFile(Path("missing/x.glb"));
    Command(GLTestWindow::ID_SAVE_GLTF);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find("missing/x.glb could not be written"), std::string::npos) << Messages[1];

    CancelFileDialog();
    Command(GLTestWindow::ID_LOAD_GLTF);
    EXPECT_EQ(Messages.size(), 2u);
}

// A text file named .glb: the box says what the file is not, in a sentence about it, never in the
// JSON library's words.
TEST_F(GltfCommandsTest, ATextFileNamedGlbIsToldInASentenceAboutTheFile) {
    LoadText("ship.glb", "solid ship\n  facet normal 0 0 1\nendsolid ship\n");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(MessageKinds[0], MessageKind::Failure);
    EXPECT_EQ(Messages[0], "Load glTF: " + Path("ship.glb") +
                               " was not converted.\nIt is not a glTF file: it is neither a binary glTF nor JSON "
                               "text.\nThe model is unchanged.");
    EXPECT_EQ(Window->StatusMessageLabel()->getText(), "Could not convert ship.glb");
}

// As "Load Obj" does, "Load glTF" names the materials that no loaded library holds.
TEST_F(GltfCommandsTest, MaterialsThatNoLibraryHoldsAreNamed) {
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    OpenWindow();  // with the demo's settings.txt: the libraries load
    test::WriteTriangleGltf(WorkDir, "tri", "NO SUCH PAINT");
    ChooseFile(Path("tri.gltf"));
    Command(GLTestWindow::ID_LOAD_GLTF);
    EXPECT_EQ(Model().NumSurfaces, 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(MessageKinds[0], MessageKind::Remark);
    EXPECT_EQ(Messages[0], "Load glTF: " + Path("tri.gltf") +
                               " was converted with these changes:\n- 1 material is in no loaded library and will "
                               "show in the default blue: NO SUCH PAINT.");
}

}  // namespace
}  // namespace moldrake::testing
