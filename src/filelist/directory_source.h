// What directory reading needs from the drives below it: facts about the current drive and a directory
// search. The host's drives provide it; tests script one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dir_search.h"
#include "platform/system/result.h"

namespace filelist {

// The current drive as a list shows it.
struct DriveFacts {
  bool known = false;          // a current drive exists; the figures below are only set then
  std::string label;           // volume label
  std::uint16_t fs_type = 99;  // 1 FAT, 2 HPFS, 3 IFSNFS, 99 any other
  std::uint32_t sectors_per_unit = 0;
  std::uint64_t units_total = 0;
  std::uint64_t units_free = 0;
  std::uint16_t bytes_per_sector = 0;
  bool keeps_case = true;  // names keep the case the file system gives them
};

class DirectorySource {
 public:
  virtual ~DirectorySource() = default;

  // Facts about the current drive.
  virtual void drive_facts(DriveFacts& out) = 0;
  // A directory search over `pattern` (relative to the current directory, or a full path), as
  // platform::DirSearch does; the search is closed by close() or by the end of next().
  [[nodiscard]] virtual platform::Result first(std::string_view pattern, std::uint8_t attr,
                                               platform::FindBuffer& out) = 0;
  [[nodiscard]] virtual platform::Result next(platform::FindBuffer& out) = 0;
  virtual void close() = 0;
};

}  // namespace filelist
