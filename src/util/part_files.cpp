// Folders, drives and messages of split and build.
#include "util/part_files.h"

#include <cstdlib>

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/os2_path.h"
#include "util/shown_name.h"
#include "winlib/general_services.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace util {

bool typed_folder(std::string_view text, std::string& out) {
  out = std::string(text);
  std::string typed(text);
  if (!typed.empty() && typed[0] == '~') {
    const char* home = std::getenv("HOME");
    typed = std::string(home != nullptr && *home != '\0' ? home : "/") + typed.substr(1);
  }
  if (!typed.empty() && typed[0] == '/') {
    return platform::os2_path_of_host(typed, out) == platform::NO_ERROR;
  }
  return platform::full_path(typed.empty() ? "." : typed, out) == platform::NO_ERROR;
}

bool on_diskette(std::string_view full_path) {
  char drive = platform::path_drive(full_path);
  return drive == 'A' || drive == 'B';
}

std::uint64_t drive_free_bytes(std::string_view full_path) {
  winlib::DriveInfo info;
  (void)winlib::drive_info(platform::path_drive(full_path) - 'A' + 1, info);
  return info.free_bytes();
}

bool folds_case(std::string_view full_path) {
  char drive = platform::path_drive(full_path);
  return drive != 0 && !platform::drive_keeps_case(drive);
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

void report_write_error(platform::Result error, std::string_view full_path) {
  std::string shown = winlib::shown_name(full_path, 60);
  if (error == platform::ERROR_DISK_FULL) {
    (void)winlib::msg_box(" Disk %c: full !\n%s", platform::path_drive(full_path), shown.c_str());
  } else {
    (void)winlib::msg_box("%s\n%s", WRITE_ERROR, shown.c_str());
  }
}

void report_name(const char* format, std::string_view name) {
  (void)winlib::msg_box(format, winlib::shown_name(name, 60).c_str());
}

}  // namespace util
