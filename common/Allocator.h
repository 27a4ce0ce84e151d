// The heap's behaviour, fixed at program start.
#pragma once

namespace moldrake {

// glibc's allocator moves its trim threshold with the sizes freed so far: after a large buffer
// has been freed (a big model file read whole) it can settle low enough that every frame gives
// the GL driver's working memory back to the system and faults it in again. A fixed threshold
// makes frame time independent of what was allocated before. Called first in every program;
// MOLDRAKE_DEFAULT_MALLOC=1 leaves the allocator as it is (for measuring the difference).
//
// On Linux it also grows the heap in steps of 64 MB and asks for huge pages there, so that a big
// model's arrays are faulted in 2 MB at a time instead of 4 KB.
void TuneAllocator();

// Marks what the heap has grown by since for huge pages too (after a big load); cheap, and
// nothing when the allocator was left as it is.
void MarkHeapForHugePages();

}  // namespace moldrake
