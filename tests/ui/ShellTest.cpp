// The application shell: archive paths at start, the two "Set" commands, "&Load SHP" and
// "&Save SHP As...".
#include <filesystem>

#include "common/FileUtil.h"
#include "ui/GuiHarness.h"
#include "resources/Builders.h"

namespace moldrake::testing {

namespace {

// A small archive pair: libraries in HardWar.RES, the palette in HardUp.RES.
void WriteArchives(const GuiTest& test, const std::string& hardWar = "HardWar.RES",
                   const std::string& hardUp = "HardUp.RES") {
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i % 64), uint8_t((i / 4) % 64), 10});
    Bytes res = BuildResArchive({
        {"DOWNTOWN.MAT", BuildMatCompact({MakeMatMaterial("CONCRETE", 5), MakeMatMaterial("GLASS", 9)})},
        {"MOTHS.MAT", BuildMatCompact({MakeMatMaterial("HULL", 12, "HULL.SPR")})},
        {"MOTHS2.MAT", BuildMatCompact({MakeMatMaterial("WING", 30)})},
    });
    Bytes up = BuildResArchive({{"HARDWAR.PAL", BuildPalette(palette)}});
    test.WriteFile(hardWar, res);
    test.WriteFile(hardUp, up);
}

ShpModel SmallModel(uint16_t version) {
    ShpModel m;
    m.Header.Version = version;
    m.VertexStride = 6;
    m.NumVertices = 3;
    m.Vertices = {0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0};
    ShpSurface s;
    s.NumPoints = 3;
    s.Flags = kFlagsPlain;
    s.Indices = {0, 1, 2};
    s.PointNormals.assign(9, 0);
    m.Surfaces = {s};
    m.NumSurfaces = 1;
    ShpMaterialRef ref;
    std::snprintf(ref.Name, sizeof ref.Name, "%-15s", "HULL");
    m.Materials = {ref};
    m.NumMaterials = 1;
    return m;
}

bool IsRed(FXButton* b) { return b->getTextColor() == fxcolorfromname("red"); }
bool IsBlack(FXButton* b) { return b->getTextColor() == fxcolorfromname("black"); }

}  // namespace

using ShellTest = GuiTest;

