// Folders, drives and messages of split and build.
#include "util/part_files.h"

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/os2_path.h"
#include "platform/files/path_resolution.h"
#include "util/shown_name.h"
#include "winlib/general_services.h"
#include "winlib/message_box.h"
#include "winlib/path_prompt.h"
#include "winlib/shown_name.h"

namespace util {

bool typed_folder(std::string_view text, std::string& out) {
  if (text.empty()) {
    return platform::full_path(".", out) == platform::NO_ERROR;
  }
  // Just a text with a drive letter can take this way; one without goes to the prompt's own
  // resolution below.
  if (text.size() >= 2 && text[1] == ':' && on_diskette(text)) {
    // A diskette drive may have no disk yet: the disk is asked for before each part.
    platform::ResolvedPath resolved = platform::resolve_typed_path(text);
    // Only a partial match is accepted here. A full match or a failure falls through to
    // resolve_prompt_path, which decides the answer.
    if (resolved.result == platform::NO_ERROR && resolved.match == platform::PathMatch::partial) {
      out = resolved.path;
      return true;
    }
  }
  return winlib::resolve_prompt_path(text, winlib::MissingLevels::none, out);
}

bool on_diskette(std::string_view full_path) {
  char drive = platform::path_drive(full_path);
  return drive == 'A' || drive == 'B';
}

// drive_info is asked by drive number, so the letter is counted from A as 1: for C: that is 'C' -
// 'A' + 1 = 3.
std::uint64_t drive_free_bytes(std::string_view full_path) {
  winlib::DriveInfo info;
  (void)winlib::drive_info(platform::path_drive(full_path) - 'A' + 1, info);
  return info.free_bytes();
}

bool folds_case(std::string_view full_path) {
  // A path without a drive letter gives 0 and counts as one that keeps its case.
  char drive = platform::path_drive(full_path);
  return drive != 0 && !platform::drive_keeps_case(drive);
}

// Works byte by byte without the locale: the bytes of a multi-byte UTF-8 character lie outside a
// to z and stay as they are.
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
