// The peak memory of copying a tree of 1,000,000 files (10 files of one byte in each folder, 100
// folders in each of 1,000) with subdirectories, next to `cp -r` of the same tree: each copy runs in a
// fresh process, whose peak resident size (VmHWM; for cp the rusage maximum) and time are reported.
// The tree lives in memory (MV2_BENCH_MEMORY_DIR, default /dev/shm; the tree and one copy take about
// 8 GB there at full size), so the time is the program's own, not the disk's; MV2_BENCH_MEMORY_FILES
// changes the number of files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "fileops/copy.h"
#include "platform/files/drives.h"
#include "platform/terminal/headless_video.h"
#include "setup/setup_block.h"
#include "winlib/screen.h"

namespace {

namespace fs = std::filesystem;

// The tree, made once in a fresh folder and removed at the end.
class Tree {
 public:
  Tree() {
    const char* parent = std::getenv("MV2_BENCH_MEMORY_DIR");
    std::string pattern = std::string(parent != nullptr ? parent : "/dev/shm") + "/mv2_copy_memory_XXXXXX";
    root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    files_ = bench::setting("MV2_BENCH_MEMORY_FILES", 1000000);
    for (long i = 0; i < files_ && !root_.empty(); ++i) {
      long folder = i / 10;
      std::string dir = root_ + "/src/d" + std::to_string(folder / 100) + "/e" + std::to_string(folder);
      if (i % 10 == 0) {
        fs::create_directories(dir);
      }
      int fd =
          ::open((dir + "/f" + std::to_string(i) + ".txt").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) {
        (void)!::write(fd, "x", 1);
        ::close(fd);
      }
    }
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }
  [[nodiscard]] long files() const { return files_; }
  void drop_copy() const {
    std::error_code ignored;
    fs::remove_all(root_ + "/dst", ignored);
  }

 private:
  std::string root_;
  long files_ = 0;
};

const Tree& tree() {
  static Tree instance;
  return instance;
}

long own_peak_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return 0;
}

// Runs `child` in a fresh process; returns its peak resident size in kB (what it writes to the pipe,
// or the rusage maximum when it writes nothing) and its time, or -1 on a failure.
template <typename Child>
long in_fresh_process(Child child, double& seconds) {
  int ends[2];
  if (::pipe(ends) != 0) {
    return -1;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    long peak = child();
    (void)!::write(ends[1], &peak, sizeof peak);
    ::_exit(peak >= 0 ? 0 : 1);
  }
  ::close(ends[1]);
  long peak = 0;
  bool written = ::read(ends[0], &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak);
  ::close(ends[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return written && peak > 0 ? peak : usage.ru_maxrss;
}

void BM_CopyTreePeakMemory_vs_cp_r(benchmark::State& state) {
  const Tree& t = tree();
  if (t.root().empty()) {
    state.SkipWithError("no folder for the tree");
    return;
  }
  double mv2_seconds = 0;
  double cp_seconds = 0;
  long mv2_kb = 0;
  long cp_kb = 0;
  for (auto _ : state) {
    t.drop_copy();
    mv2_kb = in_fresh_process(
        [&] {
          platform::headless_reset(25);
          winlib::scr_init();
          setup::setup_block.user_level = setup::LEVEL_ADVANCED;
          platform::drives_configure("C=" + t.root() + ";Z=/");
          (void)platform::select_drive('C');
          (void)platform::change_directory("C:\\");
          return fileops::copy_tree("C:\\src\\*.*", "C:\\dst") == fileops::COPY_OK ? own_peak_kb() : -1L;
        },
        mv2_seconds);
    t.drop_copy();
    cp_kb = in_fresh_process(
        [&] {
          ::execlp("cp", "cp", "-r", (t.root() + "/src").c_str(), (t.root() + "/dst").c_str(), nullptr);
          return -1L;
        },
        cp_seconds);
    t.drop_copy();
    if (mv2_kb < 0 || cp_kb < 0) {
      state.SkipWithError("a copy failed");
      return;
    }
    state.SetIterationTime(mv2_seconds);
  }
  state.counters["files"] = static_cast<double>(t.files());
  state.counters["mv2_peak_MB"] = static_cast<double>(mv2_kb) * 1024 / 1e6;
  state.counters["cp_peak_MB"] = static_cast<double>(cp_kb) * 1024 / 1e6;
  state.counters["cp_ms"] = cp_seconds * 1000;
  state.counters["ratio"] = mv2_seconds / cp_seconds;
}

BENCHMARK(BM_CopyTreePeakMemory_vs_cp_r)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
