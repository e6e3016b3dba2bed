// Pacing of the long walks of the tree (scan, file find): progress shown at most about 30 times a
// second, and the keyboard looked at for Esc at the same pace, so that neither costs more than the walk.
#pragma once

#include <chrono>

namespace tree {

class WorkPace {
 public:
  // The pause between two showings and between two looks at the keyboard; tests set 0 (always due).
  static void set_interval(std::chrono::milliseconds interval) { interval_ = interval; }

  // True when the progress may be shown again (at most every 33 ms); the first call is always due.
  [[nodiscard]] bool show_due() { return due(shown_); }
  // True when the keyboard may be looked at again (at most every 33 ms).
  [[nodiscard]] bool keys_due() { return due(peeked_); }

 private:
  using Clock = std::chrono::steady_clock;
  static inline std::chrono::milliseconds interval_{33};

  static bool due(Clock::time_point& last) {
    Clock::time_point now = Clock::now();
    if (last != Clock::time_point{} && now - last < interval_) {
      return false;
    }
    last = now;
    return true;
  }

  Clock::time_point shown_{};
  Clock::time_point peeked_{};
};

// True when Esc is waiting and the user answers yes to " Cancel operation ? ".
[[nodiscard]] bool cancel_asked();

}  // namespace tree
