// The keyboard layer: reading keys from the current key source, waking the darkened screen.
#include "winlib/keyboard.h"

#include <array>
#include <chrono>
#include <thread>

#include "platform/key_source.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "winlib/screen.h"

namespace winlib {
namespace {

constexpr int kPollMs = 32;

KeyHook hook_alt_f7 = nullptr;
KeyHook hook_alt_f8 = nullptr;

// Reads one complete key, polling every 32 ms so that the loop never blocks for long.
KeyCode read_raw_key() {
  for (;;) {
    platform::KeySource* source = platform::key_source();
    KeyCode code = source != nullptr ? source->read_key(kPollMs) : platform::KC_NONE;
    if (code != platform::KC_NONE) {
      if (platform::break_flag.load() == platform::BREAK_CTRL_C) {
        platform::break_flag.store(platform::BREAK_NONE);
        code = platform::KC_CTRL_C;
      }
      return code;
    }
    if (source == nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
  }
}

}  // namespace

bool key_test = false;

KeyCode getkey() {
  for (;;) {
    KeyCode code = read_raw_key();
    if (screen_dark.load()) {
      scr_dark_end();
      continue;
    }
    last_activity.store(static_cast<std::int32_t>(tick_count.load()));
    return code;
  }
}

KeyCode key_peek() {
  platform::KeySource* source = platform::key_source();
  if (source == nullptr || !source->key_waiting()) {
    return platform::KC_NONE;
  }
  return getkey();
}

void flushkey() {
  while (key_peek() != platform::KC_NONE) {
  }
}

KeyCode key_wait(int n) {
  for (int i = 0; i < n; ++i) {
    KeyCode code = key_peek();
    if (code != platform::KC_NONE) {
      return code;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return platform::KC_NONE;
}

void beep(int /*freq*/, int /*ticks*/) { platform::video_beep(); }

char altkey_letter(KeyCode code) {
  // The Alt-letter scan codes follow the rows of the PC keyboard.
  static constexpr std::array<const char*, 3> kRows = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr std::array<KeyCode, 3> kFirst = {0x0110, 0x011E, 0x012C};
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    std::string_view letters = kRows[row];
    if (code >= kFirst[row] && code < kFirst[row] + letters.size()) {
      return letters[code - kFirst[row]];
    }
  }
  return 0;
}

void hook_set_alt_f7(KeyHook hook) { hook_alt_f7 = hook; }
void hook_set_alt_f8(KeyHook hook) { hook_alt_f8 = hook; }

}  // namespace winlib
