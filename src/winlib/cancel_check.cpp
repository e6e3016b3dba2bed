// The check between the steps of a long operation.
#include "winlib/cancel_check.h"

#include "platform/keys/key_codes.h"
#include "platform/system/signals.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"

namespace winlib {
namespace {

bool is_stop_key(platform::KeyCode key) {
  return key == platform::KC_ESC || key == platform::KC_CTRL_C;
}

}  // namespace

bool stop_key_waiting() {
  int ctrl_break = platform::BREAK_CTRL_BREAK;
  // Testing and clearing are one atomic step, so one break is reported once; any other flag value
  // stays as it is.
  if (platform::break_flag.compare_exchange_strong(ctrl_break, platform::BREAK_NONE)) {
    return true;
  }
  // The loop ends only because each key_peek takes its key; keys behind a stop key stay queued.
  for (platform::KeyCode key = key_peek(); key != platform::KC_NONE; key = key_peek()) {
    if (is_stop_key(key)) {
      return true;
    }
  }
  return false;
}

bool ask_cancel() {
  return ask_yes_no(1, "%s", CANCEL_QUESTION) == 'Y';
}

bool CancelCheck::requested(bool now) {
  auto time = std::chrono::steady_clock::now();
  if (!now && time < next_look_) {
    return false;
  }
  // Set before the question: with 25 ms, a look at 100 makes calls before 125 return false unless
  // `now` is set.
  next_look_ = time + interval_;
  return stop_key_waiting() && ask_cancel();
}

}  // namespace winlib
