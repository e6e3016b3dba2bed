// The keyboard layer: every key of the program is read through getkey, which turns terminal input
// into key codes and handles the global keys (help, macros, diagnostics, the application hooks).
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

namespace winlib {

using platform::KeyCode;

// Application hooks for Alt-F7 and Alt-F8; null when not set.
using KeyHook = void (*)();

extern bool key_test;  // show the key-code test display ("/TST")

// Waits for a key (or takes the next macro key) and returns its code after the global handling.
KeyCode getkey();
// A waiting key read through getkey, or 0 at once when none waits.
KeyCode key_peek();
// Reads and drops keys until none waits.
void flushkey();
// Up to n times: key_peek, and when nothing came, sleep 32 ms. The first key, or 0.
KeyCode key_wait(int n);
// The terminal bell; frequency and length are not used on a terminal.
void beep(int freq, int ticks);
// 'A' .. 'Z' for an Alt-letter code, else 0.
char altkey_letter(KeyCode code);

void hook_set_alt_f7(KeyHook hook);
void hook_set_alt_f8(KeyHook hook);

}  // namespace winlib
