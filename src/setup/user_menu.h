// The user pulldown menu: read from its definition file each time it opens, shown with the menu
// engine, and its entries' commands run through the command runner.
#pragma once

#include <string_view>

namespace setup {

inline constexpr const char* PARAMETER_PROMPT = "Enter parameter  :";

// Reads the definition file, shows the menu and runs the chosen entries until Esc. With `flag` 0 the
// extension of `path` (the setup file) is replaced by "DAT" first; otherwise `path` is the file.
// Returns 0, or -1 after "File open error %s \n" when the file does not open.
int user_menu_show(std::string_view path, int flag);

// The handler of every entry: `entry` points at its UserEntry. Asks for the parameter when the entry
// wants one, opens its window, runs the command and closes the window again. Returns 0, so the menu
// stays open for the next choice.
int user_menu_run(void* entry);

}  // namespace setup
