// Allocation wrappers: zeroed blocks that know the source module and line that asked for them.
#pragma once

#include <cstddef>
#include <vector>

namespace winlib {

// Chooses how new blocks are made: each in guarded pages of its own, so that any access past its end
// faults at once (option "/DEB"), or from the run-time heap. Every block remembers how it was made and is
// returned the same way, so a change while blocks exist does no harm; start-up sets the mode once.
void set_heap_debug(bool on);
[[nodiscard]] bool heap_debug();

// Shows an allocation failure with the caller's module, line and the requested size. The default writes
// the message to standard error; the window library installs its error window in its place.
using AllocFailureReporter = void (*)(const char* module, int line, std::size_t size);

// Installs `reporter` (null brings back the default) and returns the one installed before.
AllocFailureReporter set_alloc_failure_reporter(AllocFailureReporter reporter);

// Returns `size` zero bytes, or reports the failure and returns null. `module` must be a text that
// outlives the block (a literal such as "W_MAIN"); it is kept for the heap dump.
[[nodiscard]] void* mem_alloc(std::size_t size, const char* module, int line);

// As mem_alloc, but a failure ends the program with status -1 through exit(), so exit functions run.
[[nodiscard]] void* mem_alloc_or_exit(std::size_t size, const char* module, int line);

// Resizes a block (null: a new block); bytes beyond the old size are not cleared. On failure reports it
// and returns null, and the old block stays valid and unchanged.
[[nodiscard]] void* mem_realloc(void* block, std::size_t size, const char* module, int line);

// Returns a block; null is ignored. The caller's pointer is not changed.
void mem_free(void* block);

// One live block, as the heap dump lists it.
struct HeapBlock {
  const void* address;
  std::size_t size;
  const char* module;
  int line;
};

// A snapshot of the live blocks, oldest first. Safe to call from any thread.
[[nodiscard]] std::vector<HeapBlock> heap_blocks();

}  // namespace winlib
