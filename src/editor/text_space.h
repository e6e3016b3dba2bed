// The text space: every open file's text in one reserved range of address space, so that a line refers
// to its text by an offset of 35 bits instead of an 8-byte pointer. A file's text is a block of the
// space; blocks start on huge-page boundaries and are taken back when the file closes.
//
// The space begins with two constant texts that lines point at like at any file's text: an empty line
// and the TOP OF FILE line, each followed by a line feed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor {

inline constexpr std::uint64_t TEXT_SPACE_LIMIT = std::uint64_t{1} << 35;  // what a line's offset reaches
inline constexpr std::uint64_t EMPTY_LINE_OFFSET = 0;                      // "" then a line feed
inline constexpr std::uint64_t TOP_LINE_OFFSET = 1;                        // the TOP OF FILE text then one

namespace detail {
// The start of the space and its length; null and 0 until the first text is placed.
extern const char* text_space_base;
extern std::uint64_t text_space_length;
}  // namespace detail

// Reserves the space and writes its constant texts, once. False when the space cannot be had.
[[nodiscard]] bool open_text_space();

// One file's text: a zeroed block of the space that frees itself.
class TextBlock {
 public:
  TextBlock() = default;
  ~TextBlock() { release(); }
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  TextBlock(TextBlock&& other) noexcept;
  TextBlock& operator=(TextBlock&& other) noexcept;

  // Takes `size` bytes of the space, backed at once unless `back_now` is false (then `back` does it
  // later). False, with nothing held, when the space or the memory runs out.
  [[nodiscard]] bool allocate(std::size_t size, bool back_now = true);
  // Backs every page from byte `from` to the end now. False when the memory is not there.
  [[nodiscard]] bool back(std::size_t from);
  // Grows the block to `size` bytes, keeping its contents; the block moves when the space behind it is
  // taken. False, with the old block unchanged, when the space or the memory runs out.
  [[nodiscard]] bool grow(std::size_t size);
  void release();

  [[nodiscard]] char* data() const;
  [[nodiscard]] std::size_t size() const { return size_; }
  // Where the block starts in the space.
  [[nodiscard]] std::uint64_t offset() const { return offset_; }

 private:
  std::uint64_t offset_ = 0;
  std::size_t size_ = 0;    // what the caller asked for
  std::size_t span_ = 0;    // the part of the space it holds, whole huge pages
  std::size_t usable_ = 0;  // the part made usable, whole pages
  bool held_ = false;
};

}  // namespace editor
