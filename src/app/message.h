// A message in a box that waits for a key, for the start-up and the command loop.
#pragma once

#include <string_view>

namespace app {

// Shows `text` (lines separated by "\n") in a box and waits for a key.
void show_message(std::string_view text);

}  // namespace app
