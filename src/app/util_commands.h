// The front-ends of the utilities: text search on the cursor file and the selected files, split and
// build, and what the program installs for them at start-up.
#pragma once

#include "app/run_state.h"

namespace app {

// I, i: " Define Textsearch ", then the search of the cursor file with every match shown.
void text_search_command(RunState& run, platform::KeyCode key);
// Alt-I: " Define Textsearch ", then the search of every selected file.
void text_search_selected(RunState& run, platform::KeyCode key);
// Menu code 0x1003: split the cursor file.
void split_command(RunState& run, platform::KeyCode key);
// Menu code 0x1004: build a file from the part under the cursor.
void build_command(RunState& run, platform::KeyCode key);

// Installs the editor for the match window's Edit and the batch operations of the program.
void install_utility_commands();

}  // namespace app
