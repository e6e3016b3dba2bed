// A line's shown form: its bytes with each tab widened to the next multiple of 8 columns and trailing
// blanks left off, one column per character (a byte outside valid UTF-8 is a character of its own).
// Columns are 0-based character positions in the shown form; on screen a wide character of it takes
// two cells and a combining mark none (the window fields count cells).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

inline constexpr int TAB_WIDTH = 8;

// The shown form of a line's bytes.
[[nodiscard]] std::string shown_text(std::string_view bytes);
// Characters in a text (its shown width when it holds no tab).
[[nodiscard]] int char_count(std::string_view text);
// The byte offset of character `column` of a text without tabs (its size when the text is shorter).
[[nodiscard]] std::size_t byte_of_column(std::string_view text, int column);
// The shown column of byte `offset` of a line's bytes (tabs widened).
[[nodiscard]] int column_of_byte(std::string_view bytes, std::size_t offset);
// Up to `count` characters of the shown form from column `from` on.
[[nodiscard]] std::string shown_slice(std::string_view bytes, int from, int count);
// The text without its trailing blanks.
[[nodiscard]] std::string_view without_trailing_blanks(std::string_view text);

}  // namespace editor
