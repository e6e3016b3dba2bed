// Tests of the pacing of live list updates: a single change shows quickly, a long burst a few times a
// second, and none waits much longer than a quarter of a second.
#include "app/live_pacing.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Runs a stream of changes at the given times and polls every 32 ms as the key wait does; returns the
// times of the showings and the longest wait of a change.
struct Showings {
  std::vector<std::int64_t> at;
  std::int64_t longest_wait = 0;
};

Showings run(const std::vector<std::int64_t>& changes, std::int64_t until, std::int64_t cost = 5) {
  LivePacing pacing;
  Showings result;
  std::size_t next = 0;
  std::int64_t oldest_waiting = -1;
  for (std::int64_t now = 0; now <= until; now += 32) {
    while (next < changes.size() && changes[next] <= now) {
      pacing.changed(now);
      if (oldest_waiting < 0) {
        oldest_waiting = changes[next];
      }
      ++next;
    }
    if (pacing.due(now)) {
      result.at.push_back(now);
      result.longest_wait = std::max(result.longest_wait, now - oldest_waiting);
      oldest_waiting = -1;
      pacing.shown(now, cost);
    }
  }
  return result;
}

TEST(LivePacing, ASingleChangeShowsSoon) {
  Showings shown = run({100}, 1000);
  ASSERT_EQ(shown.at.size(), 1U);
  EXPECT_LE(shown.longest_wait, LivePacing::kQuietMs + 2 * 32);  // noticed at a poll, shown at a later one
}

TEST(LivePacing, ABurstShowsAFewTimesASecondAndNoChangeWaitsLong) {
  std::vector<std::int64_t> burst;
  for (std::int64_t t = 0; t < 3000; t += 1) {
    burst.push_back(t);  // a change every millisecond for three seconds
  }
  Showings shown = run(burst, 4000);
  EXPECT_LE(shown.at.size(), 3U * 4 + 1);
  EXPECT_GE(shown.at.size(), 3U * 3);
  EXPECT_LT(shown.longest_wait, 300);
  EXPECT_GE(shown.at.back(), 3000);  // the last changes are shown too
}

TEST(LivePacing, ACostlyShowingSpacesTheNextOnes) {
  std::vector<std::int64_t> burst;
  for (std::int64_t t = 0; t < 4000; t += 10) {
    burst.push_back(t);
  }
  Showings shown = run(burst, 5000, 600);
  EXPECT_LE(shown.at.size(), 8U);  // 600 ms each: at most one showing in 600 ms
  for (std::size_t i = 1; i < shown.at.size(); ++i) {
    EXPECT_GE(shown.at[i] - shown.at[i - 1], 600);
  }
}

}  // namespace
}  // namespace app
