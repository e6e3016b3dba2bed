/*
 * Checks the text helpers on fixed input and the drive queries on real host folders, together with
 * the memory and kernel version functions of system_info. The helpers need no drive, whereas the
 * drive test sets up a TestFolder before it asks. Figures that depend on the machine are checked
 * by their relations, not by fixed values.
 */
#include "platform/files/fs_info.h"

#include <gtest/gtest.h>

#include "platform/files/test_folder.h"
#include "platform/system/system_info.h"

namespace platform {
namespace {

TEST(FsInfo, NamesAndKindsOfHostFileSystems) {
  const struct {
    const char* host;
    const char* shown;
    std::uint16_t type;
  } cases[] = {{"ext4", "EXT4", FS_OTHER}, {"tmpfs", "TMPFS", FS_OTHER},
               {"vfat", "FAT", FS_FAT},    {"exfat", "FAT", FS_FAT},
               {"msdos", "FAT", FS_FAT},   {"fuse.sshfs", "FUSE.SSHFS", FS_OTHER}};
  for (const auto& c : cases) {
    EXPECT_EQ(shown_fs_name(c.host), c.shown);
    EXPECT_EQ(fs_type_of_name(c.shown), c.type);
  }
}

// The sample has lines with different optional fields and one without a device or separator, which
// must be passed over. An unlisted device gives an empty type.
TEST(FsInfo, FindsTheMountOfADevice) {
  const char* mountinfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
      "24 22 8:17 / /mnt/stick rw master:3 - vfat /dev/sdb1 rw\n"
      "broken line\n";
  EXPECT_EQ(mount_type_of_device(mountinfo, 8, 17), "vfat");
  EXPECT_EQ(mount_type_of_device(mountinfo, 0, 21), "proc");
  EXPECT_EQ(mount_type_of_device(mountinfo, 9, 9), "");
}

TEST(FsInfo, DescribesATemporaryDrive) {
  testing::TestFolder folder("L=/tmp=SCRATCHLABEL12");
  FsInfo info;
  ASSERT_EQ(fs_info('C', info), NO_ERROR);
  EXPECT_FALSE(info.name.empty());
  EXPECT_GT(info.units_total, 0U);
  EXPECT_LE(info.units_free, info.units_total);
  EXPECT_EQ(info.free_bytes(), info.units_free * info.sectors_per_unit * info.bytes_per_sector);
  EXPECT_EQ(drive_keeps_case('C'), info.fs_type != FS_FAT);
  EXPECT_EQ(fs_info('Q', info), ERROR_INVALID_DRIVE);
  EXPECT_EQ(volume_label('L'), "SCRATCHLABE");                // the given label, cut to 11 characters
  // Skips five characters, the length of "/tmp/", and keeps at most 11, the same cut that
  // volume_label makes.
  EXPECT_EQ(volume_label('C'), folder.root().substr(5, 11));  // the root's last component
  EXPECT_TRUE(is_pseudo_file_system("Z:\\proc"));
  EXPECT_FALSE(is_pseudo_file_system("C:\\"));
}

TEST(SystemInfo, ReadsMemoryAndKernelVersion) {
  EXPECT_EQ(parse_mem_available("MemTotal: 100 kB\nMemAvailable:    2048 kB\n"), 2048U * 1024);
  // The key has to match from the start of the line, not somewhere inside it.
  EXPECT_EQ(parse_mem_available("XMemAvailable: 5 kB\n"), 0U);
  int major = 0;
  int minor = 0;
  parse_kernel_release("6.1.0-18-amd64", major, minor);
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 1);
  // The numbers still hold 6 and 1 here, so the 0 shows that unreadable text resets them.
  parse_kernel_release("junk", major, minor);
  EXPECT_EQ(major, 0);
  // Has to come before the text check, which is built from the numbers this call leaves in major
  // and minor.
  EXPECT_EQ(platform_kind(major, minor), PLATFORM_LINUX);
  EXPECT_EQ(platform_text(), "Linux V" + std::to_string(major) + "." + std::to_string(minor));
  EXPECT_GT(free_memory(), 0U);
}

}  // namespace
}  // namespace platform
