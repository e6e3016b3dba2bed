// The check that long operations (searches, split and build) make between their steps: Esc, Ctrl-C
// or Ctrl-\ ask " Cancel operation ? ", and Yes stops the operation.
#pragma once

#include <chrono>

namespace util {

class CancelCheck {
 public:
  // Looks at the keyboard at most every `interval`, so a fast loop pays almost nothing for it.
  explicit CancelCheck(std::chrono::milliseconds interval = std::chrono::milliseconds(40))
      : interval_(interval) {}

  // True when the user asked to stop and said Yes to " Cancel operation ? ". Other waiting keys are
  // dropped. `now` forces a look at the keyboard whatever the interval.
  [[nodiscard]] bool stop_requested(bool now = false);

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point next_{};
};

inline constexpr const char* CANCEL_QUESTION = " Cancel operation ? ";

}  // namespace util
