// Remembering the current drive and directory and going back to it.
#include "fileops/saved_cwd.h"

#include <cstring>
#include <string>

#include "platform/files/drives.h"
#include "winlib/general_services.h"
#include "winlib/memory.h"

namespace fileops {

void save_cwd(char*& saved) {
  // A text that is already allocated is reused, so a second save overwrites the first directory.
  if (saved == nullptr) {
    saved = static_cast<char*>(winlib::mem_alloc(SAVED_CWD_BYTES, "w_system", __LINE__));
    if (saved == nullptr) {
      return;
    }
  }
  std::string current;
  // The longest path that fits has 263 characters, leaving one byte for the terminating zero.
  // Otherwise the text is left empty, which restore_cwd takes as nothing to go back to.
  if (platform::current_directory(0, current) != platform::NO_ERROR || current.size() >= SAVED_CWD_BYTES) {
    saved[0] = '\0';
    return;
  }
  std::memcpy(saved, current.c_str(), current.size() + 1);
}

void restore_cwd(char*& saved) {
  if (saved == nullptr) {
    return;
  }
  std::string current;
  (void)platform::current_directory(0, current);
  if (saved[0] != '\0' && current != saved) {
    // An empty `current` means the query gave no directory, so the drive is selected as well.
    // Drives count from 1: 'C' gives 3.
    if (current.empty() || current[0] != saved[0]) {
      int previous = 0;
      int drives = 0;
      (void)winlib::drive_ready(saved[0] - 'A' + 1, previous, drives);
    }
    (void)platform::change_directory(saved);
  }
  winlib::mem_free(saved);
  saved = nullptr;
}

}  // namespace fileops
