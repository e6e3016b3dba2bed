// The global keys of getkey: help, the macro recorder and its replay, the diagnostic boxes, the
// application hooks, and the keys whose work other modules register.
#include "winlib/global_keys.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/system/system_info.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"

namespace winlib {
namespace {

using platform::KeyCode;

constexpr int kTickMs = 32;  // the unit of the macro messages' display time
// 10 ticks are 320 ms, and the 40 of the next constant 1280 ms.
constexpr int kMacroMessageTicks = 10;
constexpr int kMacroFullTicks = 40;

struct RegisteredAction {
  KeyCode key;
  GlobalKeyAction action;
};
// The keys are fixed and only the actions are filled in later. While an action is null, its key is
// still consumed but does nothing.
std::array<RegisteredAction, 3> registered_actions = {
    {{platform::KC_F1, nullptr}, {KC_SHIFT_F9, nullptr}, {KC_ALT_F10, nullptr}}};

// Leaves the buffer as it is and answers Enter, so without a registered prompt the preset count is
// used.
KeyCode take_default_count(char* /*buffer*/, int /*size*/) {
  return platform::KC_ENTER;
}
ReplayPrompt replay_prompt = take_default_count;

GlobalKeyAction registered(KeyCode key) {
  for (const RegisteredAction& entry : registered_actions) {
    if (entry.key == key) {
      return entry.action;
    }
  }
  return nullptr;
}

void show_help() {
  // F1 pressed while the help action is still running only beeps instead of starting help inside
  // help.
  if (help_active) {
    beep(3000, 1);
    return;
  }
  GlobalKeyAction help = registered(platform::KC_F1);
  if (help == nullptr) {
    return;
  }
  help_active = true;
  // A destructor clears the flag, so it is reset even if the help action leaves by an exception.
  struct Clear {
    ~Clear() { help_active = false; }
  } clear;
  help();
}

void heap_dump() {
  if (GlobalKeyAction action = registered(KC_SHIFT_F9)) {
    action();
  }
}

void screen_dump() {
  if (GlobalKeyAction action = registered(KC_ALT_F10)) {
    action();
  }
}

void show_video_buffer() {
  (void)scr_get_buffer();
  auto length = static_cast<int>(static_cast<std::size_t>(screen_rows) *
                                 static_cast<std::size_t>(screen_cols) * sizeof(Cell));
  msg_box("VIOBUFF %p\nLaenge %d Bytes", static_cast<void*>(lvb), length);
}

void show_free_memory() {
  msg_box("Free memory %ld Bytes", static_cast<long>(platform::free_memory()));
}

void hook_f7() {
  run_hook(KC_ALT_F7);
}

void hook_f8() {
  run_hook(KC_ALT_F8);
}

// Shows a text in a status window for `ticks` x 32 ms.
void flash(const char* text, int ticks) {
  // Blocks the caller for the whole display time.
  Window* win = nullptr;
  (void)msg_open(&win, "%s", text);
  sleep_ms(ticks * kTickMs);
  msg_close(win);
}

void macro_toggle() {
  if (!macro_recording) {
    macro_keys.fill(platform::KC_NONE);
    flash("Macro starts", kMacroMessageTicks);
    macro_recording = true;
    macro_pos = 0;
    return;
  }
  flash("Macro ends", kMacroMessageTicks);
  macro_recording = false;
  // The length must be taken before the position is set back to 0.
  macro_len = macro_pos;
  macro_pos = 0;
}

// The decimal value of the count text; anything but digits after optional blanks gives 0.
int replay_count(const char* text) {
  // strtol reports overflow through errno, which must be cleared first. An empty text, "0", "-3"
  // and an overflowing number give 0, while "40000" is capped at 32767.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || value <= 0) {
    return 0;
  }
  return value > 0x7FFF ? 0x7FFF : static_cast<int>(value);
}

void start_replay(bool ask_count) {
  // Refuses a replay inside a replay, during recording, or without a recorded key.
  if (macro_replaying || macro_recording || macro_len <= 0) {
    msg_box("Macro not defined");
    return;
  }
  char buffer[kReplayCountSize] = {};
  // The prompt edits this copy, so replay_count_text keeps its value for the next time.
  std::snprintf(buffer, sizeof buffer, "%s", replay_count_text);
  KeyCode end = ask_count ? replay_prompt(buffer, kReplayCountSize) : platform::KC_ENTER;
  if (end != platform::KC_ENTER) {
    return;
  }
  // The prompt is replaceable and may fill the whole buffer, so the end is enforced before the
  // text is parsed.
  buffer[kReplayCountSize - 1] = '\0';
  macro_repeat = replay_count(buffer);
  if (macro_repeat > 0) {
    // Only the state is set here; no key is replayed during this call. A count of 0 never gets
    // this far.
    macro_replaying = true;
    macro_pos = 0;
  }
}

void replay_asked() {
  start_replay(true);
}

void replay_once() {
  start_replay(false);
}

struct GlobalKey {
  KeyCode code;
  void (*handle)();
};

// A key is handled only if it has a row here, so a new registered key needs one as well as a slot
// in registered_actions.
constexpr GlobalKey kGlobalKeys[] = {
    {platform::KC_F1, show_help},
    {KC_SHIFT_F9, heap_dump},
    {KC_ALT_F5, show_video_buffer},
    {KC_ALT_F7, hook_f7},
    {KC_ALT_F8, hook_f8},
    {KC_ALT_F9, show_free_memory},
    {KC_ALT_F10, screen_dump},
    {platform::KC_ALT_1, macro_toggle},
    {platform::KC_ALT_2, replay_asked},
    {platform::KC_ALT_3, replay_once},
};

}  // namespace

bool handle_global_key(KeyCode code) {
  for (const GlobalKey& key : kGlobalKeys) {
    if (key.code == code) {
      key.handle();
      // True means the key was consumed, even when its handler found nothing to run.
      return true;
    }
  }
  return false;
}

void macro_record_key(KeyCode code) {
  if (!macro_recording) {
    return;
  }
  if (macro_pos >= 0 && macro_pos < kMacroSize) {
    macro_keys[static_cast<std::size_t>(macro_pos++)] = code;
    return;
  }
  // Reached by the first key after kMacroSize stored ones. That key is not kept, but the full
  // macro stays and can be replayed, since start_replay resets the position.
  macro_recording = false;
  macro_len = macro_pos;
  flash(" Macro too long, stopped ", kMacroFullTicks);
}

// A null action empties the slot again; a key without a slot, such as Alt-F7, gives false.
bool set_global_key_action(KeyCode key, GlobalKeyAction action) {
  for (RegisteredAction& entry : registered_actions) {
    if (entry.key == key) {
      entry.action = action;
      return true;
    }
  }
  return false;
}

void set_replay_prompt(ReplayPrompt prompt) {
  // Null brings the default back, so start_replay can call the prompt without a test.
  replay_prompt = prompt != nullptr ? prompt : take_default_count;
}

}  // namespace winlib
