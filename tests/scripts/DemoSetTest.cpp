// scripts/demo-set, which ./scripts/run uses to give a newcomer the demo data set: it writes what
// is missing and never overwrites what the user kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "common/TempDir.h"

namespace moldrake {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunDemoSet(const fs::path& dir) {
    const std::string command = test::Quote(std::string(MOLDRAKE_SOURCE_DIR) + "/scripts/demo-set") + " " +
                                test::Quote(MOLDRAKE_CLI) + " " + test::Quote(dir.string()) + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(DemoSetScript, WritesWhatIsMissingAndKeepsWhatIsThere) {
    const fs::path temp = test::MakeTempDirectory("moldrake-demo-set");
    ASSERT_FALSE(temp.empty());
    const fs::path dir = temp / "demo";
    ASSERT_EQ(RunDemoSet(dir), 0);
    for (const char* name : {"HardWar.RES", "HardUp.RES", "DEMOSHIP.SHP", "settings.txt"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    const std::string archive = Slurp(dir / "HardWar.RES");

    // The user's choices: settings written back under the other letter case, an edited library,
    // a model saved over a demo model; a demo model deleted.
    fs::remove(dir / "settings.txt");
    std::ofstream(dir / "Settings.txt") << "/games/HardWar.RES\n/games/HardUp.RES\n";
    std::ofstream(dir / "MOTHS.MAT") << "edited";
    std::ofstream(dir / "DEMOSHIP.SHP") << "saved over";
    fs::remove(dir / "DEMOCUBE.SHP");

    ASSERT_EQ(RunDemoSet(dir), 0);
    EXPECT_EQ(Slurp(dir / "Settings.txt"), "/games/HardWar.RES\n/games/HardUp.RES\n");
    EXPECT_FALSE(fs::exists(dir / "settings.txt")) << "a second settings file beside the user's";
    EXPECT_EQ(Slurp(dir / "MOTHS.MAT"), "edited");
    EXPECT_EQ(Slurp(dir / "DEMOSHIP.SHP"), "saved over");
    EXPECT_TRUE(fs::exists(dir / "DEMOCUBE.SHP")) << "a missing demo file is written again";
    EXPECT_EQ(Slurp(dir / "HardWar.RES"), archive);
    test::RemoveTempDirectory(temp);
}

}  // namespace
}  // namespace moldrake
