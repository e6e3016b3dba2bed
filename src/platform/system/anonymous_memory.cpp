// Anonymous memory over mmap: huge pages where the block is large, every page backed before use.
#include "platform/system/anonymous_memory.h"

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and the pages are touched instead
#endif

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kUsableStep = std::size_t{64} << 10;

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t round_up(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// Backs every page of [begin, begin + length) now, in one call where the kernel offers it. False when
// the memory is not there.
bool populate(char* begin, std::size_t length) {
  if (length == 0 || ::madvise(begin, length, MADV_POPULATE_WRITE) == 0) {
    return true;
  }
  if (errno != EINVAL) {
    return false;
  }
  const std::size_t page = page_size();
  for (std::size_t at = 0; at < length; at += page) {
    static_cast<volatile char*>(begin)[at] = 0;
  }
  return true;
}

// Maps `length` bytes (whole pages) aligned to `unit`: more is mapped and the ends are cut.
char* map_aligned(std::size_t length, std::size_t unit) {
  const std::size_t extra = unit > page_size() ? unit : 0;
  void* raw = ::mmap(nullptr, length + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) {
    return nullptr;
  }
  auto start = reinterpret_cast<std::uintptr_t>(raw);
  std::uintptr_t aligned = extra == 0 ? start : round_up(start, unit);
  if (aligned > start) {
    ::munmap(raw, aligned - start);
  }
  std::size_t tail = start + length + extra - (aligned + length);
  if (tail > 0) {
    ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  }
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

AnonymousMemory::AnonymousMemory(AnonymousMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

AnonymousMemory& AnonymousMemory::operator=(AnonymousMemory&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

bool AnonymousMemory::allocate(std::size_t size, bool back_now) {
  release();
  const bool huge = size >= kHugePage;
  const std::size_t unit = huge ? kHugePage : page_size();
  if (size > SIZE_MAX - 2 * unit) {
    return false;
  }
  // Aligned for huge pages, but only whole small pages long: the tail takes small pages.
  const std::size_t length = round_up(size == 0 ? 1 : size, page_size());
  char* block = map_aligned(length, unit);
  if (block == nullptr) {
    return false;
  }
  if (huge) {
    (void)::madvise(block, length, MADV_HUGEPAGE);  // a kernel without huge pages just ignores it
  }
  if (back_now && !populate(block, length)) {
    ::munmap(block, length);
    return false;
  }
  data_ = block;
  size_ = size;
  mapped_ = length;
  return true;
}

bool AnonymousMemory::back(std::size_t from) {
  // The page that holds `from` is written already, and so backed; a fallback touch must not clear it.
  const std::size_t start = round_up(from, page_size());
  return data_ == nullptr || start >= mapped_ || populate(data_ + start, mapped_ - start);
}

bool AnonymousMemory::grow(std::size_t size) {
  if (data_ == nullptr) {
    return allocate(size);
  }
  if (size <= mapped_) {
    size_ = std::max(size_, size);
    return true;
  }
  const std::size_t unit = size >= kHugePage ? kHugePage : page_size();
  if (size > SIZE_MAX - unit) {
    return false;
  }
  const std::size_t length = round_up(size, unit);
  void* moved = ::mremap(data_, mapped_, length, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) {
    return false;
  }
  data_ = static_cast<char*>(moved);
  if (length >= kHugePage) {
    (void)::madvise(data_, length, MADV_HUGEPAGE);
  }
  if (!populate(data_ + mapped_, length - mapped_)) {
    // Give the new part back; the old contents stay where they now are.
    data_ = static_cast<char*>(::mremap(data_, length, mapped_, 0));
    return false;
  }
  mapped_ = length;
  size_ = size;
  return true;
}

void AnonymousMemory::release() {
  if (data_ != nullptr) {
    ::munmap(data_, mapped_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

bool ReservedMemory::reserve(std::size_t size, std::size_t minimum) {
  release();
  for (std::size_t length = round_up(size, kHugePage); length >= minimum && length > 0; length /= 2) {
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
      continue;
    }
    auto start = reinterpret_cast<std::uintptr_t>(raw);
    std::uintptr_t aligned = round_up(start, kHugePage);
    if (aligned > start) {
      ::munmap(raw, aligned - start);
    }
    std::size_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0) {
      ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    }
    data_ = reinterpret_cast<char*>(aligned);
    reserved_ = length;
    return true;
  }
  return false;
}

bool ReservedMemory::make_usable(std::size_t size) {
  if (size <= usable_) {
    return true;
  }
  if (data_ == nullptr || size > reserved_) {
    return false;
  }
  // Made usable in small steps: a range that grows to millions of records wastes little at its end.
  const std::size_t length = std::min(round_up(size, kUsableStep), reserved_);
  char* begin = data_ + usable_;
  if (::mprotect(begin, length - usable_, PROT_READ | PROT_WRITE) != 0) {
    return false;
  }
  (void)::madvise(begin, length - usable_, MADV_HUGEPAGE);
  if (!populate(begin, length - usable_)) {
    (void)::mprotect(begin, length - usable_, PROT_NONE);
    (void)::madvise(begin, length - usable_, MADV_DONTNEED);
    return false;
  }
  usable_ = length;
  return true;
}

bool ReservedMemory::make_range_usable(std::size_t offset, std::size_t length, bool back_now) {
  const std::size_t page = page_size();
  const std::size_t begin = offset / page * page;
  const std::size_t end = round_up(offset + length, page);
  if (data_ == nullptr || length == 0 || offset + length < offset || end > reserved_) {
    return data_ != nullptr && length == 0;
  }
  if (::mprotect(data_ + begin, end - begin, PROT_READ | PROT_WRITE) != 0) {
    return false;
  }
  if (end - begin >= kHugePage) {
    (void)::madvise(data_ + begin, end - begin, MADV_HUGEPAGE);
  }
  if (back_now && !populate(data_ + begin, end - begin)) {
    drop_range(begin, end - begin);
    return false;
  }
  return true;
}

bool ReservedMemory::back_range(std::size_t offset, std::size_t length) {
  const std::size_t page = page_size();
  const std::size_t begin = round_up(offset, page);  // the page that holds `offset` is written already
  const std::size_t end = std::min(round_up(offset + length, page), reserved_);
  return data_ == nullptr || begin >= end || populate(data_ + begin, end - begin);
}

void ReservedMemory::drop_range(std::size_t offset, std::size_t length) {
  const std::size_t page = page_size();
  const std::size_t begin = offset / page * page;
  const std::size_t end = std::min(round_up(offset + length, page), reserved_);
  if (data_ == nullptr || begin >= end) {
    return;
  }
  (void)::madvise(data_ + begin, end - begin, MADV_DONTNEED);
  (void)::mprotect(data_ + begin, end - begin, PROT_NONE);
}

void ReservedMemory::release() {
  if (data_ != nullptr) {
    ::munmap(data_, reserved_);
  }
  data_ = nullptr;
  reserved_ = 0;
  usable_ = 0;
}

}  // namespace platform
