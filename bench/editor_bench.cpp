// The editor on a 100 MB file of 2,000,000 lines: loading next to `vim -es` opening it, saving next to
// `cp`, and searching a text that only the last line holds next to `grep -c`. A save writes the file
// over itself with its backup, as F2 does, and cp copies it over an earlier copy: each replaces 100 MB.
// The peak memory of a load is measured in a fresh process (`editor_bench --peak-load FILE`) and
// reported with the file size.
//
// End to end (MV2_BINARY names the program; the rows skip without it): the real program and vim each
// in a pseudo-terminal of 80 x 25, in turn within each iteration: from the key that opens the file to
// its first page in the terminal's output, and on to the last line after Ctrl-End (vim: G). The
// program's peak resident size (VmHWM) once it shows the last line is reported beside the file size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_files.h"
#include "editor/line_chain.h"
#include "editor/text_search.h"
#include "interleaved.h"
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
    std::filesystem::remove_all(root_ + ".setup", ignored);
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

// A program run in a pseudo-terminal of 80 x 25, its output kept; killed when the object goes.
class PtyChild {
 public:
  PtyChild(const std::vector<std::string>& args, const std::string& folder,
           const std::vector<std::string>& environment) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      std::abort();
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master_, TIOCSWINSZ, &size);
    std::string slave = ::ptsname(master_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      int tty = ::open(slave.c_str(), O_RDWR);
      ::ioctl(tty, TIOCSCTTY, 0);
      ::dup2(tty, 0);
      ::dup2(tty, 1);
      ::dup2(tty, 2);
      ::close(master_);
      if (::chdir(folder.c_str()) != 0) {
        ::_exit(127);
      }
      for (const std::string& setting : environment) {
        ::putenv(const_cast<char*>(setting.c_str()));
      }
      std::vector<char*> argv;
      for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
      }
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~PtyChild() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Reads the output until `marker` shows up after what was already found; false after 60 s or at
  // the output's end.
  bool wait_for(std::string_view marker) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
      std::size_t hit = seen_.find(marker, searched_);
      if (hit != std::string::npos) {
        searched_ = hit + marker.size();
        return true;
      }
      searched_ = seen_.size() > marker.size() ? std::max(searched_, seen_.size() - marker.size()) : 0;
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{master_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return false;
      }
      char buffer[65536];
      ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) {
        return false;
      }
      seen_.append(buffer, static_cast<std::size_t>(got));
    }
  }
  void send(std::string_view keys) { (void)!::write(master_, keys.data(), keys.size()); }
  [[nodiscard]] pid_t pid() const { return pid_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
  std::size_t searched_ = 0;
};

// The peak resident size of a process in kB, from /proc.
long peak_resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::strtol(line.c_str() + 6, nullptr, 10);
    }
  }
  return 0;
}

constexpr const char* kMv2FirstPage = "line 0000021";  // the last line of the editor's first page
constexpr const char* kVimFirstPage = "line 0000023";  // vim shows two lines more
constexpr const char* kCtrlEnd = "\x1b[1;5F";
long mv2_peak_kb = 0;

const char* mv2_binary() {
  return std::getenv("MV2_BINARY");
}

// The program on drive C: (the folder of the big file) with a fresh setup folder, up to its file list;
// then F and the name prompt, ready for the Enter that opens the file.
std::unique_ptr<PtyChild> mv2_at_prompt(const std::string& setup) {
  const std::string root = big_file().root();
  auto child =
      std::make_unique<PtyChild>(std::vector<std::string>{mv2_binary()}, root,
                                 std::vector<std::string>{"TERM=xterm", "LC_ALL=C.UTF-8", "MORVANE=" + setup,
                                                          "MORVANE_DRIVES=C=" + root + ";E=" + setup});
  if (!child->wait_for("C:\\*.*")) {
    return nullptr;
  }
  child->send("F");
  if (!child->wait_for("Edit File")) {
    return nullptr;
  }
  return child;
}

// From the key that opens the file to its first page, and with `to_end`, on to the last line after
// Ctrl-End (vim: G).
void first_page_beside_vim(benchmark::State& state, bool to_end) {
  if (mv2_binary() == nullptr) {
    state.SkipWithError("MV2_BINARY is not set");
    return;
  }
  const std::string setup = big_file().root() + ".setup";  // beside the folder, out of its list
  std::filesystem::create_directories(setup);
  std::unique_ptr<PtyChild> mv2;
  bench::interleaved(
      state,
      [&] {
        mv2.reset();
        mv2 = mv2_at_prompt(setup);  // waits idle at the prompt while vim runs
      },
      [&] {
        if (mv2 == nullptr) {
          return false;
        }
        mv2->send("\r");
        if (!mv2->wait_for(kMv2FirstPage)) {
          return false;
        }
        if (to_end) {
          mv2->send(kCtrlEnd);
          if (!mv2->wait_for(kNeedle)) {
            return false;
          }
          mv2_peak_kb = peak_resident_kb(mv2->pid());
        }
        mv2.reset();
        return true;
      },
      [&] {
        PtyChild vim({"vim", "-u", "NONE", "-i", "NONE", "-n", big_file().path()}, big_file().root(),
                     {"TERM=xterm", "LC_ALL=C.UTF-8"});
        if (vim.wait_for(kVimFirstPage) && to_end) {
          vim.send("G");
          (void)vim.wait_for(kNeedle);
        }
      });
}

void BM_FirstPageBesideVim(benchmark::State& state) {
  first_page_beside_vim(state, false);
}

void BM_FirstPageAndEndBesideVim(benchmark::State& state) {
  first_page_beside_vim(state, true);
  if (mv2_peak_kb > 0) {
    state.counters["peak_to_file"] = mv2_peak_kb * 1024.0 / (static_cast<double>(kLines) * kLineBytes);
  }
}

BENCHMARK(BM_FirstPageBesideVim)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_FirstPageAndEndBesideVim)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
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
