// The editor and the file system: saves that fail leave the old file and its backup as they were,
// a save keeps permissions and extended attributes and writes through a link, files that cannot be
// read or do not fit into memory are refused.
#include "editor/editor_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/files/test_file_facts.h"
#include "platform/files/test_small_disk.h"
#include "platform/system/test_identity.h"
#include "recorded_files.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Function key codes run on from KC_F1, so F2 is one step up and F8, below, seven.
constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kF8 = KC_F1 + 7;

// Names in a host folder that a save leaves behind by mistake.
int temporary_files(const std::string& host_dir) {
  // Only the folder itself is read, not its subfolders, and a folder that does not exist makes the
  // iterator throw.
  int count = 0;
  for (const auto& entry : fs::directory_iterator(host_dir)) {
    count += entry.path().filename().string().starts_with(".~mv2") ? 1 : 0;
  }
  return count;
}

class EditorFiles : public ::testing::Test {
 protected:
  // F, the name typed over the proposed one, Enter.
  static std::vector<KeyCode> open(const std::string& name) {
    return keys({{'F'}, text_keys(name), {KC_ENTER}});
  }
  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }

  // GoogleTest builds a new fixture object for each test, so buffers and screen of one test do not
  // reach the next.
  Harness h;
};

TEST_F(EditorFiles, AFullDiskLeavesTheFileAndItsBackupAsTheyWere) {
  // The disk has to be in place before the first h.file on D:, since D: is the host folder "d"
  // under the root; files written earlier would lie beneath the mount.
  platform::testing::SmallDisk disk(h.root() + "/d", 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  const std::string text(40000, 'x');
  h.file("D:\\BIG.TXT", text);
  // The old backup differs from the file's text, so a backup replaced too early would show up
  // below.
  h.file("D:\\BIG.BAK", "the backup before");
  // The file opens in replace mode: 'Y' overwrites the first x, which makes the buffer differ from
  // the file. F2 then proposes the name and Enter accepts it.
  h.run({{keys({open("D:\\BIG.TXT"), {'Y', kF2, KC_ENTER}}), [&] {
            EXPECT_TRUE(shows(" Write error ! ")) << h.screen();
            EXPECT_EQ(read_host_file(h.host("D:\\BIG.TXT")), text);
            EXPECT_EQ(read_host_file(h.host("D:\\BIG.BAK")), "the backup before");
            EXPECT_EQ(temporary_files(h.root() + "/d"), 0);
          }}});
}

TEST_F(EditorFiles, AReadOnlyFolderIsReportedAndNothingChanges) {
  platform::testing::SmallDisk disk(h.root() + "/d", 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  h.file("D:\\NOTE.TXT", "old\n");
  // The file is created first, while the folder still takes writes. Without a read-only disk the
  // save would simply succeed, so the test stops here if the switch fails.
  ASSERT_TRUE(disk.make_read_only());
  h.run({{keys({open("D:\\NOTE.TXT"), {'N', kF2, KC_ENTER}}), [&] {
            EXPECT_TRUE(shows("File Open Error, Access denied")) << h.screen();
            EXPECT_EQ(read_host_file(h.host("D:\\NOTE.TXT")), "old\n");
            EXPECT_FALSE(fs::exists(h.host("D:\\NOTE.BAK")));
          }}});
}

TEST_F(EditorFiles, AReadOnlyBackupStopsTheSaveWithTheBackupError) {
  h.file("C:\\NOTE.TXT", "old\n");
  h.file("C:\\NOTE.BAK", "older\n");
  // Only the backup is protected; NOTE.TXT itself could be written, so the refusal can come only
  // from the backup step.
  fs::permissions(h.host("C:\\NOTE.BAK"), fs::perms::owner_read | fs::perms::group_read);
  h.run({{keys({open("C:\\NOTE.TXT"), {'N', kF2, KC_ENTER}}), [&] {
            EXPECT_TRUE(shows("Backupfile Error C:\\NOTE.TXT -> C:\\NOTE.BAK")) << h.screen();
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.TXT")), "old\n");
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.BAK")), "older\n");
            EXPECT_EQ(temporary_files(h.root() + "/c"), 0);
          }}});
}

TEST_F(EditorFiles, AReadOnlyFileIsNotReplaced) {
  h.file("C:\\NOTE.TXT", "old\n");
  // Reading stays allowed: the file opens as usual and the refusal comes with the save.
  fs::permissions(h.host("C:\\NOTE.TXT"), fs::perms::owner_read | fs::perms::group_read);
  h.run({{keys({open("C:\\NOTE.TXT"), {'N', kF2, KC_ENTER}}), [&] {
            EXPECT_TRUE(shows("File Open Error, Access denied")) << h.screen();
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.TXT")), "old\n");
            // A refused save must not leave a new backup either.
            EXPECT_FALSE(fs::exists(h.host("C:\\NOTE.BAK")));
          }}});
}

TEST_F(EditorFiles, ASaveKeepsPermissionsAndExtendedAttributes) {
  h.file("C:\\RUN.SH", "echo old\n");
  // Mode 0750 is unlike what a newly created file usually gets, so a save that replaced the file
  // without copying its mode would be noticed.
  fs::permissions(h.host("C:\\RUN.SH"), fs::perms(0750));
  // Not every file system takes user attributes. The result decides whether the attribute is
  // compared after the save; content, mode and backup are checked in any case.
  bool xattrs = platform::testing::set_xattr(h.host("C:\\RUN.SH"), "user.mv2test", "kept");
  h.run({{keys({open("C:\\RUN.SH"), {'#', kF2, KC_ENTER}}), [&] {
            EXPECT_EQ(read_host_file(h.host("C:\\RUN.SH")), "#cho old\n");
            EXPECT_EQ(platform::testing::file_mode(h.host("C:\\RUN.SH")), 0750);
            if (xattrs) {
              EXPECT_EQ(platform::testing::get_xattr(h.host("C:\\RUN.SH"), "user.mv2test"), "kept");
            }
            EXPECT_EQ(read_host_file(h.host("C:\\RUN.BAK")), "echo old\n");
          }}});
}

TEST_F(EditorFiles, ALinkIsSavedToWhatItPointsTo) {
  h.folder("C:\\REAL");
  h.file("C:\\REAL\\DATA.TXT", "real\n");
  // The target is relative and is resolved from the folder holding the link, which leads to
  // C:\REAL\DATA.TXT.
  fs::create_symlink("REAL/DATA.TXT", h.host("C:\\LINK.TXT"));
  h.run({{keys({open("C:\\LINK.TXT"), {'R', kF2, KC_ENTER}}), [&] {
            EXPECT_TRUE(fs::is_symlink(h.host("C:\\LINK.TXT")));
            EXPECT_EQ(read_host_file(h.host("C:\\REAL\\DATA.TXT")), "Real\n");
            // The backup belongs beside the real file and carries its name, not that of the link.
            EXPECT_EQ(read_host_file(h.host("C:\\REAL\\DATA.BAK")), "real\n");
            EXPECT_FALSE(fs::exists(h.host("C:\\LINK.BAK")));
          }}});
}

TEST_F(EditorFiles, AFifoOrAFolderIsNeverWrittenOrRead) {
  h.file("C:\\A.TXT", "a\n");
  h.folder("C:\\DIR");
  // Opening a FIFO for reading normally blocks until a writer appears, so an editor that simply
  // opened it would hang the test.
  ASSERT_TRUE(platform::testing::make_fifo(h.host("C:\\PIPE")));
  h.run({{keys({open("C:\\PIPE")}),
          [&] {
            EXPECT_TRUE(shows("File open error C:\\PIPE")) << h.screen();
            // TOP OF FILE heads the text of an open buffer; its absence shows that no buffer was
            // made.
            EXPECT_FALSE(shows("TOP OF FILE"));
          }},
         {keys({{KC_ESC}, open("C:\\A.TXT"), {kF2}, text_keys("C:\\PIPE"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows("File Open Error, Access denied")) << h.screen(); }},
         {keys({{KC_ESC, kF2}, text_keys("C:\\DIR"), {KC_ENTER}}), [&] {
            EXPECT_TRUE(shows("File Open Error, Access denied")) << h.screen();
            // Both refused targets must still be what they were, not replaced by a regular file.
            EXPECT_TRUE(fs::is_fifo(h.host("C:\\PIPE")));
            EXPECT_TRUE(fs::is_directory(h.host("C:\\DIR")));
          }}});
}

TEST_F(EditorFiles, AnUnreadableFileOpensAsAnErrorNeverAsAnEmptyBuffer) {
  h.file("C:\\SECRET.TXT", "secret\n");
  fs::permissions(h.host("C:\\SECRET.TXT"), fs::perms::none);
  std::string seen;
  // The text streamed after an expectation is evaluated only when it fails, so seen is filled with
  // the screen of a failure and stays empty otherwise.
  auto scenario = [&] {
    h.run({{keys({open("C:\\SECRET.TXT")}), [&] {
              EXPECT_TRUE(shows("File open error C:\\SECRET.TXT")) << (seen = h.screen());
              EXPECT_FALSE(shows("TOP OF FILE")) << (seen = h.screen());
            }}});
  };
  // The superuser reads every file: the scenario runs in a child that has given up those rights.
  platform::testing::check_without_superuser(h.root(), scenario, &seen);
}

TEST_F(EditorFiles, AFileTooLargeForTheFreeMemoryIsRefusedAndOtherBuffersStay) {
  h.file("C:\\A.TXT", "small\n");
  h.file("C:\\BIG.TXT", std::string(4000, 'b'));
  // The probe reports 1000 bytes free: the 6 bytes of A.TXT fit, the 4000 of BIG.TXT do not.
  editor::set_free_memory_probe([] { return std::uint64_t{1000}; });
  h.run({{keys({open("C:\\A.TXT"), {kF8}}), nullptr},
         {{KC_DOWN, KC_ENTER},
          [&] { EXPECT_TRUE(shows("File too large for the free memory :")) << h.screen(); }},
         {{KC_ESC}, [&] {
            // After Esc the first file is back in the editor with its text, although the second
            // could not be loaded.
            EXPECT_EQ(trim(h.text(1, 25, 40)), "C:\\A.TXT");
            EXPECT_EQ(trim(h.row(3)), "small");
          }}});
  // The probe is not part of the harness and would outlast this test. Failed EXPECT checks do not
  // leave the function, so this line still runs after them.
  editor::set_free_memory_probe(nullptr);
}

}  // namespace
}  // namespace scenario
