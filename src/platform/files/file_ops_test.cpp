/*
 * Runs the file operations on OS/2 paths and checks their result codes, looking at the outcome
 * through the same interface and, for permissions, directly on the host. Each test starts with its
 * own TestFolder, which the C: paths lead into, while folder.host gives the host path of the same
 * entry. The steps of a test build on each other, so their order matters. ASSERT guards most steps
 * that later ones depend on, and EXPECT lets the test go on after a mismatch.
 */
#include "platform/files/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

// Keeps only the nine permission bits, so that results compare directly with octal values such as
// 0444. A failed stat is recorded as a test failure, but the caller continues with 0 because info
// starts zeroed.
unsigned mode_of(const std::string& host) {
  struct stat info {};
  EXPECT_EQ(::stat(host.c_str(), &info), 0);
  return info.st_mode & 0777;
}

TEST(FileOps, ReadOnlyIsTheOwnersWritePermission) {
  testing::TestFolder folder;
  folder.file("a.txt");
  // chmod ignores the umask, so the group's write bit is surely set at the start. Without it the
  // 0644 at the end would not show that only the owner's bit returns.
  ASSERT_EQ(::chmod(folder.host("a.txt").c_str(), 0664), 0);
  ASSERT_EQ(set_attributes("C:\\a.txt", FILE_READONLY | FILE_ARCHIVE), NO_ERROR);
  EXPECT_EQ(mode_of(folder.host("a.txt")), 0444U);  // every write bit goes
  std::uint8_t attr = 0;
  ASSERT_EQ(get_attributes("C:\\a.txt", attr), NO_ERROR);
  EXPECT_EQ(attr, FILE_READONLY | FILE_ARCHIVE);
  ASSERT_EQ(set_attributes("C:\\a.txt", FILE_ARCHIVE), NO_ERROR);
  EXPECT_EQ(mode_of(folder.host("a.txt")), 0644U);  // only the owner's comes back
}

TEST(FileOps, StoredBitsRoundTripWhereTheFileSystemKeepsThem) {
  testing::TestFolder folder;
  folder.file("a.txt");
  folder.folder("d");
  std::uint8_t attr = 0;
  // Both defaults have to be read before the first set_attributes call, which would store bits and
  // hide them.
  ASSERT_EQ(get_attributes("C:\\a.txt", attr), NO_ERROR);
  EXPECT_EQ(attr, FILE_ARCHIVE);  // nothing stored: archive set for files
  ASSERT_EQ(get_attributes("C:\\d", attr), NO_ERROR);
  EXPECT_EQ(attr, FILE_DIRECTORY);
  // FILE_HIDDEN must stay first, because the skip below recognises only that value. The 0 case
  // tells stored empty bits from nothing stored, which would read back as FILE_ARCHIVE.
  const std::uint8_t cases[] = {FILE_HIDDEN, FILE_SYSTEM | FILE_READONLY,
                                FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVE | FILE_READONLY, 0, FILE_ARCHIVE};
  for (std::uint8_t wanted : cases) {
    ASSERT_EQ(set_attributes("C:\\a.txt", wanted), NO_ERROR) << int{wanted};
    ASSERT_EQ(get_attributes("C:\\a.txt", attr), NO_ERROR);
    // Hidden cannot be seen in the mode or in the name a.txt, so without extended attributes it is
    // lost and the entry reads as FILE_ARCHIVE. The skip leaves the whole test, including the
    // folder checks after the loop.
    if (wanted == FILE_HIDDEN && attr != wanted) {
      GTEST_SKIP() << "the file system keeps no extended attributes";
    }
    EXPECT_EQ(attr, wanted) << int{wanted};
  }
  ASSERT_EQ(set_attributes("C:\\d", FILE_HIDDEN | FILE_DIRECTORY), NO_ERROR);
  ASSERT_EQ(get_attributes("C:\\d", attr), NO_ERROR);
  EXPECT_EQ(attr, FILE_HIDDEN | FILE_DIRECTORY);
}

