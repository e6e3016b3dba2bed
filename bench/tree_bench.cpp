// The directory tree on a drive of 20,000 folders and 200,000 files: scanning it (and writing its tree
// file) next to `find ROOT -type d`, loading its tree file, and finding one pattern across it next to
// `find ROOT -name PATTERN`, with warm caches and (as root) with every folder read from the disk; mv2
// and find take turns in each iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "filelist/file_list.h"
#include "interleaved.h"
#include "platform/files/drives.h"
#include "platform/terminal/headless_video.h"
#include "setup/setup_block.h"
#include "tree/file_find.h"
#include "tree/tree_file.h"
#include "tree/tree_node.h"
#include "tree/tree_scan.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace {

constexpr int kFolders = 20000;
constexpr int kFilesPerFolder = 10;
constexpr int kFanOut = 10;
constexpr const char* kExtensions[] = {"c", "txt", "h", "dat", "cpp", "md", "o", "log", "json", "py"};

// The drive, made on first use: folder i (1 ..) lies in folder (i - 1) / kFanOut (0 is the root),
// every folder holds kFilesPerFolder files, one in ten of them a ".c" file. A second folder holds the
// setup folder with the tree files.
class TreeDrive {
 public:
  TreeDrive() {
    char pattern[] = "/tmp/mv2_tree_bench_XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/cfg/MORVANE.TRE");
    for (int i = 0; i <= kFolders; ++i) {
      std::string folder = path(i);
      if (i > 0) {
        (void)::mkdir(folder.c_str(), 0755);
      }
      for (int f = 0; f < kFilesPerFolder; ++f) {
        std::string file = folder + "/file_" + std::to_string(f) + "." + kExtensions[(i + f) % 10];
        int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
          ::close(fd);
        }
      }
    }
    platform::drives_configure("C=" + root_ + "/c;D=" + root_ + "/cfg");
    (void)platform::select_drive('C');
    (void)platform::change_directory("C:\\");
    platform::headless_reset(25);
    winlib::screen_rows = 0;
    winlib::frames_reset();
    winlib::scr_init();
  }
  ~TreeDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TreeDrive(const TreeDrive&) = delete;
  TreeDrive& operator=(const TreeDrive&) = delete;

  [[nodiscard]] std::string host() const { return root_ + "/c"; }

 private:
  // The host path of folder i.
  [[nodiscard]] std::string path(int i) const {
    if (i == 0) {
      return root_ + "/c";
    }
    return path((i - 1) / kFanOut) + "/dir_" + std::to_string(i);
  }

  std::string root_;
};

const TreeDrive& drive() {
  static TreeDrive instance;
  return instance;
}

constexpr const char* kTreeFile = "D:\\MORVANE.TRE\\MV_C.TRE";

void BM_TreeFileLoad(benchmark::State& state) {
  (void)drive();
  tree::TreeNode root{};
  (void)tree::reset_root(root);
  (void)tree::scan_drive(root, nullptr);
  (void)tree::write_tree_file(kTreeFile, root);
  for (auto _ : state) {
    (void)tree::read_tree_file(kTreeFile, root);
    tree::link_parents(root);
    (void)tree::build_tree_lines(root);
    if (tree::node_count(root) != kFolders + 1) {
      state.SkipWithError("wrong folder count");
    }
  }
  tree::free_tree(root);
}

void BM_FileFind_vs_find_name(benchmark::State& state) {
  std::string peer = "find '" + drive().host() + "' -name '*.c' > /dev/null";
  bench::interleaved(
      state, nullptr,
      [] {
        tree::FileFind find;
        find.search("C:\\", "*.c", nullptr);
        return find.hits() == kFolders + 1;
      },
      [&] { (void)std::system(peer.c_str()); });
}

// Empties the page, dentry and inode caches, so that a walk reads its folders from the disk; false
// without the right to (not root).
bool drop_caches() {
  ::sync();
  int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  bool done = fd >= 0 && ::write(fd, "3", 1) == 1;
  if (fd >= 0) {
    ::close(fd);
  }
  return done;
}

// File find with every folder read from the disk, next to find doing the same.
void BM_FileFindCold_vs_find_name(benchmark::State& state) {
  std::string peer = "find '" + drive().host() + "' -name '*.c' > /dev/null";
  if (!drop_caches()) {
    state.SkipWithError("the caches can only be dropped as root");
    return;
  }
  bench::interleaved(
      state, [] { (void)drop_caches(); },
      [] {
        tree::FileFind find;
        find.search("C:\\", "*.c", nullptr);
        return find.hits() == kFolders + 1;
      },
      [&] { (void)std::system(peer.c_str()); });
}

void BM_TreeScan_vs_find_type_d(benchmark::State& state) {
  std::string peer = "find '" + drive().host() + "' -type d > /dev/null";
  bench::interleaved(
      state, nullptr,
      [] {
        tree::TreeNode root{};
        (void)tree::reset_root(root);
        bool done = tree::scan_drive(root, nullptr) && tree::write_tree_file(kTreeFile, root) == 0 &&
                    tree::node_count(root) == kFolders + 1;
        tree::free_tree(root);
        return done;
      },
      [&] { (void)std::system(peer.c_str()); });
}

BENCHMARK(BM_TreeScan_vs_find_type_d)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_TreeFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileFind_vs_find_name)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FileFindCold_vs_find_name)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
