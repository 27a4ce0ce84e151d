// The question after "Load Obj" and "Load glTF" when materials of the file are in no library:
// answered without a person, its records go into the chosen library as one undo step and the
// textures into the working folder.
#include <filesystem>

#include "demo/DemoData.h"
#include "pictures/Png.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {
namespace {

class ImportQuestionTest : public GuiTest {
protected:
    // The demo data set in the working folder (with settings.txt), the window opened on it, and an
    // OBJ file whose materials are HULL (in MOTHS.MAT), a red one and one with a picture.
    void SetUp() override {
        GuiTest::SetUp();
        Diagnostics diag;
        ASSERT_TRUE(WriteDemoData(WorkDir, diag)) << diag.Error;
        OpenWindow();
        const RgbaImage picture = MakeRgbaImage(8, 8, [](int x, int, uint8_t* o) {
            o[0] = x < 4 ? 255 : 0, o[1] = x < 4 ? 0 : 255, o[2] = 0, o[3] = 255;
        });
        Bytes png;
        ASSERT_TRUE(EncodePng(picture.Rgba, 8, 8, 4, png, diag));
        WriteFile("skin.png", png);
        WriteText("m.mtl", "newmtl Hull\nKd 0 0 1\nnewmtl Red\nKd 1 0 0\nnewmtl Skin\nmap_Kd skin.png\n");
        WriteText("m.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                           "usemtl Hull\nf 1 2 3\nusemtl Red\nf 1 2 3\nusemtl Skin\nf 1/1 2/2 3/3\n");
    }
    std::string Title() const { return Window->getTitle().text(); }
};

TEST_F(ImportQuestionTest, YesAddsTheRecordsAndTexturesAsOneStep) {
    const MatLibrary before = Doc().Library(1);
    ChooseFile(Path("m.obj"));
    Choose(0);
    Command(GLTestWindow::ID_LOAD_OBJ);

    ASSERT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Choices[0],
              "New Materials: 2 materials of this file are in no library. Add them (with their textures) to MOTHS.MAT?"
              "\n\nRed, Skin\n\nTextures are written into the working folder; the library is saved with \"Save\" on "
              "the Materials tab. [Add to MOTHS.MAT] [Add to DOWNTOWN.MAT] [Add to MOTHS2.MAT] [Not Now]");
    const MatLibrary& lib = Doc().Library(1);
    ASSERT_EQ(lib.Records.size(), before.Records.size() + 2);
    EXPECT_EQ(lib.Records[before.Records.size()].NameText().substr(0, 3), "RED");
    const MatMaterial& skin = lib.Records.back();
    EXPECT_EQ(skin.SprText(), "SKIN.SPR");
    EXPECT_TRUE(std::filesystem::exists(Path("SKIN.SPR")));
    // The loader finds the new texture (loose files first), so the view can draw it at once.
    SprImage texture;
    Diagnostics loading;
    EXPECT_TRUE(Resources().LoadSprImage("SKIN.SPR", texture, loading));
    EXPECT_EQ(texture.Width, 8);
    // The library is unsaved like any library edit; the model's materials are no longer unknown.
    EXPECT_TRUE(Doc().IsModified(1));
    EXPECT_NE(Title().find("MOTHS.MAT *"), std::string::npos) << Title();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("The material SKIN was added to MOTHS.MAT"), std::string::npos) << Messages[0];
    EXPECT_EQ(Messages[0].find("in no loaded library"), std::string::npos) << Messages[0];

    // One undo takes every record back; the library is at its save point again.
    EXPECT_EQ(Doc().UndoLabel(), "Add new materials");
    ASSERT_TRUE(Doc().Undo());
    EXPECT_EQ(Doc().Library(1).Records.size(), before.Records.size());
    EXPECT_FALSE(Doc().IsModified(1));
    EXPECT_EQ(Title().find("MOTHS.MAT *"), std::string::npos) << Title();
    ASSERT_TRUE(Doc().Redo());
    EXPECT_EQ(Doc().Library(1).Records.size(), before.Records.size() + 2);
}

TEST_F(ImportQuestionTest, NotNowLeavesLibrariesAndFolderAlone) {
    const size_t records = Doc().Library(1).Records.size();
    ChooseFile(Path("m.obj"));
    Choose(3);
    Command(GLTestWindow::ID_LOAD_OBJ);
    ASSERT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Doc().Library(1).Records.size(), records);
    EXPECT_FALSE(Doc().IsModified(1));
    EXPECT_FALSE(std::filesystem::exists(Path("SKIN.SPR")));
    EXPECT_FALSE(Doc().CanUndo());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("2 materials are in no loaded library"), std::string::npos) << Messages[0];
}

TEST_F(ImportQuestionTest, GltfMaterialsGoIntoTheLibraryChosen) {
    // A triangle whose one material is half transparent blue, blended.
    const char positions[] = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";  // (0,0,0) (1,0,0) (0,1,0)
    WriteText("glass.gltf",
              std::string(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
        "materials": [{"name": "Glass", "alphaMode": "BLEND",
                       "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 1, 0.5]}}],
        "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)") +
                  positions + R"("}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}]})");
    const size_t records = Doc().Library(0).Records.size();
    ChooseFile(Path("glass.gltf"));
    Choose(1);
    Command(GLTestWindow::ID_LOAD_GLTF);
    ASSERT_EQ(Choices.size(), 1u) << (Messages.empty() ? "" : Messages[0]);
    EXPECT_EQ(Choices[0].substr(0, 103),
              "New Materials: 1 material of this file is in no library. Add it (with its texture) to MOTHS.MAT?\n\nGlass");
    const MatLibrary& downtown = Doc().Library(0);
    ASSERT_EQ(downtown.Records.size(), records + 1);
    EXPECT_EQ(downtown.Records.back().Transparency, 32);
    EXPECT_EQ(downtown.Records.back().HasTransparency, 1);
    EXPECT_TRUE(Doc().IsModified(0));
    EXPECT_FALSE(Doc().IsModified(1));
}

}  // namespace
}  // namespace moldrake::testing
