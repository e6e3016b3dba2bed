// Allocation for the window library, in one place so that it can report through the program's
// allocation diagnostics.
#include "winlib/library_memory.h"

#include <cstdlib>

namespace winlib {

void* library_alloc(std::size_t size, const char* /*module*/, int /*line*/) {
  return std::calloc(1, size);
}

void library_free(void* block) {
  std::free(block);
}

}  // namespace winlib
