#include "platform/Memory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dialbridge::Memory {

void releaseFreed() {
#if defined(__GLIBC__)
  // Every arena, the HTTP client's thread's too; pages inside the heap as well as its top.
  malloc_trim(0);
#endif
}

}  // namespace dialbridge::Memory