TEST(FileOps, TimeStampsRoundTrip) {
  testing::TestFolder folder;
  folder.file("a.txt");
  // The stamps are 14.07.2003 13:45:20, the earliest one (01.01.1980 00:00:00) and the leap day
  // 29.02.2024 23:59:58. Seconds are stored halved, so 10 stands for 20 and an odd second could
  // not be written at all.
  const FileTime stamps[] = {{(23 << 9) | (7 << 5) | 14, (13 << 11) | (45 << 5) | 10},
                             {(0 << 9) | (1 << 5) | 1, 0},
                             {(44 << 9) | (2 << 5) | 29, (23 << 11) | (59 << 5) | 29}};
  for (FileTime stamp : stamps) {
    ASSERT_EQ(set_file_time("C:\\a.txt", stamp), NO_ERROR);
    FileTime read_back;
    ASSERT_EQ(get_file_time("C:\\a.txt", read_back), NO_ERROR);
    EXPECT_EQ(read_back, stamp);
  }
  EXPECT_EQ(set_file_time("C:\\a.txt", {(43 << 9) | (2 << 5) | 29, 0}), ERROR_INVALID_PARAMETER);  // 2023
  // Month 13 fits the four bits of the month field, so it has to be refused by a range check.
  EXPECT_EQ(set_file_time("C:\\a.txt", {(43 << 9) | (13 << 5) | 1, 0}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(set_file_time("C:\\none", stamps[0]), ERROR_FILE_NOT_FOUND);
}

TEST(FileOps, DeleteRemovesLinksNotTheirTargets) {
  testing::TestFolder folder;
  folder.folder("d");
  folder.file("d/keep.txt");
  // The link texts are relative, so the host resolves them from the folder that holds the links.
  ASSERT_EQ(::symlink("d", folder.host("dirlink").c_str()), 0);
  ASSERT_EQ(::symlink("d/keep.txt", folder.host("filelink").c_str()), 0);
  // The target is read-only while its link is deleted, so success there shows that the target's
  // permission is not what counts. The same mode makes the direct delete further down fail.
  ASSERT_EQ(::chmod(folder.host("d/keep.txt").c_str(), 0444), 0);
  EXPECT_EQ(delete_file("C:\\filelink"), NO_ERROR);
  EXPECT_EQ(remove_dir("C:\\dirlink"), NO_ERROR);
  EXPECT_TRUE(path_exists("C:\\d\\keep.txt"));
  EXPECT_FALSE(path_exists("C:\\filelink"));
  EXPECT_EQ(delete_file("C:\\d\\keep.txt"), ERROR_ACCESS_DENIED);  // read-only, as OS/2 refuses
  EXPECT_EQ(delete_file("C:\\d"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(delete_file("C:\\none"), ERROR_FILE_NOT_FOUND);
  // A missing parent folder gives a different code from a missing entry in an existing folder, as
  // in the line before.
  EXPECT_EQ(delete_file("C:\\nodir\\none"), ERROR_PATH_NOT_FOUND);
}

TEST(FileOps, FoldersAreMadeAndRemovedAsOs2Does) {
  testing::TestFolder folder;
  EXPECT_EQ(make_dir("C:\\new"), NO_ERROR);
  EXPECT_EQ(make_dir("C:\\new"), ERROR_ACCESS_DENIED);
  // The parent C:\a does not exist, and make_dir is expected to refuse instead of creating both
  // levels.
  EXPECT_EQ(make_dir("C:\\a\\b"), ERROR_PATH_NOT_FOUND);
  folder.file("new/x");
  EXPECT_EQ(remove_dir("C:\\new"), ERROR_DIR_NOT_EMPTY);
  ASSERT_EQ(delete_file("C:\\new\\x"), NO_ERROR);
  ASSERT_EQ(change_directory("C:\\new"), NO_ERROR);
  EXPECT_EQ(remove_dir("C:\\new"), ERROR_CURRENT_DIRECTORY);
  // The current directory is C:\new at this point, so the root is refused although it is not the
  // current directory itself.
  EXPECT_EQ(remove_dir("C:\\"), ERROR_CURRENT_DIRECTORY);
  // Leaving the folder is what makes the next remove_dir succeed.
  ASSERT_EQ(change_directory("C:\\"), NO_ERROR);
  EXPECT_EQ(remove_dir("C:\\new"), NO_ERROR);
  EXPECT_EQ(remove_dir("C:\\new"), ERROR_PATH_NOT_FOUND);
}

TEST(FileOps, MoveNeverOverwritesAndStaysOnOneDrive) {
  // Adds a drive D: on /tmp, so that the move between drives below meets a known drive.
  testing::TestFolder folder("D=/tmp");
  folder.file("a.txt", "a");
  folder.file("b.txt", "b");
  folder.folder("sub");
  EXPECT_EQ(move_path("C:\\a.txt", "C:\\b.txt"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(move_path("C:\\a.txt", "D:\\a.txt"), ERROR_NOT_SAME_DEVICE);
  EXPECT_EQ(move_path("C:\\none", "C:\\x"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(move_path("C:\\sub", "C:\\sub\\inner"), ERROR_ACCESS_DENIED);
  // Works only if the refused moves above left a.txt where it was. The new name differs in case as
  // well as in folder.
  ASSERT_EQ(move_path("C:\\a.txt", "C:\\sub\\A.TXT"), NO_ERROR);
  std::uint64_t size = 0;
  ASSERT_EQ(file_size("C:\\sub\\A.TXT", size), NO_ERROR);
  EXPECT_EQ(size, 1U);
  EXPECT_FALSE(path_exists("C:\\a.txt"));
}

TEST(FileOps, PathInfoDescribesOneEntry) {
  testing::TestFolder folder;
  folder.file(".hidden", "xyz");
  FindBuffer info;
  ASSERT_EQ(path_info("C:\\.hidden", info), NO_ERROR);
  EXPECT_EQ(info.name, ".hidden");
  EXPECT_EQ(info.size, 3U);
  // Hidden follows from the leading dot and archive from having no stored bits, so the test sets
  // no attributes first.
  EXPECT_EQ(info.attr, FILE_HIDDEN | FILE_ARCHIVE);
  ASSERT_EQ(path_info("C:\\", info), NO_ERROR);
  // Masked, because the root's other bits depend on the mode and name of the host folder.
  EXPECT_EQ(info.attr & FILE_DIRECTORY, FILE_DIRECTORY);
  EXPECT_EQ(path_info("C:\\missing", info), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace platform
