// When gathered outside changes are shown: soon after they stop coming, at the latest a short while
// after the first of them, and never more often than a few times a second, so that a burst of
// thousands of changes costs a few redraws.
#pragma once

#include <cstdint>

namespace app {

class LivePacing {
 public:
  static constexpr std::int64_t kQuietMs = 40;    // changes that pause this long are shown
  static constexpr std::int64_t kLatestMs = 200;  // the first change waits no longer than this
  static constexpr std::int64_t kGapMs = 250;     // at least this between two showings
  static constexpr std::int64_t kCostShare = 1;   // and at least as long as the last one took

  // A change came at `now` (milliseconds of a steady clock).
  void changed(std::int64_t now);
  // True when the changes gathered so far are to be shown at `now`.
  [[nodiscard]] bool due(std::int64_t now) const;
  // They were shown at `now`, which took `cost` milliseconds.
  void shown(std::int64_t now, std::int64_t cost);
  [[nodiscard]] bool pending() const { return pending_; }

 private:
  bool pending_ = false;
  std::int64_t first_ = 0;
  std::int64_t last_ = 0;
  std::int64_t next_allowed_ = 0;
};

}  // namespace app
