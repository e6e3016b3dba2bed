// Directory search: first/next/close over the entries of one folder that match a pattern.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// Attribute bits, as the file system reports them.
inline constexpr std::uint8_t FILE_NORMAL = 0x00;
inline constexpr std::uint8_t FILE_READONLY = 0x01;    // no write permission for the owner
inline constexpr std::uint8_t FILE_HIDDEN = 0x02;      // a name beginning with "." or the stored bit
inline constexpr std::uint8_t FILE_SYSTEM = 0x04;      // the stored bit, or a FIFO, socket or device
inline constexpr std::uint8_t FILE_DIRECTORY = 0x10;   // a directory (also a link to one)
inline constexpr std::uint8_t FILE_ARCHIVE = 0x20;     // the stored bit (set for files when none is stored)
inline constexpr std::uint8_t FILE_LINK = 0x40;        // a symbolic link, listed as what it points to
inline constexpr std::uint8_t FILE_EXECUTABLE = 0x80;  // a regular file with an execute permission bit

// One entry found by a directory search.
struct FindBuffer {
  std::uint16_t write_date = 0;  // packed: bits 0-4 day, 5-8 month, 9-15 years since 1980
  std::uint16_t write_time = 0;  // packed: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours
  std::uint64_t size = 0;        // file size in bytes (0 for directories)
  std::uint8_t attr = 0;         // FILE_* bits
  std::string name;              // the name in its OS/2 spelling (no folder part; see os2_name_of_host)
};

// A directory search. The pattern is an OS/2 path whose last component may hold "*" and "?"
// ("C:\SRC\*.*", "*.C", "NAME"). `attr` says which special entries are included: hidden (0x02),
// system (0x04) and directories (0x10); normal files always are. The search closes itself.
class DirSearch {
 public:
  DirSearch();
  ~DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;
  DirSearch(DirSearch&&) noexcept;
  DirSearch& operator=(DirSearch&&) noexcept;

  // Starts the search and fills `out` with the first entry. Returns NO_ERROR, ERROR_NO_MORE_FILES
  // (nothing matched), ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_INVALID_DRIVE, ...
  [[nodiscard]] Result first(std::string_view pattern, std::uint8_t attr, FindBuffer& out);
  // The next entry; ERROR_NO_MORE_FILES at the end.
  [[nodiscard]] Result next(FindBuffer& out);
  void close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
