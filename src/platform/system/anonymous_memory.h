// Large blocks of anonymous memory, backed at once: the editor's file texts and line records. A fresh
// page costs a fault on first touch; mapping with huge pages and populating in one call pays that once.
#pragma once

#include <cstddef>

namespace platform {

// A zeroed block of anonymous memory that frees itself. Never a mapping of a file: another program
// truncating a file must not be able to take the memory away.
class AnonymousMemory {
 public:
  AnonymousMemory() = default;
  ~AnonymousMemory() { release(); }
  AnonymousMemory(const AnonymousMemory&) = delete;
  AnonymousMemory& operator=(const AnonymousMemory&) = delete;
  AnonymousMemory(AnonymousMemory&& other) noexcept;
  AnonymousMemory& operator=(AnonymousMemory&& other) noexcept;

  // Maps `size` bytes (at least one page), asks for huge pages when the block is large and backs every
  // page at once (unless `back_now` is false: then `back` does it later). False, with nothing held,
  // when the memory cannot be had.
  [[nodiscard]] bool allocate(std::size_t size, bool back_now = true);
  // Backs every page from byte `from` to the end at once. False when the memory is not there.
  [[nodiscard]] bool back(std::size_t from);
  // Grows the block to `size` bytes, keeping its contents (the block may move). False, with the old
  // block unchanged, when the memory cannot be had.
  [[nodiscard]] bool grow(std::size_t size);
  void release();

  [[nodiscard]] char* data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;    // what the caller asked for
  std::size_t mapped_ = 0;  // what is mapped, a whole number of pages
};

// A range of address space reserved in one piece and made usable from its start as it is needed, so
// that what lies in it never moves. Reserved space costs no memory until it is made usable.
class ReservedMemory {
 public:
  ReservedMemory() = default;
  ~ReservedMemory() { release(); }
  ReservedMemory(const ReservedMemory&) = delete;
  ReservedMemory& operator=(const ReservedMemory&) = delete;

  // Reserves up to `size` bytes, less (down to `minimum`) when the system refuses that much. False
  // when not even `minimum` can be had.
  [[nodiscard]] bool reserve(std::size_t size, std::size_t minimum);
  // Makes the first `size` bytes usable (zeroed, backed at once). False when they lie beyond the
  // reservation or the memory cannot be had; what was usable stays usable.
  [[nodiscard]] bool make_usable(std::size_t size);
  // Makes [offset, offset + length) usable anywhere in the reservation (whole pages; huge pages asked
  // for), backed at once unless `back_now` is false. False, with nothing changed, when the range lies
  // beyond the reservation or the memory cannot be had.
  [[nodiscard]] bool make_range_usable(std::size_t offset, std::size_t length, bool back_now);
  // Backs the pages of a usable range now. False when the memory is not there.
  [[nodiscard]] bool back_range(std::size_t offset, std::size_t length);
  // Gives the memory of a range back; it is reserved again and reads as zeroes when made usable anew.
  void drop_range(std::size_t offset, std::size_t length);
  // Gives everything back, the reservation included.
  void release();

  [[nodiscard]] char* data() const { return data_; }
  [[nodiscard]] std::size_t reserved() const { return reserved_; }
  [[nodiscard]] std::size_t usable() const { return usable_; }

 private:
  char* data_ = nullptr;
  std::size_t reserved_ = 0;
  std::size_t usable_ = 0;
};

}  // namespace platform
