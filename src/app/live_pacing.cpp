// The pacing of live list updates.
#include "app/live_pacing.h"

#include <algorithm>

namespace app {

void LivePacing::changed(std::int64_t now) {
  if (!pending_) {
    // Later changes leave first_ alone, so an unbroken stream still falls due.
    pending_ = true;
    first_ = now;
  }
  last_ = now;
}

bool LivePacing::due(std::int64_t now) const {
  return pending_ && now >= next_allowed_ && (now - last_ >= kQuietMs || now - first_ >= kLatestMs);
}

void LivePacing::shown(std::int64_t now, std::int64_t cost) {
  pending_ = false;
  // Shown at 1000, a cost of 5 allows the next at 1250, a cost of 600 at 1600.
  next_allowed_ = now + std::max(kGapMs, kCostShare * cost);
}

}  // namespace app
