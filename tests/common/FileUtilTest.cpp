// The operating system's answers the writers rely on: whether a process is running, and a folder
// synced after a rename into it.
#include <gtest/gtest.h>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "common/TempDir.h"
#include "common/TestPlatform.h"

namespace moldrake {
namespace {

TEST(FileUtil, AProcessIsRunningUntilItHasEnded) {
    EXPECT_EQ(CurrentProcessId(), test::OwnProcessId());
    EXPECT_TRUE(ProcessIsRunning(CurrentProcessId()));
    const long system = test::ProcessOfTheSystem();
    ASSERT_GT(system, 0);
    EXPECT_TRUE(ProcessIsRunning(system)) << "the system's own process runs, though it is not ours to signal";
    const long child = test::EndedProcessId();
    ASSERT_GT(child, 0);
    EXPECT_FALSE(ProcessIsRunning(child));
    for (long nonsense : {0L, -1L, -test::OwnProcessId()}) EXPECT_FALSE(ProcessIsRunning(nonsense)) << nonsense;
}

TEST(FileUtil, AFolderIsSyncedOrSaysWhyNot) {
    const std::filesystem::path dir = test::MakeTempDirectory("moldrake-sync");
    ASSERT_FALSE(dir.empty());
    std::string why;
    EXPECT_TRUE(SyncFolder(dir.string(), why)) << why;
    EXPECT_FALSE(SyncFolder((dir / "missing").string(), why));
    EXPECT_EQ(why, "No such file or directory");
    test::RemoveTempDirectory(dir);
}

}  // namespace
}  // namespace moldrake
