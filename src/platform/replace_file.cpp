// Writing a file whole through a temporary file and a rename.
#include "platform/replace_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/drives.h"
#include "platform/host_error.h"

namespace platform {
namespace {

constexpr int kTemporaryNames = 100;  // names tried before giving up (another writer may hold some)

// Creates a new temporary file beside `host`; its descriptor, or -1 with errno set.
int create_temporary(const std::string& host, unsigned mode, std::string& temporary) {
  for (int i = 0; i < kTemporaryNames; ++i) {
    temporary = host + ".~" + std::to_string(::getpid() % 100000) + "_" + std::to_string(i);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t done = ::write(fd, data.data(), data.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return -1;
    }
    data.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

}  // namespace

Result write_file_replacing(std::string_view os2_path, std::string_view data) {
  std::string host;
  Result result = host_path(os2_path, host);
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_PATH_NOT_FOUND : result;
  }
  unsigned mode = 0666;
  struct stat old {};
  if (::stat(host.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      return ERROR_ACCESS_DENIED;
    }
    mode = old.st_mode & 07777;
  }
  std::string temporary;
  int fd = create_temporary(host, mode, temporary);
  if (fd < 0) {
    return result_of_errno(errno, host);
  }
  if (mode != 0666) {
    (void)::fchmod(fd, mode);  // the umask applied at creation; a replaced file keeps its bits
  }
  int failed = write_all(fd, data);
  int error = errno;
  if (::close(fd) != 0 && failed == 0) {
    failed = -1;
    error = errno;
  }
  if (failed == 0 && ::rename(temporary.c_str(), host.c_str()) != 0) {
    failed = -1;
    error = errno;
  }
  if (failed != 0) {
    (void)::unlink(temporary.c_str());
    return result_of_errno(error, host);
  }
  return NO_ERROR;
}

}  // namespace platform
