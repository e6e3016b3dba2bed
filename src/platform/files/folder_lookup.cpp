// Entries described relative to an open folder.
#include "platform/files/folder_lookup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/drives.h"
#include "platform/files/host_attributes.h"
#include "platform/files/os2_path.h"
#include "platform/system/host_error.h"

namespace platform {

FolderLookup::~FolderLookup() {
  close();
}

// Forgetting both the descriptor and the name makes the next describe open its folder afresh, and
// lets close run twice without harm.
void FolderLookup::close() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  folder_.clear();
}

Result FolderLookup::describe(std::string_view os2_dir, std::string_view name, FindBuffer& out) {
  // A slash would lead the lookup out of the open folder, so only plain entry names pass.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (fd_ < 0 || folder_ != os2_dir) {
    close();
    if (Result result = host_path(os2_dir, host_); result != NO_ERROR) {
      return result;
    }
    fd_ = ::open(host_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : result_of_errno(errno, host_);
    }
    // Recorded only after the open succeeded. A failed open leaves fd_ negative, so the next call
    // tries again.
    folder_ = os2_dir;
    // Support is learned per folder: describe_entry clears the flag on ENOTSUP, and another folder
    // may lie on another file system.
    xattrs_ = true;
  }
  std::string entry(name);
  std::string path = host_ == "/" ? "/" + entry : host_ + "/" + entry;
  Result result = describe_entry(fd_, entry.c_str(), path.c_str(), xattrs_, out);
  if (result == ERROR_PATH_NOT_FOUND) {
    result = ERROR_FILE_NOT_FOUND;  // the folder is open: only the entry is missing
  }
  if (result == NO_ERROR) {
    out.name = os2_name_of_host(entry);
  }
  return result;
}

}  // namespace platform
