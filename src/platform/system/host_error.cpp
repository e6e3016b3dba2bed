// Host error numbers as the OS/2 result codes that the platform services return.
#include "platform/system/host_error.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/system/error_text.h"

namespace platform {
namespace {

// Turns errno values into result codes through one table, and results back into the host's words
// for messages. result_of_errno notes the error with its result per thread, and result_text uses
// that note while the asked result matches it. Otherwise the wording comes from the fixed texts,
// ENOENT or the table read backwards. host_error_as relabels the note and forget_host_error
// empties it.
struct ErrorPair {
  int error;
  Result result;
};

// Order matters where errors share a result: with nothing remembered, ERROR_ACCESS_DENIED is
// worded as EACCES, not EPERM. ENOENT is absent because its result depends on the path.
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

// The last host error turned into a result on this thread, for result_text.
thread_local int last_error = 0;
thread_local Result last_result = NO_ERROR;

// Texts of results that no host error gives.
struct ResultText {
  Result result;
  const char* text;
};
constexpr ResultText kOwnTexts[] = {
    {ERROR_INVALID_DRIVE, "No such drive"}, {ERROR_NOT_READY, "Drive not ready"},
    {ERROR_INVALID_NAME, "Invalid name"},   {ERROR_CURRENT_DIRECTORY, "It is the current directory"},
    {ERROR_NO_MORE_FILES, "No more files"},
};

Result remembered(int error, Result result) {
  last_error = error;
  last_result = result;
  return result;
}

}  // namespace

std::string result_text(Result result) {
  if (result == NO_ERROR) {
    return {};
  }
  if (result == ERROR_FILENAME_EXCED_RANGE) {
    // The host's limit for a name and the program's for a whole path are both 255.
    return std::string(std::strerror(ENAMETOOLONG)) + " (at most 255 characters)";
  }
  // host_error_as can set last_result while no error is remembered; the zero test then keeps
  // strerror(0) out of the message.
  if (result == last_result && last_error != 0) {
    return std::strerror(last_error);
  }
  for (const ResultText& own : kOwnTexts) {
    if (own.result == result) {
      return own.text;
    }
  }
  // Tested before the table, where ENOTDIR would otherwise word ERROR_PATH_NOT_FOUND.
  if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND) {
    return std::strerror(ENOENT);
  }
  for (const ErrorPair& pair : kErrors) {
    if (pair.result == result) {
      return std::strerror(pair.error);  // the first host error that stands for it
    }
  }
  return "Error " + std::to_string(result);
}

Result result_of_errno(int error, const std::string& host_path) {
  return remembered(error, result_of_errno_only(error, host_path));
}

void forget_host_error() {
  last_error = 0;
  last_result = NO_ERROR;
}

Result host_error_as(Result result) {
  // last_error stays, so an EEXIST relabelled as ERROR_ACCESS_DENIED is still worded as EEXIST.
  last_result = result;
  return result;
}

Result result_of_errno_only(int error, const std::string& host_path) {
  if (error == ENOENT) {
    std::size_t cut = host_path.rfind('/');
    if (cut == std::string::npos) {
      return ERROR_FILE_NOT_FOUND;
    }
    // "/a/b" checks "/a"; for "/b" the cut is 0 and substr would give an empty path, which stat
    // rejects, so the root is named outright.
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
