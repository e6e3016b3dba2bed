// File handles and streams opened with OS/2 access and sharing modes.
//
// Sharing: every opener takes shared open-file-description locks on marker bytes far beyond any real
// data: one for each access it has and one for each access it denies. A new opener first takes its own
// markers and then looks for an opposing marker held by another description (its access against their
// deny, its deny against their access). Two openers racing each other can both fail, never both pass.
#include "platform/files/file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/files/drives.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

constexpr off_t kMarkerBase = 0x7FFFFFFF00000000LL;
enum Marker : off_t { kReading = 0, kWriting = 1, kDenyingRead = 2, kDenyingWrite = 3 };

bool take_marker(int fd, Marker marker) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkerBase + marker;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool marker_held_elsewhere(int fd, Marker marker) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkerBase + marker;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Takes the markers of this opener and checks the others'. `lockable` is false when the descriptor
// cannot hold read locks (a write-only open of an unreadable file): the check still runs.
Result claim_sharing(int fd, Access access, Share share, bool lockable) {
  bool reads = access != Access::write;
  bool writes = access != Access::read;
  bool denies_read = share == Share::deny_read_write || share == Share::deny_read;
  bool denies_write = share == Share::deny_read_write || share == Share::deny_write;
  const std::pair<bool, Marker> own[] = {
      {reads, kReading}, {writes, kWriting}, {denies_read, kDenyingRead}, {denies_write, kDenyingWrite}};
  for (auto [wanted, marker] : own) {
    if (wanted && lockable) {
      (void)take_marker(
          fd, marker);  // shared markers never conflict; a file system without locks just lets it pass
    }
  }
  const std::pair<bool, Marker> opposing[] = {
      {reads, kDenyingRead}, {writes, kDenyingWrite}, {denies_read, kReading}, {denies_write, kWriting}};
  for (auto [wanted, marker] : opposing) {
    if (wanted && marker_held_elsewhere(fd, marker)) {
      return ERROR_SHARING_VIOLATION;
    }
  }
  return NO_ERROR;
}

bool is_regular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

File::~File() {
  (void)close();
}

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), access_(other.access_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    (void)close();
    fd_ = std::exchange(other.fd_, -1);
    access_ = other.access_;
  }
  return *this;
}

Result File::open(std::string_view os2_path, Access access, OpenFlags flags, Share share,
                  unsigned create_mode) {
  std::string host;
  Result result = host_path(os2_path, host);
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_FILE_NOT_FOUND : result;
  }
  return open_host(host, access, flags, share, create_mode);
}

Result File::open_host(const std::string& host, Access access, OpenFlags flags, Share share,
                       unsigned create_mode) {
  (void)close();
  struct stat info {};
  if (::stat(host.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return ERROR_ACCESS_DENIED;  // folders, FIFOs, sockets and devices are never opened
  }
  int open_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  open_flags |= has_flag(flags, OpenFlags::create) ? O_CREAT : 0;
  open_flags |= has_flag(flags, OpenFlags::create) && has_flag(flags, OpenFlags::exclusive) ? O_EXCL : 0;
  open_flags |= has_flag(flags, OpenFlags::append) ? O_APPEND : 0;
  // Read locks need a readable descriptor, so a write-only open reads too where the file allows it.
  int fd = ::open(host.c_str(), open_flags | (access == Access::read ? O_RDONLY : O_RDWR), create_mode);
  bool lockable = true;
  if (fd < 0 && errno == EACCES && access == Access::write) {
    fd = ::open(host.c_str(), open_flags | O_WRONLY, create_mode);
    lockable = false;
  }
  if (fd < 0) {
    return result_of_errno(errno, host);
  }
  File opened;
  opened.fd_ = fd;
  opened.access_ = access;
  if (!is_regular(fd)) {
    return ERROR_ACCESS_DENIED;
  }
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Result result = claim_sharing(fd, access, share, lockable);
  if (result == NO_ERROR && has_flag(flags, OpenFlags::truncate) && access != Access::read &&
      ::ftruncate(fd, 0) != 0) {
    result = result_of_errno(errno, host);
  }
  if (result == NO_ERROR) {
    *this = std::move(opened);
  }
  return result;
}

Result File::read(void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  if (access_ == Access::write) {
    return ERROR_ACCESS_DENIED;
  }
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    return result_of_errno(errno);
  }
  done = static_cast<std::size_t>(got);
  return NO_ERROR;
}

Result File::write(const void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  if (access_ == Access::read) {
    return ERROR_ACCESS_DENIED;
  }
  const char* bytes = static_cast<const char*>(buffer);
  while (done < size) {
    ssize_t put = ::write(fd_, bytes + done, size - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return put < 0 ? result_of_errno(errno) : ERROR_DISK_FULL;
    }
    done += static_cast<std::size_t>(put);
  }
  return NO_ERROR;
}

Result File::seek(std::int64_t offset, SeekFrom from, std::uint64_t& position) {
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  off_t reached = ::lseek(fd_, static_cast<off_t>(offset), kWhence[static_cast<int>(from)]);
  if (reached < 0) {
    return errno == EINVAL ? ERROR_NEGATIVE_SEEK : result_of_errno(errno);
  }
  position = static_cast<std::uint64_t>(reached);
  return NO_ERROR;
}

Result File::set_size(std::uint64_t size) {
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  if (access_ == Access::read) {
    return ERROR_ACCESS_DENIED;
  }
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? NO_ERROR : result_of_errno(errno);
}

Result File::size(std::uint64_t& size) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    return ERROR_INVALID_HANDLE;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return NO_ERROR;
}

Result File::get_time(FileTime& stamp) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    return ERROR_INVALID_HANDLE;
  }
  stamp = pack_file_time(info.st_mtim.tv_sec);
  return NO_ERROR;
}

Result File::set_time(FileTime stamp) {
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  std::int64_t seconds = 0;
  Result result = unpack_file_time(stamp, seconds);
  if (result != NO_ERROR) {
    return result;
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return ::futimens(fd_, times) == 0 ? NO_ERROR : result_of_errno(errno);
}

Result File::close() {
  if (fd_ < 0) {
    return NO_ERROR;
  }
  int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 || errno == EINTR ? NO_ERROR : result_of_errno(errno);
}

int File::release() {
  return std::exchange(fd_, -1);
}

}  // namespace platform
