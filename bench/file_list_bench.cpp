// Reading a folder of 100,000 files into a file list and re-sorting it by size and by extension, next to
// `ls -l`, `ls -lS` and `ls -lX` of the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "filelist/file_list.h"
#include "filelist/read_directory.h"
#include "filelist/sorting.h"
#include "platform/drives.h"
#include "setup/setup_block.h"

namespace {

constexpr int kFiles = 100000;
constexpr const char* kExtensions[] = {"txt", "dat", "c", "h", "cpp", "md", ""};

// The folder, created on first use and removed at exit; it becomes drive C: and the current directory.
class BigFolder {
 public:
  BigFolder() {
    char pattern[] = "/tmp/mv2_list_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    for (int i = 0; i < kFiles; ++i) {
      const char* extension = kExtensions[(i * 31) % 7];
      char file[40];
      std::snprintf(file, sizeof file, "/file_%06d%s%s", (i * 7919) % kFiles, *extension != '\0' ? "." : "",
                    extension);
      const std::string name = root_ + file;
      int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) {
        (void)::ftruncate(fd, (i * 104729) % 65536);  // sparse: sizes without the writing
        ::close(fd);
      }
    }
    platform::drives_configure("C=" + root_ + ";Z=/");
    (void)platform::select_drive('C');
    (void)platform::change_directory("C:\\");
  }
  ~BigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BigFolder(const BigFolder&) = delete;
  BigFolder& operator=(const BigFolder&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }

 private:
  std::string root_;
};

const BigFolder& big_folder() {
  static BigFolder folder;
  return folder;
}

void BM_ReadDirectory(benchmark::State& state) {
  (void)big_folder();
  setup::setup_block.sort_mode = static_cast<std::uint16_t>(state.range(0));
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  for (auto _ : state) {
    (void)filelist::read_directory(list->head_ref, "*.*", *list);
    if (list->count != kFiles) {
      state.SkipWithError("wrong entry count");
    }
  }
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
}

// Re-sorts a list read in name order; putting it back into name order is not timed.
void BM_Resort(benchmark::State& state) {
  (void)big_folder();
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  (void)filelist::read_directory(list->head_ref, "*.*", *list);
  for (auto _ : state) {
    state.PauseTiming();
    setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
    (void)filelist::resort(list->head_ref);
    setup::setup_block.sort_mode = static_cast<std::uint16_t>(state.range(0));
    state.ResumeTiming();
    if (filelist::resort(list->head_ref) == 0) {
      state.SkipWithError("nothing moved");
    }
  }
  setup::setup_block.sort_mode = setup::SORT_ALPHABETIC;
}

void run_command(benchmark::State& state, const char* command) {
  const std::string line = std::string(command) + " '" + big_folder().root() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError("command failed");
    }
  }
}

void BM_LsL(benchmark::State& state) {
  run_command(state, "ls -l");
}
void BM_LsLS(benchmark::State& state) {
  run_command(state, "ls -lS");
}
void BM_LsLX(benchmark::State& state) {
  run_command(state, "ls -lX");
}

BENCHMARK(BM_ReadDirectory)
    ->Arg(setup::SORT_ALPHABETIC)
    ->Arg(setup::SORT_SIZE)
    ->Arg(setup::SORT_EXTENSION)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort)->Arg(setup::SORT_SIZE)->Arg(setup::SORT_EXTENSION)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsLX)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
