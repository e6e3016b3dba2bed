// The cancel check of long operations.
#include "util/cancel_check.h"

#include "platform/signals.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"

namespace util {

bool CancelCheck::stop_requested(bool now) {
  auto time = std::chrono::steady_clock::now();
  if (!now && time < next_) {
    return false;
  }
  next_ = time + interval_;
  // The exchange reads and clears the flag in one step, so a break that arrives between a test and
  // a reset is not lost, and one already answered with No does not ask again.
  bool asked = platform::break_flag.exchange(platform::BREAK_NONE) != platform::BREAK_NONE;
  for (platform::KeyCode key = winlib::key_peek(); key != platform::KC_NONE && !asked;
       key = winlib::key_peek()) {
    asked = key == platform::KC_ESC || key == platform::KC_CTRL_C;
  }
  return asked && winlib::ask_yes_no(1, "%s", CANCEL_QUESTION) == 'Y';
}

}  // namespace util
