// The safe replacement of a file: temporary file, flush to disk, rename over the old name.
#include "platform/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/drives.h"
#include "platform/host_error.h"

namespace platform {
namespace {

constexpr int kNameAttempts = 100;

// The file a write to `host` really changes: a link is followed to its target.
std::string write_target(const std::string& host) {
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return host;
  }
  char resolved[PATH_MAX];
  return ::realpath(host.c_str(), resolved) != nullptr ? std::string(resolved) : host;
}

// Creates a new temporary file beside `target`; its name goes to `temp`. -1 with errno on failure.
int create_temporary(const std::string& target, std::string& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temp = target + ".mv2-" + std::to_string(random() % 1000000000U);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

int write_all(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t put = ::write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      if (put == 0) {
        errno = ENOSPC;
      }
      return -1;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

// Writes, keeps the old permissions, flushes and closes; the descriptor is closed in every case.
int fill_temporary(int fd, const std::string& target, const void* data, std::size_t size) {
  struct stat old {};
  bool ok = write_all(fd, data, size) == 0;
  ok = ok && (::stat(target.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0);
  ok = ok && ::fsync(fd) == 0;
  int saved = errno;
  bool closed = ::close(fd) == 0;
  if (ok && !closed) {
    return -1;
  }
  errno = saved;
  return ok ? 0 : -1;
}

}  // namespace

Result replace_file(std::string_view os2_path, const void* data, std::size_t size) {
  std::string host;
  Result result = host_path(os2_path, host);
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_PATH_NOT_FOUND : result;
  }
  std::string target = write_target(host);
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return ERROR_ACCESS_DENIED;  // a folder, FIFO or device is never replaced
  }
  std::string temp;
  int fd = create_temporary(target, temp);
  if (fd < 0) {
    return result_of_errno(errno, target);
  }
  if (fill_temporary(fd, target, data, size) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
    int error = errno;
    (void)::unlink(temp.c_str());
    return result_of_errno(error, target);
  }
  return NO_ERROR;
}

}  // namespace platform
