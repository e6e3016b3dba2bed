// The check between the steps of a long operation.
#include "fileops/cancel_check.h"

#include "platform/key_codes.h"
#include "platform/signals.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"

namespace fileops {
namespace {

// Limits the looks at the keyboard to 40 a second, however often a long operation calls
// requested().
constexpr std::chrono::milliseconds kLookEvery{25};

bool is_stop_key(platform::KeyCode key) {
  return key == platform::KC_ESC || key == platform::KC_CTRL_C;
}

}  // namespace

bool stop_key_waiting() {
  int ctrl_break = platform::BREAK_CTRL_BREAK;
  if (platform::break_flag.compare_exchange_strong(ctrl_break, platform::BREAK_NONE)) {
    return true;
  }
  // Other keys are passed over until a stop key turns up or none is left; keys behind the stop key
  // are not looked at.
  for (platform::KeyCode key = winlib::key_peek(); key != platform::KC_NONE; key = winlib::key_peek()) {
    if (is_stop_key(key)) {
      return true;
    }
  }
  return false;
}

bool ask_cancel() {
  return winlib::ask_yes_no(1, "%s", CANCEL_QUESTION) == 'Y';
}

bool CancelCheck::requested() {
  auto now = std::chrono::steady_clock::now();
  if (now < next_look_) {
    return false;
  }
  // Set before looking, so calls within the next 25 ms return false without touching the keyboard.
  next_look_ = now + kLookEvery;
  return stop_key_waiting() && ask_cancel();
}

}  // namespace fileops
