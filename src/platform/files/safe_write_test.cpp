// Tests of the safe file replacement: content, permissions, links, and a full disk.
#include "platform/files/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::SmallDisk;
using testing::TestFolder;

// Checks whole-file replacement by calling replace_file with OS/2 paths and reading the outcome
// back through host paths. The first test covers the saves that succeed: a new file, an old one
// with its permissions, and a link. The second covers refusals and a full disk, where the old
// content and the entry count must stay as they were.
std::string content(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int entries(const std::string& host_folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(host_folder), fs::directory_iterator()));
}

TEST(ReplaceFile, WritesNewAndReplacesOldKeepingPermissionsAndLinks) {
  TestFolder folder;
  EXPECT_EQ(replace_file("C:\\new.SET", "abc", 3), NO_ERROR);
  EXPECT_EQ(content(folder.host("new.SET")), "abc");

  // The old content is longer than the two new bytes, so an overwrite without truncation would
  // show as leftover text.
  folder.file("old.SET", "a much longer old content");
  ::chmod(folder.host("old.SET").c_str(), 0640);
  EXPECT_EQ(replace_file("C:\\old.SET", "xy", 2), NO_ERROR);
  EXPECT_EQ(content(folder.host("old.SET")), "xy");
  struct stat info {};
  ASSERT_EQ(::stat(folder.host("old.SET").c_str(), &info), 0);
  // st_mode also carries the file type; the mask leaves only the permission and special mode bits
  // to compare.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  folder.folder("real");
  folder.file("real/target", "old");
  fs::create_symlink(folder.host("real/target"), folder.host("link"));
  EXPECT_EQ(replace_file("C:\\link", "new", 3), NO_ERROR);
  // Renaming over the link's own path would turn it into a plain file, so both the link and its
  // target are checked.
  EXPECT_TRUE(fs::is_symlink(folder.host("link")));
  EXPECT_EQ(content(folder.host("real/target")), "new");
  EXPECT_EQ(entries(folder.host("real")), 1) << "no temporary file left";
}

TEST(ReplaceFile, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  TestFolder folder;
  folder.folder("dir");
  EXPECT_EQ(replace_file("C:\\dir", "x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(replace_file("C:\\missing\\x.SET", "x", 1), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(fs::is_directory(folder.host("dir")));

  folder.folder("small");
  SmallDisk disk(folder.host("small"), 16);
  if (!disk.mounted()) {
    // The skip leaves the test at once, but the checks above have already run and their failures
    // still count.
    GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  }
  folder.file("small/mv2.SET", "old settings");
  disk.fill();
  // Counted after the filling, so that anything it adds to the folder belongs to the baseline.
  int before = entries(folder.host("small"));
  std::string big(64 * 1024, 'n');
  EXPECT_EQ(replace_file("C:\\small\\mv2.SET", big.data(), big.size()), ERROR_DISK_FULL);
  EXPECT_EQ(content(folder.host("small/mv2.SET")), "old settings");
  EXPECT_EQ(entries(folder.host("small")), before);
}

}  // namespace
}  // namespace platform
