// Runs the built moldrake-cli (MOLDRAKE_CLI) through the shell, as a user would, and captures its
// exit status, standard output and standard error.
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Platform.h"
#include "resources/ResTestSupport.h"

namespace moldrake::test {

struct CliResult {
    int Status = -1;  // the exit status; -1 when the program did not exit normally
    std::string Out, Err;
};

#ifdef _WIN32
// A word quoted for cmd.exe (the program's own arguments never hold a double quote).
inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }
// The program beside the tests' build folder, found from the running test program.
inline std::string CliProgram() { return ProgramFolder() + "/" + MOLDRAKE_CLI_RELATIVE; }
// cmd.exe through the wide call, so that UTF-8 names reach the program whole; the exit status.
inline int RunCommand(const std::string& command) {
    const std::string line = "cmd /d /s /c \"" + command + "\"";
    std::wstring wide(size_t(MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, wide.data(), int(wide.size()));
    STARTUPINFOW start {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return int(code);
}
inline const char* kChangeFolder = "cd /d ";
#else
// A word quoted for the shell.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
inline std::string CliProgram() { return MOLDRAKE_CLI; }
inline int RunCommand(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
inline const char* kChangeFolder = "cd ";
#endif

// Runs moldrake-cli with `words` in the directory `cwd`. Its output goes through the files
// "cli-stdout" and "cli-stderr" in `scratch`, which are removed afterwards.
inline CliResult RunCliIn(const std::string& cwd, const std::vector<std::string>& words,
                          const std::filesystem::path& scratch) {
    const std::string out = (scratch / "cli-stdout").string(), err = (scratch / "cli-stderr").string();
    std::string command = kChangeFolder + Quote(cwd) + " && " + Quote(CliProgram());
    for (const auto& w : words) command += " " + Quote(w);
    command += " >" + Quote(out) + " 2>" + Quote(err);
    auto slurp = [](const std::string& path) {
        std::ifstream in(FsPath(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string written = text.str();
#ifdef _WIN32
        // Text written to a Windows console or file ends its lines with "\r\n"; the tests compare lines.
        std::string lines;
        for (size_t i = 0; i < written.size(); ++i)
            if (!(written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n')) lines += written[i];
        written = lines;
#endif
        return written;
    };
    CliResult r;
    r.Status = RunCommand(command);
    r.Out = slurp(out);
    r.Err = slurp(err);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::filesystem::remove(err, ec);
    return r;
}

// A failure as the CLI reports one: exit 1, one line on standard error naming `file` and holding
// `reason`, nothing on standard output.
inline void ExpectCliFailure(const CliResult& r, const std::string& file, const std::string& reason) {
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(r.Err.find(file + ": "), 14u) << r.Err;  // after "moldrake-cli: "
    EXPECT_NE(r.Err.find(reason), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
}

// A test that runs moldrake-cli in its own temporary working directory.
class CliInTempDir : public InTempDir {
protected:
    // Runs moldrake-cli in the working directory (or in `cwd`) with the words given.
    CliResult Cli(const std::vector<std::string>& words, const std::string& cwd = ".") {
        return RunCliIn(cwd, words, Dir);
    }
};

}  // namespace moldrake::test
