/*
 * Takes one round trip through save_cwd and restore_cwd over two drives: C:\A is saved, D:\B
 * becomes current, and the restore must bring back C:\A and null the pointer.
 */
#include "fileops/saved_cwd.h"

#include "fileops/fileops_test_fixture.h"
#include "platform/files/drives.h"

namespace fileops {
namespace {

class SavedCwd : public FileOpsTest {};

TEST_F(SavedCwd, RestoresDriveAndDirectoryAndFreesTheText) {
  folder("A");
  folder("D/B");
  platform::drives_configure("C=" + drives.root() + ";D=" + host("D"));
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\A"), platform::NO_ERROR);
  char* saved = nullptr;
  save_cwd(saved);
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved, "C:\\A");
  // Drive and directory must both differ from the saved ones, so that the restore has to select
  // the drive too.
  ASSERT_EQ(platform::select_drive('D'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("D:\\B"), platform::NO_ERROR);
  restore_cwd(saved);
  EXPECT_EQ(saved, nullptr);
  std::string current;
  ASSERT_EQ(platform::current_directory(0, current), platform::NO_ERROR);
  EXPECT_EQ(current, "C:\\A");
  restore_cwd(saved);  // nothing saved: nothing happens
  EXPECT_EQ(saved, nullptr);
}

}  // namespace
}  // namespace fileops
