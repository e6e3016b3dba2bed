// The keyboard layer: reading keys from the current key source or the running macro, the test
// display, waking the darkened screen, and the non-blocking companions of getkey.
#include "winlib/keyboard.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/keys/key_source.h"
#include "platform/system/error_text.h"
#include "platform/system/signals.h"
#include "platform/terminal/video.h"
#include "winlib/global_keys.h"
#include "winlib/screen.h"
#include "winlib/screen_resize.h"
#include "winlib/window.h"

namespace winlib {

std::array<KeyCode, kMacroSize> macro_keys{};
bool macro_recording = false;
bool macro_replaying = false;
int macro_pos = 0;
int macro_len = 0;
int macro_repeat = 0;
char replay_count_text[kReplayCountSize] = "1";
bool help_active = false;
bool hook_active = false;
bool key_test = false;

namespace {

constexpr int kPollMs = 32;
constexpr int kTestColumn = 2;
constexpr int kTestRow = 23;
constexpr int kTestLast = 70;  // a field of 71 cells

KeyHook hook_alt_f7 = nullptr;
KeyHook hook_alt_f8 = nullptr;
bool replay_suspended = false;         // key_peek reads the real keyboard even while a replay runs
KeyCode held_key = platform::KC_NONE;  // read while the screen first followed a change of size

void real_sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
SleepRoutine sleep_routine = real_sleep;

// How a key is waited for: whether a change of size ends the wait, and what runs between polls while
// the keyboard is quiet (none outside getkey_or_idle).
struct Wait {
  bool resize_key = false;
  IdleCheck idle = nullptr;
  void* context = nullptr;
};

// True when the terminal changed its size: the screen has followed it.
bool follow_resize() {
  if (!platform::video_size_changed()) {
    return false;
  }
  scr_follow_terminal();
  return true;
}

// Reads one complete key, polling every 32 ms so that the loop never blocks for long. A Ctrl-C
// signal turns the key read into Ctrl-C. A change of the terminal's size comes first: the screen
// follows it, and with `resize_key` the read gives KC_RESIZE (the key, if one came, waits). 0 when
// the idle check ends the wait.
KeyCode read_raw_key(const Wait& wait) {
  const bool resize_key = wait.resize_key;
  for (;;) {
    if (follow_resize() && resize_key) {
      return KC_RESIZE;
    }
    if (held_key != platform::KC_NONE) {
      return std::exchange(held_key, platform::KC_NONE);
    }
    platform::KeySource* source = platform::key_source();
    KeyCode code = source != nullptr ? source->read_key(kPollMs) : platform::KC_NONE;
    if (code != platform::KC_NONE) {
      int ctrl_c = platform::BREAK_CTRL_C;
      if (platform::break_flag.compare_exchange_strong(ctrl_c, platform::BREAK_NONE)) {
        code = platform::KC_CTRL_C;
      }
      if (follow_resize() && resize_key) {
        held_key = code;
        return KC_RESIZE;
      }
      return code;
    }
    if (source == nullptr) {
      sleep_ms(kPollMs);
    }
    if (wait.idle != nullptr && wait.idle(wait.context)) {
      return platform::KC_NONE;
    }
  }
}

struct TakenKey {
  KeyCode code;
  bool replayed;      // came from the macro (or ends it): not recorded again
  bool idle = false;  // no key: the idle check ended the wait
};

// The next key of the running replay; Esc typed meanwhile ends the replay and gives 0. Any other
// typed key is dropped.
bool take_replayed_key(TakenKey& taken) {
  if (key_peek() == platform::KC_ESC) {
    macro_replaying = false;
    taken = {platform::KC_NONE, true};
    return true;
  }
  if (!macro_replaying || macro_pos < 0 || macro_pos >= macro_len) {
    macro_replaying = false;  // the typed key changed the macro; nothing left to replay
    return false;
  }
  taken = {macro_keys[static_cast<std::size_t>(macro_pos++)], true};
  if (macro_pos >= macro_len) {
    macro_pos = 0;
    if (--macro_repeat <= 0) {
      macro_replaying = false;
    }
  }
  return true;
}

TakenKey take_key(const Wait& wait) {
  TakenKey taken{};
  if (follow_resize() && wait.resize_key) {
    return {KC_RESIZE, true};
  }
  if (macro_replaying && !replay_suspended && take_replayed_key(taken)) {
    return taken;
  }
  KeyCode code = read_raw_key(wait);
  return {code, false, code == platform::KC_NONE};
}

// Restores the replay suspension when a peek ends, also by a test's end-of-run exception.
class ReplaySuspension {
 public:
  ReplaySuspension() : was_(replay_suspended) { replay_suspended = true; }
  ~ReplaySuspension() { replay_suspended = was_; }
  ReplaySuspension(const ReplaySuspension&) = delete;
  ReplaySuspension& operator=(const ReplaySuspension&) = delete;

