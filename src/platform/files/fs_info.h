// File-system queries for a drive: the file system's name and kind, allocation figures, the volume
// label, case rules, and the pseudo file systems that recursive walks leave alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// File-system kinds as the drive information reports them.
inline constexpr std::uint16_t FS_FAT = 1;     // FAT family (vfat, msdos, exfat): names fold case
inline constexpr std::uint16_t FS_HPFS = 2;    // kept for the described values; never reported here
inline constexpr std::uint16_t FS_IFSNFS = 3;  // kept for the described values; never reported here
inline constexpr std::uint16_t FS_OTHER = 99;  // any other file system, or a failed query

// Allocation figures and file system of a drive. Counts are 64-bit so large disks stay exact.
struct FsInfo {
  std::string name;                    // upper case: "EXT4", "TMPFS", "FAT"
  std::uint16_t fs_type = FS_OTHER;    // FS_FAT or FS_OTHER
  std::uint64_t units_total = 0;       // allocation units on the drive
  std::uint64_t units_free = 0;        // units available to this user
  std::uint32_t sectors_per_unit = 0;  // sectors in one unit
  std::uint16_t bytes_per_sector = 0;  // bytes in one sector

  [[nodiscard]] std::uint64_t unit_bytes() const {
    return static_cast<std::uint64_t>(sectors_per_unit) * bytes_per_sector;
  }
  [[nodiscard]] std::uint64_t free_bytes() const { return units_free * unit_bytes(); }
  [[nodiscard]] std::uint64_t total_bytes() const { return units_total * unit_bytes(); }
};

// Fills `out` for a drive (a letter). ERROR_INVALID_DRIVE for a drive not in the table; when the
// host folder cannot be queried the name is empty, fs_type FS_OTHER, the counts 0, and the failure is
// returned.
[[nodiscard]] Result fs_info(char drive, FsInfo& out);

// The drive's volume label: the one given in the drive table, else the last component of the drive's
// host folder; at most 11 characters. Empty for an unknown drive or the host root.
[[nodiscard]] std::string volume_label(char drive);

// False for a drive on a FAT-family file system (names fold case), true everywhere else.
[[nodiscard]] bool drive_keeps_case(char drive);

// True when the folder (an OS/2 path) lies on a pseudo file system (proc, sysfs, devtmpfs, ...),
// which recursive walks do not enter.
[[nodiscard]] bool is_pseudo_file_system(std::string_view os2_path);
// False for a folder (an OS/2 path) whose changes no local notification fully reports: network file
// systems (changes made elsewhere) and pseudo file systems.
[[nodiscard]] bool has_change_notification(std::string_view os2_path);
// The same for a host device number (st_dev), as a walk meets it below a mount point.
[[nodiscard]] bool is_pseudo_device(std::uint64_t device);

// The shown name for a host file-system type: "vfat", "msdos", "exfat" give "FAT", others upper case.
[[nodiscard]] std::string shown_fs_name(std::string_view host_type);
// The file-system type for a shown name: "FAT" 1, "HPFS" 2, "IFSNFS" 3, else 99.
[[nodiscard]] std::uint16_t fs_type_of_name(std::string_view shown_name);
// The host file-system type of the device `major`:`minor` in a /proc/self/mountinfo text, or "".
[[nodiscard]] std::string mount_type_of_device(std::string_view mountinfo, unsigned major, unsigned minor);

}  // namespace platform
