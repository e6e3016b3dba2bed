// mv2 and its peer measured in turn within each iteration, so that both see the same load on a shared
// machine: the iteration's time is mv2's; the counters give the peer's mean time and mv2's ratio to it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace bench {

// `prepare` runs untimed before each side; `ours` returns false on a failure. Register with
// ->UseManualTime().
inline void interleaved(benchmark::State& state, const std::function<void()>& prepare,
                        const std::function<bool()>& ours, const std::function<void()>& peer) {
  using Clock = std::chrono::steady_clock;
  double ours_total = 0;
  double peer_total = 0;
  int round = 0;
  for (auto _ : state) {
    double ours_seconds = 0;
    // The two take turns at going first, so that neither always meets the caches the other left.
    for (int side = 0; side < 2; ++side) {
      bool ours_now = (side + round) % 2 == 0;
      if (prepare) {
        prepare();
      }
      auto start = Clock::now();
      if (ours_now) {
        if (!ours()) {
          state.SkipWithError("mv2 failed");
          return;
        }
      } else {
        peer();
      }
      double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      (ours_now ? ours_seconds : peer_total) += seconds;
    }
    ours_total += ours_seconds;
    state.SetIterationTime(ours_seconds);
    ++round;
  }
  if (round > 0) {
    state.counters["peer_ms"] = peer_total * 1000 / round;
    state.counters["ratio"] = peer_total > 0 ? ours_total / peer_total : 0;
  }
}

}  // namespace bench
