// Names and paths written into window fields and titles, which take text as it is: a control
// character shows as its code page 437 picture and never breaks a line, and a text too long for its
// place is shortened from the left. (Boxes take winlib::shown_name, which also keeps a "^" plain.)
#pragma once

#include <string>
#include <string_view>

namespace util {

// The text as a field shows it, at most `max_chars` cells wide (at least 3).
[[nodiscard]] std::string plain_shown_name(std::string_view text, int max_chars = 60);

}  // namespace util
