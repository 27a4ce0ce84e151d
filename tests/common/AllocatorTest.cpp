// The tuned heap: a big model's arrays land in memory marked for huge pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/Allocator.h"

namespace moldrake {
namespace {

// The VmFlags line of the mapping in /proc/self/smaps that holds `address` ("" when none).
std::string MappingFlags(const void* address) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = a >= from && a < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line;
    }
    return "";
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    return false;
}

TEST(Allocator, BigBlocksComeFromMemoryMarkedForHugePages) {
#if !defined(__GLIBC__) || !defined(__linux__)
    GTEST_SKIP() << "the heap is tuned on Linux with glibc only";
#endif
    if (Sanitized()) GTEST_SKIP() << "a sanitizer's allocator is its own";
    if (const char* keep = std::getenv("MOLDRAKE_DEFAULT_MALLOC"); keep && std::string(keep) == "1")
        GTEST_SKIP() << "MOLDRAKE_DEFAULT_MALLOC=1";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no huge pages in this kernel";
    TuneAllocator();
    // A model's surfaces (8 MB), then more than the first step of the heap holds, marked after.
    // (A block's first bytes may lie in the page below where the marking starts.)
    std::unique_ptr<char[]> surfaces(new char[8 << 20]);
    const char* middle = surfaces.get() + (4 << 20);
    EXPECT_NE(MappingFlags(middle).find(" hg"), std::string::npos) << MappingFlags(middle);
    std::unique_ptr<char[]> more[4];
    for (auto& block : more) block.reset(new char[24 << 20]);
    MarkHeapForHugePages();
    const char* last = more[3].get() + (12 << 20);
    EXPECT_NE(MappingFlags(last).find(" hg"), std::string::npos) << MappingFlags(last);
}

}  // namespace
}  // namespace moldrake
