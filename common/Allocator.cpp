#include "common/Allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MOLDRAKE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define MOLDRAKE_SANITIZED 1
#endif
#endif

// Under a sanitizer malloc is its own and the heap below is not where blocks come from.
#if defined(__GLIBC__) && defined(__linux__) && !defined(MOLDRAKE_SANITIZED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define MOLDRAKE_TUNE_GLIBC 1
#endif

namespace moldrake {

namespace {

#if defined(MOLDRAKE_TUNE_GLIBC)
// The heap is grown by at least this much at a time, and the whole of it is marked for huge
// pages. Pages never touched cost nothing but address space.
constexpr size_t kHeapStep = 64 * 1024 * 1024;
constexpr size_t kPage = 4096;

uintptr_t HeapStart = 0;  // the program break when tuned: the heap grows from here
uintptr_t HeapMarkedTo = 0;
#endif

}  // namespace

void TuneAllocator() {
    const char* keep = std::getenv("MOLDRAKE_DEFAULT_MALLOC");
    if (keep && std::strcmp(keep, "1") == 0) return;
#if defined(MOLDRAKE_TUNE_GLIBC)
    // Free memory at the top of the heap is returned only beyond 64 MB, and blocks up to 32 MB
    // (a big model's arrays, the GL driver's per-frame buffers) come from the heap, so freeing
    // and taking them again costs no mapping and no page faults. (Setting either value fixes
    // both: glibc's sliding thresholds stop.)
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TOP_PAD, int(kHeapStep));
    // Everything the heap grows by from here on is marked; grow it now (a block freed at once) so
    // that the first model already finds marked memory. (A program whose allocator takes no
    // memory from the program break, as under a sanitizer, has nothing there to mark.)
    const uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
    if (before == uintptr_t(-1)) return;
    void* volatile grow = std::malloc(1024 * 1024);  // volatile: the compiler may not drop the pair
    const uintptr_t block = reinterpret_cast<uintptr_t>(grow);
    std::free(grow);
    // A block just below the break began in the free top of the heap: mark from there.
    const uintptr_t start = block < before && before - block < kHeapStep ? block : before;
    HeapStart = (start + kPage - 1) & ~uintptr_t(kPage - 1);
    MarkHeapForHugePages();
#endif
}

void MarkHeapForHugePages() {
#if defined(MOLDRAKE_TUNE_GLIBC)
    // Every page of a big model's arrays otherwise costs a fault of its own: on a virtual machine
    // that is tens of milliseconds for a model of a few megabytes. Huge pages take 512 pages in
    // one fault. Where the system gives none (or the heap is not where it was), this changes
    // nothing.
    if (HeapStart == 0) return;
    const uintptr_t top = reinterpret_cast<uintptr_t>(sbrk(0)) & ~uintptr_t(kPage - 1);
    if (top < HeapMarkedTo) HeapMarkedTo = top;  // trimmed: what grows again is a new mapping
    if (top <= HeapMarkedTo || top <= HeapStart) return;
    const uintptr_t from = HeapMarkedTo > HeapStart ? HeapMarkedTo : HeapStart;
    if (madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE) == 0) HeapMarkedTo = top;
#endif
}

}  // namespace moldrake
