#include "fileops/walker.h"

#include "exec/command_runner.h"
#include "fileops/copy.h"
#include "fileops/fileops_test_fixture.h"

namespace fileops {
namespace {

using platform::KC_ENTER;

class Walker : public FileOpsTest {};

TEST_F(Walker, DirectorySizeCountsEveryLevelAndReports) {
  file("T/A/one", std::string(100, '1'));
  file("T/A/B/two", std::string(20, '2'));
  file("T/B/three.txt", std::string(3, '3'));
  folder("T/Empty");
  script({{}, {KC_ENTER}});
  EXPECT_EQ(dir_size("C:\\T\\*.*", 1), 123);
  EXPECT_TRUE(shown("3 Files found, total size 123 Bytes"));
  script({});
  EXPECT_EQ(dir_size("C:\\T\\*.txt", 0), 3);
  EXPECT_EQ(dir_size("C:\\T\\Empty\\*.*", 0), 0);
}

TEST_F(Walker, BeginnerLevelLeavesHiddenEntriesOut) {
  file("T/.hidden", "xx");
  file("T/.dir/inner", "yyy");
  file("T/plain", "z");
  setup::setup_block.user_level = setup::LEVEL_BEGINNER;
  script({});
  EXPECT_EQ(dir_size("C:\\T\\*.*", 0), 1);
  setup::setup_block.user_level = setup::LEVEL_ADVANCED;
  EXPECT_EQ(dir_size("C:\\T\\*.*", 0), 6);
}

TEST_F(Walker, FilesOfAFolderComeBeforeItsSubfolders) {
  file("T/Z/deep");
  file("T/b");
  file("T/a");
  std::vector<exec::CommandLine> lines;
  static std::vector<exec::CommandLine>* seen = nullptr;
  seen = &lines;
  set_recursive_runner([](const exec::CommandLine& line) { seen->push_back(line); });
  script({});
  (void)recursive_command("C:\\T\\*.*", "wc");
  set_recursive_runner(nullptr);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[2].text, "wc \"${mv2_1}\"");
  EXPECT_EQ(lines[2].names, std::vector<std::string>{host("T/Z/deep")}) << "the host path is the value";
}

TEST_F(Walker, CopyTreeRebuildsTheSourceFolderBelowTheRoot) {
  file("Src/A/one.txt", "1");
  file("Src/A/B/two.txt", "2");
  file("Src/A/B/skip.doc", "x");
  folder("Src/A/Empty");
  std::filesystem::create_symlink("one.txt", host("Src/A/link.txt"));
  script({});
  EXPECT_EQ(copy_tree("C:\\Src\\A\\*.txt", "C:\\Dst"), 0);
  EXPECT_EQ(read("Dst/Src/A/one.txt"), "1");
  EXPECT_EQ(read("Dst/Src/A/B/two.txt"), "2");
  EXPECT_FALSE(exists("Dst/Src/A/B/skip.doc"));
  EXPECT_TRUE(std::filesystem::is_directory(host("Dst/Src/A/Empty")));
  EXPECT_TRUE(std::filesystem::is_symlink(host("Dst/Src/A/link.txt")));
  EXPECT_EQ(std::filesystem::read_symlink(host("Dst/Src/A/link.txt")), "one.txt");
  // A relative start rebuilds only what lies below it.
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  ASSERT_EQ(platform::change_directory("C:\\Src"), platform::NO_ERROR);
  EXPECT_EQ(copy_tree("A\\*.*", "C:\\Rel\\"), 0);
  EXPECT_EQ(read("Rel/A/B/two.txt"), "2");
}

TEST_F(Walker, CopyIntoItsOwnSubfolderIsRefused) {
  file("Src/a.txt", "a");
  script({{}, {KC_ENTER}});
  EXPECT_NE(copy_tree("C:\\Src\\*.*", "C:\\Src\\Inner"), 0);
  EXPECT_TRUE(shown("cannot copy a directory into itself"));
  EXPECT_FALSE(exists("Src/Inner"));
}

TEST_F(Walker, FullDisketteAsksForANewOneAndGoesOnWithTheSameFile) {
  SmallDisk disk(host("Floppy"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  platform::drives_configure("C=" + drives.root() + ";A=" + host("Floppy"));
  file("Src/1.bin", std::string(40000, '1'));
  file("Src/2.bin", std::string(40000, '2'));
  // The second file does not fit: the disk-full message, the new-disk question, and after the
  // "new disk" (the first file taken away) the same file again.
  script({{}, {KC_ENTER}, {}, {'Y'}});
  keys_.set_dry_callback([this, step = 0](platform::HeadlessKeySource& source) mutable {
    ++step;
    screens_.push_back(screen_rows_text());
    if (step == 1) {
      source.push(KC_ENTER);
    } else if (step == 2) {
      std::filesystem::remove_all(host("Floppy/Src"));
      source.push('Y');
    } else {
      return platform::HeadlessKeySource::Dry::EndRun;
    }
    return platform::HeadlessKeySource::Dry::Continue;
  });
  EXPECT_EQ(copy_tree("C:\\Src\\*.bin", "A:\\"), 0);
  EXPECT_TRUE(shown(" Disk A: full !"));
  EXPECT_TRUE(shown("Enter a new Disk in drive A:  ? "));
  EXPECT_FALSE(exists("Floppy/Src/1.bin"));
  EXPECT_EQ(read("Floppy/Src/2.bin"), std::string(40000, '2'));
}

}  // namespace
}  // namespace fileops
