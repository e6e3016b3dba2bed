// The user menu's definition file: a title (P>), entries (E>) with their settings (D> KEY=value) and
// commands (any other line). The reader treats the file as untrusted input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace setup {

inline constexpr int USER_MENU_LINE_LIMIT = 199;  // characters of a line
inline constexpr int USER_MENU_ENTRIES = 24;      // entries of a menu
inline constexpr int USER_MENU_TITLE_LIMIT = 39;  // characters of the title
inline constexpr int USER_MENU_KEY_LIMIT = 82;    // characters of a setting's key

inline constexpr const char* FILE_OPEN_ERROR = "File open error %s \n";
inline constexpr const char* DEFINITIONFILE_ERROR = "DEFINITIONFILE ERROR \n%s";
inline constexpr const char* DEFINITION_ERROR = "DEFINITION ERROR \n%s";

// One entry of the menu: how its command runs, in the settings' order.
struct UserEntry {
  int swap = 0;           // SWAP: 1 runs the command on the whole terminal
  int window = 0;         // WINDOW: 1 opens a framed window for the command first
  int cursor = 0;         // CURSOR: 1 shows the text cursor while it runs
  int window_col = 0;     // WINXPOS
  int window_row = 0;     // WINYPOS
  int window_width = 0;   // WINXWIDTH
  int window_height = 0;  // WINYWIDTH
  int wait = 0;           // WAIT: 1 asks for a key after the command
  int parameter = 0;      // PARAMETER: 1 asks for a parameter first
  bool has_command = false;
  std::string command;  // the last command line of the entry
  std::string text;     // the menu text, "^" before the hot key
};

struct UserMenuDefinition {
  std::string title;
  int xpos = 0;    // XPOS: column of the menu
  int ypos = 0;    // YPOS: row of the menu
  int xwidth = 0;  // XWIDTH: least width of the menu
  std::vector<UserEntry> entries;
  std::vector<std::string> errors;  // the messages, formatted, in the order of the lines
  int first_error_line = 0;         // the line number (from 1) of the first damaged line; 0 none
  int damaged_lines = 0;            // how many lines were damaged
};

// The one message for a definition's damaged lines: the first line's message, its number and how
// many lines are damaged ("" when none is).
[[nodiscard]] std::string damaged_lines_message(const UserMenuDefinition& menu);

// Reads a definition file. Errors do not stop the reading: the line is skipped and its message kept.
[[nodiscard]] UserMenuDefinition read_user_menu(std::FILE* file);

// The number after "=" of a setting as the reader takes it: blanks skipped, an optional sign, the
// digits that follow (none: 0), held within the range of an int.
[[nodiscard]] int setting_value(const std::string& text);

}  // namespace setup
