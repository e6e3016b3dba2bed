// Turns a key and the modifier keys held with it into the key code the keyboard layer reports.
#pragma once

#include "platform/keys/key_codes.h"

namespace platform {

// Modifier bits, as terminals count them (the xterm modifier parameter minus one).
using Modifiers = unsigned;
inline constexpr Modifiers MOD_NONE = 0;
inline constexpr Modifiers MOD_SHIFT = 1;  // a Shift key
inline constexpr Modifiers MOD_ALT = 2;    // an Alt (Meta) key
inline constexpr Modifiers MOD_CTRL = 4;   // a Ctrl key

// The code of `key` pressed with `modifiers`. `key` is the code of the unmodified key: a character
// (code point via char_key), Enter, Tab, Backspace, Esc, a function key or a cursor-block key. Alt wins
// over Ctrl and Ctrl over Shift; a combination without a code of its own drops the modifiers that have
// none (Shift-Up is Up, Alt-ü is ü, Ctrl-F11 with Shift is Ctrl-F11).
KeyCode modified_key(KeyCode key, Modifiers modifiers);

}  // namespace platform
