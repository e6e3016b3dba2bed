// Small services around drives, files and the screen: drive queries, the drive-ready probe, the
// file-name check, the screen dump, writing into another window's field, and the drive-error texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "winlib/window.h"

namespace winlib {

// Allocation figures and file-system kind of a drive. Counts are 64-bit so large disks stay exact.
struct DriveInfo {
  std::uint64_t units_total = 0;       // allocation units on the drive
  std::uint64_t units_free = 0;        // units available
  std::uint32_t sectors_per_unit = 0;  // sectors in one unit
  std::uint16_t bytes_per_sector = 0;  // bytes in one sector
  std::uint16_t fs_type = 99;          // 1 FAT, 2 HPFS, 3 IFSNFS, 99 any other or a failed query

  [[nodiscard]] std::uint64_t free_bytes() const { return units_free * sectors_per_unit * bytes_per_sector; }
};

// Texts for the classic drive critical-error codes; entry 2 is "Drive not ready".
inline constexpr std::array<const char*, 15> drive_error_texts = {
    "Disk is write protected",
    "Unknown driver",
    "Drive not ready",
    "unknown Command",
    "Read/Write error",
    "Bad drive request structure length",
    "Disk-Error: Seek",
    "Can not read disk",
    "Sector not found",
    "Printer not ready",
    "Disk write error",
    "Disk read error",
    "Other error",
    "fatal error !\n",
    "Press any key",
};
inline constexpr int DRIVE_NOT_READY = 2;  // index of "Drive not ready"

// Fills `info` for drive `drive` (1 = A:); returns 0. A failed query leaves fs_type 99 and counts 0.
int drive_info(int drive, DriveInfo& info);
// The current drive (1 = A:), the number of drives, and the current drive's information; returns 0.
int current_drive_info(int& drive, int& drive_count, DriveInfo& info);
// 0 when the drive can be read (it then becomes the current drive), else the system's result code
// and the current drive stays. `prev_drive` receives the drive that was current before.
[[nodiscard]] int drive_ready(int drive, int& prev_drive, int& drive_count);
// The current drive number (1 = A:); `label` receives its volume label (at most 11 characters).
int current_drive(std::string& label);
// Size of the first entry that `path` (wildcards allowed) finds, or 0.
[[nodiscard]] std::uint64_t file_size(std::string_view path);
// Bytes of memory available to new work.
[[nodiscard]] std::uint64_t free_memory();

// Where name_check reads the user level from (null: level 0). The setup loader points it at the
// setup block's user level.
void set_user_level_source(const std::uint16_t* level);
// 0, or 4 after the message " Fehler in Namen \n %s" when, at user level 0, `name` holds one of
// "/:|<>=;,*?" (a ":" only as the drive letter's colon is allowed).
[[nodiscard]] int name_check(std::string_view name);

// Writes the screen as UTF-8 text rows into "__mv_NN.pic" in the current directory; 0 when written.
int screen_dump();
// The number the next screen dump file gets (tests reset it).
extern std::uint16_t screen_dump_counter;

// Writes `name` (with `join` 1: `dir`, a "\" and `name`) into a field of `win` at (col, row), padded
// to the window's last interior column, and makes the previous window current again.
void field_in_window(Window* win, std::string_view name, int join, int col, int row, std::string_view dir);

// The platform kind (4 here: Linux) with the system's major and minor version.
int platform_kind(int& major, int& minor);

}  // namespace winlib
