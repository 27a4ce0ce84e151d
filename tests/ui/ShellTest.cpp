// The application shell: archive paths at start, the two "Set" commands, "&Load SHP" and
// "&Save SHP As...".
#include <filesystem>

#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "demo/GameFileBytes.h"
#include "ui/GuiHarness.h"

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
    // The user hears why.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("HardWar.RES (" + Path("not-an-archive.RES") + ") did not open: "), std::string::npos)
        << Messages[0];
    CloseWindow();
    EXPECT_EQ(ReadText("settings.txt"), Path("not-an-archive.RES") + "\n\n");
}

// An archive the settings name that no longer opens is red, and the status line says why; one
// never set (the first run) is only red.
TEST_F(ShellTest, AnArchiveThatNoLongerOpensAtStartIsSaidOnTheStatusLine) {
    WriteText("not-an-archive.RES", "hello");
    WriteText("settings.txt", Path("not-an-archive.RES") + "\n\n");
    OpenWindow();
    EXPECT_TRUE(IsRed(Button(GLTestWindow::ID_SET_HARDWAR_RES)));
    const std::string status = Window->StatusMessageLabel()->getText().text();
    EXPECT_NE(status.find("HardWar.RES (" + Path("not-an-archive.RES") + ") did not open: "), std::string::npos)
        << status;
    EXPECT_TRUE(Messages.empty()) << "no box at start";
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

namespace moldrake::testing {

// "Recent Files" pops up every entry at its full width: the list kept the size it had when it was
// made, with no file in it, and showed one row as narrow as the button.
TEST_F(ShellTest, RecentFilesShowsEveryEntryAtItsFullWidth) {
    OpenWindow();
    Window->RecentFiles()->clear();
    const std::string names[] = {"a-model-with-a-rather-long-name.shp", "second.shp", "third.shp"};
    for (const std::string& name : names) {
        ASSERT_TRUE(SmallModel(16).Save(Path(name), test::Checked()));
        ASSERT_TRUE(Window->OpenModelFile(Path(name)));
    }
    Refresh();
    FXMenuButton* button = Window->RecentFilesButton();
    button->handle(button, FXSEL(SEL_COMMAND, FXMenuButton::ID_POST), nullptr);
    Refresh();
    FXPopup* pane = button->getMenu();
    ASSERT_TRUE(pane->shown());
    std::vector<std::string> shown;
    for (FXWindow* entry = pane->getFirst(); entry; entry = entry->getNext()) {
        if (!entry->shown() || !entry->isMemberOf(FXMETACLASS(FXMenuCommand))) continue;
        const std::string text = static_cast<FXMenuCommand*>(entry)->getText().text();
        shown.push_back(text);
        EXPECT_GE(entry->getWidth(), entry->getDefaultWidth()) << "\"" << text << "\" is cut";
        EXPECT_GE(entry->getHeight(), entry->getDefaultHeight()) << "\"" << text << "\" is cut";
        EXPECT_LE(entry->getY() + entry->getHeight(), pane->getHeight()) << "\"" << text << "\" is hidden";
    }
    ASSERT_EQ(shown.size(), 4u);  // the three models, the last opened first, and "Clear the list"
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(shown[i].find(Path(names[2 - i])), std::string::npos) << shown[i];
    EXPECT_GE(pane->getX(), 0);
    EXPECT_LE(pane->getX() + pane->getWidth(), pane->getRoot()->getWidth()) << "off the screen";
    button->handle(button, FXSEL(SEL_COMMAND, FXMenuButton::ID_UNPOST), nullptr);
}

// A bare name chosen in a save dialog gets the format's extension ("ship" used to become a glTF
// file named ship); a name with an extension keeps it, and the question before a file is replaced
// is about the name written.
TEST_F(ShellTest, SaveCommandsAddTheirExtensionToABareName) {
    OpenWindow();
    Show(SmallModel(16));
    struct Case {
        FXSelector command;
        std::string chosen, written;
    } cases[] = {
        {GLTestWindow::ID_SAVE_SHP, "ship", "ship.SHP"},    {GLTestWindow::ID_SAVE_OBJ, "ship", "ship.obj"},
        {GLTestWindow::ID_SAVE_GLTF, "ship", "ship.glb"},   {GLTestWindow::ID_SAVE_SHP, "boat.whp", "boat.whp"},
        {GLTestWindow::ID_SAVE_OBJ, "boat.OBJ", "boat.OBJ"}, {GLTestWindow::ID_SAVE_GLTF, "boat.gltf", "boat.gltf"},
    };
    for (const Case& c : cases) {
        ChooseFile(Path(c.chosen));
        Command(c.command, Button(c.command));
        EXPECT_TRUE(std::filesystem::exists(Path(c.written))) << c.written;
        if (c.chosen != c.written) {
            EXPECT_FALSE(std::filesystem::exists(Path(c.chosen))) << c.chosen;
        }
    }
    EXPECT_TRUE(std::filesystem::exists(Path("ship.obj.mtl")));
    EXPECT_EQ(ReadText("ship.glb").rfind("glTF", 0), 0u) << "a binary glTF file";
    EXPECT_TRUE(Questions.empty());
    for (size_t i = 0; i < Messages.size(); ++i) EXPECT_EQ(MessageKinds[i], MessageKind::Remark) << Messages[i];

    // Saved again under the bare name: asked about the file that is there, and "no" keeps it.
    const std::string before = ReadText("ship.SHP");
    Show(SmallModel(14));
    ChooseFile(Path("ship"));
    Answer(false);
    Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find(Path("ship.SHP") + " already exists"), std::string::npos) << Questions[0];
    EXPECT_EQ(ReadText("ship.SHP"), before);
}

// The question before unsaved edits are dropped offers "Save" (the default: Enter takes it),
// "Discard" and "Cancel", and comes before the file dialog. "Save" writes the model to its file,
// or asks for one when it was converted from another format.
TEST_F(ShellTest, UnsavedChangesOfferSaveDiscardAndCancelBeforeAFileIsChosen) {
    ASSERT_TRUE(SmallModel(16).Save(Path("a.shp"), test::Checked()));
    ASSERT_TRUE(SmallModel(14).Save(Path("b.shp"), test::Checked()));
    OpenWindow();
    ASSERT_TRUE(Window->OpenModelFile(Path("a.shp")));
    const int32_t grown[3] = {-500, -500, -500}, top[3] = {500, 500, 500};
    auto edit = [&] { ASSERT_TRUE(Doc().Apply(BoundingBoxEdit(grown, top))); };
    edit();

    // The dialog itself: its three buttons, Save the default.
    bool looked = false;
    AnswerModal([&](FXDialogBox& box) -> FXuint {
        auto* dialog = dynamic_cast<UnsavedChangesDialog*>(&box);
        if (!dialog) return 0;
        looked = true;
        EXPECT_STREQ(dialog->getTitle().text(), "Unsaved Changes");
        EXPECT_STREQ(dialog->SaveButton()->getText().text(), "Save");
        EXPECT_STREQ(dialog->DiscardButton()->getText().text(), "Discard");
        EXPECT_STREQ(dialog->CancelButton()->getText().text(), "Cancel");
        EXPECT_TRUE(dialog->SaveButton()->isDefault());
        EXPECT_TRUE(dialog->SaveButton()->getButtonStyle() & BUTTON_INITIAL);
        EXPECT_FALSE(dialog->DiscardButton()->isDefault());
        EXPECT_NE(std::string(dialog->TextLabel()->getText().text()).find("the model"), std::string::npos);
        return kUnsavedCancel;
    });
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    EXPECT_TRUE(looked);
    EXPECT_TRUE(FileDialogs.empty()) << "no file asked for after Cancel";
    EXPECT_TRUE(Doc().IsModified(DocumentFile::Model));

    // "Discard": then the file dialog, and the other model opens without the edit being saved.
    const std::string saved = ReadText("a.shp");
    AnswerUnsaved(kUnsavedDiscard);
    ChooseFile(Path("b.shp"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    EXPECT_EQ(Doc().ModelPath(), Path("b.shp"));
    EXPECT_EQ(ReadText("a.shp"), saved);

    // "Save": the edit goes into the model's own file first, then the other opens.
    edit();
    AnswerUnsaved(kUnsavedSave);
    ASSERT_TRUE(Window->OpenModelFile(Path("a.shp")));
    ShpModel written;
    ASSERT_TRUE(written.Load(Path("b.shp")));
    EXPECT_EQ(written.Header.BoundingBoxMin[0], -500);
    EXPECT_EQ(Doc().ModelPath(), Path("a.shp"));

    // A converted model has no SHP file: "Save" asks for one; cancelling that keeps everything.
    WriteText("tri.obj", "v 0 0 0\nv 2 0 0\nv 0 3 -1\nf 1 2 3\n");
    ASSERT_TRUE(Window->OpenModelFile(Path("tri.obj")));
    edit();
    AnswerUnsaved(kUnsavedSave);
    CancelFileDialog();
    EXPECT_FALSE(Window->OpenModelFile(Path("b.shp")));
    EXPECT_EQ(Doc().ModelPath(), Path("tri.obj"));
    AnswerUnsaved(kUnsavedSave);
    ChooseFile(Path("tri"));
    ASSERT_TRUE(Window->OpenModelFile(Path("b.shp")));
    ASSERT_TRUE(written.Load(Path("tri.SHP")));
    EXPECT_EQ(written.Header.BoundingBoxMax[2], 500);
    EXPECT_EQ(Questions.size(), 4u);
}

// "Save Obj" without converting the textures: the MTL file names BMP files that are not there. The
// user is told which, and how to get them, in words that are not cut.
TEST_F(ShellTest, SaveObjSaysWhichTexturesItDidNotWriteAndHowToGetThem) {
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    OpenWindow();
    Window->resize(800, 600);
    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOSHIP.SHP")));
    ChooseFile(Path("ship.obj"));
    Command(GLTestWindow::ID_SAVE_OBJ, Button(GLTestWindow::ID_SAVE_OBJ));
    Refresh();
    std::vector<std::string> named;
    const std::string mtl = ReadText("ship.obj.mtl");
    for (size_t at = 0; (at = mtl.find("map_Kd ./", at)) != std::string::npos; at += 9)
        named.push_back(mtl.substr(at + 9, mtl.find('\n', at) - at - 9));
    ASSERT_FALSE(named.empty());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(MessageKinds[0], MessageKind::Remark);
    for (const std::string& name : named) {
        EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
        EXPECT_NE(Messages[0].find(name), std::string::npos) << name << " not named in: " << Messages[0];
    }
    EXPECT_NE(Messages[0].find("\"Convert SPRs to BMPs automaticallyy\""), std::string::npos) << Messages[0];
    FXLabel* status = Window->StatusMessageLabel();
    EXPECT_GE(status->getWidth(), status->getDefaultWidth()) << "cut: " << status->getText().text();

    // Done as told: the textures are written, and there is nothing more to say.
    Settings()->ConvertSprsCheck()->setCheck(TRUE);
    ChooseFile(Path("ship.obj"));
    Answer(true);  // replace it
    Command(GLTestWindow::ID_SAVE_OBJ, Button(GLTestWindow::ID_SAVE_OBJ));
    for (const std::string& name : named) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    EXPECT_EQ(Messages.size(), 1u);
}

}  // namespace moldrake::testing
