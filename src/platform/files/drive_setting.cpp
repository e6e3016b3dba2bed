// Reading and checking the entries of MORVANE_DRIVES.
#include "platform/files/drive_setting.h"

#include <sys/stat.h>

#include "platform/files/drives.h"

namespace platform {
namespace {

// Returns the letter in upper case, or 0 unless `text` is exactly one ASCII letter: 'd' gives 'd'
// - 'a' + 'A' = 'D'. The size counts bytes, so a letter of two UTF-8 bytes is refused.
char drive_letter(std::string_view text) {
  if (text.size() != 1) {
    return 0;
  }
  char c = text[0];
  if (c >= 'a' && c <= 'z') {
    return static_cast<char>(c - 'a' + 'A');
  }
  return c >= 'A' && c <= 'Z' ? c : 0;
}

// The reason `entry` cannot be read, or empty when it fills `out`.
std::string read_entry(std::string_view entry, DriveEntry& out) {
  std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) {
    return "no \"=\" after the drive letter";
  }
  out.letter = drive_letter(entry.substr(0, equals));
  if (out.letter == 0) {
    return "the drive must be one letter A to Z";
  }
  std::string_view rest = entry.substr(equals + 1);
  // The last "=" splits off the label, so a folder that itself holds "=" needs a closing one:
  // "C=/a=b=" gives folder "/a=b" and no label.
  std::size_t label = rest.rfind('=');
  out.folder = std::string(rest.substr(0, label));
  out.label = label == std::string_view::npos ? std::string() : std::string(rest.substr(label + 1));
  if (out.folder.empty()) {
    return "no folder after \"=\"";
  }
  return {};
}

}  // namespace

std::vector<DriveSettingError> parse_drive_setting(std::string_view setting,
                                                   std::vector<DriveEntry>& entries) {
  std::vector<DriveSettingError> errors;
  bool seen[DRIVE_LETTERS] = {};
  while (!setting.empty()) {
    std::size_t end = setting.find(';');
    std::string_view entry = setting.substr(0, end);
    setting = end == std::string_view::npos ? std::string_view() : setting.substr(end + 1);
    if (entry.empty()) {
      continue;
    }
    DriveEntry read;
    std::string reason = read_entry(entry, read);
    // The empty reason must be tested first: it guarantees a letter A to Z, which keeps the index
    // within 0 to 25.
    if (reason.empty() && seen[read.letter - 'A']) {
      reason = std::string("drive ") + read.letter + ": is given twice";
    }
    if (!reason.empty()) {
      // A refused entry does not claim its letter: "C=;C=/a" reports the first and still reads the
      // second.
      errors.push_back({std::string(entry), reason});
      continue;
    }
    seen[read.letter - 'A'] = true;
    entries.push_back(std::move(read));
  }
  return errors;
}

// Works on a copy of the record, so the table's lock is no longer held during stat.
bool drive_folder_ready(char letter) {
  Drive drive;
  if (!drive_record(letter, drive)) {
    return false;
  }
  struct stat info {};
  return ::stat(drive.root.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