TEST_F(ShellTest, WithoutSettingsBothArchiveButtonsAreRedAndLoadingIsDisabled) {
    OpenWindow();
    EXPECT_TRUE(IsRed(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    EXPECT_TRUE(IsRed(Button(GLTestWindow::ID_SET_HARDUP_RES)));
    EXPECT_FALSE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    EXPECT_FALSE(Mats()->TabItem()->isEnabled());
    EXPECT_TRUE(Button(GLTestWindow::ID_LOAD_OBJ)->isEnabled());
    CloseWindow();
    // Both (empty) lines are written back at exit.
    EXPECT_EQ(ReadText("settings.txt"), "\n\n");
}

TEST_F(ShellTest, WithValidArchivesTheLibrariesLoadAtStart) {
    WriteArchives(*this);
    WriteText("settings.txt", Path("HardWar.RES") + "\n" + Path("HardUp.RES") + "\n");
    OpenWindow();
    EXPECT_FALSE(IsRed(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    EXPECT_FALSE(IsRed(Button(GLTestWindow::ID_SET_HARDUP_RES)));
    EXPECT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    EXPECT_TRUE(Mats()->TabItem()->isEnabled());
    EXPECT_FALSE(Info()->TabItem()->isEnabled());
    EXPECT_EQ(Resources().MothsLibrary.NumRecords, 1);
    EXPECT_EQ(Resources().DowntownLibrary.NumRecords, 2);
    EXPECT_EQ(Resources().GamePalette.NumColours, 256);
}

TEST_F(ShellTest, TheSetCommandsChooseArchivesAndTheFileIsRewrittenAtExit) {
    WriteArchives(*this);
    OpenWindow();
    ChooseFile(Path("HardWar.RES"));
    Command(GLTestWindow::ID_SET_HARDWAR_RES, Button(GLTestWindow::ID_SET_HARDWAR_RES));
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Select HardWar.RES File");
    EXPECT_EQ(FileDialogs[0].Patterns, "*.RES\nAll Files(*)");
    EXPECT_TRUE(IsBlack(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    EXPECT_FALSE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());  // the second archive is still missing

    ChooseFile(Path("HardUp.RES"));
    Command(GLTestWindow::ID_SET_HARDUP_RES, Button(GLTestWindow::ID_SET_HARDUP_RES));
    EXPECT_EQ(FileDialogs[1].Title, "Select HardUp.RES File");
    EXPECT_EQ(FileDialogs[1].StartFolder, WorkDir);  // the folder of the archive chosen last
    EXPECT_TRUE(IsBlack(Button(GLTestWindow::ID_SET_HARDUP_RES)));
    EXPECT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    EXPECT_TRUE(Mats()->TabItem()->isEnabled());
    EXPECT_EQ(Resources().MothsLibrary.NumRecords, 1);

    // A third choice preselects the path chosen before.
    CancelFileDialog();
    Command(GLTestWindow::ID_SET_HARDWAR_RES, Button(GLTestWindow::ID_SET_HARDWAR_RES));
    EXPECT_EQ(FileDialogs[2].Preselect, Path("HardWar.RES"));

    CloseWindow();
    EXPECT_EQ(ReadText("settings.txt"), Path("HardWar.RES") + "\n" + Path("HardUp.RES") + "\n");
}

TEST_F(ShellTest, ASetCommandOnAFileThatIsNoArchiveKeepsTheColourButThePath) {
    WriteText("not-an-archive.RES", "hello");
    OpenWindow();
    ChooseFile(Path("not-an-archive.RES"));
    Command(GLTestWindow::ID_SET_HARDWAR_RES, Button(GLTestWindow::ID_SET_HARDWAR_RES));
    EXPECT_TRUE(IsRed(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    EXPECT_EQ(Window->HardWarResPath(), Path("not-an-archive.RES"));
    CloseWindow();
    EXPECT_EQ(ReadText("settings.txt"), Path("not-an-archive.RES") + "\n\n");
}

TEST_F(ShellTest, ASettingsFileOfOneLineOpensOnlyTheFirstArchive) {
    WriteArchives(*this);
    // The file exists under another letter case: it is read, and written back under that name.
    WriteText("Settings.txt", Path("HardWar.RES") + "\n");
    OpenWindow();
    EXPECT_FALSE(IsRed(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    EXPECT_TRUE(IsRed(Button(GLTestWindow::ID_SET_HARDUP_RES)));
    EXPECT_FALSE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    CloseWindow();
    EXPECT_EQ(ReadText("Settings.txt"), Path("HardWar.RES") + "\n\n");
    EXPECT_FALSE(std::filesystem::exists(Path("settings.txt")) &&
                 !std::filesystem::equivalent(Path("settings.txt"), Path("Settings.txt")));
}

TEST_F(ShellTest, LoadShpLoadsTheChosenFileAndABadFileChangesNothing) {
    ShpModel first = SmallModel(16);
    ASSERT_TRUE(first.Save(Path("first.shp"), test::Checked()));
    std::filesystem::create_directory(Path("other"));
    WriteText("other/broken.shp", "not a model");
    OpenWindow();

    ChooseFile(Path("first.shp"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    ASSERT_EQ(FileDialogs.size(), 1u);
    EXPECT_EQ(FileDialogs[0].Title, "Select SHP");
    EXPECT_EQ(FileDialogs[0].Patterns, "SHPFiles(*.SHP,*.WHP)\nAll Files(*)");
    EXPECT_EQ(Model().NumSurfaces, 1);
    EXPECT_EQ(Model().NumVertices, 3);
    EXPECT_EQ(Model().Header.Version, 16);
    EXPECT_EQ(Window->ModelFolder(), WorkDir);
    EXPECT_TRUE(Info()->TabItem()->isEnabled());

    ChooseFile(Path("other/broken.shp"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    EXPECT_EQ(Model().NumSurfaces, 1);
    EXPECT_EQ(Model().NumVertices, 3);
    EXPECT_EQ(Model().Materials[0].NameText(), "HULL           ");
    EXPECT_EQ(Window->ModelFolder(), WorkDir);
    // The user is told which file and why, as the command line's info says it.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Load SHP: " + Path("other/broken.shp") + " could not be loaded: ", 0), 0u)
        << Messages[0];

    CancelFileDialog();
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    EXPECT_EQ(Model().NumSurfaces, 1);
}

TEST_F(ShellTest, AFailedSaveKeepsTheOldFileAndTellsTheUser) {
    OpenWindow();
    ShpModel small = SmallModel(14);
    ASSERT_TRUE(small.Save(Path("kept.shp"), test::Checked()));
    Show(small);
    Bytes before;
    ASSERT_TRUE(ReadWholeFile(Path("kept.shp"), before));

    // A writer stopped half way.
    FailNextWriteAfterBytes = 20;
    ChooseFile(Path("kept.shp"));
    Answer(true);  // replace it
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    ASSERT_EQ(Questions.size(), 1u);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("could not be written"), std::string::npos);
    Bytes after;
    ASSERT_TRUE(ReadWholeFile(Path("kept.shp"), after));
    EXPECT_EQ(before, after);

    // A folder that does not exist.
    ChooseFile(Path("missing/new.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_EQ(Messages.size(), 2u);

    // Nothing is left beside the target.
    for (const auto& entry : std::filesystem::directory_iterator(WorkDir))
        EXPECT_EQ(entry.path().filename().string().find("moldrake-tmp"), std::string::npos);
}

TEST_F(ShellTest, SaveShpWithNothingLoadedWritesTheEmptyModel) {
    OpenWindow();
    ChooseFile(Path("empty.shp"));
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    EXPECT_TRUE(Messages.empty());
    ShpModel loaded;
    ASSERT_TRUE(loaded.Load(Path("empty.shp")));
    EXPECT_EQ(loaded.NumSurfaces, 0);
    EXPECT_EQ(loaded.NumVertices, 0);
}

}  // namespace moldrake::testing
