// The heap's behaviour, fixed at program start.
#pragma once

namespace moldrake {

// glibc's allocator moves its trim threshold with the sizes freed so far: after a large buffer
// has been freed (a big model file read whole) it can settle low enough that every frame gives
// the GL driver's working memory back to the system and faults it in again. A fixed threshold
// makes frame time independent of what was allocated before. Called first in every program;
// MOLDRAKE_DEFAULT_MALLOC=1 leaves the allocator as it is (for measuring the difference).
void TuneAllocator();

}  // namespace moldrake
