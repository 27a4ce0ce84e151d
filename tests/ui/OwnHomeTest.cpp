// The window tests keep the toolkit's registry (Recent Files and the rest) in a home folder of
// their own: the user's ~/.foxrc is never read or written by a test.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/FileUtil.h"
#include "ui/ViewTestFixture.h"

namespace moldrake::testing {

namespace {

using OwnHomeTest = DemoWindowTest;

// The toolkit's registry file of the program under a home folder.
std::string RegistryUnder(const std::string& home) { return home + "/.foxrc/Moldrake/Moldrake"; }

}  // namespace

TEST_F(OwnHomeTest, RecentFilesGoToTheTestsOwnHomeAndNotTheUsers) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string usersHome = user->pw_dir;
    // Stopped before anything is written when the test runs with the user's home.
    std::error_code ec;
    ASSERT_FALSE(std::filesystem::equivalent(home, usersHome, ec)) << "the tests run with the user's home, " << home;
    ASSERT_EQ(std::filesystem::temp_directory_path(ec), std::filesystem::path(home).parent_path())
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
