// Tests of writing a file whole through a temporary file: a new file, a replaced one keeping its
// permission, and a full disk that leaves the old file as it was.
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/test_folder.h"

namespace platform {
namespace {

// Writes files through write_file_replacing by their OS/2 path, then reads them back by host path
// to compare bytes, permission bits and the number of folder entries. The entry count is what
// reveals a temporary file left behind. The full disk is a real one, a tiny tmpfs mounted inside
// the test folder, so that test is skipped where mounting is refused.
std::string content(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t entries(const std::string& host_dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(host_dir)) {
    ++count;
  }
  return count;
}

TEST(ReplaceFile, WritesNewAndReplacesOldFilesKeepingTheirPermission) {
  testing::TestFolder folder;
  folder.folder("T");
  // The explicit length 4 carries the zero byte and the `c` after it; a plain literal would end at
  // "ab".
  EXPECT_EQ(write_file_replacing("C:\\T\\NEW.TRE", std::string("ab\0c", 4)), NO_ERROR);
  EXPECT_EQ(content(folder.host("T/NEW.TRE")), std::string("ab\0c", 4));
  ::chmod(folder.host("T/NEW.TRE").c_str(), 0600);
  EXPECT_EQ(write_file_replacing("C:\\T\\NEW.TRE", "second"), NO_ERROR);
  EXPECT_EQ(content(folder.host("T/NEW.TRE")), "second");
  struct stat info {};
  ASSERT_EQ(::stat(folder.host("T/NEW.TRE").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(folder.host("T")), 1u);  // no temporary file left
  EXPECT_EQ(write_file_replacing("C:\\MISSING\\X.TRE", "x"), ERROR_PATH_NOT_FOUND);
}

TEST(ReplaceFile, AFullDiskLeavesTheOldFileWhole) {
  testing::TestFolder folder;
  folder.folder("small");
  std::string small = folder.host("small");
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs the right to mount (run as root)";
  }
  std::string old_text(1000, 'o');
  std::ofstream(small + "/MV_C.TRE") << old_text;
  // With 4 KiB pages the old file takes one page and this filler 15, which uses up all 64 KiB
  // before the replacement starts.
  std::ofstream(small + "/filler") << std::string(60 * 1024, 'f');
  Result result = write_file_replacing("C:\\small\\MV_C.TRE", std::string(100 * 1024, 'n'));
  // Read before the unmount, which takes the files of the tmpfs away.
  std::string after = content(small + "/MV_C.TRE");
  std::size_t left = entries(small);
  ::umount(small.c_str());
  EXPECT_EQ(result, ERROR_DISK_FULL);
  EXPECT_EQ(after, old_text);
  // The old file and the filler; the temporary file was unlinked after the failed write.
  EXPECT_EQ(left, 2u);
}

}  // namespace
}  // namespace platform
