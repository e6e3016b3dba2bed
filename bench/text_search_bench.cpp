// Recursive text search over 5,000 text files of 100 KB (500 MB), every 100th holding the text near
// its end, next to `grep -rl` (exact) and `grep -rli` (case-blind) of the same tree, single thread.
// The search walks the tree with the platform walk and tests each file as the recursive search does
// (grep_hit without showing matches). MV2_BENCH_SEARCH_MB scales the tree down (default 500).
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
#include "platform/files/dir_walk.h"
#include "util/text_search.h"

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

// Counts the files the test calls a hit, as the recursive search's file find would list them.
class SearchVisitor : public platform::WalkVisitor {
 public:
  platform::WalkStep visit(const platform::WalkEntry& entry) override {
    if (entry.kind == platform::WalkKind::file && util::grep_hit(entry.os2_path()) != 0) {
      ++hits;
    }
    return platform::WalkStep::go_on;
  }
  int hits = 0;
};

void search(benchmark::State& state, bool exact) {
  (void)tree();
  util::search_text = kText;
  util::case_flag = exact ? 1 : 0;
  for (auto _ : state) {
    util::show_flag = 0;
    SearchVisitor visitor;
    platform::WalkEnd end = platform::WalkEnd::completed;
    (void)platform::walk_directory("C:\\", visitor, {}, end);
    if (visitor.hits != kFiles / 100) {
      state.SkipWithError("wrong hit count");
    }
  }
}

void BM_SearchTreeBlind(benchmark::State& state) {
  search(state, false);
}
void BM_SearchTreeExact(benchmark::State& state) {
  search(state, true);
}
void BM_GrepRl(benchmark::State& state) {
  bench::run_peer(state, "LC_ALL=C grep -rl morvane", tree());
}
void BM_GrepRli(benchmark::State& state) {
  bench::run_peer(state, "LC_ALL=C grep -rli morvane", tree());
}

BENCHMARK(BM_SearchTreeExact)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GrepRl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchTreeBlind)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GrepRli)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
