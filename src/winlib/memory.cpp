// Allocation wrappers over the run-time heap or guarded pages, with a registry of the live blocks.
#include "winlib/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/system/guarded_memory.h"

namespace winlib {
namespace {

// Sits in front of every block and links it into the registry. It is found from the block's address by
// rounding down, since a guarded block starts wherever its end meets the guard page.
struct alignas(16) BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  void* raw;  // what the allocator returned, to give back to it
  std::size_t size;
  const char* module;
  int line;
  bool guarded;
};

constexpr std::size_t kHeaderSize = sizeof(BlockHeader);
constexpr std::size_t kHeaderAlign = alignof(BlockHeader);
// A guarded block has up to kHeaderAlign - 1 bytes of slack between its header and itself.
constexpr std::size_t kGuardedOverhead = kHeaderSize + kHeaderAlign - 1;

std::atomic<bool> debug_mode{false};

void default_reporter(const char* module, int line, std::size_t size) {
  std::fprintf(stderr, "%s\n%s\nLine %d Bytes %zu\n", "\nMemory allocation error !, Program abort", module,
               line, size);
}

std::atomic<AllocFailureReporter> reporter{default_reporter};

// The registry: a circular list through a sentinel, oldest block first, guarded by one mutex.
std::mutex registry_mutex;
BlockHeader registry{&registry, &registry, nullptr, 0, nullptr, 0, false};

BlockHeader* header_of(void* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block) - kHeaderSize;
  return reinterpret_cast<BlockHeader*>(address & ~(kHeaderAlign - 1));
}

// A guarded block ends at the end of its raw memory; a heap block follows its header directly.
void* block_of(const BlockHeader* header) {
  return static_cast<unsigned char*>(header->raw) + (header->guarded ? kGuardedOverhead : kHeaderSize);
}

// Takes raw memory for a block of `size` bytes and fills in its header (not yet linked); null on failure.
void* make_block(std::size_t size, bool guarded, const char* module, int line) {
  if (size > SIZE_MAX - kGuardedOverhead) {
    return nullptr;
  }
  void* raw = guarded ? platform::guarded_alloc(kGuardedOverhead + size) : std::calloc(1, kHeaderSize + size);
  if (raw == nullptr) {
    return nullptr;
  }
  const BlockHeader fields{nullptr, nullptr, raw, size, module, line, guarded};
  void* block = block_of(&fields);
  *header_of(block) = fields;
  return block;
}

void release_raw(const BlockHeader* header) {
  if (header->guarded) {
    platform::guarded_free(header->raw);
  } else {
    std::free(header->raw);
  }
}

// Puts `header` into the registry in place of `old`, or at the end when `old` is null.
void link_block(BlockHeader* header, BlockHeader* old = nullptr) {
  std::lock_guard lock(registry_mutex);
  BlockHeader* prev = old != nullptr ? old->prev : registry.prev;
  BlockHeader* next = old != nullptr ? old->next : &registry;
  header->prev = prev;
  header->next = next;
  prev->next = header;
  next->prev = header;
}

void unlink_block(BlockHeader* header) {
  std::lock_guard lock(registry_mutex);
  header->prev->next = header->next;
  header->next->prev = header->prev;
}

void* report_failure(const char* module, int line, std::size_t size) {
  reporter.load()(module != nullptr ? module : "", line, size);
  return nullptr;
}

// Resizes a heap block with the run-time's realloc; the registry is updated under its lock, since the
// neighbours point at the header that may move.
void* resize_heap_block(BlockHeader* header, std::size_t size) {
  if (size > SIZE_MAX - kHeaderSize) {
    return nullptr;
  }
  std::lock_guard lock(registry_mutex);
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, kHeaderSize + size));
  if (moved == nullptr) {
    return nullptr;
  }
  moved->prev->next = moved;
  moved->next->prev = moved;
  moved->raw = moved;
  moved->size = size;
  return block_of(moved);
}

}  // namespace

void set_heap_debug(bool on) {
  debug_mode.store(on);
}

bool heap_debug() {
  return debug_mode.load();
}

AllocFailureReporter set_alloc_failure_reporter(AllocFailureReporter new_reporter) {
  return reporter.exchange(new_reporter != nullptr ? new_reporter : default_reporter);
}

void* mem_alloc(std::size_t size, const char* module, int line) {
  void* block = make_block(size, heap_debug(), module, line);
  if (block == nullptr) {
    return report_failure(module, line, size);
  }
  link_block(header_of(block));
  return block;
}

void* mem_alloc_or_exit(std::size_t size, const char* module, int line) {
  void* block = mem_alloc(size, module, line);
  if (block == nullptr) {
    std::exit(-1);
  }
  return block;
}

void* mem_realloc(void* block, std::size_t size, const char* module, int line) {
  if (block == nullptr) {
    return mem_alloc(size, module, line);
  }
  BlockHeader* header = header_of(block);
  if (!header->guarded) {
    void* moved = resize_heap_block(header, size);
    if (moved == nullptr) {
      return report_failure(module, line, size);
    }
    header_of(moved)->module = module;
    header_of(moved)->line = line;
    return moved;
  }
  // A guarded block must end at its guard page, so it keeps its address only when its size stays.
  if (size == header->size) {
    header->module = module;
    header->line = line;
    return block;
  }
  void* moved = make_block(size, true, module, line);
  if (moved == nullptr) {
    return report_failure(module, line, size);
  }
  std::memcpy(moved, block, std::min(size, header->size));
  link_block(header_of(moved), header);
  release_raw(header);
  return moved;
}

void mem_free(void* block) {
  if (block == nullptr) {
    return;
  }
  BlockHeader* header = header_of(block);
  unlink_block(header);
  release_raw(header);
}

std::vector<HeapBlock> heap_blocks() {
  std::vector<HeapBlock> blocks;
  std::lock_guard lock(registry_mutex);
  for (BlockHeader* header = registry.next; header != &registry; header = header->next) {
    blocks.push_back(HeapBlock{block_of(header), header->size, header->module, header->line});
  }
  return blocks;
}

}  // namespace winlib
