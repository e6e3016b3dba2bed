// Directory search over a folder of 100,000 files, next to `ls -f` and `ls -l` of the same folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_folder.h"
#include "platform/files/dir_search.h"

namespace {

constexpr int kFiles = 100000;

// The folder, created on first use: every seventh file holds 16 bytes.
const bench::BenchFolder& big_folder() {
  static bench::BenchFolder folder(kFiles, [](int i, const std::string& root, long& size) {
    char file[32];
    std::snprintf(file, sizeof file, "/file_%06d.%s", i, i % 3 == 0 ? "txt" : "dat");
    size = i % 7 == 0 ? 16 : 0;
    return root + file;
  });
  return folder;
}

void BM_DirSearch(benchmark::State& state) {
  (void)big_folder();
  for (auto _ : state) {
    platform::DirSearch finder;
    platform::FindBuffer entry;
    std::uint64_t bytes = 0;
    int count = 0;
    for (platform::Result result = finder.first("C:\\*.*", 0x37, entry); result == platform::NO_ERROR;
         result = finder.next(entry)) {
      bytes += entry.size + entry.attr + entry.write_date + entry.write_time;
      ++count;
    }
    benchmark::DoNotOptimize(bytes);
    if (count != kFiles) {
      state.SkipWithError("wrong entry count");
    }
  }
}

void BM_LsF(benchmark::State& state) {
  bench::run_peer(state, "ls -f", big_folder());
}
void BM_LsL(benchmark::State& state) {
  bench::run_peer(state, "ls -l", big_folder());
}

BENCHMARK(BM_DirSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
