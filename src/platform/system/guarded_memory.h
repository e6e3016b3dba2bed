// Guarded blocks: each block ends right at an inaccessible page, so an access past its end faults at once.
#pragma once

#include <cstddef>

namespace platform {

// Returns a zeroed block of `size` bytes whose last byte is followed by a page that may not be touched,
// or null when the memory cannot be had. The block starts at the guard page minus `size`, so it is aligned
// to the largest power of two dividing `size` (up to the page size): an array of objects of any type is
// aligned for that type and still ends exactly at the guard page.
[[nodiscard]] void* guarded_alloc(std::size_t size);

// Releases a guarded block; null is ignored.
void guarded_free(void* block);

}  // namespace platform
