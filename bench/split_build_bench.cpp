// Split of a 1 GiB file into 360,000-byte parts next to `split -b 360000`, and the build back into one
// file next to `cat` of the parts into one file. The build also deletes the parts afterwards, which
// cat does not: `cat` and `rm` of the parts is the peer of the whole command, and BM_BuildJoin times
// the build without the deleting. MV2_BENCH_SPLIT_MB scales the file down (default 1024).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_folder.h"
#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "util/split_build.h"
#include "winlib/screen.h"

namespace {

namespace fs = std::filesystem;

std::size_t file_megabytes() {
  const char* scale = std::getenv("MV2_BENCH_SPLIT_MB");
  long megabytes = scale != nullptr ? std::atol(scale) : 1024;
  return static_cast<std::size_t>(megabytes > 0 ? megabytes : 1024);
}

const bench::BenchFolder& folder() {
  static bench::BenchFolder made(0, nullptr);
  // The commands draw their progress windows: a headless display and a keyboard without keys.
  static platform::HeadlessKeySource keys;
  static const bool screen = [] {
    platform::headless_reset(25);
    winlib::scr_init();
    platform::set_key_source(&keys);
    return true;
  }();
  (void)screen;
  static const bool written = [] {
    std::mt19937_64 random(5);
    std::string block(1U << 20, '\0');
    std::ofstream out(made.root() + "/big.bin", std::ios::binary);
    for (std::size_t mb = 0; mb < file_megabytes(); ++mb) {
      for (std::size_t i = 0; i < block.size(); i += 8) {
        std::uint64_t value = random();
        std::memcpy(block.data() + i, &value, 8);
      }
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    fs::create_directories(made.root() + "/parts");
    fs::create_directories(made.root() + "/out");
    return true;
  }();
  (void)written;
  return made;
}

// Empties a folder and lets the disk catch up with every write before the next timed step, so that
// no step pays for the writing of the one before.
void clear(const std::string& host_folder) {
  for (const auto& entry : fs::directory_iterator(host_folder)) {
    fs::remove(entry.path());
  }
  (void)std::system("sync");
}

void mv2_split() {
  util::SplitRequest request;
  request.destination = "C:\\parts";
  request.part_size = 360000;
  (void)util::split_parts("C:\\big.bin", request);
}

void BM_Split(benchmark::State& state) {
  const std::string parts = folder().root() + "/parts";
  for (auto _ : state) {
    state.PauseTiming();
    clear(parts);
    state.ResumeTiming();
    mv2_split();
  }
  clear(parts);
}

void BM_SplitPeer(benchmark::State& state) {
  const std::string root = folder().root();
  const std::string line = "split -b 360000 '" + root + "/big.bin' '" + root + "/parts/big.'";
  for (auto _ : state) {
    state.PauseTiming();
    clear(root + "/parts");
    state.ResumeTiming();
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError("split failed");
    }
  }
  clear(root + "/parts");
}

void BM_Build(benchmark::State& state) {
  const std::string root = folder().root();
  for (auto _ : state) {
    state.PauseTiming();
    clear(root + "/out");
    clear(root + "/parts");
    mv2_split();
    (void)std::system("sync");
    state.ResumeTiming();
    if (util::build_parts("C:\\parts\\big.000", "C:\\out") != 0) {
      state.SkipWithError("build failed");
    }
  }
  clear(root + "/out");
}

// The build's join alone: the parts are second names (hard links) of files kept elsewhere, so that
// deleting them frees no data and costs next to nothing.
void BM_BuildJoin(benchmark::State& state) {
  const std::string root = folder().root();
  clear(root + "/parts");
  mv2_split();
  fs::create_directories(root + "/keep");
  for (const auto& entry : fs::directory_iterator(root + "/parts")) {
    fs::create_hard_link(entry.path(), root + "/keep/" + entry.path().filename().string());
  }
  for (auto _ : state) {
    state.PauseTiming();
    clear(root + "/out");
    for (const auto& entry : fs::directory_iterator(root + "/keep")) {
      fs::path part = root + "/parts/" + entry.path().filename().string();
      if (!fs::exists(part)) {
        fs::create_hard_link(entry.path(), part);
      }
    }
    state.ResumeTiming();
    if (util::build_parts("C:\\parts\\big.000", "C:\\out") != 0) {
      state.SkipWithError("build failed");
    }
  }
  clear(root + "/out");
  clear(root + "/parts");
  fs::remove_all(root + "/keep");
}

void cat_parts(benchmark::State& state, bool remove) {
  const std::string root = folder().root();
  const std::string line = "cat '" + root + "'/parts/big.* > '" + root + "/out/big.bin'" +
                           (remove ? " && rm -f '" + root + "'/parts/big.*" : "");
  for (auto _ : state) {
    state.PauseTiming();
    clear(root + "/out");
    clear(root + "/parts");
    mv2_split();
    (void)std::system("sync");
    state.ResumeTiming();
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError("cat failed");
    }
  }
  clear(root + "/out");
  clear(root + "/parts");
}

void BM_BuildPeerCat(benchmark::State& state) {
  cat_parts(state, false);
}
void BM_BuildPeerCatRm(benchmark::State& state) {
  cat_parts(state, true);
}

BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SplitPeer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildPeerCatRm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildJoin)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildPeerCat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
