// UTF-8 decoding and encoding. A byte that is not part of valid UTF-8 becomes a character of its own
// (0x110000 + byte, beyond every code point, as the window library's text routines count it), so that
// encoding gives back the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kRawByteBase = 0x110000;

// True for the character that stands for an undecodable byte (0x80..0xFF).
[[nodiscard]] constexpr bool is_raw_byte(char32_t ch) {
  return ch >= kRawByteBase + 0x80 && ch <= kRawByteBase + 0xFF;
}

struct Utf8Step {
  char32_t ch;
  std::size_t length;  // bytes used, at least 1
};

// Decodes the character that starts at `position` (which must be inside `text`).
[[nodiscard]] Utf8Step utf8_decode(std::string_view text, std::size_t position);

// Appends the UTF-8 form of `ch`; a raw-byte character appends its byte.
void utf8_append(std::string& out, char32_t ch);

// The number of characters in `text`.
[[nodiscard]] std::size_t utf8_length(std::string_view text);

// Decodes the whole text.
[[nodiscard]] std::u32string utf8_to_u32(std::string_view text);

}  // namespace platform
