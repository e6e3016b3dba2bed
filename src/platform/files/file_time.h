// Packed OS/2 date and time stamps and their conversion from and to host time.
#pragma once

#include <cstdint>

#include "platform/system/result.h"

namespace platform {

// A last-write stamp. date: bits 0-4 day, 5-8 month, 9-15 years since 1980.
// time: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours.
struct FileTime {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// The earliest stamp (01.01.1980 00:00), given for anything older.
inline constexpr FileTime EARLIEST_FILE_TIME{(1 << 5) | 1, 0};

// Packs seconds since 1970 (UTC) as local time; before 1980 gives EARLIEST_FILE_TIME, after 2107 the
// last stamp of 2107.
[[nodiscard]] FileTime pack_file_time(std::int64_t seconds);
// Seconds since 1970 of a packed local stamp. ERROR_INVALID_PARAMETER for an impossible date or time.
[[nodiscard]] Result unpack_file_time(FileTime stamp, std::int64_t& seconds);

}  // namespace platform
