// Directory search over a folder of 100,000 files, next to `ls -f` and `ls -l` of the same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dir_search.h"
#include "platform/drives.h"

namespace {

constexpr int kFiles = 100000;

// The folder, created on first use and removed at exit; it becomes drive C:.
class BigFolder {
 public:
  BigFolder() {
    char pattern[] = "/tmp/mv2_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::string name;
    for (int i = 0; i < kFiles; ++i) {
      char file[32];
      std::snprintf(file, sizeof file, "/file_%06d.%s", i, i % 3 == 0 ? "txt" : "dat");
      name = root_ + file;
      int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) {
        if (i % 7 == 0) {
          (void)::write(fd, file, 16);
        }
        ::close(fd);
      }
    }
    platform::drives_configure("C=" + root_ + ";Z=/");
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

void BM_DirSearch(benchmark::State& state) {
  (void)big_folder();
  for (auto _ : state) {
    platform::DirSearch finder;
    platform::FindBuffer entry;
    std::uint64_t bytes = 0;
    int count = 0;
    for (platform::Result result = finder.first("C:\\*.*", 0x37, entry); result == platform::NO_ERROR;
         result = finder.next(entry)) {
      bytes += entry.size + entry.attr + entry.write_date + entry.write_time;
      ++count;
    }
    benchmark::DoNotOptimize(bytes);
    if (count != kFiles) {
      state.SkipWithError("wrong entry count");
    }
  }
}

void run_command(benchmark::State& state, const char* command) {
  std::string line = std::string(command) + " '" + big_folder().root() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError("command failed");
    }
  }
}

void BM_LsF(benchmark::State& state) {
  run_command(state, "ls -f");
}
void BM_LsL(benchmark::State& state) {
  run_command(state, "ls -l");
}

BENCHMARK(BM_DirSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LsL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
