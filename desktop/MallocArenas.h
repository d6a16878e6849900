#pragma once

#include <malloc.h>

namespace dialbridge {

// One malloc arena for the whole process; call first thing in main, before any thread starts
// (the arena limit is fixed once a second arena exists). Live control's poll replies are read
// on the HTTP client's thread and handed to the main loop: with an arena per thread the
// memory they passed through stayed in that thread's arena and the window's process grew by
// about half a MiB a minute at 3,000 members; in one arena it is reused and the size stays flat.
inline void useOneMallocArena() { mallopt(M_ARENA_MAX, 1); }

}  // namespace dialbridge
