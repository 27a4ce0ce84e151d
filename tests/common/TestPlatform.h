// The few calls of the tests that differ between POSIX and Windows.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#ifndef _WIN32
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/Platform.h"

namespace moldrake::test {

#ifdef _WIN32
inline void SetEnv(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }
inline void UnsetEnv(const std::string& name) { _putenv_s(name.c_str(), ""); }
// Windows has no X display to take away: pictures are drawn through WGL there (under Wine that
// needs Wine's own display, so it is kept).
inline void ForgetDisplay() {}
// The variable naming the folder where the toolkit keeps its settings files.
inline const char* HomeVariable() { return "USERPROFILE"; }
// The home folder of the account the tests run under, whatever the environment says.
std::string UsersOwnHome();
// The toolkit's settings file of an application under a home folder (file-based settings).
inline std::string ToolkitSettingsUnder(const std::string& home, const std::string& vendor, const std::string& app) {
    return home + "\\foxrc\\" + vendor + "\\" + app + ".ini";
}
long OwnProcessId();
// Why a test needs what Windows has not; null where the system has it.
constexpr const char* kNoSymlinks =
    "Windows lets only administrators (or developer mode) make symbolic links, and MinGW's std::filesystem makes none";
constexpr const char* kNoUnixTools = "ImageMagick's programs in /usr/bin are Debian's, not Windows programs";
// Why a test that copies the running program (fork) cannot run here; null where it can.
constexpr const char* kNoFork = "Windows has no fork(): a writer cannot be stopped dead half way in a copy of the test";
// fork() does not exist on Windows: -1, `work` is not run.
inline long RunInChildProcess(const std::function<int()>&, bool& exitedWell) {
    exitedWell = false;
    return -1;
}
// The id of a process that ran and has ended (-1 when none could be started).
long EndedProcessId();
// A process that runs for as long as the system does and is not this program's (the service
// control manager).
long ProcessOfTheSystem();
#else
inline void SetEnv(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }
inline void UnsetEnv(const std::string& name) { unsetenv(name.c_str()); }
inline void ForgetDisplay() { unsetenv("DISPLAY"); }
inline const char* HomeVariable() { return "HOME"; }
inline std::string UsersOwnHome() {
    const passwd* user = getpwuid(getuid());
    return user ? std::string(user->pw_dir) : std::string();
}
inline std::string ToolkitSettingsUnder(const std::string& home, const std::string& vendor, const std::string& app) {
    return home + "/.foxrc/" + vendor + "/" + app;
}

inline long OwnProcessId() { return long(getpid()); }
constexpr const char* kNoFork = nullptr;
constexpr const char* kNoSymlinks = nullptr;
constexpr const char* kNoUnixTools = nullptr;
// Runs `work` in a copy of this process (fork) and waits for it to end: its process id, and in
// `exitedWell` whether `work` returned 0.
inline long RunInChildProcess(const std::function<int()>& work, bool& exitedWell) {
    exitedWell = false;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) _exit(work());
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return long(child);
}
inline long EndedProcessId() {
    bool exitedWell = false;
    return RunInChildProcess([] { return 0; }, exitedWell);
}
inline long ProcessOfTheSystem() { return 1; }  // init
#endif

// Makes `folder` the home of this process: settings, caches and the toolkit's registry go there.
inline void UseOwnHome(const std::string& folder) {
    SetEnv("HOME", folder);
    SetEnv(HomeVariable(), folder);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        UnsetEnv(variable);
}

}  // namespace moldrake::test