 private:
  bool was_;
};

}  // namespace

void key_test_show(const char* text) {
  win_field_abs(text, kTestColumn, kTestRow, kTestLast);
}

namespace {

KeyCode read_key(const Wait& wait) {
  for (;;) {
    TakenKey taken = take_key(wait);
    if (taken.code == KC_RESIZE) {
      return KC_RESIZE;
    }
    if (taken.idle) {
      return platform::KC_NONE;
    }
    if (key_test) {
      char text[40];
      std::snprintf(text, sizeof text, " Gesamt %x #", static_cast<unsigned>(taken.code));
      key_test_show(text);
    }
    if (handle_global_key(taken.code)) {
      continue;
    }
    if (screen_dark.load()) {
      scr_dark_end();  // the key only wakes the screen
      continue;
    }
    last_activity.store(static_cast<std::int32_t>(tick_count.load()));
    if (!taken.replayed) {
      macro_record_key(taken.code);
    }
    platform::forget_host_error();  // a key starts a new command: an old failure's reason is stale
    return taken.code;
  }
}

}  // namespace

KeyCode getkey() {
  return read_key(Wait{});
}

KeyCode getkey_or_resize() {
  return read_key(Wait{true});
}

KeyCode getkey_or_idle(IdleCheck idle, void* context) {
  return read_key(Wait{false, idle, context});
}

KeyCode key_peek() {
  (void)follow_resize();
  platform::KeySource* source = platform::key_source();
  if (held_key == platform::KC_NONE && (source == nullptr || !source->key_waiting())) {
    return platform::KC_NONE;
  }
  ReplaySuspension suspension;
  return getkey();
}

void flushkey() {
  while (key_peek() != platform::KC_NONE) {
    if (key_test) {
      key_test_show("Flushkey");
    }
  }
}

KeyCode key_wait(int n) {
  for (int i = 0; i < n; ++i) {
    KeyCode code = key_peek();
    if (code != platform::KC_NONE) {
      return code;
    }
    sleep_ms(kPollMs);
  }
  return platform::KC_NONE;
}

void beep(int /*freq*/, int /*ticks*/) {
  platform::video_beep();
}

char altkey_letter(KeyCode code) {
  // The Alt-letter scan codes follow the rows of the PC keyboard.
  static constexpr std::array<std::string_view, 3> kRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr std::array<KeyCode, 3> kFirst = {0x0110, 0x011E, 0x012C};
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    std::string_view letters = kRows[row];
    if (code >= kFirst[row] && code < kFirst[row] + letters.size()) {
      return letters[code - kFirst[row]];
    }
  }
  return 0;
}

void hook_set_alt_f7(KeyHook hook) {
  hook_alt_f7 = hook;
}

void hook_set_alt_f8(KeyHook hook) {
  hook_alt_f8 = hook;
}

void run_hook(KeyCode code) {
  KeyHook hook = code == KC_ALT_F7 ? hook_alt_f7 : hook_alt_f8;
  if (hook == nullptr || hook_active) {
    return;
  }
  hook_active = true;
  struct Clear {
    ~Clear() { hook_active = false; }
  } clear;
  hook();
}

SleepRoutine set_sleep_routine(SleepRoutine routine) {
  SleepRoutine previous = sleep_routine;
  sleep_routine = routine != nullptr ? routine : real_sleep;
  return previous;
}

void sleep_ms(int milliseconds) {
  sleep_routine(milliseconds);
}

void keyboard_reset() {
  macro_keys.fill(platform::KC_NONE);
  macro_recording = false;
  macro_replaying = false;
  macro_pos = 0;
  macro_len = 0;
  macro_repeat = 0;
  std::snprintf(replay_count_text, sizeof replay_count_text, "1");
  help_active = false;
  hook_active = false;
  key_test = false;
  hook_alt_f7 = nullptr;
  hook_alt_f8 = nullptr;
  replay_suspended = false;
  held_key = platform::KC_NONE;
  for (KeyCode key : {platform::KC_F1, KC_SHIFT_F9, KC_ALT_F10}) {
    (void)set_global_key_action(key, nullptr);
  }
  set_replay_prompt(nullptr);
}

}  // namespace winlib
