#include "platform/allocator.h"

#include <malloc.h>

namespace {
// glibc's largest threshold for serving a block from a memory map of its own: blocks up to a
// decoded page photo (13.5 MB for 190 x 140 mm at 300 dpi) come from the heap and are reused.
constexpr int MapThreshold = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back only beyond this.
constexpr int TrimThreshold = 256 * 1024 * 1024;
} // namespace

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, MapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
#endif
}
