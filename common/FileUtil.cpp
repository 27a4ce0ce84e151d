#include "common/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace moldrake {

long long FailNextWriteAfterBytes = -1;

namespace {

template <typename Buffer>
bool ReadWholeFileInto(const std::string& path, Buffer& out, Diagnostics& diag) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return diag.Fail(CannotRead(path, std::strerror(errno)));
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return diag.Fail(CannotRead(path, "it is a folder"));
    }
    // One read of the size the file has now; a file that grows meanwhile is read on to its end.
    if (st.st_size > 0) out.resize(size_t(st.st_size));
    size_t have = std::fread(out.data(), 1, out.size(), f);
    out.resize(have);
    uint8_t buf[65536];
    size_t n;
    while (have == size_t(st.st_size) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    const std::string why = ok ? "" : std::strerror(errno);
    std::fclose(f);
    if (ok) return true;
    out.clear();
    return diag.Fail(CannotRead(path, why));
}

}  // namespace

std::string CannotRead(const std::string& path, const std::string& why) {
    return "The file " + path + " cannot be read: " + why + ".";
}

std::string CannotWrite(const std::string& path, const std::string& why) {
    return "The file " + path + " could not be written: " + why + ".";
}

bool ReadWholeFile(const std::string& path, Bytes& out, Diagnostics& diag) {
    return ReadWholeFileInto(path, out, diag);
}

bool ReadWholeFile(const std::string& path, std::string& out, Diagnostics& diag) {
    return ReadWholeFileInto(path, out, diag);
}

bool ReadWholeFile(const std::string& path, Bytes& out) {
    Diagnostics unused;
    return ReadWholeFileInto(path, out, unused);
}

bool WriteFileAtomic(const std::string& path, const Bytes& data) {
    Diagnostics unused;
    return WriteFileAtomic(path, data, unused);
}

bool WriteFileAtomic(const std::string& path, const std::string& text) {
    Diagnostics unused;
    return WriteFileAtomic(path, text, unused);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, Diagnostics& diag) {
    auto fail = [&](const std::string& why) { return diag.Fail(CannotWrite(path, why)); };
    if (path.empty()) return diag.Fail("No file name was given to write to.");
    std::string tmp = path + ".moldrake-tmp-XXXXXX";
    std::vector<char> tmpl(tmp.begin(), tmp.end());
    tmpl.push_back('\0');
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return fail(std::strerror(errno));
    tmp = tmpl.data();

    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    long long failAfter = FailNextWriteAfterBytes;
    FailNextWriteAfterBytes = -1;
    std::string why;
    while (left > 0) {
        size_t chunk = left;
        if (failAfter >= 0) {
            size_t written = size - left;
            if ((long long)written >= failAfter) { why = "simulated write failure"; break; }
            chunk = std::min(chunk, size_t(failAfter - (long long)written));
        }
        ssize_t w = ::write(fd, p, chunk);
        if (w < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            break;
        }
        p += w;
        left -= size_t(w);
    }
    if (why.empty() && ::fsync(fd) != 0 && errno != EINVAL) why = std::strerror(errno);
    // Keep the permissions an existing target had; new files get the usual 0666 & ~umask.
    if (why.empty()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            ::fchmod(fd, st.st_mode & 07777);
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd, 0666 & ~mask);
        }
    }
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    return true;
}

std::string DirName(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    if (p == std::string::npos) return "";
    if (p == 0) return path.substr(0, 1);
    return path.substr(0, p);
}

std::string BaseName(const std::string& path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.find('\0') != std::string::npos) return false;
    return true;
}

}  // namespace moldrake
