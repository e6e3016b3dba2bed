// Tests of directory reading on real temporary folders through the host's drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filelist/read_directory.h"
#include "filelist/test_chain.h"
#include "platform/files/drives.h"
#include "platform/files/test_folder.h"
#include "platform/system/test_identity.h"

namespace filelist {
namespace {

using testing::names_of;
using testing::ScopedSettings;

// Reads real files through the whole path from drive selection to the finished chain. The fixture
// builds a fresh temporary folder that the tests see as drive C:, and read_in moves there, reads
// into the shared list and returns its names. Settings start at the Beginner level, and a test
// that needs another level or sort mode puts its own ScopedSettings over them.
class HostReadDirectory : public ::testing::Test {
 protected:
  HostReadDirectory() {
    folder.folder("Sub/Inner");
    folder.folder("Sub/.git");
    folder.folder("Other");
    folder.file("Sub/ReadMe.TXT", "12345");
    folder.file("Sub/b.c", "1");
    folder.file("Sub/.profile", "22");
    folder.file("top.txt", "abc");
  }

  // The reader takes no directory, only a mask, so the drive and directory must be made current
  // first. The read's result is dropped because the tests judge the list itself, also when the
  // folder cannot be read.
  std::vector<std::string> read_in(const char* dir, const char* mask = "*.*") {
    EXPECT_EQ(platform::select_drive('C'), platform::NO_ERROR);
    EXPECT_EQ(platform::change_directory(dir), platform::NO_ERROR);
    (void)read_directory(list->head_ref, mask, *list);
    return names_of(*list->head_ref);
  }

  platform::testing::TestFolder folder;
  ScopedSettings settings{setup::SORT_ALPHABETIC, setup::LEVEL_BEGINNER};
  FileListPtr list = create_file_list(KIND_SINGLE);
};

TEST_F(HostReadDirectory, RootHasNoDotDot) {
  EXPECT_EQ(read_in("C:\\"), (std::vector<std::string>{"Other", "Sub", "top.txt"}));
  EXPECT_EQ(list->count, 3);
  // Only top.txt with its 3 bytes adds to the total; the two directories count as entries but add
  // no bytes.
  EXPECT_EQ(list->total_bytes, 3);
  EXPECT_EQ(list->keep_case, 1);  // a case-keeping host file system
}

TEST_F(HostReadDirectory, MaskKeepsDirectoriesAndDotDotButNotDot) {
  ScopedSettings advanced(setup::SORT_ALPHABETIC, setup::LEVEL_ADVANCED);
  EXPECT_EQ(read_in("C:\\Sub", "*.TXT"), (std::vector<std::string>{"..", ".git", "Inner", "ReadMe.TXT"}));
  // Names sort by character code within the files: "." (46) before "R" (82) before "b" (98).
  EXPECT_EQ(read_in("C:\\Sub"),
            (std::vector<std::string>{"..", ".git", "Inner", ".profile", "ReadMe.TXT", "b.c"}));
  // 5 + 2 + 1 bytes for ReadMe.TXT, .profile and b.c; the count of 6 below includes "..".
  EXPECT_EQ(list->total_bytes, 8);
  EXPECT_EQ(list->count, 6);
}

// Hidden entries (names beginning with ".") come only above the Beginner level, and then under the
// usual mask.
TEST_F(HostReadDirectory, HiddenFilesOnlyAboveBeginner) {
  EXPECT_EQ(read_in("C:\\Sub"), (std::vector<std::string>{"..", "Inner", "ReadMe.TXT", "b.c"}));
  // The mask does not hold back the directory Inner, but the hidden .git stays out at this level
  // even though the mask matches it.
  EXPECT_EQ(read_in("C:\\Sub", ".*"), (std::vector<std::string>{".", "..", "Inner"}));
  ScopedSettings advanced(setup::SORT_ALPHABETIC, setup::LEVEL_ADVANCED);
  EXPECT_EQ(read_in("C:\\Sub", ".*"), (std::vector<std::string>{".", "..", ".git", "Inner", ".profile"}));
}

TEST_F(HostReadDirectory, SizesAbove4GiBAndRefresh) {
  folder.file("Sub/huge.img");
  std::filesystem::resize_file(folder.host("Sub/huge.img"), 5'000'000'000);  // sparse
  ScopedSettings by_size(setup::SORT_SIZE);
  EXPECT_EQ(read_in("C:\\Sub"),
            (std::vector<std::string>{"..", ".git", "Inner", "huge.img", "ReadMe.TXT", ".profile", "b.c"}));
  // 5,000,000,000 + 5 + 2 + 1, a total that would not fit in 32 bits.
  EXPECT_EQ(list->total_bytes, 5'000'000'008);
  // Sizes run from large to small, so the last entry is b.c with 1 byte.
  ListEntry* small = last_entry(*list->head_ref);
  folder.file("Sub/b.c", "1234567");
  EXPECT_EQ(refresh_entry(*small, *list), platform::NO_ERROR);
  EXPECT_EQ(small->info->size, 7);
  // The refresh moves the total by the difference, 7 - 1 = 6, without a new read.
  EXPECT_EQ(list->total_bytes, 5'000'000'014);
  std::filesystem::remove(folder.host("Sub/b.c"));
  EXPECT_NE(refresh_entry(*small, *list), platform::NO_ERROR);
}

TEST_F(HostReadDirectory, UnreadableFolderLeavesThePlaceholder) {
  folder.folder("Sub/Locked");
  // It can be entered but not searched.
  std::filesystem::permissions(folder.host("Sub/Locked"), std::filesystem::perms::owner_exec);
  auto check = [&] {
    EXPECT_EQ(read_in("C:\\Sub\\Locked"), std::vector<std::string>{".."});
    EXPECT_EQ((*list->head_ref)->mark, MARK_PLACEHOLDER);
    // The placeholder is in the chain but is not counted, unlike a ".." that was really read.
    EXPECT_EQ(list->count, 0);
  };
  // A superuser reads every folder: the check runs in a child that has given up those rights.
  platform::testing::check_without_superuser(folder.root(), check);
}

}  // namespace
}  // namespace filelist
