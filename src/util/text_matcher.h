// Finding a search text in a block of bytes: exactly, or case-blind with both sides folded (ASCII
// letters only), by byte count, so a zero byte is data like any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// How a search compares letters.
enum class CaseMode : std::uint8_t {
  exact,  // bytes compare as they are
  blind,  // ASCII letters compare without regard to case, in the text and in the data alike
};

// A search text prepared for fast scanning. Scanning looks for the text's rarest byte (as ordinary
// text goes) with memchr and checks the whole text only there; where every byte of the text is a
// common one it steps through the data by the Horspool shift table instead.
class TextMatcher {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  TextMatcher(std::string_view text, CaseMode mode);

  // The offset of the first match that starts at or after `from` and lies completely inside the
  // `size` bytes at `data`; npos when there is none. An empty text never matches.
  [[nodiscard]] std::size_t find(const unsigned char* data, std::size_t size, std::size_t from = 0) const;

  [[nodiscard]] std::size_t length() const { return text_.size(); }

 private:
  [[nodiscard]] bool matches_at(const unsigned char* at) const;
  [[nodiscard]] std::size_t find_by_rare_byte(const unsigned char* data, std::size_t size,
                                              std::size_t from) const;
  [[nodiscard]] std::size_t find_by_shift(const unsigned char* data, std::size_t size,
                                          std::size_t from) const;

  std::string text_;  // folded to upper case in blind mode
  CaseMode mode_;
  std::size_t rare_index_ = 0;  // where in the text the rarest byte stands
  unsigned char rare_upper_ = 0;
  unsigned char rare_lower_ = 0;  // the same as rare_upper_ when the byte has no other case
  bool use_shift_ = false;
  std::array<std::uint32_t, 256> shift_{};
};

// True for a block that holds a zero byte: such a file is shown as binary.
[[nodiscard]] bool looks_binary(const unsigned char* data, std::size_t size);

// An ASCII letter in upper case; every other byte as it is.
[[nodiscard]] constexpr unsigned char fold_byte(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace util
