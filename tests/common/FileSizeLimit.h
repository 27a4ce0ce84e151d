// A full disk for tests: while a FileSizeLimit lives, no file of this process can grow beyond
// `bytes` (RLIMIT_FSIZE), and a write past it fails with EFBIG instead of raising SIGXFSZ. Tests
// run as root, so permission bits cannot make a folder unwritable; a size limit stops a real
// write() half way, as a full disk does. The previous limit and signal action come back at the
// end of the scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace moldrake::test {

class FileSizeLimit {
public:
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

}  // namespace moldrake::test
