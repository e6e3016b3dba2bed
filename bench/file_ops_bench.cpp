// The file operations next to their peers in the same run: copying one large file (cp), copying a tree
// of many small files in many folders (cp -r), deleting that tree (rm -rf, and eight of them side by
// side) and its directory size (du -sb); the tree rows run mv2 and the peer in turn and report the
// ratio. Sizes: MV2_BENCH_BIG_MIB (default 256) and MV2_BENCH_TREE_FILES (default 50,000, in one folder
// per 10 files); the figures of the file operations' goals are 1024 and 200,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench_folder.h"
#include "fileops/copy.h"
#include "fileops/delete.h"
#include "fileops/walker.h"
#include "interleaved.h"
#include "platform/terminal/headless_video.h"
#include "setup/setup_block.h"
#include "winlib/screen.h"

namespace {

namespace fs = std::filesystem;

// The work folder (drive C:) with one large file and one tree of small files, made once.
class Work {
 public:
  Work() : folder_(0, [](int, const std::string&, long&) { return std::string(); }) {
    platform::headless_reset(25);
    winlib::scr_init();
    setup::setup_block.user_level = setup::LEVEL_ADVANCED;
    big_mib_ = bench::setting("MV2_BENCH_BIG_MIB", 256);
    tree_files_ = bench::setting("MV2_BENCH_TREE_FILES", 50000);
    make_big_file();
    make_tree();
    // The new data reaches the disk before any timing, so the first benchmark does not pay for
    // writing it back.
    shell("sync");
  }

  [[nodiscard]] std::string host(const std::string& relative) const {
    return folder_.root() + "/" + relative;
  }
  [[nodiscard]] long tree_files() const { return tree_files_; }
  [[nodiscard]] long big_bytes() const { return big_mib_ << 20; }

  void remove(const std::string& relative) const {
    std::error_code ignored;
    fs::remove_all(host(relative), ignored);
    shell("sync");  // each timed run starts with nothing left to write back
  }
  // A fresh copy of the tree at `relative`, made with cp -r outside the timing.
  void fresh_tree(const std::string& relative) const {
    remove(relative);
    shell("cp -r '" + host("src") + "' '" + host(relative) + "' && sync");
  }
  static void shell(const std::string& line) {
    if (std::system(line.c_str()) != 0) {
      std::fprintf(stderr, "failed: %s\n", line.c_str());
    }
  }

 private:
  void make_big_file() const {
    std::ofstream out(host("big.bin"), std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) {
      block[i] = static_cast<char>(i * 131 + 7);
    }
    for (long i = 0; i < big_mib_; ++i) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  void make_tree() const {
    std::string line(100, 'x');
    for (long i = 0; i < tree_files_; ++i) {
      long folder = i / 10;
      std::string dir = host("src/d" + std::to_string(folder / 100) + "/e" + std::to_string(folder));
      if (i % 10 == 0) {
        fs::create_directories(dir);
      }
      std::ofstream(dir + "/f" + std::to_string(i) + ".txt") << line;
    }
  }

  bench::BenchFolder folder_;
  long big_mib_ = 0;
  long tree_files_ = 0;
};

const Work& work() {
  static Work instance;
  return instance;
}

void BM_CopyFile_mv2(benchmark::State& state) {
  const Work& w = work();
  for (auto _ : state) {
    state.PauseTiming();
    w.remove("copy.bin");
    state.ResumeTiming();
    if (fileops::copy_files("C:\\big.bin", "C:\\copy.bin", 0) != fileops::COPY_OK) {
      state.SkipWithError("copy failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * w.big_bytes());
}

void BM_CopyFile_cp(benchmark::State& state) {
  const Work& w = work();
  for (auto _ : state) {
    state.PauseTiming();
    w.remove("copy.bin");
    state.ResumeTiming();
    Work::shell("cp '" + w.host("big.bin") + "' '" + w.host("copy.bin") + "'");
  }
  state.SetBytesProcessed(state.iterations() * w.big_bytes());
}

// Each of the tree rows below runs mv2 and its peer in turn in every iteration (bench::interleaved).
void BM_CopyTree_vs_cp_r(benchmark::State& state) {
  const Work& w = work();
  bench::interleaved(
      state, [&] { w.remove("dst"); },
      [&] { return fileops::copy_tree("C:\\src\\*.*", "C:\\dst") == fileops::COPY_OK; },
      [&] { Work::shell("cp -r '" + w.host("src") + "' '" + w.host("dst") + "'"); });
  state.SetItemsProcessed(state.iterations() * w.tree_files());
}

// The tree delete on a fresh copy of the tree, beside `peer` (a shell command given the tree's host path).
void delete_tree_beside(benchmark::State& state, const std::function<std::string(const std::string&)>& peer) {
  const Work& w = work();
  bench::interleaved(
      state, [&] { w.fresh_tree("doomed"); },
      [&] {
        fileops::DeleteCounts counts;
        return fileops::remove_tree("C:\\doomed", counts) == 1 && counts.files == w.tree_files();
      },
      [&] { Work::shell(peer(w.host("doomed"))); });
  state.SetItemsProcessed(state.iterations() * w.tree_files());
}

void BM_DeleteTree_vs_rm_rf(benchmark::State& state) {
  delete_tree_beside(state, [](const std::string& doomed) { return "rm -rf '" + doomed + "'"; });
}

// The same delete next to eight `rm -rf` run side by side on the tree's top folders: where the disk
// makes every removal wait (a file system mounted with `discard` waits for each freed block's
// discard), this is about the most any removal can gain from running side by side on it.
void BM_DeleteTree_vs_parallel_rm(benchmark::State& state) {
  delete_tree_beside(state, [](const std::string& doomed) {
    return "find '" + doomed + "' -mindepth 1 -maxdepth 1 -print0 | xargs -0 -P8 -n4 rm -rf && rmdir '" +
           doomed + "'";
  });
}

// The size takes hidden entries at every user level, so both levels read the same; the two rows show it.
void BM_DirSize_vs_du_sb(benchmark::State& state) {
  const Work& w = work();
  setup::setup_block.user_level = static_cast<std::uint16_t>(state.range(0));
  bench::interleaved(
      state, nullptr,
      [&] { return fileops::dir_size("C:\\src\\*.*", fileops::DIR_SIZE_SILENT) == 100 * w.tree_files(); },
      [&] { Work::shell("du -sb '" + w.host("src") + "' > /dev/null"); });
  setup::setup_block.user_level = setup::LEVEL_ADVANCED;
  state.SetItemsProcessed(state.iterations() * w.tree_files());
}

BENCHMARK(BM_CopyFile_mv2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CopyFile_cp)->Unit(benchmark::kMillisecond)->Iterations(5);
// An even number of rounds: each side goes first equally often, and so meets equally often what the
// other left for the disk to finish (write-back, discards of freed blocks).
BENCHMARK(BM_CopyTree_vs_cp_r)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_DeleteTree_vs_rm_rf)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_DeleteTree_vs_parallel_rm)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();
BENCHMARK(BM_DirSize_vs_du_sb)
    ->Arg(setup::LEVEL_ADVANCED)
    ->Arg(setup::LEVEL_BEGINNER)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
