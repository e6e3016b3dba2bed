// Recursive text search over 5,000 text files of 100 KB (500 MB), every 100th holding the text near
// its end, next to `grep -rl` (exact) and `grep -rli` (case-blind) of the same tree: the search of the
// Special menu (file find with the text search as its test) without showing matches. MV2_BENCH_SEARCH_MB
// scales the tree down (default 500).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "interleaved.h"
#include "platform/terminal/headless_video.h"
#include "tree/file_find.h"
#include "util/text_search.h"
#include "winlib/screen.h"

namespace {

constexpr int kFiles = 5000;
constexpr const char* kText = "morvane";

int tree_megabytes() {
  const char* scale = std::getenv("MV2_BENCH_SEARCH_MB");
  int megabytes = scale != nullptr ? std::atoi(scale) : 500;
  return megabytes > 0 ? megabytes : 500;
}

// Lines of words from a fixed vocabulary, some capitalised, as ordinary text and source look.
std::string text_block(std::mt19937& random, std::size_t size) {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> list;
    std::mt19937 seed(3);
    const std::string letters = "etaoinsrhldcumfpgwybvkxjqz";
    for (int i = 0; i < 400; ++i) {
      std::string word;
      std::size_t length = 2 + seed() % 9;
      for (std::size_t j = 0; j < length; ++j) {
        word += letters[std::min<std::size_t>(seed() % 26, seed() % 26)];  // common letters more often
      }
      list.push_back(word);
    }
    return list;
  }();
  std::string text;
  std::size_t line = 0;
  while (text.size() < size) {
    std::string word = words[random() % words.size()];
    if (random() % 10 == 0) {
      word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
    text += word;
    line += word.size() + 1;
    text += line > 70 ? '\n' : ' ';
    line = line > 70 ? 0 : line;
  }
  text.resize(size);
  return text;
}

const bench::BenchFolder& tree() {
  static bench::BenchFolder folder(0, nullptr);
  static const bool made = [] {
    std::mt19937 random(11);
    std::size_t file_bytes = static_cast<std::size_t>(tree_megabytes()) * 1000 * 1000 / kFiles;
    for (int i = 0; i < kFiles; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, "/dir%02d/sub%d", i % 50, i % 7);
      std::filesystem::create_directories(folder.root() + path);
      std::snprintf(path + std::strlen(path), sizeof path - std::strlen(path), "/file%04d.txt", i);
      std::string text = text_block(random, file_bytes);
      if (i % 100 == 0) {
        text.replace(text.size() - 100, 7, kText);
      }
      std::ofstream(folder.root() + path, std::ios::binary) << text;
    }
    return true;
  }();
  (void)made;
  return folder;
}

int hit_test(const std::string& path) {
  return util::grep_hit(path);
}
bool hit_probe(const std::string& path, const std::atomic<bool>& stopping) {
  return util::grep_may_hit(path, stopping);
}

// The recursive text search as the Special menu runs it (file find with the search as its test, the
// files searched side by side), without showing matches; mv2 and grep take turns in each iteration.
void search(benchmark::State& state, bool exact) {
  const bench::BenchFolder& folder = tree();
  static const bool screen = [] {
    platform::headless_reset(25);
    winlib::scr_init();
    return true;
  }();
  (void)screen;
  util::search_text = kText;
  util::case_flag = exact ? 1 : 0;
  std::string peer =
      std::string("LC_ALL=C grep -rl") + (exact ? "" : "i") + " morvane '" + folder.root() + "' > /dev/null";
  bench::interleaved(
      state, nullptr,
      [&] {
        util::show_flag = 0;
        tree::FileFind find;
        find.search("C:\\", "*.*", hit_test, hit_probe);
        return find.hits() == kFiles / 100;
      },
      [&] {
        if (std::system(peer.c_str()) != 0) {
          state.SkipWithError("grep failed");
        }
      });
}

void BM_SearchTreeBlind_vs_grep_rli(benchmark::State& state) {
  search(state, false);
}
void BM_SearchTreeExact_vs_grep_rl(benchmark::State& state) {
  search(state, true);
}

BENCHMARK(BM_SearchTreeExact_vs_grep_rl)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_SearchTreeBlind_vs_grep_rli)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
