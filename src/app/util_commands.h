// The front-ends of the utilities: text search on the cursor file, split and build.
#pragma once

#include "app/run_state.h"

namespace app {

// I, i: " Define Textsearch ", then the search of the cursor file with every match shown.
void text_search_command(RunState& run, platform::KeyCode key);
// Menu code 0x1003: split the cursor file.
void split_command(RunState& run, platform::KeyCode key);
// Menu code 0x1004: build a file from the part under the cursor.
void build_command(RunState& run, platform::KeyCode key);

}  // namespace app
