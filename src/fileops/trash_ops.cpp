// Moving into the trash for the delete commands, with its messages.
#include "fileops/trash_ops.h"

#include <vector>

#include "platform/files/dir_search.h"
#include "platform/trash/trash.h"
#include "setup/setup_block.h"
#include "winlib/cancel_check.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace fileops {
namespace {

struct FailureText {
  platform::Result result;
  const char* text;
};

constexpr FailureText FAILURE_TEXTS[] = {
    {platform::ERROR_DISK_FULL, "The disk is full"},
    {platform::ERROR_WRITE_PROTECT, "The disk is read-only"},
    {platform::ERROR_ACCESS_DENIED, "Access denied"},
    {platform::ERROR_NOT_SAME_DEVICE, "No trash on this disk can take it"},
    {platform::ERROR_FILE_NOT_FOUND, "It no longer exists"},
    {platform::ERROR_PATH_NOT_FOUND, "It no longer exists"},
    {platform::ERROR_FILE_EXISTS, "An entry of that name is in the way"},
};

// The subdirectories of a folder, hidden ones too: the trash takes each folder whole.
std::vector<std::string> subdirectories(std::string_view directory) {
  // The names are gathered in full before the caller moves anything, so the search never runs over
  // a folder that is being emptied.
  std::vector<std::string> names;
  std::string pattern(directory);
  // "C:\A" becomes "C:\A\" and "C:\" stays as it is, so the same prefix serves the search pattern
  // and the paths returned.
  if (pattern.empty() || pattern.back() != '\\') {
    pattern += '\\';
  }
  platform::DirSearch search;
  platform::FindBuffer found;
  const std::uint8_t attr = platform::FILE_DIRECTORY | platform::FILE_HIDDEN | platform::FILE_SYSTEM;
  for (platform::Result result = search.first(pattern + "*", attr, found); result == platform::NO_ERROR;
       result = search.next(found)) {
    // Entries without the directory bit are dropped. "." and ".." must be too, or the folder
    // itself and its parent would go to the trash.
    if ((found.attr & platform::FILE_DIRECTORY) != 0 && found.name != "." && found.name != "..") {
      names.push_back(pattern + found.name);
    }
  }
  return names;
}

}  // namespace

bool trashing() {
  return setup::setup_block.trash != 0;
}

// The first matching row wins; a result without a row gets the general text, so the pointer is
// never null.
const char* trash_failure_text(platform::Result result) {
  for (const FailureText& failure : FAILURE_TEXTS) {
    if (failure.result == result) {
      return failure.text;
    }
  }
  return "The trash cannot take it";
}

bool trash_entry(std::string_view path, std::string_view shown) {
  platform::Result result = platform::move_to_trash(path);
  if (result == platform::NO_ERROR) {
    return true;
  }
  (void)winlib::msg_box(NOT_TRASHED, winlib::shown_name(shown.empty() ? path : shown).c_str(),
                        trash_failure_text(result));
  return false;
}

// A failed entry clears the result but the loop goes on, while a cancel ends it; what was moved
// before stays in the trash. With three subdirectories and the second refused, 2 are reported and
// 0 is returned. With none, 0 are reported and 1 is returned.
int trash_subdirs(std::string_view directory) {
  int moved = 0;
  int result = 1;
  winlib::CancelCheck cancel;
  for (const std::string& path : subdirectories(directory)) {
    if (cancel.requested()) {
      result = 0;
      break;
    }
    if (trash_entry(path)) {
      ++moved;
    } else {
      result = 0;
    }
  }
  (void)winlib::msg_box(SUBDIRS_TRASHED, moved);
  return result;
}

}  // namespace fileops
