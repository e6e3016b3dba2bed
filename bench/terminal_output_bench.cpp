// Bytes the terminal backend writes for a full-screen redraw, for a one-cell change and for a change of
// the terminal's size, counted on a pseudo-terminal of 80 x 25, 160 x 50 and 250 x 80 with the
// xterm-256color terminfo entry; the time of each is Google Benchmark's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "bench_pty.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace {

using platform::Cell;

// Every cell a character of its own in one of several colours: the worst ordinary screen.
void fill_screen(int variant, int columns, int rows) {
  Cell* cells = platform::video_buffer();
  for (int i = 0; i < columns * rows; ++i) {
    cells[i] = Cell{static_cast<char32_t>((i + variant) % 7 == 0 ? U'\u2550' : U'A' + (i + variant) % 26),
                    static_cast<std::uint8_t>(i / columns % 2 == 0 ? 0x1E : 0x17)};
  }
}

// The screen's size from the benchmark's arguments.
struct Size {
  int columns;
  int rows;
};

template <typename Step>
void count_bytes(benchmark::State& state, Step step) {
  Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  ::setenv("TERM", "xterm-256color", 1);
  bench::BenchPty pty(size.columns, size.rows);
  if (platform::video_open_terminal_on(pty.slave(), pty.slave()) != platform::NO_ERROR ||
      platform::video_mode_set(size.columns, size.rows) != platform::NO_ERROR) {
    state.SkipWithError("no terminal");
    return;
  }
  platform::video_cursor_shape(platform::CursorShape::hidden);
  fill_screen(0, size.columns, size.rows);
  platform::video_show(0, size.columns * size.rows);
  long start = pty.settled_bytes();
  int round = 0;
  for (auto _ : state) {
    step(pty, size, ++round);
  }
  long total = pty.settled_bytes() - start;
  platform::video_close();
  state.counters["bytes_per_update"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void screen_sizes(benchmark::internal::Benchmark* bench) {
  bench->Args({80, 25})->Args({160, 50})->Args({250, 80})->ArgNames({"cols", "rows"});
}

void BM_FullScreenRedraw(benchmark::State& state) {
  count_bytes(state, [](bench::BenchPty&, Size size, int round) {
    fill_screen(round, size.columns, size.rows);
    platform::video_show(0, size.columns * size.rows);
  });
}
BENCHMARK(BM_FullScreenRedraw)->Apply(screen_sizes);

void BM_OneCellChange(benchmark::State& state) {
  count_bytes(state, [](bench::BenchPty&, Size size, int round) {
    int at = size.rows / 2 * size.columns + size.columns / 2;
    platform::video_buffer()[at] = Cell{round % 2 == 0 ? U'x' : U'y', 0x4F};
    platform::video_show(at, 1);
  });
}
BENCHMARK(BM_OneCellChange)->Apply(screen_sizes);

// The worst one-cell change: a new character in new colours, with the cursor shown elsewhere.
void BM_OneCellChangeWithColourAndCursor(benchmark::State& state) {
  count_bytes(state, [](bench::BenchPty&, Size size, int round) {
    platform::video_cursor_shape(platform::CursorShape::normal);
    platform::video_cursor_set(size.rows - 1, 0);
    int at = size.rows / 2 * size.columns + size.columns / 2;
    platform::video_buffer()[at] = Cell{U'\u2550', static_cast<std::uint8_t>(round % 2 == 0 ? 0x4F : 0x9E)};
    platform::video_show(at, 1);
  });
}
BENCHMARK(BM_OneCellChangeWithColourAndCursor)->Apply(screen_sizes);

// The terminal reports a size (SIGWINCH) and the program takes it as the window library does: a new
// mode and one repaint. `grow` alternates with a terminal 20 columns and 5 rows larger; without it the
// size stays the same, which must cost nothing.
void resize_step(bench::BenchPty& pty, Size size, int round, bool grow) {
  bool larger = grow && round % 2 == 1;
  Size next{size.columns + (larger ? 20 : 0), size.rows + (larger ? 5 : 0)};
  pty.resize(next.columns, next.rows);
  std::raise(SIGWINCH);
  if (!grow) {
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!platform::video_size_changed() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();  // the session's watcher takes the signal on its own thread
  }
  (void)platform::video_mode_set(next.columns, next.rows);
  fill_screen(round, next.columns, next.rows);
  platform::video_repaint();
}

void BM_Resize(benchmark::State& state) {
  count_bytes(state, [](bench::BenchPty& pty, Size size, int round) { resize_step(pty, size, round, true); });
}
BENCHMARK(BM_Resize)->Apply(screen_sizes);

void BM_ResizeToTheSameSize(benchmark::State& state) {
  count_bytes(state,
              [](bench::BenchPty& pty, Size size, int round) { resize_step(pty, size, round, false); });
}
BENCHMARK(BM_ResizeToTheSameSize)->Apply(screen_sizes);

// Leaving full screen for a child program and coming back: everything is drawn again.
void BM_SuspendAndRepaint(benchmark::State& state) {
  count_bytes(state, [](bench::BenchPty&, Size, int) {
    platform::terminal_suspend();
    platform::terminal_resume();
  });
}
BENCHMARK(BM_SuspendAndRepaint)->Args({80, 25})->ArgNames({"cols", "rows"});

}  // namespace

BENCHMARK_MAIN();
