// New files through temporary files: creation beside the target, appends by copy_file_range or large
// reads and writes, the time stamp, and the rename into place.
#include "platform/files/new_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/files/drives.h"
#include "platform/system/exit_list.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

constexpr std::size_t kBufferBytes = 1U << 20;
constexpr std::uint64_t kPieceBytes = 8U << 20;  // between two progress calls

// Temporary files that exist right now, in fixed buffers so that the exit list can remove them from
// any thread or signal handler.
constexpr int kPendingSlots = 8;
struct PendingSlot {
  std::atomic<bool> used{false};
  std::atomic<bool> live{false};
  char path[PATH_MAX + 64];
};
std::array<PendingSlot, kPendingSlots> pending_slots;

void remove_pending_temporaries() {
  for (PendingSlot& slot : pending_slots) {
    if (slot.live.exchange(false)) {
      (void)::unlink(slot.path);
    }
  }
}

int claim_pending(const std::string& host) {
  static const bool registered = [] {
    exit_list_add(remove_pending_temporaries);
    return true;
  }();
  (void)registered;
  for (int i = 0; i < kPendingSlots; ++i) {
    PendingSlot& slot = pending_slots[static_cast<std::size_t>(i)];
    if (!slot.used.exchange(true)) {
      std::size_t length = std::min(host.size(), sizeof(slot.path) - 1);
      std::memcpy(slot.path, host.data(), length);
      slot.path[length] = '\0';
      slot.live.store(true);
      return i;
    }
  }
  return -1;  // more at once than the slots hold: this one is only removed by its owner
}

void release_pending(int index) {
  if (index >= 0) {
    PendingSlot& slot = pending_slots[static_cast<std::size_t>(index)];
    slot.live.store(false);
    slot.used.store(false);
  }
}

Result resolve(std::string_view os2_path, std::string& host) {
  Result result = host_path(os2_path, host);
  return result == ERROR_INVALID_NAME ? ERROR_FILE_NOT_FOUND : result;
}

void fill_identity(const struct stat& info, FileIdentity& out) {
  out.device = info.st_dev;
  out.inode = info.st_ino;
  out.size = static_cast<std::uint64_t>(info.st_size);
  out.mtime_seconds = info.st_mtim.tv_sec;
  out.mtime_nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
}

int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return done < 0 ? errno : ENOSPC;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return 0;
}

bool is_write_side(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

// Moves up to `length` bytes from `source` at `offset` to the end of `target`: copy_file_range while
// the kernel can copy between the two files, else through `buffer`. The bytes moved, 0 at the end of
// the source, or -1 with errno set and `read_side` telling whether reading failed.
ssize_t move_piece(int source, std::uint64_t offset, int target, std::uint64_t length, bool& kernel_copy,
                   std::unique_ptr<char[]>& buffer, bool& read_side) {
  while (kernel_copy) {
    auto from = static_cast<off_t>(offset);
    ssize_t done = ::copy_file_range(source, &from, target, nullptr, length, 0);
    if (done > 0) {
      return done;
    }
    if (done == 0) {
      // The end is only believed when a plain read finds it too: a file system whose read came back
      // short may report the end early here (FUSE takes a short read for it).
      kernel_copy = false;
      break;
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF) {
      read_side = !is_write_side(errno);
      return -1;
    }
    kernel_copy = false;  // not between these files: the rest goes through the buffer
  }
  if (!buffer) {
    buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  }
  std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferBytes));
  ssize_t got = 0;
  do {
    got = ::pread(source, buffer.get(), want, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    read_side = got < 0;
    return got;
  }
  int error = write_all(target, buffer.get(), static_cast<std::size_t>(got));
  if (error != 0) {
    errno = error;
    return -1;
  }
  return got;
}

}  // namespace

Result file_identity(const File& file, FileIdentity& out) {
  struct stat info {};
  if (!file.is_open() || ::fstat(file.handle(), &info) != 0) {
    return ERROR_INVALID_HANDLE;
  }
  fill_identity(info, out);
  return NO_ERROR;
}

