// What split and build share: the typed folder, the diskette drives, the progress pace and the
// messages about files.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace util {

inline constexpr const char* FILE_OPEN_ERROR = "File open error %s \n";
inline constexpr const char* DISK_FULL = " Disk %c: full !";
inline constexpr const char* READ_ERROR = "Read Error %s";
inline constexpr const char* WRITE_ERROR = "Write Error";

// The full OS/2 path of a typed folder, matched to the disk level by level: empty is the current
// folder; a text that begins with "/" or "~" is a host path. False, after a message, when the folder
// is not there (on a diskette drive, whose disk is asked for later, a missing folder is taken).
bool typed_folder(std::string_view text, std::string& out);

// True for a path on drive A: or B:, where the diskette rules hold.
[[nodiscard]] bool on_diskette(std::string_view full_path);

// The free bytes of the drive that holds the full path.
[[nodiscard]] std::uint64_t drive_free_bytes(std::string_view full_path);

// True when the drive folds case (FAT): part names are then written in capitals.
[[nodiscard]] bool folds_case(std::string_view full_path);

// ASCII upper case.
[[nodiscard]] std::string upper_ascii(std::string_view text);

// Shows the failure of a write: " Disk %c: full !" for a full disk, else "Write Error", and on the
// line below the name of the part or built file it was for.
void report_write_error(platform::Result error, std::string_view full_path);

// A message box with a format that takes one name (shown as data, shortened).
void report_name(const char* format, std::string_view name);

// Lets a progress display change at most about 30 times a second.
class ProgressPace {
 public:
  [[nodiscard]] bool due() {
    auto now = std::chrono::steady_clock::now();
    if (now < next_) {
      return false;
    }
    next_ = now + std::chrono::milliseconds(33);
    return true;
  }

 private:
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace util
