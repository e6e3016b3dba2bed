// The keys that getkey handles itself, and the macro recorder it feeds.
#pragma once

#include "platform/keys/key_codes.h"

namespace winlib {

// The global keys that have no name in the key-code list.
inline constexpr platform::KeyCode KC_SHIFT_F9 = platform::KC_SHIFT_F1 + 8;
inline constexpr platform::KeyCode KC_ALT_F5 = platform::KC_ALT_F1 + 4;
inline constexpr platform::KeyCode KC_ALT_F7 = platform::KC_ALT_F1 + 6;
inline constexpr platform::KeyCode KC_ALT_F8 = platform::KC_ALT_F1 + 7;
inline constexpr platform::KeyCode KC_ALT_F9 = platform::KC_ALT_F1 + 8;
inline constexpr platform::KeyCode KC_ALT_F10 = platform::KC_ALT_F1 + 9;

// Handles `code` when it is a global key (help, macros, diagnostics, hooks). True when it was one.
bool handle_global_key(platform::KeyCode code);

// Stores a key of the user into the recording macro, when one is being recorded; stops the
// recording when the macro is full.
void macro_record_key(platform::KeyCode code);

// Runs the application hook of Alt-F7 or Alt-F8 unless a hook is running already.
void run_hook(platform::KeyCode code);

// The key-code test display ("/TST"): `text` at column 2 of row 23.
void key_test_show(const char* text);

}  // namespace winlib
