// The dialogs of the Setup menu: the program entries, the screen blanker's time, the function keys,
// Save Setup and Preferences.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/system/result.h"

namespace setup {

inline constexpr const char* ILLEGAL_TIME = "Illegal time";
inline constexpr const char* SAVE_FAILED = "Setup not saved !\n%s\n%s";
inline constexpr const char* FUNCTION_KEYS_TITLE = " Define Function Keys ";
inline constexpr const char* FUNCTION_KEYS_HINT = "RETURN, TAB, SHIFT TAB, ESC ";

// Edits one program entry (Editor, View, Wordprocessing, Hex-Editor, File Differences) by its Setup
// command code; after Enter the entry is checked for a program. Returns the menu's close code.
int program_entry(int code);

// The blank time typed at "Time (min) :": true with the minutes when the text is a number from 1 to
// 9999 (blanks around it allowed), false for anything else.
[[nodiscard]] bool parse_blank_time(std::string_view text, std::uint16_t& minutes);

// The Setup commands Dark Screen, Function Keys, Save Setup and Preferences; each returns the
// menu's close code.
int dark_screen();
int function_keys();
int save_setup();
int preferences();

// The reason shown for a failed save.
[[nodiscard]] const char* failure_text(platform::Result result);

}  // namespace setup
