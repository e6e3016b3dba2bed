// The check between the steps of every long operation (copy, walk, delete, search, split, build, find,
// scan): Esc, Ctrl-C or Ctrl-\ and then " Cancel operation ? ".
#pragma once

#include <chrono>

namespace winlib {

// The question every long operation asks before it stops.
inline constexpr const char* CANCEL_QUESTION = " Cancel operation ? ";

// Looks at the keyboard at most every `interval` (the first call always looks), so that operations
// on many small files do not spend their time asking the keyboard.
class CancelCheck {
 public:
  explicit CancelCheck(std::chrono::milliseconds interval = std::chrono::milliseconds(25))
      : interval_(interval) {}

  // True when the user asked to stop: a waiting Esc or Ctrl-C key, or the break flag (Ctrl-\),
  // answered with Yes to " Cancel operation ? " (Yes preselected). Other waiting keys are dropped.
  // `now` looks at the keyboard whatever the interval.
  [[nodiscard]] bool requested(bool now = false);

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point next_look_{};
};

// Asks " Cancel operation ? " (Yes preselected); true for Yes.
[[nodiscard]] bool ask_cancel();

// True once when a waiting key is Esc or Ctrl-C or the break flag is set; the key is taken. Other
// waiting keys are dropped.
[[nodiscard]] bool stop_key_waiting();

}  // namespace winlib
