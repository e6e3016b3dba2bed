/*
 * Runs the delete functions on a temporary host folder that stands for drive C:, with the keys for
 * the message boxes scripted beforehand. Each test creates a few entries, makes its call, then
 * looks at what is left on the host and, where it matters, at the counters or the kept screens.
 * The script has to be set before the call, because the boxes are answered while the call runs.
 */
#include "fileops/delete.h"

#include <sys/stat.h>

#include "fileops/fileops_test_fixture.h"
#include "platform/system/test_identity.h"

namespace fileops {
namespace {

using platform::KC_ENTER;
using platform::KC_ESC;

class Delete : public FileOpsTest {};

TEST_F(Delete, ReadOnlyFileIsDeletedWithoutAQuestion) {
  file("ro.txt", "x");
  ::chmod(host("ro.txt").c_str(), 0444);
  script({});
  EXPECT_TRUE(delete_file("C:\\ro.txt"));
  EXPECT_FALSE(exists("ro.txt"));
  script({{}, {KC_ENTER}});
  // The attributes of a missing file cannot be read, so there is no second try and the first
  // failure is reported.
  EXPECT_FALSE(delete_file("C:\\missing.txt"));
  EXPECT_TRUE(shown("Error : File C:\\missing.txt not deleted !"));
}

TEST_F(Delete, TreeWithALinkOutsideRemovesOnlyTheLinkAndReportsTheCounts) {
  file("Outside/keep.txt", "keep");
  file("T/a.txt");
  file("T/Sub/b.txt");
  file("T/Sub/Deeper/c.txt");
  ::chmod(host("T/Sub/b.txt").c_str(), 0444);
  std::filesystem::create_directory_symlink(host("Outside"), host("T/Sub/link"));
  script({{}, {KC_ENTER}});
  // The trailing backslash is dropped before the walk starts.
  EXPECT_EQ(delete_tree("C:\\T\\"), 1);
  EXPECT_FALSE(exists("T"));
  EXPECT_EQ(read("Outside/keep.txt"), "keep");
  // Files are a.txt, b.txt, c.txt and the link; directories are Deeper, Sub and T.
  EXPECT_TRUE(shown("4 Files and 3 Directories deleted !"));  // the link counts as a file
}

TEST_F(Delete, AnotherFileSystemBelowIsNotEntered) {
  SmallDisk disk(host("T/Mnt"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  file("T/Mnt/inner.txt", "inner");
  file("T/other.txt");
  // Three boxes need Enter: the refused Mnt, then T, which is not empty because Mnt stays, then
  // the final counts.
  script({{}, {KC_ENTER}, {KC_ENTER}, {KC_ENTER}});
  EXPECT_EQ(delete_tree("C:\\T"), 0);
  EXPECT_EQ(read("T/Mnt/inner.txt"), "inner");
  EXPECT_FALSE(exists("T/other.txt"));
  EXPECT_TRUE(shown("Error : Dir  C:\\T\\Mnt not deleted !"));
  EXPECT_TRUE(shown("Error : Dir  C:\\T not deleted !"));
}

// The user level decides what lists show: a delete takes hidden entries at every level.
TEST_F(Delete, HiddenEntriesGoAtEveryLevel) {
  for (std::uint16_t level : {setup::LEVEL_BEGINNER, setup::LEVEL_ADVANCED}) {
    setup::setup_block.user_level = level;
    file("T/.git/objects/x");
    file("T/A/.hidden");
    file("T/A/plain");
    DeleteCounts counts;
    script({});
    EXPECT_EQ(remove_tree("C:\\T", counts), 1) << level;
    EXPECT_FALSE(exists("T")) << level;
    // The files are x, .hidden and plain; the directories are objects, .git, A and T.
    EXPECT_EQ(counts.files, 3);
    EXPECT_EQ(counts.directories, 4);
  }
}

TEST_F(Delete, SubdirectoriesOnlyKeepTheFilesAndTheFolder) {
  file("T/top.txt");
  file("T/A/a");
  file("T/B/C/c");
  script({{}, {KC_ENTER}});
  EXPECT_EQ(delete_subdirs("C:\\T"), 1);
  EXPECT_TRUE(exists("T/top.txt"));
  EXPECT_FALSE(exists("T/A"));
  EXPECT_FALSE(exists("T/B"));
  // top.txt lies at depth 1 and is skipped uncounted, which leaves a and c, and the folders A, B
  // and C.
  EXPECT_TRUE(shown("2 Files and 3 Directories deleted !"));
}

TEST_F(Delete, EscStopsAndNoFolderIsRemovedAfterwards) {
  file("T/A/a");
  file("T/A/b");
  script({});
  // The Esc waits before the first file; Yes to the cancel question stops everything.
  keys_.push(KC_ESC);
  keys_.push('Y');
  DeleteCounts counts;
  EXPECT_EQ(remove_tree("C:\\T", counts), 1);
  EXPECT_TRUE(exists("T/A/a"));
  EXPECT_TRUE(exists("T/A/b"));
  EXPECT_EQ(counts.directories, 0);
  // The cancel check comes before the counter is raised, so a file that was never tried is not
  // counted.
  EXPECT_EQ(counts.files, 0);
}

TEST_F(Delete, ARootIsRefused) {
  file("x");
  DeleteCounts counts;
  script({{}, {KC_ENTER}});
  // The absolute form has only three characters, so the call ends before any walk and x survives.
  EXPECT_EQ(remove_tree("C:\\", counts), 0);
  EXPECT_TRUE(exists("x"));
  EXPECT_TRUE(std::filesystem::is_directory(drives.root()));
  EXPECT_TRUE(shown("Error : Dir  C:\\ not deleted !"));
}

}  // namespace
}  // namespace fileops
