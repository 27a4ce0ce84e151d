// packaging/moldrake, the installed window's launcher: it chooses the working folder (the current
// one with settings.txt, else the model's with settings.txt, else the user's data folder with the
// demo set) and hands the model over by an absolute path. Run here in an installed layout whose
// window is a stand-in that writes down where it was started and with what.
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

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::MakeTempDirectory("moldrake-launcher");
        ASSERT_FALSE(root_.empty());
        root_ = fs::canonical(root_);
        // PREFIX/bin/moldrake, PREFIX/bin/moldrake-cli, PREFIX/lib/moldrake/{moldrake,demo-set}
        fs::create_directories(root_ / "usr/bin");
        fs::create_directories(root_ / "usr/lib/moldrake");
        fs::copy_file(fs::path(MOLDRAKE_SOURCE_DIR) / "packaging/moldrake", root_ / "usr/bin/moldrake");
        fs::create_symlink(MOLDRAKE_CLI, root_ / "usr/bin/moldrake-cli");
        fs::copy_file(fs::path(MOLDRAKE_SOURCE_DIR) / "scripts/demo-set", root_ / "usr/lib/moldrake/demo-set");
        std::ofstream(root_ / "usr/lib/moldrake/moldrake")
            << "#!/bin/sh\npwd > " << test::Quote((root_ / "started").string()) << "\nfor a; do echo \"$a\"; done >> "
            << test::Quote((root_ / "started").string()) << "\n";
        fs::permissions(root_ / "usr/lib/moldrake/moldrake", fs::perms::owner_all, fs::perm_options::add);
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "here");
    }
    void TearDown() override { test::RemoveTempDirectory(root_); }

    // Runs the launcher in `cwd` with `arguments` (shell words, quoted by the caller) and a home of
    // its own; returns the stand-in's record: its working folder, then one argument a line.
    std::string Launch(const fs::path& cwd, const std::string& arguments, const std::string& environment = "") {
        fs::remove(root_ / "started");
        const std::string command = "cd " + test::Quote(cwd.string()) + " && env -u XDG_DATA_HOME HOME=" +
                                    test::Quote((root_ / "home").string()) + " " + environment + " " +
                                    test::Quote((root_ / "usr/bin/moldrake").string()) + " " + arguments +
                                    " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Slurp(root_ / "started");
    }

    fs::path root_;
};

TEST_F(Launcher, WithoutSettingsItStartsInTheDemoSetOfTheUsersDataFolder) {
    std::ofstream(root_ / "here/ship.shp") << "model";
    const fs::path data = root_ / "home/.local/share/moldrake";
    EXPECT_EQ(Launch(root_ / "here", "-display :5 ship.shp"),
              data.string() + "\n-display\n:5\n" + (root_ / "here/ship.shp").string() + "\n");
    for (const char* name : {"settings.txt", "HardWar.RES", "HardUp.RES", "DEMOSHIP.SHP"})
        EXPECT_TRUE(fs::exists(data / name)) << name;
    EXPECT_NE(Slurp(data / "settings.txt").find((data / "HardWar.RES").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "here/settings.txt")) << "nothing is written where it was started";

    // The user's own settings there are kept, and an absolute XDG_DATA_HOME is taken.
    std::ofstream(data / "settings.txt") << "/games/HardWar.RES\n/games/HardUp.RES\n";
    EXPECT_EQ(Launch(root_ / "here", ""), data.string() + "\n");
    EXPECT_EQ(Slurp(data / "settings.txt"), "/games/HardWar.RES\n/games/HardUp.RES\n");
    const fs::path other = root_ / "xdg";
    EXPECT_EQ(Launch(root_ / "here", "", "XDG_DATA_HOME=" + test::Quote(other.string())),
              (other / "moldrake").string() + "\n");
    EXPECT_TRUE(fs::exists(other / "moldrake/DEMOSHIP.SHP"));
}

TEST_F(Launcher, AFolderWithSettingsIsKept) {
    // The current folder's settings win over the model's folder's.
    fs::create_directories(root_ / "models");
    std::ofstream(root_ / "models/Settings.TXT") << "a\nb\n";
    std::ofstream(root_ / "models/ship.shp") << "model";
    std::ofstream(root_ / "here/settings.txt") << "c\nd\n";
    EXPECT_EQ(Launch(root_ / "here", "../models/ship.shp"),
              (root_ / "here").string() + "\n" + (root_ / "here/../models/ship.shp").string() + "\n");

    // Opened from a file manager (started in the home folder): the model's folder, which has settings.
    EXPECT_EQ(Launch(root_ / "home", test::Quote((root_ / "models/ship.shp").string())),
              (root_ / "models").string() + "\n" + (root_ / "models/ship.shp").string() + "\n");
    EXPECT_FALSE(fs::exists(root_ / "home/.local")) << "no demo set is written";
}

}  // namespace
}  // namespace moldrake
