// Small routines on zero-terminated UTF-8 texts, shared by the window library and the application.
//
// A character is one valid UTF-8 sequence, or a single byte that is not part of one (such a byte is a
// character of its own and is kept as it is).
#pragma once

#include <cstddef>

namespace winlib {

// One character of a text: its length in bytes (0 at the terminating zero) and its value, the code point
// for a valid sequence or kTextRawByte + the byte for a byte that is not valid UTF-8.
struct TextChar {
  int length;
  char32_t value;
};
inline constexpr char32_t kTextRawByte = 0x110000;

// The character at `p`; never reads past the terminating zero.
[[nodiscard]] TextChar text_char_at(const char* p);

// The number of characters in `text`.
[[nodiscard]] std::size_t text_char_count(const char* text);

// Removes the character at `p`, moving the rest of the text left. Returns 1, or 0 when `p` points at the
// terminating zero.
int text_delete_char(char* p);

// Inserts the character `ch` (a code point) before the character at `p`, moving the rest right; the buffer
// must have room for up to 4 more bytes. Returns 1, or 0 when nothing was inserted: `ch` is zero or no
// code point, the rest is longer than 1999 characters, or the temporary copy cannot be allocated.
int text_insert_char(char* p, char32_t ch);

// Returns `text` when it is at most `n` cells wide on screen, otherwise ".." and as many of its last
// characters as fit in `n` - 2 cells (a wide character takes two), in a buffer of this thread that the
// next call overwrites (at most 299 cells).
[[nodiscard]] const char* text_shorten(const char* text, int n);

// Removes trailing spaces.
void text_rtrim(char* text);

// When `text` has more than `n` characters and the one at index `n` is a space, cuts the text there and
// returns 1; when it has more and that character is not a space, returns 0; otherwise returns 1.
int text_cut_space(char* text, int n);

// The first character that is neither a space nor a tab.
[[nodiscard]] const char* skip_blanks(const char* text);
[[nodiscard]] char* skip_blanks(char* text);

// Cuts `line` at its first line feed; returns 0 for an empty line or one whose first non-blank character
// is "#", 1 when it holds a character other than a space. Readers use it to skip comments and blank lines.
int is_content_line(char* line);

}  // namespace winlib
