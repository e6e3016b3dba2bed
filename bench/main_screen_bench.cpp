// The main screen, headless: opening a directory of 100,000 files (start-up, read, sort, first page
// drawn) next to `ls -l` of the same folder, and Page Down through a 1,000-entry list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench_folder.h"
#include "platform/headless_video.h"
#include "platform/key_source.h"
#include "setup/setup_block.h"

namespace {

// A folder of `files` files with a MORVANE folder beside it whose setup file asks for one list.
class ScreenFolder {
 public:
  explicit ScreenFolder(int files)
      : folder_(files, [](int i, const std::string& root, long& size) {
          char file[32];
          std::snprintf(file, sizeof file, "/file_%06d.%s", (i * 7919) % 100000, i % 3 == 0 ? "txt" : "dat");
          size = i % 5;
          return root + file;
        }) {
    morvane_ = folder_.root() + ".cfg";
    std::filesystem::create_directories(morvane_);
    setup::SetupBlock block{};
    block.display_mode = setup::DISPLAY_SINGLE;
    block.blank_time = 5;
    std::ofstream(morvane_ + "/mv2.SET", std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);
  }
  ~ScreenFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(morvane_, ignored);
  }
  ScreenFolder(const ScreenFolder&) = delete;
  ScreenFolder& operator=(const ScreenFolder&) = delete;

  const bench::BenchFolder& folder() const { return folder_; }

  // Runs the program headless on drive C: = the folder; `on_dry` is called whenever the program waits
  // for a key, and returns false to end the run.
  void run(const std::function<bool(platform::HeadlessKeySource&)>& on_dry) const {
    platform::headless_reset(25);
    platform::drives_configure("C=" + folder_.root() + ";E=" + morvane_);
    (void)platform::select_drive('C');
    (void)platform::change_directory("C:\\");
    platform::HeadlessKeySource source([&](platform::HeadlessKeySource& queue) {
      return on_dry(queue) ? platform::HeadlessKeySource::Dry::Continue
                           : platform::HeadlessKeySource::Dry::EndRun;
    });
    platform::set_key_source(&source);
    const char* argv[] = {"mv2"};
    app::ProgramEnvironment environment;
    environment.headless = true;
    std::string morvane = morvane_;
    environment.env = [morvane](const char* name) -> const char* {
      return std::string_view(name) == "MORVANE" ? morvane.c_str() : nullptr;
    };
    try {
      (void)app::run_program(1, argv, environment);
    } catch (const platform::HeadlessRunEnded&) {
    }
    platform::set_key_source(nullptr);
  }

 private:
  bench::BenchFolder folder_;
  std::string morvane_;
};

const ScreenFolder& big_folder() {
  static ScreenFolder folder(100000);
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
  static ScreenFolder folder(1000);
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
