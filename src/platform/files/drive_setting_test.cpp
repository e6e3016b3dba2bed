#include "platform/files/drive_setting.h"

#include <gtest/gtest.h>

#include "platform/files/drives.h"
#include "platform/files/test_folder.h"

namespace platform {
namespace {

TEST(DriveSetting, ReadsGoodEntriesAndSaysWhatIsWrongWithBadOnes) {
  struct Case {
    const char* setting;
    const char* entries;  // letter, folder and label of each entry read, "|" between entries
    const char* error;    // the entry and the reason of the first error, or "" for none
  };
  const Case cases[] = {
      {"C=/home/ann;d=/srv/data=DATA;Z=/", "C/home/ann|D/srv/data=DATA|Z/", ""},
      {"C=relative;;Z=/;", "Crelative|Z/", ""},  // empty entries are no error
      {"C=/nonexistent", "C/nonexistent", ""},   // a missing folder is a drive that is not ready
      {"C=/x=", "C/x", ""},                      // an empty label
      {"garbage", "", "garbage: no \"=\" after the drive letter"},
      {"C=", "", "C=: no folder after \"=\""},
      {"C==LABEL", "", "C==LABEL: no folder after \"=\""},
      {"=/x", "", "=/x: the drive must be one letter A to Z"},
      {"CD=/x", "", "CD=/x: the drive must be one letter A to Z"},
      {"1=/x", "", "1=/x: the drive must be one letter A to Z"},
      {"\xC3\x84=/x", "", "\xC3\x84=/x: the drive must be one letter A to Z"},
      {"C=/a;c=/b", "C/a", "c=/b: drive C: is given twice"},
  };
  for (const Case& c : cases) {
    std::vector<DriveEntry> entries;
    std::vector<DriveSettingError> errors = parse_drive_setting(c.setting, entries);
    std::string read;
    for (const DriveEntry& entry : entries) {
      read += (read.empty() ? "" : "|") + std::string(1, entry.letter) + entry.folder +
              (entry.label.empty() ? "" : "=" + entry.label);
    }
    EXPECT_EQ(read, c.entries) << c.setting;
    EXPECT_EQ(errors.empty() ? "" : errors[0].entry + ": " + errors[0].reason, c.error) << c.setting;
  }
  std::vector<DriveEntry> entries;
  EXPECT_EQ(parse_drive_setting("x;C=/a;y", entries).size(), 2U) << "every bad entry is reported";
}

TEST(DriveSetting, ADriveIsReadyOnlyWhileItsFolderIsThere) {
  testing::TestFolder folder;
  folder.file("plain");
  drives_configure("C=" + folder.root() + ";D=/nonexistent/mv2/disk;E=" + folder.host("plain"));
  EXPECT_TRUE(drive_folder_ready('C'));
  EXPECT_FALSE(drive_folder_ready('D'));
  EXPECT_FALSE(drive_folder_ready('E'));  // a file is no drive's folder
  EXPECT_FALSE(drive_folder_ready('Q'));
  // Started outside every drive, the program begins on a ready drive rather than on C: without its folder.
  EXPECT_EQ(DriveTable::from_setting("C=/nonexistent/mv2/c;D=" + folder.root(), "/elsewhere").current(), 'D');
  EXPECT_EQ(DriveTable::from_setting("B=/nonexistent/mv2/b;C=/nonexistent/mv2/c", "/elsewhere").current(),
            'C');
}

}  // namespace
}  // namespace platform
