// A temporary folder of many files for the benchmarks, and the peer commands run over it.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/drives.h"

namespace bench {

// A positive number from the environment variable `name`, or `fallback`.
inline long setting(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atol(text) > 0 ? std::atol(text) : fallback;
}

// The folder becomes drive C: and the current directory; it is removed when the object goes.
class BenchFolder {
 public:
  // Calls make_file(i, root) for every file i; it returns the file's path and its size.
  using FileMaker = std::function<std::string(int index, const std::string& root, long& size)>;

  BenchFolder(int files, const FileMaker& make_file) {
    char pattern[] = "/tmp/mv2_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    for (int i = 0; i < files; ++i) {
      long size = 0;
      const std::string name = make_file(i, root_, size);
      int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) {
        (void)::ftruncate(fd, size);  // sparse: sizes without the writing
        ::close(fd);
      }
    }
    platform::drives_configure("C=" + root_ + ";Z=/");
    (void)platform::select_drive('C');
    (void)platform::change_directory("C:\\");
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// Runs a peer command (such as "ls -l") over the folder once per iteration, output to /dev/null.
inline void run_peer(benchmark::State& state, const char* command, const BenchFolder& folder) {
  const std::string line = std::string(command) + " '" + folder.root() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) {
      state.SkipWithError("command failed");
    }
  }
}

}  // namespace bench
