/*
 * Runs copies on real files below a host folder that stands for drive C:, and checks the result
 * code, the texts shown and what is on the disk afterwards. Each test sets the keys with script
 * before the call, since questions and messages are answered from there. The free-space tests need
 * a small mounted disk and are skipped where none can be had. The progress bar is tested as a
 * plain function, without a window.
 */
#include "fileops/copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include "fileops/copy_internal.h"
#include "fileops/fileops_test_fixture.h"
#include "platform/files/file_copy.h"

namespace fileops {
namespace {

using platform::KC_ENTER;

class Copy : public FileOpsTest {};

TEST_F(Copy, OneFileToANewNameKeepsTheExactTimeAndClosesTheWindow) {
  file("A/data.txt", "hello");
  // UTIME_OMIT leaves the access time alone. The seconds come to the start of 1979, before the
  // first year a packed date can hold, so the time survives only if it is copied unpacked.
  struct timespec times[2] = {{0, UTIME_OMIT}, {315532800 - 86400 * 365, 777}};  // in 1979
  ASSERT_EQ(::utimensat(AT_FDCWD, host("A/data.txt").c_str(), times, 0), 0);
  // No keys are needed although the overwrite flag is set, because the target does not exist.
  script({});
  EXPECT_EQ(copy_files("C:\\A\\data.txt", "C:\\B\\copy.txt", COPY_ASK_OVERWRITE), COPY_OK);
  EXPECT_EQ(read("B/copy.txt"), "hello");  // the missing folder was made
  struct stat info {};
  ASSERT_EQ(::stat(host("B/copy.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, 777);
  EXPECT_EQ(winlib::current_window, nullptr);  // the progress window is closed again
}

TEST_F(Copy, SameFileThroughALinkOrAnotherDriveIsRefused) {
  file("A/data.txt", "keep");
  std::filesystem::create_symlink(host("A/data.txt"), host("alias.txt"));
  // D: is the folder A itself, so D:\data.txt and C:\A\data.txt are one file under two drives.
  platform::drives_configure("C=" + drives.root() + ";D=" + host("A"));
  for (const char* target : {"C:\\alias.txt", "D:\\DATA.TXT", "D:\\data.txt"}) {
    script({{}, {KC_ENTER}});
    int result = copy_files("C:\\A\\data.txt", target, 0);
    if (std::string(target) == "D:\\DATA.TXT") {
      EXPECT_EQ(result, COPY_OK);  // another name on a case-keeping drive is another file
      continue;
    }
    EXPECT_EQ(result, COPY_SAME_FILE) << target;
    EXPECT_TRUE(shown("Source and Destination are identical !")) << target;
    // Writing into the target would have destroyed the source, so its content is checked too.
    EXPECT_EQ(read("A/data.txt"), "keep");
  }
}

TEST_F(Copy, PatternCopiesEveryFileAndSkipsSpecialFiles) {
  file("S/one.txt", "1");
  file("S/two.txt", "22");
  file("S/skip.doc", "x");
  // This folder and the pipe below both match *.txt, so only their type can keep them out. Opening
  // a pipe without a writer would normally block, so a copy that tried would hang the test.
  folder("S/sub.txt");
  ASSERT_EQ(::mkfifo(host("S/pipe.txt").c_str(), 0600), 0);
  script({});
  EXPECT_EQ(copy_files("C:\\S\\*.txt", "C:\\T", COPY_TO_DIR | COPY_PATTERN), COPY_OK);
  EXPECT_EQ(read("T/one.txt"), "1");
  EXPECT_EQ(read("T/two.txt"), "22");
  EXPECT_FALSE(exists("T/skip.doc"));
  EXPECT_FALSE(exists("T/sub.txt"));
  EXPECT_FALSE(exists("T/pipe.txt"));
}

TEST_F(Copy, ALiteralNameIsNoPattern) {
  file("S/a*.txt", "star");
  file("S/ab.txt", "other");
  script({});
  // Without COPY_PATTERN the star is an ordinary character; as a pattern it would have matched
  // ab.txt as well.
  EXPECT_EQ(copy_files("C:\\S\\a*.txt", "C:\\T", COPY_TO_DIR), COPY_OK);
  EXPECT_EQ(read("T/a*.txt"), "star");
  EXPECT_FALSE(exists("T/ab.txt"));
  script({{}, {KC_ENTER}});
  EXPECT_EQ(copy_files("C:\\S\\missing", "C:\\T", COPY_TO_DIR), COPY_NO_SOURCE);
  EXPECT_TRUE(shown("File open error C:\\S\\missing"));
}

TEST_F(Copy, OverwriteQuestionDeclinedLeavesTheDestination) {
  file("new.txt", "new");
  file("old.txt", "old");
  script({{}, {'N'}});
  // A declined question gives the same result code as a missing source, so a caller cannot tell
  // the two apart by it.
  EXPECT_EQ(copy_files("C:\\new.txt", "C:\\old.txt", COPY_ASK_OVERWRITE), COPY_NO_SOURCE);
  EXPECT_TRUE(shown(" FILE EXISTS !, Copy file ?"));
  EXPECT_EQ(read("old.txt"), "old");
  script({{}, {'Y'}});
  EXPECT_EQ(copy_files("C:\\new.txt", "C:\\old.txt", COPY_ASK_OVERWRITE), COPY_OK);
  EXPECT_EQ(read("old.txt"), "new");
}

TEST_F(Copy, FullDiskIsReportedAndLeavesNothingBehind) {
  SmallDisk disk(host("Small"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  // 100000 bytes exceed the whole 64 KiB disk, so replacing the old file in place cannot help
  // either.
  file("big", std::string(100000, 'b'));
  file("Small/kept", "old");
  script({{}, {KC_ENTER}});
  EXPECT_EQ(copy_files("C:\\big", "C:\\Small\\kept", 0), COPY_DISK_FULL);
  EXPECT_TRUE(shown(" Disk C: full !"));
  EXPECT_EQ(read("Small/kept"), "old");
  // The one entry left is the old file, so no partial copy remains beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host("Small")), {}), 1);
}

TEST_F(Copy, FreeSpaceCountsTheReplacedFileAndRefusesAnExactFit) {
  SmallDisk disk(host("Small"), 32);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  file("Small/old", std::string(16384, 'o'));
  file("Small/filler", std::string(12288, 'f'));  // 4 KiB stay free
  platform::PathFacts old_facts;
  ASSERT_EQ(platform::path_facts("C:\\Small\\old", old_facts), platform::NO_ERROR);
  EXPECT_EQ(disk_has_room('C', 4096, "C:\\Small\\new"), 1);  // an exact fit is refused
  EXPECT_EQ(disk_has_room('C', 4095, "C:\\Small\\new"), 0);
  // The sum is 20480, and the size must stay below it, so an exact fit is refused here too.
  EXPECT_EQ(disk_has_room('C', 20480, "C:\\Small\\old"), 1);  // 4 KiB + 16 KiB exactly
  // More than the 4096 bytes free but less than the 20480 available with the old file counted, so
  // the copy has to go in place.
  file("source", std::string(18000, 's'));
  script({});
  EXPECT_EQ(copy_files("C:\\source", "C:\\Small\\old", 0), COPY_OK);  // fits once the old file is gone
  EXPECT_EQ(read("Small/old"), read("source"));
}

TEST_F(Copy, ProgressBarFillsTwoCellsPerBlockAndWrapsAfterSeventeen) {
  // Turns the bar into plain characters and cuts the trailing blanks, so the length of the text
  // shows how far the background reaches.
  auto bar = [](std::uint64_t size, std::uint64_t copied) {
    std::string text;
    for (char32_t ch : progress_bar(size, copied)) {
      text += ch == U'▒' ? '#' : ch == U'░' ? '.' : ' ';
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(bar(0, 0), "....");  // one block of two cells, each two characters wide
  // 40000 bytes hold one full block, and one is added for the rest: 2 blocks of 2 cells make 8
  // characters.
  EXPECT_EQ(bar(40000, 0), "........");
  EXPECT_EQ(bar(40000, 32768), "####....");
  // The copied bytes round up to whole blocks, so the 7232 bytes after the first block fill a
  // second one.
  EXPECT_EQ(bar(40000, 40000), "########");
  // 40 blocks would need 82 cells of background, but the row ends at 33 cells, which is 66
  // characters.
  std::uint64_t big = 40 * 32768;
  EXPECT_EQ(bar(big, 0), std::string(66, '.'));
  EXPECT_EQ(bar(big, 16 * 32768), std::string(64, '#') + "..");
  // After 17 blocks the bar starts again with the background of the 23 blocks that remain.
  EXPECT_EQ(bar(big, 17 * 32768), std::string(66, '.'));
  EXPECT_EQ(bar(big, 18 * 32768), "####" + std::string(62, '.'));
  EXPECT_EQ(bar(big, 35 * 32768), "####" + std::string(24, '.'));  // 6 blocks remained: 14 cells
}

TEST_F(Copy, ConfirmAsksTheDescribedQuestions) {
  file("a.txt", "12345");
  file("b.txt", "1");
  script({{}, {'Y'}});
  // Mode 2 asks even though nothing is in the way; the same call with mode 1 below does not.
  EXPECT_EQ(confirm_copy("C:\\a.txt", "C:\\new.txt", 2, 0), 1);
  EXPECT_TRUE(shown(" Copy File : a.txt"));
  script({});
  EXPECT_EQ(confirm_copy("C:\\a.txt", "C:\\new.txt", 1, 0), 1);  // nothing to ask
  script({{}, {KC_ENTER}});
  EXPECT_EQ(confirm_copy("C:\\a.txt", "C:\\b.txt", 1, 0), 0);  // No is preselected
  EXPECT_TRUE(shown(" Source : a.txt"));
  EXPECT_TRUE(shown(" Dest.  : C:\\b.txt"));
  script({{}, {'Y'}});
  // With no destination the question is about the source file itself.
  EXPECT_EQ(confirm_copy("C:\\a.txt", "", 1, 1), 1);
  EXPECT_TRUE(shown(" FILE EXISTS : a.txt"));
  EXPECT_TRUE(shown(" Continue execution ?"));
}

TEST_F(Copy, EscAndYesCancelLeavingTheOldDestinationAndNoTemporaryFile) {
  file("big", std::string(4 << 20, 'b'));
  file("old", "old");
  script({});
  // Both keys are queued before the copy starts: Esc brings up the cancel question and Y confirms
  // it.
  keys_.push(platform::KC_ESC);
  keys_.push('Y');
  EXPECT_EQ(copy_files("C:\\big", "C:\\old", 0), COPY_CANCELLED);
  EXPECT_EQ(read("old"), "old");
  // Looks for leftover temporary files by the start of their names.
  for (const auto& entry : std::filesystem::directory_iterator(drives.root())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".mv2-")) << entry.path();
  }
}

TEST_F(Copy, AReadOnlyDestinationIsReplacedAfterTheQuestionAndStaysReadOnly) {
  file("new.txt", "new");
  file("ro.txt", "old");
  ::chmod(host("ro.txt").c_str(), 0444);
  script({{}, {'Y'}});
  EXPECT_EQ(copy_files("C:\\new.txt", "C:\\ro.txt", COPY_ASK_OVERWRITE), COPY_OK);
  EXPECT_TRUE(shown(" FILE EXISTS !, Copy file ?"));
  EXPECT_EQ(read("ro.txt"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(host("ro.txt").c_str(), &info), 0);
  // Only the old destination was given this mode here, so finding it on the new content shows that
  // it was carried over.
  EXPECT_EQ(info.st_mode & 0777, 0444U);
}

}  // namespace
}  // namespace fileops
