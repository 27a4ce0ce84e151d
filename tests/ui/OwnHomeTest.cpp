// The window tests keep the toolkit's registry (Recent Files and the rest) in a home folder of
// their own: the user's ~/.foxrc is never read or written by a test.
#include <cstdlib>
#include <filesystem>

#include "common/FileUtil.h"
#include "common/TestPlatform.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

namespace {

using OwnHomeTest = DemoWindowTest;

// The toolkit's registry file of the program under a home folder.
std::string RegistryUnder(const std::string& home) { return test::ToolkitSettingsUnder(home, "Moldrake", "Moldrake"); }

}  // namespace

TEST_F(OwnHomeTest, RecentFilesGoToTheTestsOwnHomeAndNotTheUsers) {
    const char* home = std::getenv(test::HomeVariable());
    ASSERT_NE(home, nullptr);
    const std::string usersHome = test::UsersOwnHome();
    ASSERT_FALSE(usersHome.empty());
    // Stopped before anything is written when the test runs with the user's home.
    std::error_code ec;
    ASSERT_FALSE(std::filesystem::equivalent(FsPath(home), FsPath(usersHome), ec)) << "the tests run with the user's home, " << home;
    ASSERT_TRUE(std::filesystem::equivalent(std::filesystem::temp_directory_path(ec), FsPath(home).parent_path(), ec))
        << home << " is no temporary folder";
    Bytes usersBefore, usersAfter;
    const bool usersExisted = ReadWholeFile(RegistryUnder(usersHome), usersBefore);

    ASSERT_TRUE(Window->OpenModelFile(Path("DEMOCUBE.SHP")));
    App()->reg().write();

    std::string ours;
    Diagnostics reading;
    ASSERT_TRUE(ReadWholeFile(RegistryUnder(home), ours, reading)) << reading.Error;
    EXPECT_NE(ours.find(Path("DEMOCUBE.SHP")), std::string::npos) << ours;
    EXPECT_EQ(ReadWholeFile(RegistryUnder(usersHome), usersAfter), usersExisted);
    EXPECT_EQ(usersAfter, usersBefore);
}

}  // namespace moldrake::testing
