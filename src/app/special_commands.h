// The Special menu's dispatcher of compare files, file differences, file find, command recursive and
// text search recursive.
#pragma once

#include "app/run_state.h"

namespace app {

// Command numbers of special_command.
inline constexpr int SPECIAL_COMPARE = 0;
inline constexpr int SPECIAL_DIFFERENCES = 1;
inline constexpr int SPECIAL_FILE_FIND = 2;
inline constexpr int SPECIAL_COMMAND_RECURSIVE = 4;
inline constexpr int SPECIAL_SEARCH_RECURSIVE = 6;

// Sets the published list's request to 4 (recount) and runs the command on it. The result is not
// used.
int special_command(int& command);

// The menu codes 0x1006, 0x1008, 0x1009, 0x100A and 0x100B: the list and its first entry are
// published, the command runs, and the list's request becomes the refresh level (file find also
// re-reads the other list when it shows the same directory).
void special_menu_command(RunState& run, platform::KeyCode key);

}  // namespace app
