// Host error numbers as the OS/2 result codes that the platform services return.
#include "platform/system/host_error.h"

#include <errno.h>
#include <sys/stat.h>

namespace platform {
namespace {

struct ErrorPair {
  int error;
  Result result;
};

constexpr ErrorPair kErrors[] = {
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBUSY, ERROR_ACCESS_DENIED},
    {ENXIO, ERROR_ACCESS_DENIED},
    {ENODEV, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EEXIST, ERROR_FILE_EXISTS},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EBADF, ERROR_INVALID_HANDLE},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {EIO, ERROR_GEN_FAILURE},
};

}  // namespace

Result result_of_errno(int error, const std::string& host_path) {
  if (error == ENOENT) {
    std::size_t cut = host_path.rfind('/');
    if (cut == std::string::npos) {
      return ERROR_FILE_NOT_FOUND;
    }
    std::string folder = cut == 0 ? std::string("/") : host_path.substr(0, cut);
    struct stat info {};
    bool folder_exists = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return folder_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  for (const ErrorPair& pair : kErrors) {
    if (pair.error == error) {
      return pair.result;
    }
  }
  return ERROR_GEN_FAILURE;
}

}  // namespace platform
