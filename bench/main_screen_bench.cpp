// The main screen, headless: opening a directory of 100,000 files (start-up, read, sort, first page
// drawn) next to `ls -l` of the same folder, and Page Down through a 1,000-entry list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "screen_folder.h"

namespace {

using bench::ScreenFolder;

// Names in scattered order, two extensions.
std::string file_name(int i) {
  char file[32];
  std::snprintf(file, sizeof file, "file_%06d.%s", (i * 7919) % 100000, i % 3 == 0 ? "txt" : "dat");
  return file;
}

const ScreenFolder& big_folder() {
  static ScreenFolder folder(100000, file_name);
  return folder;
}

// Start-up to the first page drawn, then the run ends at the first key it asks for.
void BM_OpenDirectory(benchmark::State& state) {
  const ScreenFolder& folder = big_folder();
  for (auto _ : state) {
    folder.run([](platform::HeadlessKeySource&) { return false; });
  }
}

void BM_LsL(benchmark::State& state) {
  bench::run_peer(state, "ls -l", big_folder().folder());
}

// Page Down through a list of 1,000 entries: time and screen transfers per key.
void BM_PageDown(benchmark::State& state) {
  static ScreenFolder folder(1000, file_name);
  constexpr int kKeys = 60;
  double transfers = 0;
  double keys = 0;
  for (auto _ : state) {
    int sent = 0;
    int before = 0;
    state.PauseTiming();  // start-up is not timed, only the keys
    folder.run([&](platform::HeadlessKeySource& queue) {
      if (sent == 0) {
        state.ResumeTiming();
      } else {
        transfers += platform::headless_show_count() - before;
        keys += 1;
      }
      if (sent == kKeys) {
        state.PauseTiming();
        return false;
      }
      before = platform::headless_show_count();
      queue.push(sent % 20 < 10 ? platform::KC_PGDN : platform::KC_PGUP);
      ++sent;
      return true;
    });
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kKeys);
  state.counters["transfers_per_key"] = keys > 0 ? transfers / keys : 0;
}

BENCHMARK(BM_OpenDirectory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
