// The Windows side of the tests' platform calls (common/TestPlatform.h), kept out of the header so
// that <windows.h> and its macros reach no test.
#include "common/TestPlatform.h"

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <filesystem>

namespace moldrake::test {

// Asks the shell for the current user's profile folder in its present location; any result other
// than S_OK gives an empty string, so callers must read empty as "no home folder found".
std::string UsersOwnHome() {
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) return {};
    return PathText(std::filesystem::path(folder));
}

long OwnProcessId() { return long(GetCurrentProcessId()); }

// Starts a console process with no window and waits for it to exit before closing both handles, so
// the id returned belonged to a process that has already ended; -1 if the process could not be
// started.
long EndedProcessId() {
    // CreateProcessW may write into its command-line buffer, so the command must be a writable
    // array and not a string literal.
    wchar_t command[] = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return long(process.dwProcessId);
}

// Takes a snapshot of all processes and returns the id of the first entry whose executable name is
// services.exe, compared without regard to letter case; the loop stops once one is found. -1 if
// the snapshot fails or no entry matches.
long ProcessOfTheSystem() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    long found = -1;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && found < 0; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"services.exe") == 0) found = long(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

}  // namespace moldrake::test
