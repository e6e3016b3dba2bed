// Checking a directory name and making directories.
#include "fileops/make_dir.h"

#include "fileops/path_text.h"
#include "platform/files/drives.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_ops.h"
#include "platform/files/os2_path.h"
#include "winlib/general_services.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace fileops {
namespace {

// Only the two-character form counts: "C:" is bare, while "C:\" is a root and passes on to
// check_dir.
bool is_bare_drive(const std::string& path) {
  return path.size() == 2 && path[1] == ':';
}

}  // namespace

// The path is written back only once full_path has succeeded, so with DIR_BAD_NAME the caller
// still holds its own text.
int check_dir(std::string& path) {
  if (path.empty() || is_bare_drive(path)) {
    return DIR_BAD_NAME;
  }
  std::string full;
  if (platform::full_path(path, full) != platform::NO_ERROR) {
    return DIR_BAD_NAME;  // too long, a bad drive or a name that cannot be written
  }
  path = full;
  platform::PathFacts facts;
  platform::Result found = platform::path_facts(path, facts);
  // Three characters are a drive's root. It can never be reported as missing, or make_one would
  // try to create it.
  if (path.size() == 3) {
    if (found != platform::NO_ERROR || !facts.directory) {
      (void)winlib::msg_box("Access kritisch");
      return DIR_CRITICAL;
    }
    return DIR_EXISTS;
  }
  if (found != platform::NO_ERROR) {
    // Only these two errors mean that the name is free; after any other, such as a refused access,
    // nothing may be made.
    return found == platform::ERROR_FILE_NOT_FOUND || found == platform::ERROR_PATH_NOT_FOUND ? DIR_MISSING
                                                                                              : DIR_CRITICAL;
  }
  return facts.directory ? DIR_EXISTS : DIR_CRITICAL;
}

// Success returns DIR_MISSING, the state found before the call, so callers can tell a new
// directory from an old one.
int make_one(std::string& path) {
  int status = check_dir(path);
  if (status == DIR_MISSING && platform::make_dir(path) != platform::NO_ERROR) {
    status = DIR_CRITICAL;
  }
  return status;
}

int make_path(std::string& path) {
  if (winlib::name_check(path) != 0) {
    return DIR_BAD_NAME;
  }
  return make_found_path(path);
}

// For C:\X\Y\Z the loop cuts at 4 and 6 and makes C:\X and C:\X\Y; the last make_one makes Z. A
// backslash at the very end starts no further level.
int make_found_path(std::string& path) {
  std::string full;
  if (path.empty() || is_bare_drive(path) || platform::full_path(path, full) != platform::NO_ERROR) {
    return DIR_BAD_NAME;
  }
  // Every prefix up to a "\" after the root, from the top down.
  for (std::size_t cut = full.find('\\', 3); cut != std::string::npos && cut + 1 < full.size();
       cut = full.find('\\', cut + 1)) {
    std::string prefix = full.substr(0, cut);
    if (make_one(prefix) == DIR_CRITICAL) {
      // The caller gets the whole path back, not the prefix that failed, so a message names what
      // was asked for.
      path = full;
      return DIR_CRITICAL;
    }
  }
  path = full;
  return make_one(path);
}

int make_directory(std::string& path) {
  int status = make_path(path);
  // Taken after make_path, which may have rewritten the path to its absolute form.
  std::string shown = winlib::shown_name(path, SHOWN_PATH_CELLS);
  switch (status) {
    case DIR_MISSING:
      return 0;
    case DIR_EXISTS:
      (void)winlib::msg_box("\nDirectory %s exists ", shown.c_str());
      return 0;
    case DIR_CRITICAL:
      (void)winlib::msg_box("\nCritical error in MDSUB %s", shown.c_str());
      return DIR_CRITICAL;
    default:
      (void)winlib::msg_box("\nError in name %s", shown.c_str());
      return DIR_BAD_NAME;
  }
}

}  // namespace fileops
