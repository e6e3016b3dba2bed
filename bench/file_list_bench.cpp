// Reading a folder of 100,000 files into a file list and re-sorting it by size and by extension, next to
// `ls -l`, `ls -lS` and `ls -lX` of the same folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_folder.h"
#include "filelist/file_list.h"
#include "filelist/read_directory.h"
#include "filelist/sorting.h"
#include "setup/setup_block.h"

namespace {

constexpr int kFiles = 100000;
constexpr const char* kExtensions[] = {"txt", "dat", "c", "h", "cpp", "md", ""};

// The folder, created on first use: names in scattered order, seven extensions, varied sizes.
const bench::BenchFolder& big_folder() {
  static bench::BenchFolder folder(kFiles, [](int i, const std::string& root, long& size) {
    const char* extension = kExtensions[(i * 31) % 7];
    char file[40];
    std::snprintf(file, sizeof file, "/file_%06d%s%s", (i * 7919) % kFiles, *extension != '\0' ? "." : "",
                  extension);
    size = (i * 104729L) % 65536;
    return root + file;
  });
  return folder;
}

void BM_ReadDirectory(benchmark::State& state) {
  (void)big_folder();
  setup::setup_block.sort_mode = static_cast<std::uint16_t>(state.range(0));
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  for (auto _ : state) {
    (void)filelist::read_directory(list->head_ref, "*.*", *list);
    if (list->count != kFiles) {
      state.SkipWithError("wrong entry count");
    }
  }
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
}

// Re-sorts a list read in name order; putting it back into name order is not timed.
void BM_Resort(benchmark::State& state) {
  (void)big_folder();
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  (void)filelist::read_directory(list->head_ref, "*.*", *list);
  for (auto _ : state) {
    state.PauseTiming();
    setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
    (void)filelist::resort(list->head_ref);
    setup::setup_block.sort_mode = static_cast<std::uint16_t>(state.range(0));
    state.ResumeTiming();
    if (filelist::resort(list->head_ref) == 0) {
      state.SkipWithError("nothing moved");
    }
  }
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
}

void BM_LsL(benchmark::State& state) {
  bench::run_peer(state, "ls -l", big_folder());
}
void BM_LsLS(benchmark::State& state) {
  bench::run_peer(state, "ls -lS", big_folder());
}
void BM_LsLX(benchmark::State& state) {
  bench::run_peer(state, "ls -lX", big_folder());
}

BENCHMARK(BM_ReadDirectory)
    ->Arg(setup::SORT_ALPHABETIC)
    ->Arg(setup::SORT_SIZE)
    ->Arg(setup::SORT_EXTENSION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort)->Arg(setup::SORT_SIZE)->Arg(setup::SORT_EXTENSION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLX)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
