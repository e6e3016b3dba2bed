// Names and paths shown in boxes and windows are data: a "^" is doubled so that it is not taken as a
// hot-key mark, a control character shows as its code page 437 picture and never breaks a line, and
// a text too long for its place is shortened from the left.
#pragma once

#include <string>
#include <string_view>

namespace util {

// The text as a box shows it, at most `max_chars` cells wide (at least 3).
[[nodiscard]] std::string shown_name(std::string_view text, int max_chars = 60);

// The same without the "^" doubling, for writers that take text as it is (window fields, titles).
[[nodiscard]] std::string plain_shown_name(std::string_view text, int max_chars = 60);

}  // namespace util
