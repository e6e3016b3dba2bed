// The terminal's key strings from its terminfo entry, for the key decoder.
#pragma once

#include <vector>

#include "platform/keys/key_decoder.h"

namespace platform {

// The function-key and cursor-block strings of the current terminfo entry (set up by the terminal
// session through curses first): F1 .. F12, the cursor block with its Shift, Alt and Ctrl forms and
// Shift-Tab. The numbered keys above F12 are left out, since terminals disagree on what they mean.
std::vector<KeyString> terminfo_key_strings();

}  // namespace platform
