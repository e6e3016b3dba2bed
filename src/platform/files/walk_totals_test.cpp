#include "platform/files/walk_totals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/files/test_folder.h"
#include "platform/system/test_identity.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The totals as the ordered walk finds them: every entry that is not a folder and that `counts`
// takes, with its walk_stat size.
class OrderedTotals : public WalkVisitor {
 public:
  explicit OrderedTotals(const std::function<bool(std::string_view)>& counts) : counts_(counts) {}
  WalkStep visit(const WalkEntry& entry) override {
    if (!counts_ || counts_(entry.name)) {
      ++totals.entries;
      WalkStat stat;
      if (walk_stat(entry, stat) == NO_ERROR) {
        totals.bytes += stat.size;
      }
    }
    return WalkStep::go_on;
  }
  WalkTotals totals;

 private:
  const std::function<bool(std::string_view)>& counts_;
};

bool ends_in_txt(std::string_view name) {
  return name.ends_with(".TXT");
}

class WalkTotalsTest : public ::testing::Test {
 protected:
  testing::TestFolder folder;

  void file(const std::string& relative, std::size_t size = 0) const {
    fs::create_directories(fs::path(folder.host(relative)).parent_path());
    folder.file(relative, std::string(size, 'x'));
  }

  // A tree of nested folders with files, dot names, links to a file, a folder and nowhere, a FIFO, an
  // empty folder and a folder that cannot be read.
  void make_tree() const {
    for (int a = 0; a < 4; ++a) {
      for (int b = 0; b < 3; ++b) {
        std::string dir = "T/d" + std::to_string(a) + "/e" + std::to_string(b);
        file(dir + "/f.TXT", static_cast<std::size_t>(a * 10 + b));
        file(dir + "/.dot", 1);
        folder.folder(dir + "/empty");
      }
    }
    file("T/top.bin", 4);
    file("T/.hidden", 2);
    fs::create_directory_symlink(folder.host("T/d0"), folder.host("T/d1/to_folder"));
    fs::create_symlink("missing", folder.host("T/d2/broken"));
    fs::create_symlink("../top.bin", folder.host("T/d2/to_file"));
    ASSERT_EQ(::mkfifo(folder.host("T/d3/fifo").c_str(), 0600), 0);
    file("T/Locked/secret.TXT", 1000);
    fs::permissions(folder.host("T/Locked"), fs::perms::owner_exec);
  }
};

// What the parallel walk counts is what the ordered walk counts, whatever the number of workers.
TEST_F(WalkTotalsTest, EqualsTheOrderedWalk) {
  make_tree();
  auto check = [&] {
    std::uint64_t link_bytes = folder.host("T/d0").size() + 7 + 10;
    struct Case {
      const char* start;
      std::function<bool(std::string_view)> counts;
      std::uint64_t entries;
      std::uint64_t bytes;
    };
    const Case cases[] = {
        // 12 f.TXT of 0..32 bytes, 12 .dot, top.bin, .hidden, three links and a FIFO; Locked left out.
        {"C:\\T", {}, 30, 192 + 12 + 4 + 2 + link_bytes},
        {"C:\\T", ends_in_txt, 12, 192},
        {"c:\\t\\..\\T\\d2", {}, 8, 3 * 20 + 3 + 3 + 17},
        {"C:\\T\\d0\\e0\\empty", {}, 0, 0},
        {"C:\\T\\d1\\to_folder", {}, 0, 0},  // a start that is a link is not walked
        {"C:\\T\\Locked", {}, 0, 0},
        {"C:\\Nothing", {}, 0, 0},
    };
    for (const Case& c : cases) {
      OrderedTotals ordered(c.counts);
      WalkEnd end = WalkEnd::stopped;
      ASSERT_EQ(walk_directory(c.start, ordered, {}, end), NO_ERROR);
      EXPECT_EQ(ordered.totals.entries, c.entries) << c.start;
      EXPECT_EQ(ordered.totals.bytes, c.bytes) << c.start;
      for (int workers : {1, 3}) {
        TotalsOptions options;
        options.counts = c.counts;
        options.workers = workers;
        WalkTotals totals;
        totals.end = WalkEnd::stopped;
        ASSERT_EQ(walk_totals(c.start, options, totals), NO_ERROR);
        EXPECT_EQ(totals.entries, c.entries) << c.start << " with " << workers;
        EXPECT_EQ(totals.bytes, c.bytes) << c.start << " with " << workers;
        EXPECT_EQ(totals.end, WalkEnd::completed);
      }
    }
    WalkTotals totals;
    EXPECT_EQ(walk_totals("Q:\\", {}, totals), ERROR_INVALID_DRIVE);
  };
  testing::check_without_superuser(folder.root(), check);
}

TEST_F(WalkTotalsTest, NeverEntersAPseudoFileSystem) {
  drives_configure("C=" + folder.root() + ";Z=/");
  WalkTotals totals;
  ASSERT_EQ(walk_totals("Z:\\proc", {}, totals), NO_ERROR);
  EXPECT_EQ(totals.entries, 0U);
  EXPECT_EQ(totals.end, WalkEnd::completed);
}

// A cancel asked before anything is read counts nothing; one asked while a worker is busy stops the
// walk (every worker ends, the end says stopped) with what was counted until then.
TEST_F(WalkTotalsTest, CancelStopsTheWalk) {
  make_tree();
  int asked = 0;
  WalkTotals totals;
  ASSERT_EQ(walk_totals("C:\\T", {}, totals, [&] { return ++asked == 1; }), NO_ERROR);
  EXPECT_EQ(totals.end, WalkEnd::stopped);
  EXPECT_EQ(totals.entries, 0U);
  EXPECT_EQ(totals.bytes, 0U);

  // The only worker waits at the first entry until the second question, which says stop.
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  TotalsOptions options;
  options.workers = 1;
  options.counts = [&](std::string_view) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return released; });
    return true;
  };
  asked = 0;
  ASSERT_EQ(walk_totals("C:\\T", options, totals,
                        [&] {
                          if (++asked < 2) {
                            return false;
                          }
                          std::lock_guard lock(mutex);
                          released = true;
                          changed.notify_all();
                          return true;
                        }),
            NO_ERROR);
  EXPECT_EQ(totals.end, WalkEnd::stopped);
  EXPECT_EQ(asked, 2) << "no question after the stop";
  // How far the released worker gets before it sees the stop is its own affair: it may count the
  // whole tree in the moment between the release and the stop.
}

}  // namespace
}  // namespace platform
