#include "host/platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host::Heap {

void GiveBackFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace host::Heap
