// The keyboard layer: every key of the program is read through getkey, which turns terminal input
// into key codes and handles the global keys (help, macros, diagnostics, the application hooks).
#pragma once

#include <array>
#include <cstdint>

#include "platform/keys/key_codes.h"

namespace winlib {

using platform::KeyCode;

// Application hooks for Alt-F7 and Alt-F8; null when not set.
using KeyHook = void (*)();

inline constexpr int kMacroSize = 512;       // keys a macro holds
inline constexpr int kReplayCountSize = 20;  // bytes of the replay prompt's buffer

// Keyboard state; main thread only.
extern std::array<KeyCode, kMacroSize> macro_keys;  // the recorded macro
extern bool macro_recording;                        // recording is on
extern bool macro_replaying;                        // a replay is running
extern int macro_pos;                               // next slot to record, or next key to replay
extern int macro_len;                               // recorded keys (0: no macro)
extern int macro_repeat;                            // replay passes still to run
extern char replay_count_text[kReplayCountSize];    // default answer of the replay prompt: "1"
extern bool help_active;                            // F1 help is being shown (no nested help)
extern bool hook_active;                            // an application hook is running (no nested hook)
extern bool key_test;                               // show the key-code test display ("/TST")

// Not a key: getkey_or_resize reports with it that the screen changed its size meanwhile (every
// window is laid out anew already; a loop that keeps places of its own takes them again).
inline constexpr KeyCode KC_RESIZE = 0x00FF0000;

// Waits for a key (or takes the next macro key) and returns its code after the global handling.
// Returns 0 once when Esc stops a replay. A change of the terminal's size meanwhile is followed (the
// screen is laid out anew) and the wait goes on.
KeyCode getkey();
// The same, but returns KC_RESIZE after the screen followed a change of the terminal's size.
KeyCode getkey_or_resize();
// getkey that also watches for other work while the keyboard is quiet: after every poll that found no
// key (about every 32 ms) `idle` runs, and when it answers true the wait ends with 0 at once: no key
// was taken, nothing is recorded and a darkened screen stays dark.
using IdleCheck = bool (*)(void* context);
KeyCode getkey_or_idle(IdleCheck idle, void* context);
// A waiting key read through getkey (replay suspended for the call), or 0 at once when none waits.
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

// Work of global keys that belongs to other modules, registered by the application at start-up:
// F1 (help on current_window->help_topic; getkey keeps help_active set while it runs and beeps on a
// nested F1), Shift-F9 (heap dump) and Alt-F10 (screen dump). Until registered these keys do
// nothing. Returns false (and registers nothing) for any other key. Null unregisters.
using GlobalKeyAction = void (*)();
bool set_global_key_action(KeyCode key, GlobalKeyAction action);

// The "Replay: " prompt of Alt-2. It edits the digits in `buffer` (`size` bytes, holding
// replay_count_text on entry) and returns the key that ended the edit; only Enter starts a replay.
// The application installs one that keeps the line editor's insert mode, accepts only digits, and
// shows the prompt 10 columns right and 10 rows below the current window's corner, 20 columns wide,
// at most 15 characters. The default takes Enter with the buffer unchanged.
using ReplayPrompt = KeyCode (*)(char* buffer, int size);
void set_replay_prompt(ReplayPrompt prompt);

// Pauses of the library (flash messages, key_wait). Tests install one that returns at once.
using SleepRoutine = void (*)(int milliseconds);
SleepRoutine set_sleep_routine(SleepRoutine routine);  // null brings back the real sleep
void sleep_ms(int milliseconds);

// Back to the state at program start: no macro, no hooks, no registered actions, no test display.
void keyboard_reset();

}  // namespace winlib
