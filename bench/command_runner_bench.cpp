// The command runner on a pseudo-terminal of 80 x 25 whose other end is read as fast as it comes (a
// terminal that shows everything at once): `cat` of a 10 MB text run as O runs it, its output drawn into
// a window, next to `cat` writing the text straight to the terminal; and the time from start to end
// of `true` through the runner next to `sh -c true` started directly.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench_pty.h"
#include "exec/command_runner.h"
#include "platform/terminal/video.h"
#include "winlib/screen.h"
#include "winlib/window.h"

extern char** environ;

namespace {

bench::BenchPty& pty() {
  static bench::BenchPty instance;
  return instance;
}

// About 10 MB of text lines of 10 to 100 characters.
const std::string& text_file() {
  static const std::string path = [] {
    std::string name = "/tmp/mv2_bench_text_" + std::to_string(::getpid());
    std::ofstream out(name);
    std::string line;
    for (long written = 0, i = 0; written < 10'000'000; ++i) {
      line.assign(static_cast<std::size_t>(10 + i * 37 % 91), static_cast<char>('a' + i % 26));
      line += ' ' + std::to_string(i) + '\n';
      out << line;
      written += static_cast<long>(line.size());
    }
    std::atexit([] { std::remove(("/tmp/mv2_bench_text_" + std::to_string(::getpid())).c_str()); });
    return name;
  }();
  return path;
}

// The window library on the pseudo-terminal with a framed window like the file list's.
void start_screen() {
  static bool started = false;
  if (started) {
    return;
  }
  started = true;
  ::setenv("TERM", "xterm-256color", 1);
  if (platform::video_open_terminal_on(pty().slave(), pty().slave()) != platform::NO_ERROR) {
    std::abort();
  }
  winlib::screen_rows = 25;
  winlib::frames_reset();
  winlib::scr_init();
  static winlib::Window* list = nullptr;
  (void)winlib::win_open(&list, 1, 3, 64, 20, 0x17, 0x1E, winlib::WIN_DOUBLE | winlib::WIN_CLEAR, "C:\\");
}

// Starts a program with its output on the pseudo-terminal and waits for it.
void spawn_and_wait(const char* const* argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pty().slave(), 1);
  posix_spawn_file_actions_adddup2(&actions, pty().slave(), 2);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_CatToTerminal(benchmark::State& state) {
  const char* argv[] = {"/bin/cat", text_file().c_str(), nullptr};
  for (auto _ : state) {
    spawn_and_wait(argv);
  }
  state.SetBytesProcessed(state.iterations() * 10'000'000);
}
BENCHMARK(BM_CatToTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CatIntoWindowByTheRunner(benchmark::State& state) {
  start_screen();
  std::string command = "cat " + text_file();
  for (auto _ : state) {
    (void)exec::run_command_list(command, "", exec::RunMode::window, exec::Wait::no, exec::Append::no);
  }
  state.SetBytesProcessed(state.iterations() * 10'000'000);
}
BENCHMARK(BM_CatIntoWindowByTheRunner)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ShellTrue(benchmark::State& state) {
  const char* argv[] = {"/bin/sh", "-c", "true", nullptr};
  for (auto _ : state) {
    spawn_and_wait(argv);
  }
}
BENCHMARK(BM_ShellTrue)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2);

void BM_TrueThroughTheRunner(benchmark::State& state) {
  start_screen();
  for (auto _ : state) {
    (void)exec::run_command("true", exec::SaveScreen::no, exec::Wait::no);
  }
}
BENCHMARK(BM_TrueThroughTheRunner)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
