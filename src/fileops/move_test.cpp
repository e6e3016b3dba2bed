/*
 * Tests moves by rename and by copy and delete, using a second drive D: and, for one case, a small
 * mounted disk below C:. Each test compares the contents at both ends, since a failed or declined
 * move must leave the source in place. Scripted keys answer the expected boxes, and an empty
 * script goes with moves that should show none.
 */
#include <chrono>

#include "fileops/copy.h"
#include "fileops/copy_internal.h"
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
    // D: is the folder D inside C:'s own folder, so host paths such as D/a.txt show what arrived
    // there. The differing drive letters alone are enough to make move_one copy.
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
  // Both paths are on C:, so the rename is tried first and the copy follows when the host reports
  // another device.
  EXPECT_EQ(move_file("C:\\b.txt", "C:\\Mnt"), 0);
  EXPECT_EQ(read("Mnt/b.txt"), "bee");
  EXPECT_FALSE(exists("b.txt"));
}

TEST_F(Move, ExistingTargetOnOneDriveFailsWithoutAQuestion) {
  file("c.txt", "new");
  file("Sub/c.txt", "old");
  script({{}, {KC_ENTER}});
  // move_file offers no replace question here; the rename keeps the old target and fails.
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
  // Declining is not a cancel: the copy returns a failure code, so the move error follows and the
  // source is not deleted.
  EXPECT_EQ(move_file("C:\\d.txt", "D:\\"), COPY_NO_SOURCE);
  EXPECT_TRUE(shown(" FILE EXISTS !, Copy file ?"));
  EXPECT_TRUE(shown("MOVE ERROR C:\\d.txt -> D:\\d.txt"));
  EXPECT_EQ(read("d.txt"), "new");
  EXPECT_EQ(read("D/d.txt"), "old");
}

TEST_F(Move, AFailedDeleteKeepsBothFiles) {
  file("Locked/e.txt", "e");
  ::chmod(host("Locked").c_str(), 0555);
  // The folder's mode lets e.txt be read but not unlinked, so the copy arrives and only the delete
  // fails.
  auto check = [&] {
    script({{}, {KC_ENTER}});
    EXPECT_NE(move_file("C:\\Locked\\e.txt", "D:\\"), 0);
    EXPECT_TRUE(shown("MOVE ERROR C:\\Locked\\e.txt -> D:\\e.txt"));
    EXPECT_EQ(read("Locked/e.txt"), "e");
    EXPECT_EQ(read("D/e.txt"), "e");
  };
  // A superuser ignores the folder's mode and the delete would succeed, so the check runs without
  // those rights.
  platform::testing::check_without_superuser(drives.root(), check);
}

// With a rule of the replace question (a batch move without confirmation), an existing target is
// replaced or kept without a further question, by a rename on one drive and a copy across drives.
TEST_F(Move, TheReplaceRuleDecidesForAnExistingTargetOnEitherDrive) {
  struct Case {
    ReplaceRule rule;
    bool target_older;
    bool replaced;
  };
  // replace_all meets a newer target and skip_all an older one, which shows that age counts only
  // for replace_older.
  const Case cases[] = {
      {ReplaceRule::replace_all, false, true},
      {ReplaceRule::skip_all, true, false},
      {ReplaceRule::replace_older, true, true},
      {ReplaceRule::replace_older, false, false},
  };
  // Counts back from now in years of 365 days: 2024 gives six years ago, 2020 ten and 2028 two.
  // Only the order of the ages matters.
  auto when = [](int year) {
    return std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365 * (2030 - year));
  };
  for (const char* folder : {"Sub", "D"}) {
    for (const Case& c : cases) {
      // Both files are written afresh for each case, because a replacing move takes the source
      // away.
      file("m.txt", "new");
      file(std::string(folder) + "/m.txt", "old");
      std::filesystem::last_write_time(host("m.txt"), when(2024));
      std::filesystem::last_write_time(host(std::string(folder) + "/m.txt"),
                                       when(c.target_older ? 2020 : 2028));
      script({});
      bool renamed = false;
      ReplaceRule rule = c.rule;
      std::string destination = std::string(folder) == "D" ? "D:\\" : "C:\\Sub";
      EXPECT_EQ(move_one("C:\\m.txt", destination, renamed, &rule), c.replaced ? COPY_OK : COPY_SKIPPED)
          << folder << static_cast<int>(c.rule);
      EXPECT_EQ(read(std::string(folder) + "/m.txt"), c.replaced ? "new" : "old") << folder;
      EXPECT_EQ(exists("m.txt"), !c.replaced) << folder;
      EXPECT_TRUE(screens_.empty()) << "no question, no message";
    }
  }
}

}  // namespace
}  // namespace fileops
