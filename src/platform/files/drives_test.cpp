/*
 * Checks the drive table in two ways. Most tests build a DriveTable value from a setting text and
 * a made-up working directory, then compare lookups and translations in both directions, so they
 * leave the process's own table and directory alone. The last test uses the process-wide functions
 * instead and watches through getcwd how the real working directory moves with the current drive.
 */
#include "platform/files/drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

// D: lies inside C:, and Z: holds everything, so one host path can match several drives and the
// longest root has to decide. The lower-case "d" and the relative folder exercise the normalising
// of entries.
const char* kSpec = "C=/home/ann;d=/home/ann/data=DATA;E=relative;Z=/";

TEST(DriveTable, ReadsTheSetting) {
  // Three of the added entries are refused: "bad" has no "=", "7" is no letter and "F=" has no
  // folder. That leaves C:, D:, E: and Z:, hence the count of 4.
  DriveTable table = DriveTable::from_setting(kSpec + std::string(";bad;7=/x;F="), "/work");
  EXPECT_EQ(table.count(), 4);
  EXPECT_EQ(table.map(), (1U << 2) | (1U << 3) | (1U << 4) | (1U << 25));
  EXPECT_EQ(table.find('D')->label, "DATA");
  // The relative folder is joined to the working directory given to from_setting, not to that of
  // the test process.
  EXPECT_EQ(table.find('e')->root, "/work/relative");
  EXPECT_EQ(DriveTable::with_home("", "/").find('C')->root, "/");
  // The trailing slash is dropped; prefix matching relies on roots without one.
  EXPECT_EQ(DriveTable::with_home("/home/bob/", "/").find('C')->root, "/home/bob");
}

TEST(DriveTable, TranslatesBothWaysUnderTheLongestPrefix) {
  DriveTable table = DriveTable::from_setting(kSpec, "/");
  const struct {
    const char* host;
    const char* os2;
  } cases[] = {
      {"/home/ann/src/Main.c", "C:\\src\\Main.c"},  // case is kept
      {"/home/ann/data", "D:\\"},
      {"/home/ann/data/x", "D:\\x"},
      {"/home/ann/database", "C:\\database"},  // a prefix of a name is not a folder prefix
      {"/etc/passwd", "Z:\\etc\\passwd"},
      {"/", "Z:\\"},
  };
  // Each path goes to OS/2 form and back, so the two translations must agree as well as match the
  // table.
  for (const auto& c : cases) {
    std::string os2;
    ASSERT_EQ(table.from_host(c.host, os2), NO_ERROR) << c.host;
    EXPECT_EQ(os2, c.os2);
    std::string host;
    ASSERT_EQ(table.to_host(os2, host), NO_ERROR) << os2;
    EXPECT_EQ(host, c.host);
  }
  std::string host;
  EXPECT_EQ(table.to_host("C:\\..\\..\\etc", host), NO_ERROR);
  EXPECT_EQ(host, "/home/ann/etc");  // ".." stops at the drive's root
  EXPECT_EQ(table.to_host("Q:\\x", host), ERROR_INVALID_DRIVE);
}

TEST(DriveTable, HostPathsOutsideEveryDriveAreMissing) {
  // There is no Z: here, so nothing catches paths outside /home/ann.
  DriveTable table = DriveTable::from_setting("C=/home/ann", "/");
  std::string os2;
  EXPECT_EQ(table.from_host("/etc/passwd", os2), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(table.from_host("/home/ann/" + std::string(4100, 'x'), os2), ERROR_FILENAME_EXCED_RANGE);
}

TEST(DriveTable, EveryHostNameHasAnOs2PathAndBack) {
  DriveTable table = DriveTable::from_setting("C=/home/ann", "/");
  struct Case {
    const char* host;
    const char* os2;
  };
  const Case cases[] = {
      {"/home/ann/a\\b", "C:\\a`5Cb"},
      {"/home/ann/x`y\\z/in", "C:\\x`y`5Cz\\in"},
      {"/home/ann/`5C", "C:\\`605C"},  // a host name that looks like a stand-in keeps its own
      {"/home/ann/\\", "C:\\`5C"},
  };
  for (const Case& c : cases) {
    std::string os2;
    ASSERT_EQ(table.from_host(c.host, os2), NO_ERROR) << c.host;
    EXPECT_EQ(os2, c.os2);
    std::string host;
    ASSERT_EQ(table.to_host(os2, host), NO_ERROR) << os2;
    EXPECT_EQ(host, c.host);
  }
  std::string os2;
  ASSERT_EQ(table.from_host("/home/ann/" + std::string(3000, 'x'), os2), NO_ERROR);  // the host's limits
  EXPECT_EQ(os2.size(), 3003U);
}

TEST(DriveTable, KeepsACurrentDirectoryPerDrive) {
  // The working directory lies under both C: and D:; the longer root makes D: current, with
  // "\reports" as its directory.
  DriveTable table = DriveTable::from_setting(kSpec, "/home/ann/data/reports");
  EXPECT_EQ(table.current(), 'D');
  EXPECT_EQ(table.current_dir(0), "D:\\reports");
  EXPECT_EQ(table.current_dir('C'), "C:\\");  // other drives start at their root
  // Setting C:'s directory does not select C:, so the relative name below resolves there only
  // after the select.
  ASSERT_EQ(table.set_dir("C:\\src"), NO_ERROR);
  ASSERT_EQ(table.select('C'), NO_ERROR);
  std::string out;
  ASSERT_EQ(table.full_path("main.c", out), NO_ERROR);
  EXPECT_EQ(out, "C:\\src\\main.c");
  ASSERT_EQ(table.full_path("D:old\\..\\new", out), NO_ERROR);
  EXPECT_EQ(out, "D:\\reports\\new");  // drive-relative names use that drive's own directory
  // A refused select must leave the current drive as it was.
  EXPECT_EQ(table.select('Q'), ERROR_INVALID_DRIVE);
  EXPECT_EQ(table.current(), 'C');
  // A working directory outside every drive starts at C:'s root.
  EXPECT_EQ(DriveTable::from_setting("C=/home/ann", "/tmp").current_dir(0), "C:\\");
}

TEST(Drives, WorkingDirectoryFollowsTheCurrentDrive) {
  testing::TestFolder folder("D=/tmp");
  folder.folder("src/lib");
  // C: must be current first, because change_directory moves the process only for the current
  // drive.
  ASSERT_EQ(select_drive('C'), NO_ERROR);
  ASSERT_EQ(change_directory("C:\\src\\lib"), NO_ERROR);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), folder.host("src/lib"));
  // Changing another drive's directory leaves the process where it is.
  ASSERT_EQ(change_directory("D:\\"), NO_ERROR);
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), folder.host("src/lib"));
  // A failed change must keep the remembered directory, which the next lines confirm.
  EXPECT_EQ(change_directory("C:\\missing"), ERROR_PATH_NOT_FOUND);
  std::string current;
  ASSERT_EQ(current_directory('C', current), NO_ERROR);
  EXPECT_EQ(current, "C:\\src\\lib");
  // Selecting D: moves the process to the directory D: remembered, its root /tmp.
  ASSERT_EQ(select_drive('D'), NO_ERROR);
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), "/tmp");
  EXPECT_EQ(current_drive_number(), 4);
}

}  // namespace
}  // namespace platform
