/*
 * Copies real files inside a scratch folder and checks the result through the host file system:
 * content, time stamp, permission bits and leftover temporary files. Paths go to the copy
 * functions in drive form ("C:\\src") and to the checks in host form, with the folder's root
 * serving as drive C. The copies leave the write mode and the absent-target flag at their
 * defaults, so they take the route through a named temporary file even where no target exists.
 * Tests that need a file system of their own skip when it cannot be mounted.
 */
#include "platform/files/file_copy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"
#include "platform/system/signals.h"

namespace platform {
namespace {

// A file that cannot be opened reads as empty text, so a missing file compares equal to an empty
// one.
std::string read_file(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names in a host folder that a copy would leave behind.
std::vector<std::string> temporaries(const std::string& host_folder) {
  std::vector<std::string> left;
  // The iterator does not descend, so pass the folder that holds the target: the temporary file is
  // created right beside it.
  for (const auto& entry : std::filesystem::directory_iterator(host_folder)) {
    if (entry.path().filename().string().starts_with(".mv2-copy-")) {
      left.push_back(entry.path().filename());
    }
  }
  return left;
}

// The access time is left alone. The assertion returns only from this helper; the calling test
// goes on after a failure.
void set_mtime(const std::string& host, std::int64_t seconds, long nanoseconds) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
}

class FileCopy : public ::testing::Test {
 protected:
  testing::TestFolder folder;

  // A file with its folders.
  void file(const std::string& relative, const std::string& text = "") const {
    std::filesystem::create_directories(std::filesystem::path(folder.host(relative)).parent_path());
    folder.file(relative, text);
  }