Result path_identity(std::string_view os2_path, FileIdentity& out) {
  std::string host;
  Result result = resolve(os2_path, host);
  if (result != NO_ERROR) {
    return result;
  }
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    return result_of_errno(errno, host);
  }
  fill_identity(info, out);
  return NO_ERROR;
}

Result read_at(const File& file, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!file.is_open()) {
    return ERROR_INVALID_HANDLE;
  }
  auto* bytes = static_cast<char*>(buffer);
  while (done < size) {
    ssize_t got = ::pread(file.handle(), bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return result_of_errno(errno);
    }
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return NO_ERROR;
}

NewFile::~NewFile() {
  discard();
}

Result NewFile::create(std::string_view target_os2, unsigned mode) {
  discard();
  Result result = resolve(target_os2, target_);
  if (result != NO_ERROR) {
    return result;
  }
  static std::atomic<unsigned> counter{0};
  std::string folder = target_.substr(0, target_.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = folder + ".mv2-new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd_ >= 0) {
      pending_slot_ = claim_pending(temporary_);
      written_ = 0;
      has_time_ = false;
      return NO_ERROR;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  int error = errno;
  temporary_.clear();
  return result_of_errno(error, target_);
}

Result NewFile::write(const void* data, std::size_t size) {
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  int error = write_all(fd_, static_cast<const char*>(data), size);
  if (error != 0) {
    return result_of_errno(error);
  }
  written_ += size;
  return NO_ERROR;
}

Result NewFile::append_from(const File& source, std::uint64_t offset, std::uint64_t length,
                            std::uint64_t& appended, const AppendProgress& progress, bool& cancelled) {
  appended = 0;
  cancelled = false;
  read_failed_ = false;
  if (fd_ < 0 || !source.is_open()) {
    return ERROR_INVALID_HANDLE;
  }
  bool kernel_copy = true;
  std::unique_ptr<char[]> buffer;
  std::uint64_t piece_end = progress ? kPieceBytes : length;
  while (appended < length) {
    std::uint64_t want = std::min(length, piece_end) - appended;
    ssize_t done =
        move_piece(source.handle(), offset + appended, fd_, want, kernel_copy, buffer, read_failed_);
    if (done < 0) {
      return result_of_errno(errno);
    }
    if (done == 0) {
      break;  // the end of the source
    }
    appended += static_cast<std::uint64_t>(done);
    written_ += static_cast<std::uint64_t>(done);
    if (appended >= piece_end && appended < length) {
      piece_end += kPieceBytes;
      if (!progress(appended)) {
        cancelled = true;
        return NO_ERROR;
      }
    }
  }
  return NO_ERROR;
}

void NewFile::set_time(std::int64_t seconds, std::uint32_t nanoseconds) {
  has_time_ = true;
  seconds_ = seconds;
  nanoseconds_ = nanoseconds;
}

Result NewFile::commit(Replace replace) {
  if (fd_ < 0) {
    return ERROR_INVALID_HANDLE;
  }
  auto fail = [this](int error) {
    discard();
    return result_of_errno(error, target_);
  };
  if (has_time_) {
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(seconds_), static_cast<long>(nanoseconds_)}};
    if (::futimens(fd_, times) != 0) {
      return fail(errno);
    }
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    return fail(errno);
  }
  int renamed = replace == Replace::allow
                    ? ::rename(temporary_.c_str(), target_.c_str())
                    : ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  if (renamed != 0 && replace == Replace::refuse && (errno == EINVAL || errno == ENOSYS)) {
    // A file system without the no-replace rename: a hard link fails on an existing name as well.
    renamed = ::link(temporary_.c_str(), target_.c_str());
    if (renamed == 0) {
      (void)::unlink(temporary_.c_str());
    }
  }
  if (renamed != 0) {
    return errno == EEXIST ? (discard(), ERROR_FILE_EXISTS) : fail(errno);
  }
  release_pending(pending_slot_);
  pending_slot_ = -1;
  temporary_.clear();
  return NO_ERROR;
}

void NewFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    (void)::unlink(temporary_.c_str());
    temporary_.clear();
  }
  release_pending(pending_slot_);
  pending_slot_ = -1;
}

}  // namespace platform
