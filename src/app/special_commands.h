// The Special menu's dispatcher of compare files, file differences, command recursive and text search
// recursive, and the per-file test the recursive text search hands to file find.
#pragma once

#include <string>

#include "app/run_state.h"

namespace app {

// Command numbers of special_command.
inline constexpr int SPECIAL_COMPARE = 0;
inline constexpr int SPECIAL_DIFFERENCES = 1;
inline constexpr int SPECIAL_FILE_FIND = 2;
inline constexpr int SPECIAL_COMMAND_RECURSIVE = 4;
inline constexpr int SPECIAL_SEARCH_RECURSIVE = 6;

// Publishes the list and its first entry for special_command.
void publish_for_special(filelist::FileList& list);

// Sets the published list's request to 4 (recount) and runs the command. The result is not used.
int special_command(int& command);

// The menu codes 0x1008, 0x1009, 0x100A and 0x100B: publish, dispatch, and the list's request becomes
// the refresh level.
void special_menu_command(RunState& run, platform::KeyCode key);

// Splits the recursive search's "Directory  :" text at its last "\": the start folder (the part up to
// and with the "\", "\" without one) made full, and the pattern (trailing blanks removed; "*.*" when
// empty; lower case on a drive that folds case). False when the folder cannot be made full.
[[nodiscard]] bool split_search_input(const std::string& input, std::string& start, std::string& pattern);

}  // namespace app
