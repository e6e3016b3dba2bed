// Small path texts shared by the file operations.
#include "fileops/path_text.h"

#include <map>
#include <mutex>

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/os2_path.h"
#include "winlib/wild_match.h"

namespace fileops {

// No backslash is added after a bare drive, so "C:" and "a" give "C:a", which stays relative to
// the drive's current directory.
std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  bool bare_drive = folder.size() == 2 && folder[1] == ':';
  if (!path.empty() && path.back() != '\\' && !bare_drive) {
    path += '\\';
  }
  path += name;
  return path;
}

// The backslash check keeps C:\AB from counting as below C:\A; a folder is not below itself. The
// folder is expected without a trailing backslash.
bool lies_below(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '\\';
}

void split_at_last_backslash(std::string_view path, std::string_view no_folder, std::string& folder,
                             std::string& name) {
  std::size_t cut = path.rfind('\\');
  if (cut == std::string_view::npos) {
    folder = no_folder;
    name = path;
    return;
  }
  bool root = cut == 2 && path.size() > 1 && path[1] == ':';
  folder = path.substr(0, root ? cut + 1 : cut);
  name = path.substr(cut + 1);
}

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    // Bytes outside A to Z stay as they are, so the length never changes.
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}

namespace {

// Whether a drive keeps case, remembered by its host folder (asking means a stat and a look at the
// mount table, too much for every file of a tree).
bool keeps_case(char drive) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  platform::Drive record;
  if (!platform::drive_record(drive, record)) {
    // With no drive record the path is left in its own case, and nothing is remembered.
    return true;
  }
  std::lock_guard lock(mutex);
  // The key is the host folder, not the letter, so a letter set to another folder gets its own
  // answer.
  auto found = known.find(record.root);
  if (found == known.end()) {
    found = known.emplace(record.root, platform::drive_keeps_case(drive)).first;
  }
  return found->second;
}

}  // namespace

std::string fold_for_drive(std::string_view path) {
  char drive = platform::path_drive(path);
  // A path without a drive letter follows the rule of the current drive.
  if (drive == 0) {
    drive = platform::current_drive_letter();
  }
  return keeps_case(drive) ? std::string(path) : lower_ascii(path);
}

bool mask_matches(const std::string& mask, const std::string& name) {
  if (name == "." || name == "..") {
    return false;
  }
  // "*.*" takes every name here, including one without a dot, and skips the matcher.
  return mask == "*.*" || winlib::wild_match(mask.c_str(), name.c_str(), 0) != 0;
}

bool absolute_path(std::string_view path, std::string& out) {
  return platform::full_path(path, out) == platform::NO_ERROR;
}

}  // namespace fileops
