// Bytes the terminal backend writes for a full-screen redraw and for a one-cell change, counted on a
// pseudo-terminal of 80 x 25 with the xterm-256color terminfo entry.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_pty.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

namespace {

using platform::Cell;

// Every cell a character of its own in one of several colours: the worst ordinary screen.
void fill_screen(int variant) {
  Cell* cells = platform::video_buffer();
  for (int i = 0; i < 80 * 25; ++i) {
    cells[i] = Cell{static_cast<char32_t>((i + variant) % 7 == 0 ? U'\u2550' : U'A' + (i + variant) % 26),
                    static_cast<std::uint8_t>(i / 80 % 2 == 0 ? 0x1E : 0x17)};
  }
}

template <typename Step>
void count_bytes(benchmark::State& state, Step step) {
  ::setenv("TERM", "xterm-256color", 1);
  bench::BenchPty pty;
  if (platform::video_open_terminal_on(pty.slave(), pty.slave()) != platform::NO_ERROR) {
    state.SkipWithError("no terminal");
    return;
  }
  platform::video_cursor_shape(platform::CursorShape::hidden);
  fill_screen(0);
  platform::video_show(0, 80 * 25);
  long start = pty.settled_bytes();
  int round = 0;
  for (auto _ : state) {
    step(++round);
  }
  long total = pty.settled_bytes() - start;
  platform::video_close();
  state.counters["bytes_per_update"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_FullScreenRedraw(benchmark::State& state) {
  count_bytes(state, [](int round) {
    fill_screen(round);
    platform::video_show(0, 80 * 25);
  });
}
BENCHMARK(BM_FullScreenRedraw);

void BM_OneCellChange(benchmark::State& state) {
  count_bytes(state, [](int round) {
    platform::video_buffer()[12 * 80 + 40] = Cell{round % 2 == 0 ? U'x' : U'y', 0x4F};
    platform::video_show(12 * 80 + 40, 1);
  });
}
BENCHMARK(BM_OneCellChange);

// The worst one-cell change: a new character in new colours, with the cursor shown elsewhere.
void BM_OneCellChangeWithColourAndCursor(benchmark::State& state) {
  count_bytes(state, [](int round) {
    platform::video_cursor_shape(platform::CursorShape::normal);
    platform::video_cursor_set(24, 0);
    platform::video_buffer()[12 * 80 + 40] =
        Cell{U'\u2550', static_cast<std::uint8_t>(round % 2 == 0 ? 0x4F : 0x9E)};
    platform::video_show(12 * 80 + 40, 1);
  });
}
BENCHMARK(BM_OneCellChangeWithColourAndCursor);

// Leaving full screen for a child program and coming back: everything is drawn again.
void BM_SuspendAndRepaint(benchmark::State& state) {
  count_bytes(state, [](int) {
    platform::terminal_suspend();
    platform::terminal_resume();
  });
}
BENCHMARK(BM_SuspendAndRepaint);

}  // namespace

BENCHMARK_MAIN();
