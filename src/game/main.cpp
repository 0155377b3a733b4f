#include "game/program.h"

#if __has_include(<malloc.h>)
#include <malloc.h>  // glibc tuning where there is glibc
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Art comes and goes in images of megabytes: each is mapped on its own and given back
    // when freed, instead of glibc's growing threshold keeping freed images in the heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    return RunProgram(argc, argv);
}
