// The editor on a 100 MB file of 2,000,000 lines: loading next to `vim -es` opening it, saving next to
// `cp`, and searching a text that only the last line holds next to `grep -c`. A save writes the file
// over itself with its backup, as F2 does, and cp copies it over an earlier copy: each replaces 100 MB.
// The peak memory of a load is measured in a fresh process (`editor_bench --peak-load FILE`) and
// reported with the file size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/editor_files.h"
#include "editor/line_chain.h"
#include "editor/text_search.h"
#include "platform/files/drives.h"

namespace {

constexpr int kLines = 2000000;
constexpr int kLineBytes = 50;  // 49 characters and a line feed: 100,000,000 bytes
constexpr const char* kNeedle = "needle-on-the-last-line";

// A folder with the big file, as drive C:; removed when the program ends.
class BigFile {
 public:
  BigFile() {
    char pattern[] = "/tmp/mv2_editor_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::ofstream out(path(), std::ios::binary);
    std::string line(kLineBytes, 'x');
    line.back() = '\n';
    for (int i = 0; i < kLines - 1; ++i) {
      std::snprintf(line.data(), 13, "line %07d", i);
      line[12] = ' ';
      out.write(line.data(), kLineBytes);
    }
    std::string last = std::string(kNeedle) + std::string(kLineBytes - 1 - std::strlen(kNeedle), '.') + "\n";
    out.write(last.data(), static_cast<std::streamsize>(last.size()));
    out.close();
    platform::drives_configure("C=" + root_ + ";Z=/");
  }
  ~BigFile() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BigFile(const BigFile&) = delete;
  BigFile& operator=(const BigFile&) = delete;

  [[nodiscard]] std::string path() const { return root_ + "/big.txt"; }
  [[nodiscard]] std::string copy_path() const { return root_ + "/copy.txt"; }
  [[nodiscard]] std::string root() const { return root_; }

 private:
  std::string root_;
};

const BigFile& big_file() {
  static BigFile file;
  return file;
}

void run_peer(benchmark::State& state, const std::string& line) {
  for (auto _ : state) {
    if (std::system((line + " > /dev/null 2>&1").c_str()) != 0) {
      state.SkipWithError(("failed: " + line).c_str());
      return;
    }
  }
}

void BM_EditorLoad(benchmark::State& state) {
  (void)big_file();
  for (auto _ : state) {
    editor::EditFile file;
    if (editor::read_file_into(file, "C:\\big.txt") != editor::ReadOutcome::read) {
      state.SkipWithError("load failed");
      return;
    }
    state.PauseTiming();
    chain_free(file.head);
    file.text_block.release();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kLines} * kLineBytes);
}

void BM_VimOpen(benchmark::State& state) {
  run_peer(state, "vim -es -u NONE -i NONE -n '+q!' " + big_file().path());
}

// Loaded once for the save and search benchmarks.
editor::EditFile& loaded() {
  (void)big_file();
  static editor::EditFile file;
  if (file.head == nullptr && editor::read_file_into(file, "C:\\big.txt") != editor::ReadOutcome::read) {
    std::abort();
  }
  return file;
}

void BM_EditorSave(benchmark::State& state) {
  editor::EditFile& file = loaded();
  for (auto _ : state) {
    std::string target;
    if (editor::save_file_text(file, "C:\\big.txt", target) != editor::SaveOutcome::saved) {
      state.SkipWithError("save failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t{kLines} * kLineBytes);
}

void BM_Cp(benchmark::State& state) {
  run_peer(state, "cp " + big_file().path() + " " + big_file().copy_path());
}

void BM_EditorSearchLastLine(benchmark::State& state) {
  editor::EditFile& file = loaded();
  for (auto _ : state) {
    editor::SearchHit hit = editor::find_text(file.head->next(), 0, kNeedle, false);
    if (hit.line == nullptr || hit.lines_moved != kLines - 1) {
      state.SkipWithError("not found on the last line");
      return;
    }
  }
}

void BM_EditorSearchLastLineIgnoringCase(benchmark::State& state) {
  editor::EditFile& file = loaded();
  for (auto _ : state) {
    editor::SearchHit hit = editor::find_text(file.head->next(), 0, "NEEDLE-ON-THE-LAST-LINE", true);
    if (hit.line == nullptr) {
      state.SkipWithError("not found on the last line");
      return;
    }
  }
}

void BM_GrepCount(benchmark::State& state) {
  run_peer(state, std::string("grep -c ") + kNeedle + " " + big_file().path());
}

BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_VimOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorSearchLastLine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EditorSearchLastLineIgnoringCase)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->Iterations(10);

// Loads the file in this fresh process and prints its peak resident size.
int peak_load(const char* host_file) {
  std::string host = host_file;
  std::string folder = host.substr(0, host.rfind('/'));
  platform::drives_configure("C=" + folder + ";Z=/");
  editor::EditFile file;
  std::string name = "C:\\" + host.substr(host.rfind('/') + 1);
  if (editor::read_file_into(file, name) != editor::ReadOutcome::read) {
    return 1;
  }
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

// Runs this program again to load the file and reports its peak memory next to the file's size.
void report_peak_memory(const char* self) {
  const std::string command = std::string(self) + " --peak-load " + big_file().path();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  long kilobytes = 0;
  if (pipe == nullptr || std::fscanf(pipe, "%ld", &kilobytes) != 1) {
    std::printf("peak memory of a load: not measured\n");
  }
  if (pipe != nullptr) {
    ::pclose(pipe);
  }
  double file_bytes = static_cast<double>(kLines) * kLineBytes;
  std::printf("peak memory of a load: %.1f MB for a file of %.1f MB (%.2fx)\n", kilobytes * 1024.0 / 1e6,
              file_bytes / 1e6, kilobytes * 1024.0 / file_bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--peak-load") == 0) {
    return peak_load(argv[2]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  report_peak_memory(argv[0]);
  benchmark::Shutdown();
  return 0;
}
