// Names as data in boxes and windows: a "^" in a name is shown as itself, never as a hot-key mark,
// and a control character shows its glyph, never a line break.
#pragma once

#include <string>
#include <string_view>

namespace winlib {

// A private-use character that win_print shows as a plain "^".
inline constexpr char32_t LITERAL_CARET = U'\uE05E';

// `name` ready to be printed as data: "^" becomes LITERAL_CARET, control characters (0x00-0x1F,
// 0x7F) become the glyph a cell shows for them. Other characters, bytes outside valid UTF-8 too, stay.
[[nodiscard]] std::string shown_name(std::string_view name);

// The same, shortened to at most `max_chars` cells the way text_shorten does ("..", then the tail).
[[nodiscard]] std::string shown_name(std::string_view name, int max_chars);

}  // namespace winlib
