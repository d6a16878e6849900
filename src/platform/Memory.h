#pragma once

namespace dialbridge {

// The process's heap as the system sees it.
namespace Memory {

// Hands pages the allocator holds free back to the system, so that work which frees a lot at
// once (a large poll's previous roster) does not leave the process holding its high-water
// mark. Walks the allocator's free lists (about a millisecond for tens of MB): call it after
// such work, not per frame. Does nothing where the C library offers no way.
void releaseFreed();

}  // namespace Memory

}  // namespace dialbridge
