// Live lists under a burst: the real mv2 shows an empty folder in a pseudo-terminal while this program
// creates 100,000 files in it. Reported beside each other: the CPU time mv2 spends following the burst
// (until its screen is quiet again), the CPU and wall time of the creator, and the terminal output; the
// same run with Live Lists off shows what following the disk costs on top of an idle mv2.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_pty.h"
#include "setup/setup_block.h"

#ifndef MV2_BINARY
#define MV2_BINARY "mv2"
#endif

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 100000;
constexpr const char* kLastName = "0_last";

// CPU time (user and system) of a process so far, in milliseconds.
double process_cpu_ms(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) {
      utime = std::stol(field);
    } else if (i == 15) {
      stime = std::stol(field);
    }
  }
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double thread_cpu_ms() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0 +
         usage.ru_stime.tv_usec / 1000.0;
}

// A folder for drive C:, a setup folder asking for one list (live or not), and the home trash's folder.
class Stage {
 public:
  explicit Stage(bool live) {
    char pattern[] = "/tmp/mv2_live_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directories(root_ + "/c/burst");
    fs::create_directories(root_ + "/cfg");
    setup::SetupBlock block{};
    block.display_mode = setup::DISPLAY_SINGLE;
    block.blank_time = 5;
    block.user_level = setup::LEVEL_ADVANCED;
    block.live_lists_off = live ? 0 : 1;
    std::ofstream(root_ + "/cfg/mv2.SET", std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);
  }
  ~Stage() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// Starts mv2 on the pseudo-terminal in C:\BURST.
pid_t start_mv2(const Stage& stage, int terminal) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    ::dup2(terminal, 0);
    ::dup2(terminal, 1);
    ::dup2(terminal, 2);
    std::string folder = stage.root() + "/c/burst";
    ::chdir(folder.c_str());
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("MORVANE", (stage.root() + "/cfg").c_str(), 1);
    ::setenv("MORVANE_DRIVES", ("C=" + stage.root() + "/c;E=" + stage.root() + "/cfg").c_str(), 1);
    ::execl(MV2_BINARY, "mv2", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits until mv2 shows `text`, at most `limit`; the time waited.
double wait_for(bench::BenchPty& pty, std::string_view text, std::chrono::milliseconds limit) {
  auto start = std::chrono::steady_clock::now();
  while (!pty.shows(text) && std::chrono::steady_clock::now() - start < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BurstInAShownFolder(benchmark::State& state) {
  const bool live = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage(live);
    bench::BenchPty pty;
    pid_t mv2 = start_mv2(stage, pty.slave());
    (void)wait_for(pty, "TOTAL  FILES", std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the start-up done
    long before_bytes = pty.settled_bytes();
    double before_cpu = process_cpu_ms(mv2);
    state.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    double creator_start = thread_cpu_ms();
    std::string folder = stage.root() + "/c/burst/";
    for (int i = 0; i <= kFiles; ++i) {
      // The last one sorts first, so it shows on the first page when everything before it is shown.
      std::string name = i < kFiles ? "f" + std::to_string(i) : std::string(kLastName);
      int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ::close(fd);
    }
    double creator_cpu = thread_cpu_ms() - creator_start;
    double creator_wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    state.PauseTiming();
    // Live: until the list shows the last file; else three seconds.
    double settled = wait_for(pty, live ? kLastName : "never shown", std::chrono::seconds(live ? 60 : 3));
    long after_bytes = pty.settled_bytes();
    double mv2_cpu = process_cpu_ms(mv2) - before_cpu;
    ::kill(mv2, SIGTERM);
    ::waitpid(mv2, nullptr, 0);
    state.counters["mv2_cpu_ms"] = mv2_cpu;
    state.counters["creator_cpu_ms"] = creator_cpu;
    state.counters["creator_wall_ms"] = creator_wall;
    state.counters["mv2_cpu_per_creator_cpu"] = creator_cpu > 0 ? mv2_cpu / creator_cpu : 0;
    state.counters["terminal_bytes"] = static_cast<double>(after_bytes - before_bytes);
    state.counters["shown_after_ms"] = live ? settled : 0;
    state.ResumeTiming();
  }
}

BENCHMARK(BM_BurstInAShownFolder)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("live")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
