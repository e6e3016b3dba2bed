// The text of MORVANE_DRIVES ("C=/home/ann;D=/srv/data=DATA;Z=/"): its entries, and what is wrong
// with the ones that cannot be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One well-formed entry.
struct DriveEntry {
  char letter = 0;     // 'A'..'Z' (a lower-case letter in the text is taken as upper case)
  std::string folder;  // the host folder as written; it need not exist (the drive is then not ready)
  std::string label;   // the third field, empty when none is given
};

// One entry that cannot be read, and why.
struct DriveSettingError {
  std::string entry;
  std::string reason;
};

// Reads the entries of `setting` in order into `entries` and returns the errors: an entry without
// "=", a drive that is not one letter A to Z, an empty folder, a letter given a second time. Empty
// entries (";;", a ";" at the end) are skipped.
[[nodiscard]] std::vector<DriveSettingError> parse_drive_setting(std::string_view setting,
                                                                 std::vector<DriveEntry>& entries);

// True when the drive's host folder exists and is a folder; a drive that is not ready stays in the
// table (like a diskette drive without a disk) and becomes ready once its folder is there.
[[nodiscard]] bool drive_folder_ready(char letter);

}  // namespace platform
