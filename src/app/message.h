// A message in a box that waits for a key, for the start-up and the command loop.
#pragma once

#include <string_view>

namespace app {

// Shows `text` (lines separated by "\n") in a box and waits for a key.
void show_message(std::string_view text);

}  // namespace app

namespace app {

// Asks `question` in a box; returns the key's character ('Y', 'N', ...) or 0 for Esc. Enter gives
// the default answer (`default_yes`).
[[nodiscard]] char ask_yes_no(std::string_view question, bool default_yes);

// An input box at (col, row) with `prompt` and a field of `width` cells for at most `max_length`
// characters, prefilled with `text`. Returns true on Enter (the text edited), false on Esc.
[[nodiscard]] bool prompt_text(std::string_view prompt, int col, int row, int width, int max_length,
                               std::string& text);

}  // namespace app
