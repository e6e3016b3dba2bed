// Allocation for the window library's screen buffers and window records. Every block is zeroed and
// carries the module name and line that allocation diagnostics report.
#pragma once

#include <cstddef>

namespace winlib {

// Returns zeroed memory, or null when it cannot be had.
[[nodiscard]] void* library_alloc(std::size_t size, const char* module, int line);
void library_free(void* block);

}  // namespace winlib
