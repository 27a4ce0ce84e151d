#include "common/Allocator.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace moldrake {

void TuneAllocator() {
    const char* keep = std::getenv("MOLDRAKE_DEFAULT_MALLOC");
    if (keep && std::strcmp(keep, "1") == 0) return;
#if defined(__GLIBC__)
    // Free memory at the top of the heap is returned only beyond 64 MB, and blocks up to 32 MB
    // (a big model's arrays, the GL driver's per-frame buffers) come from the heap, so freeing
    // and taking them again costs no mapping and no page faults. (Setting either value fixes
    // both: glibc's sliding thresholds stop.)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

}  // namespace moldrake
