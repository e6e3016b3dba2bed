// The handlers behind the Setup menu: the command dispatcher and the choices of sort mode, user level
// and display mode. They change the setup block and leave a refresh request for the command loop.
#pragma once

#include <cstdint>

namespace setup {

// Commands of the Setup menu: the value the menu entry's argument points at.
inline constexpr int SETUP_EDITOR = 0;
inline constexpr int SETUP_VIEW = 1;
inline constexpr int SETUP_WORDPROCESSING = 2;
inline constexpr int SETUP_HEXEDIT = 6;
inline constexpr int SETUP_COLORS = 8;
inline constexpr int SETUP_FILE_DIFFERENCES = 10;
inline constexpr int SETUP_SAVE = 11;
inline constexpr int SETUP_SORT = 12;
inline constexpr int SETUP_DARK_SCREEN = 13;
inline constexpr int SETUP_USERLEVEL = 14;
inline constexpr int SETUP_PREFERENCES = 15;
inline constexpr int SETUP_FUNCTION_KEYS = 16;
inline constexpr int SETUP_DISPLAY_MODE = 17;
inline constexpr int SETUP_LIVE_LISTS = 18;
inline constexpr int SETUP_TRASH = 19;

inline constexpr const char* LIVE_LISTS_QUESTION = " Update lists live ? ";
inline constexpr const char* TRASH_QUESTION = " Delete into Trash ? ";

// Requests the handlers leave (the command loop's refresh levels).
inline constexpr std::uint16_t REFRESH_REREAD = 3;  // read the directory again and rebuild
inline constexpr std::uint16_t REFRESH_RESORT = 5;  // sort the list again
// The command loop's code that brings the screen to the display mode; handed back as pending key.
inline constexpr std::uint16_t DISPLAY_MODE_COMMAND = 0x1012;

// Where the handlers leave their requests: the `request` and `pending_key` words of the file list
// that the command loop publishes while it hands a key to the menus; null while none is published.
struct RefreshTarget {
  std::uint16_t* request = nullptr;
  std::uint16_t* pending_key = nullptr;
};
extern RefreshTarget refresh_target;

// The Setup menu's entry handler: `code` points at one of the SETUP_* values. Returns the menu
// engine's close code when the command is done, anything else to keep the Setup menu open (a
// choice left with Esc).
int setup_command(void* code);

// Handlers of the choice menus; `value` points at the chosen value. Each returns the close code.
int set_sort_mode(void* value);
int set_user_level(void* value);
int set_display_mode(void* value);

// Live Lists and Trash: a yes/no question with the current setting preselected; Esc keeps it.
int live_lists_question();
int trash_question();

}  // namespace setup
