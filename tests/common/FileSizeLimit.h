// A full disk for tests: while a FileSizeLimit lives, no file of this process can grow beyond
// `bytes` (RLIMIT_FSIZE), and a write past it fails with EFBIG instead of raising SIGXFSZ. Tests
// run as root, so permission bits cannot make a folder unwritable; a size limit stops a real
// write() half way, as a full disk does. The previous limit and signal action come back at the
// end of the scope.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

// Fails the test when the limit could not be set; skips it where the system has no such limit.
#define MOLDRAKE_REQUIRE_FILE_SIZE_LIMIT(limit)                              \
    do {                                                                     \
        if (!moldrake::test::FileSizeLimit::kSupported)                      \
            GTEST_SKIP() << "Windows has no per-process file-size limit "    \
                            "(RLIMIT_FSIZE) to stand in for a full disk";    \
        ASSERT_TRUE((limit).Active);                                         \
    } while (0)

namespace moldrake::test {

#ifdef _WIN32
class FileSizeLimit {
public:
    static constexpr bool kSupported = false;
    explicit FileSizeLimit(size_t) {}
    bool Active = false;
};
#else
class FileSizeLimit {
public:
    static constexpr bool kSupported = true;
    explicit FileSizeLimit(size_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Previous);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &PreviousAction);
        struct rlimit limited = Previous;
        limited.rlim_cur = rlim_t(bytes);
        Active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Previous);
        sigaction(SIGXFSZ, &PreviousAction, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active = false;  // false when the limit could not be set (the test should fail)

private:
    struct rlimit Previous {};
    struct sigaction PreviousAction {};
};
#endif

}  // namespace moldrake::test
