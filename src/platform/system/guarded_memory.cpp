// Guarded blocks over mmap: a record page, the block's pages and a PROT_NONE guard page after them.
#include "platform/system/guarded_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {
namespace {

// Kept just below the block, inside the mapping, so that freeing needs only the block's address.
struct GuardRecord {
  void* mapping;
  std::size_t mapping_length;
  std::size_t size;
};

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

GuardRecord* record_of(void* block) {
  auto address = reinterpret_cast<std::uintptr_t>(block) - sizeof(GuardRecord);
  return reinterpret_cast<GuardRecord*>(address & ~(alignof(GuardRecord) - 1));
}

}  // namespace

void* guarded_alloc(std::size_t size) {
  const std::size_t page = page_size();
  // Room for the block, its record and the alignment slack, rounded to pages, plus the guard page.
  const std::size_t overhead = sizeof(GuardRecord) + alignof(GuardRecord) + 2 * page;
  if (size > SIZE_MAX - overhead) {
    return nullptr;
  }
  const std::size_t data_length =
      (size + sizeof(GuardRecord) + alignof(GuardRecord) + page - 1) / page * page;
  const std::size_t mapping_length = data_length + page;
  void* mapping = ::mmap(nullptr, mapping_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    return nullptr;
  }
  auto* base = static_cast<unsigned char*>(mapping);
  if (::mprotect(base + data_length, page, PROT_NONE) != 0) {
    ::munmap(mapping, mapping_length);
    return nullptr;
  }
  // The guard page is page aligned, so a size that is a multiple of the alignment gives an aligned start.
  unsigned char* block = base + data_length - size;
  *record_of(block) = GuardRecord{mapping, mapping_length, size};
  return block;
}

void guarded_free(void* block) {
  if (block == nullptr) {
    return;
  }
  const GuardRecord record = *record_of(block);
  ::munmap(record.mapping, record.mapping_length);
}

}  // namespace platform
