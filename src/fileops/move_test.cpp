#include "fileops/copy.h"
#include "fileops/fileops_test_fixture.h"
#include "platform/system/test_identity.h"

namespace fileops {
namespace {

using platform::KC_ENTER;

class Move : public FileOpsTest {
 protected:
  void SetUp() override {
    FileOpsTest::SetUp();
    folder("D");
    platform::drives_configure("C=" + drives.root() + ";D=" + host("D"));
  }
};

TEST_F(Move, RenamesOnOneDriveAndCopiesAcrossDrives) {
  file("a.txt", "a");
  folder("Sub");
  script({});
  EXPECT_EQ(move_file("C:\\a.txt", "C:\\Sub"), 0);
  EXPECT_EQ(read("Sub/a.txt"), "a");
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_EQ(move_file("C:\\Sub\\a.txt", "D:\\"), 0);
  EXPECT_EQ(read("D/a.txt"), "a");
  EXPECT_FALSE(exists("Sub/a.txt"));
}

TEST_F(Move, AcrossHostFileSystemsOnOneDrive) {
  SmallDisk disk(host("Mnt"), 1024);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  file("b.txt", "bee");
  script({});
  EXPECT_EQ(move_file("C:\\b.txt", "C:\\Mnt"), 0);
  EXPECT_EQ(read("Mnt/b.txt"), "bee");
  EXPECT_FALSE(exists("b.txt"));
}

TEST_F(Move, ExistingTargetOnOneDriveFailsWithoutAQuestion) {
  file("c.txt", "new");
  file("Sub/c.txt", "old");
  script({{}, {KC_ENTER}});
  EXPECT_NE(move_file("C:\\c.txt", "C:\\Sub\\"), 0);
  EXPECT_TRUE(shown("MOVE ERROR C:\\c.txt -> C:\\Sub\\c.txt"));
  EXPECT_EQ(screens_.size(), 1U);  // only the error, no question
  EXPECT_EQ(read("Sub/c.txt"), "old");
  EXPECT_EQ(read("c.txt"), "new");
}

TEST_F(Move, DeclinedOverwriteAcrossDrivesKeepsTheSource) {
  file("d.txt", "new");
  file("D/d.txt", "old");
  script({{}, {'N'}, {KC_ENTER}});
  EXPECT_EQ(move_file("C:\\d.txt", "D:\\"), COPY_NO_SOURCE);
  EXPECT_TRUE(shown(" FILE EXISTS !, Copy file ?"));
  EXPECT_TRUE(shown("MOVE ERROR C:\\d.txt -> D:\\d.txt"));
  EXPECT_EQ(read("d.txt"), "new");
  EXPECT_EQ(read("D/d.txt"), "old");
}

TEST_F(Move, AFailedDeleteKeepsBothFiles) {
  file("Locked/e.txt", "e");
  ::chmod(host("Locked").c_str(), 0555);
  auto check = [&] {
    script({{}, {KC_ENTER}});
    EXPECT_NE(move_file("C:\\Locked\\e.txt", "D:\\"), 0);
    EXPECT_TRUE(shown("MOVE ERROR C:\\Locked\\e.txt -> D:\\e.txt"));
    EXPECT_EQ(read("Locked/e.txt"), "e");
    EXPECT_EQ(read("D/e.txt"), "e");
  };
  if (!platform::testing::is_superuser()) {
    check();
    return;
  }
  EXPECT_EXIT(
      {
        if (!platform::testing::become_nobody(drives.root())) {
          std::_Exit(2);
        }
        check();
        std::_Exit(HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fileops
