// Full redraws of a list of 1,000 CJK names next to 1,000 ASCII names of the same width on screen:
// the program (headless) pages through the list, and after every key the whole screen is written for
// the terminal as after a resize (xterm-256color). Time per page and bytes per full redraw; the CJK
// run should stay within 1.2 times the ASCII run in both.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/keys/key_source.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/utf8.h"
#include "platform/terminal/video.h"
#include "screen_folder.h"

namespace {

using bench::ScreenFolder;

constexpr int kNames = 1000;
constexpr int kPages = 14;  // Page Down this often reaches the end of the list, Page Up the start

// Eight ASCII letters, or four CJK ideographs (eight cells), then ".txt"; all names differ.
std::string ascii_name(int i) {
  const int digits[] = {i % 26, i / 26 % 26, i / 676};
  std::string name;
  for (int k = 0; k < 8; ++k) {
    name += static_cast<char>('a' + (digits[k % 3] + 7 * k) % 26);
  }
  return name + ".txt";
}

std::string cjk_name(int i) {
  std::string name;
  platform::utf8_append(name, U'\u4E00' + static_cast<char32_t>(i % 100) * 7);
  platform::utf8_append(name, U'\u5000' + static_cast<char32_t>(i / 100) * 13);
  platform::utf8_append(name, U'\u6000' + static_cast<char32_t>(i * 37 % 2000));
  platform::utf8_append(name, U'\u7000' + static_cast<char32_t>(i * 91 % 3000));
  return name + ".txt";
}

platform::TerminalCaps terminal_caps() {
  std::optional<platform::TerminalCaps> caps = platform::TerminalCaps::load("xterm-256color");
  return caps ? *caps : platform::TerminalCaps::ansi();
}

void page_through(benchmark::State& state, const ScreenFolder& folder) {
  platform::ScreenRenderer renderer(terminal_caps());
  renderer.set_terminal_size(25, 80);
  std::string out;
  double bytes = 0;
  double redraws = 0;
  for (auto _ : state) {
    int sent = 0;
    state.PauseTiming();  // start-up is not timed, only the keys and the redraws
    folder.run([&](platform::HeadlessKeySource& queue) {
      if (sent == 0) {
        state.ResumeTiming();
      } else {
        renderer.show(platform::video_buffer(), 0, 25 * 80, out);
        out.clear();
        renderer.repaint(out);
        bytes += static_cast<double>(out.size());
        redraws += 1;
      }
      if (sent == 2 * kPages) {
        state.PauseTiming();
        return false;
      }
      queue.push(sent < kPages ? platform::KC_PGDN : platform::KC_PGUP);
      ++sent;
      return true;
    });
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kPages);
  state.counters["bytes_per_redraw"] = redraws > 0 ? bytes / redraws : 0;
}

void BM_RedrawAsciiNames(benchmark::State& state) {
  static ScreenFolder folder(kNames, ascii_name);
  page_through(state, folder);
}

void BM_RedrawCjkNames(benchmark::State& state) {
  static ScreenFolder folder(kNames, cjk_name);
  page_through(state, folder);
}

BENCHMARK(BM_RedrawAsciiNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawCjkNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
