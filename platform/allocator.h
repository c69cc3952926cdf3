#pragma once

// Makes the C allocator keep freed memory for the next allocation instead of handing it back
// to the system: each printed month decodes its photo into buffers of the same few sizes, and
// mapping them afresh for every month costs a page fault per 4 KB. Call once, at start-up.
void keepFreedMemoryForReuse();