  // Gives the arguments in the order the tests read best; an empty `progress` means the copy is
  // never interrupted.
  Result copy(const std::string& from, const std::string& to, CopyStage& stage,
              const CopyProgress& progress = {}) {
    return copy_file_data(from, to, progress, stage);
  }
};

TEST_F(FileCopy, CopiesDataTimeToTheNanosecondAndPermissions) {
  // Nanoseconds count forward from the second, also before 1970, so the second stamp lies 5 ns
  // after its negative second.
  const struct {
    std::int64_t seconds;
    long nanoseconds;
  } stamps[] = {{1700000000, 123456789}, {-86400 * 400, 5}, {0, 999999999}};  // 1968 and 1970 too
  ::mode_t old_mask = ::umask(022);
  for (const auto& stamp : stamps) {
    file("src.bin", std::string(70000, 'q') + "end");
    ::chmod(folder.host("src.bin").c_str(), 0757);
    // Must follow the writing of the file, which would set the time to now.
    set_mtime(folder.host("src.bin"), stamp.seconds, stamp.nanoseconds);
    // Starts at a failure value, so that the check for none proves the copy has set it.
    CopyStage stage = CopyStage::source;
    (void)std::filesystem::remove(folder.host("dst.bin"));
    // With the previous target removed, the mode must come from the source: 0757 less 022 loses
    // the write bit for others and gives 0755. A target left in place would keep its own bits.
    ASSERT_EQ(copy("C:\\src.bin", "C:\\dst.bin", stage), NO_ERROR);
    EXPECT_EQ(stage, CopyStage::none);
    EXPECT_EQ(read_file(folder.host("dst.bin")), read_file(folder.host("src.bin")));
    struct stat info {};
    ASSERT_EQ(::stat(folder.host("dst.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, stamp.seconds);
    EXPECT_EQ(info.st_mtim.tv_nsec, stamp.nanoseconds);
    EXPECT_EQ(info.st_mode & 07777, 0755U);  // the source's bits less the umask
  }
  ::umask(old_mask);
  EXPECT_TRUE(temporaries(folder.root()).empty());
}

TEST_F(FileCopy, EmptyAndLargeFilesReportProgressToTheEnd) {
  for (std::size_t size : {std::size_t{0}, std::size_t{5} << 20}) {
    file("src", std::string(size, 'x'));
    std::vector<std::uint64_t> seen;
    CopyStage stage = CopyStage::source;
    ASSERT_EQ(copy("C:\\src", "C:\\dst", stage,
                   [&](std::uint64_t copied) {
                     seen.push_back(copied);
                     return true;
                   }),
              NO_ERROR);
    EXPECT_EQ(std::filesystem::file_size(folder.host("dst")), size);
    // The first piece of an empty file moves 0 bytes, which ends the copy before any progress
    // call.
    if (size == 0) {
      EXPECT_TRUE(seen.empty());
    } else {
      ASSERT_FALSE(seen.empty());
      EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
      EXPECT_EQ(seen.back(), size);
    }
  }
}

TEST_F(FileCopy, ReplacedTargetKeepsItsPermissionsAndALinkTargetIsWrittenThrough) {
  file("src", "new");
  file("old", "old");
  ::chmod(folder.host("old").c_str(), 0600);
  std::filesystem::create_symlink(folder.host("old"), folder.host("link"));
  CopyStage stage = CopyStage::source;
  // The link is resolved first, so the temporary file is renamed over `old` and not over the link.
  ASSERT_EQ(copy("C:\\src", "C:\\link", stage), NO_ERROR);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.host("link")));
  EXPECT_EQ(read_file(folder.host("old")), "new");
  EXPECT_EQ(std::filesystem::status(folder.host("old")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(FileCopy, CancelLeavesNoTemporaryAndTheOldTarget) {
  // Far more than the first piece of 128 KiB, so the cancel comes with data still to copy.
  file("src", std::string(3 << 20, 'n'));
  file("dst", "keep me");
  CopyStage stage = CopyStage::none;
  std::string seen_temporary;
  EXPECT_EQ(copy("C:\\src", "C:\\dst", stage,
                 [&](std::uint64_t) {
                   // The path is reported only while the copy runs, so it has to be caught inside
                   // the callback.
                   seen_temporary = copy_temporary_path();
                   return false;
                 }),
            NO_ERROR);
  // A cancel returns NO_ERROR; only the stage tells it from a finished copy.
  EXPECT_EQ(stage, CopyStage::cancelled);
  EXPECT_TRUE(seen_temporary.starts_with(folder.root() + "/.mv2-copy-")) << seen_temporary;
  EXPECT_EQ(copy_temporary_path(), "");
  EXPECT_EQ(read_file(folder.host("dst")), "keep me");
  EXPECT_TRUE(temporaries(folder.root()).empty());
}

TEST_F(FileCopy, SpecialFilesAndFoldersAreNeverRead) {
  // No writer ever opens the FIFO; the copy's non-blocking open keeps this test from hanging.
  ASSERT_EQ(::mkfifo(folder.host("fifo").c_str(), 0600), 0);
  folder.folder("dir");
  for (const char* source : {"C:\\fifo", "C:\\dir", "C:\\missing"}) {
    CopyStage stage = CopyStage::none;
    EXPECT_NE(copy(source, "C:\\dst", stage), NO_ERROR) << source;
    EXPECT_EQ(stage, CopyStage::source) << source;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.host("dst")));
}

TEST_F(FileCopy, FactsSeeTheSameFileThroughLinksAndDrives) {
  file("Sub/a.txt", "x");
  std::filesystem::create_symlink(folder.host("Sub/a.txt"), folder.host("alias"));
  // D: is a folder within C:, so one file has two drive paths with the same device and inode.
  drives_configure("C=" + folder.root() + ";D=" + folder.host("Sub"));
  PathFacts a;
  PathFacts b;
  PathFacts c;
  PathFacts missing;
  ASSERT_EQ(path_facts("C:\\Sub\\a.txt", a), NO_ERROR);
  ASSERT_EQ(path_facts("C:\\alias", b), NO_ERROR);
  ASSERT_EQ(path_facts("D:\\a.txt", c), NO_ERROR);
  EXPECT_NE(path_facts("C:\\none", missing), NO_ERROR);
  EXPECT_TRUE(b.link);
  EXPECT_TRUE(same_file(a, b));
  EXPECT_TRUE(same_file(a, c));
  // `missing` keeps `exists` false, which decides before its zero device and inode are compared.
  EXPECT_FALSE(same_file(a, missing));
  std::uint64_t free_bytes = 0;
  EXPECT_EQ(folder_free_bytes("C:\\Sub", free_bytes), NO_ERROR);
  EXPECT_GT(free_bytes, 0U);
}

TEST_F(FileCopy, FullDiskLeavesNoPartialFileAndTheOldTarget) {
  testing::SmallDisk disk(folder.host("Small"), 256);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  file("big", std::string(1 << 20, 'b'));
  // Written after the mount, so the old target lies on the small disk itself.
  file("Small/dst", "old text");
  CopyStage stage = CopyStage::none;
  EXPECT_EQ(copy("C:\\big", "C:\\Small\\dst", stage), ERROR_DISK_FULL);
  EXPECT_EQ(stage, CopyStage::write);
  EXPECT_EQ(read_file(folder.host("Small/dst")), "old text");
  EXPECT_TRUE(temporaries(folder.host("Small")).empty());
}

TEST_F(FileCopy, CopyAcrossFileSystemsFallsBackWhereNeeded) {
  testing::SmallDisk disk(folder.host("Other"), 4096);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  file("src", std::string(300000, 'z'));
  CopyStage stage = CopyStage::source;
  // Where the kernel refuses the first piece between the two file systems, the rest goes through
  // the buffer; the content check holds for either route.
  ASSERT_EQ(copy("C:\\src", "C:\\Other\\dst", stage), NO_ERROR);
  EXPECT_EQ(read_file(folder.host("Other/dst")), read_file(folder.host("src")));
}

TEST_F(FileCopy, TerminationSignalRemovesTheTemporaryFile) {
  file("src", std::string(4 << 20, 's'));
  file("dst", "before");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    // Installed in the child only, which leaves the signal handling of the test process unchanged.
    signals_install();
    CopyStage stage = CopyStage::none;
    (void)copy_file_data(
        "C:\\src", "C:\\dst",
        [&](std::uint64_t) {
          char byte = 1;
          (void)::write(ready[1], &byte, 1);
          // `pause` returns after a handled signal; the loop keeps the copy from carrying on to
          // the rename.
          for (;;) {
            ::pause();  // the signal arrives while the temporary file exists
          }
          // Never reached, but it gives the lambda the bool result that CopyProgress needs.
          return true;
        },
        stage);
    ::_exit(0);
  }
  char byte = 0;
  // The byte arrives from the first progress call, when the temporary file is sure to exist; only
  // then is the signal sent.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(temporaries(folder.root()).size(), 1U);
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must die of the signal itself; a normal exit would mean the copy had returned.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(temporaries(folder.root()).empty());
  EXPECT_EQ(read_file(folder.host("dst")), "before");
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace platform
