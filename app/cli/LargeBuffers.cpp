#include "LargeBuffers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvel::cli {

bool giveLargeBuffersMappingsOfTheirOwn()
{
#if defined(__GLIBC__)
    // A threshold that is set stays where it is set: glibc then leaves off moving it (and the heap's trim
    // threshold) after each free.
    return mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes)) == 1;
#else
    return false;
#endif
}

void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace quorvel::cli
