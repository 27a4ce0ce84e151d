// The operating system's answers the writers rely on: whether a process is running, and a folder
// synced after a rename into it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FileUtil.h"
#include "common/Platform.h"
#include "common/TempDir.h"

namespace moldrake {
namespace {

TEST(FileUtil, AProcessIsRunningUntilItHasEnded) {
    EXPECT_EQ(CurrentProcessId(), long(getpid()));
    EXPECT_TRUE(ProcessIsRunning(CurrentProcessId()));
    EXPECT_TRUE(ProcessIsRunning(1)) << "init runs, though it is not ours to signal";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(ProcessIsRunning(child));
    for (long nonsense : {0L, -1L, -long(getpid())}) EXPECT_FALSE(ProcessIsRunning(nonsense)) << nonsense;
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
