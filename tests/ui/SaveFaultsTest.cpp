// Saves of the window on a full disk (a real write() error from a file-size limit, see
// tests/common/FileSizeLimit.h): "&Save SHP As...", "Save Obj" with BMP conversion and a
// library "Save" each keep the files that were there and tell the user; the model and the
// libraries stay in memory and save once there is room again. The archive-path file written at
// exit fails silently and keeps its old content.
#include <algorithm>
#include <filesystem>
#include <map>

#include "common/FileSizeLimit.h"
#include "common/FileUtil.h"
#include "demo/DemoData.h"
#include "ui/GuiHarness.h"

namespace moldrake::testing {
namespace {

constexpr size_t kLimit = 40;

class SaveFaultsTest : public GuiTest {
protected:
    // Every file under the working directory with its bytes.
    std::map<std::string, Bytes> Snapshot() const {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(WorkDir)) {
            if (!entry.is_regular_file()) continue;
            Bytes bytes;
            ReadWholeFile(entry.path().string(), bytes);
            files[std::filesystem::relative(entry.path(), WorkDir).string()] = bytes;
        }
        return files;
    }

    void SaveShp(const std::string& name) {
        ChooseFile(Path(name));
        Command(GLTestWindow::ID_SAVE_SHP, Button(GLTestWindow::ID_SAVE_SHP));
    }
    void SaveObj(const std::string& name) {
        ChooseFile(Path(name));
        Command(GLTestWindow::ID_SAVE_OBJ, Button(GLTestWindow::ID_SAVE_OBJ));
    }
    void SaveDowntown() {
        CommandTo(Mats(), MaterialsPanel::ID_LIBRARY_SAVE_DOWNTOWN, Mats()->LibrarySaveButton(0));
    }
};

TEST_F(SaveFaultsTest, EverySaveOnAFullDiskKeepsTheOldFilesAndTellsTheUser) {
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    OpenWindow();
    ASSERT_TRUE(Button(GLTestWindow::ID_LOAD_SHP)->isEnabled());
    ChooseFile(Path("DEMOSHIP.SHP"));
    Command(GLTestWindow::ID_LOAD_SHP, Button(GLTestWindow::ID_LOAD_SHP));
    ASSERT_GT(Model().NumSurfaces, 0);
    Settings()->ConvertSprsCheck()->setCheck(TRUE);

    // An earlier export, save and library: their files are what must survive.
    std::filesystem::create_directory(Path("out"));
    SaveShp("out/ship.shp");
    SaveObj("out/ship.obj");
    SaveDowntown();
    ASSERT_TRUE(Messages.empty()) << Messages[0];
    std::vector<std::string> written;
    for (const auto& [name, bytes] : Snapshot())
        if (name.rfind("out/", 0) == 0 || name == "DOWNTOWN.MAT") written.push_back(name);
    ASSERT_TRUE(std::count_if(written.begin(), written.end(), [](const std::string& n) {
                    return n.size() > 4 && n.substr(n.size() - 4) == ".BMP";
                }) > 0);
    for (const std::string& name : written) WriteText(name, "old " + name + "\n");
    const auto before = Snapshot();

    {
        test::FileSizeLimit full(kLimit);
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        SaveShp("out/ship.shp");  // the model's own file: no question
        Answer(true);              // replace the earlier export
        SaveObj("out/ship.obj");
        SaveDowntown();
    }
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_NE(Messages[0].find("could not be written"), std::string::npos) << Messages[0];
    EXPECT_EQ(Messages[1].rfind("Save Obj: ", 0), 0u) << Messages[1];
    EXPECT_NE(Messages[1].find("out/ship.obj.mtl could not be written"), std::string::npos) << Messages[1];
    EXPECT_NE(Messages[1].find("out/ship.obj could not be written"), std::string::npos) << Messages[1];
    EXPECT_NE(Messages[1].find("BMP"), std::string::npos) << Messages[1];
    EXPECT_NE(Messages[2].find("DOWNTOWN.MAT could not be written"), std::string::npos) << Messages[2];
    EXPECT_EQ(Snapshot(), before);  // every old file as it was, nothing beside them

    // Room again: the same three saves go through and the saved model loads back.
    Messages.clear();
    SaveShp("out/ship.shp");
    Answer(true);
    SaveObj("out/ship.obj");
    SaveDowntown();
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    const auto after = Snapshot();
    for (const std::string& name : written) EXPECT_NE(after.at(name), before.at(name)) << name;
    ShpModel saved;
    ASSERT_TRUE(saved.Load(Path("out/ship.shp")));
    EXPECT_EQ(saved.NumSurfaces, Model().NumSurfaces);
    EXPECT_EQ(saved.NumVertices, Model().NumVertices);
}

TEST_F(SaveFaultsTest, TheArchivePathFileAtExitFailsSilentlyAndKeepsItsOldContent) {
    ASSERT_TRUE(WriteDemoData(WorkDir, test::Checked()));
    std::filesystem::copy_file(Path("HardUp.RES"), Path("HardUp2.RES"));
    const std::string old = ReadText("settings.txt");
    ASSERT_GT(old.size(), kLimit);
    OpenWindow();
    ChooseFile(Path("HardUp2.RES"));
    Command(GLTestWindow::ID_SET_HARDUP_RES, Button(GLTestWindow::ID_SET_HARDUP_RES));
    ASSERT_EQ(Window->HardUpResPath(), Path("HardUp2.RES"));
    {
        test::FileSizeLimit full(kLimit);
        MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(full);
        CloseWindow();
    }
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ReadText("settings.txt"), old);
    for (const auto& entry : std::filesystem::directory_iterator(WorkDir))
        EXPECT_EQ(entry.path().filename().string().find("moldrake-tmp"), std::string::npos);
}

}  // namespace
}  // namespace moldrake::testing
