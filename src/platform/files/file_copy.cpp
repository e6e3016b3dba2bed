// Copying one file: copy_file_range in pieces that grow while they are quick, large reads and writes
// where the kernel cannot copy between the two files, a temporary file renamed into place.
#include "platform/files/file_copy.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files/drives.h"
#include "platform/system/exit_list.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

constexpr std::uint64_t kFirstPiece = 128U << 10;
constexpr std::uint64_t kSmallestPiece = 64U << 10;
constexpr std::size_t kBufferBytes = 1U << 20;
constexpr std::int64_t kQuickNs = 8'000'000;  // a piece faster than this lets the next one double
constexpr std::int64_t kSlowNs = 40'000'000;  // a piece slower than this halves the next one

// The temporary file of the copy that runs now, kept in a fixed buffer so that the exit list can
// remove it from any thread or signal handler.
char pending_path[PATH_MAX + 64];
std::atomic<bool> pending{false};

void remove_pending_temporary() {
  if (pending.exchange(false)) {
    (void)::unlink(pending_path);
  }
}

// Registers the clean-up once and marks `host` as the pending temporary file for its lifetime.
class PendingTemporary {
 public:
  explicit PendingTemporary(const std::string& host) {
    static const bool registered = [] {
      exit_list_add(remove_pending_temporary);
      return true;
    }();
    (void)registered;
    std::size_t length = std::min(host.size(), sizeof(pending_path) - 1);
    std::memcpy(pending_path, host.data(), length);
    pending_path[length] = '\0';
    pending.store(true);
  }
  ~PendingTemporary() { pending.store(false); }
  PendingTemporary(const PendingTemporary&) = delete;
  PendingTemporary& operator=(const PendingTemporary&) = delete;
};

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) {
        ::close(fd_);
      }
      fd_ = other.release();
    }
    return *this;
  }
  [[nodiscard]] int get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; the close's own result (a delayed write error shows here).
  int close() {
    if (fd_ < 0) {
      return 0;
    }
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::int64_t now_ns() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool is_write_side(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

Result resolve(std::string_view os2_path, std::string& host) {
  Result result = host_path(os2_path, host);
  return result == ERROR_INVALID_NAME ? ERROR_FILE_NOT_FOUND : result;
}

// Where a target that is a link gets written: the file it points to (a broken link is replaced).
std::string written_target(const std::string& host) {
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return host;
  }
  char real[PATH_MAX];
  return ::realpath(host.c_str(), real) != nullptr ? std::string(real) : host;
}

// Creates the temporary file in the folder of `target` with `mode` (less the umask).
int create_temporary(const std::string& target, unsigned mode, std::string& temporary) {
  static std::atomic<unsigned> counter{0};
  std::string folder = target.substr(0, target.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    static const std::string process = std::to_string(::getpid());
    temporary = folder + ".mv2-copy-" + process + "-" + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Writes all of `size` bytes; the errno of a failure, else 0.
int write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return 0;
}

// The data copy between two open files. Returns NO_ERROR, or the failure with its stage.
class DataCopy {
 public:
  DataCopy(int source, int target, std::uint64_t size, const CopyProgress& progress)
      : source_(source), target_(target), size_(size), progress_(progress) {}

  Result run(CopyStage& stage);

 private:
  // One piece: bytes moved (0 at the end of the file) or -1 with errno set and `side` named.
  ssize_t piece(std::uint64_t length, CopyStage& side);

  int source_;
  int target_;
  std::uint64_t size_;
  const CopyProgress& progress_;
  bool kernel_copy_ = true;
  std::unique_ptr<char[]> buffer_;
  std::uint64_t copied_ = 0;
};

ssize_t DataCopy::piece(std::uint64_t length, CopyStage& side) {
  while (kernel_copy_) {
    ssize_t done = ::copy_file_range(source_, nullptr, target_, nullptr, length, 0);
    // An end before the listed size is only believed when a plain read finds it too: a file system
    // whose read came back short may report the end early here (FUSE takes a short read for it).
    if (done > 0 || (done == 0 && copied_ >= size_)) {
      return done;
    }
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done < 0 && copied_ > 0) {
      side = is_write_side(errno) ? CopyStage::write : CopyStage::read;
      return -1;
    }
    // Not between these files (another file system kind, a file system that reports nothing, an
    // early end): the rest goes through the buffer.
    kernel_copy_ = false;
  }
  if (!buffer_) {
    buffer_ = std::make_unique<char[]>(kBufferBytes);
  }
  std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, kBufferBytes));
  ssize_t done = 0;
  do {
    done = ::read(source_, buffer_.get(), want);
  } while (done < 0 && errno == EINTR);
  if (done < 0) {
    side = CopyStage::read;
    return -1;
  }
  int error = write_all(target_, buffer_.get(), static_cast<std::size_t>(done));
  if (error != 0) {
    errno = error;
    side = CopyStage::write;
    return -1;
  }
  return done;
}

Result DataCopy::run(CopyStage& stage) {
  std::uint64_t length = kFirstPiece;
  for (;;) {
    std::int64_t start = now_ns();
    CopyStage side = CopyStage::none;
    ssize_t done = piece(length, side);
    if (done < 0) {
      stage = side;
      return result_of_errno(errno);
    }
    if (done == 0) {
      return NO_ERROR;  // the end of the file, however large it was listed
    }
    copied_ += static_cast<std::uint64_t>(done);
    std::int64_t spent = now_ns() - start;
    if (spent < kQuickNs && length < COPY_PIECE_MAX) {
      length *= 2;
    } else if (spent > kSlowNs && length > kSmallestPiece) {
      length /= 2;
    }
    if (progress_ && !progress_(copied_)) {
      stage = CopyStage::cancelled;
      return NO_ERROR;
    }
  }
}

}  // namespace

Result path_facts(std::string_view os2_path, PathFacts& out) {
  out = PathFacts{};
  std::string host;
  Result result = resolve(os2_path, host);
  if (result != NO_ERROR) {
    return result;
  }
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0) {
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : result_of_errno(errno, host);
  }
  out.exists = true;
  out.link = S_ISLNK(info.st_mode);
  if (out.link && ::stat(host.c_str(), &info) != 0) {
    return NO_ERROR;  // a broken link: it exists, but is neither file nor folder
  }
  out.directory = S_ISDIR(info.st_mode);
  out.regular = S_ISREG(info.st_mode);
  out.size = out.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
  out.device = info.st_dev;
  out.inode = info.st_ino;
  out.mtime_seconds = info.st_mtim.tv_sec;
  out.mtime_nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
  out.mode = info.st_mode & 07777;
  return NO_ERROR;
}

Result folder_free_bytes(std::string_view os2_folder, std::uint64_t& free_bytes) {
  free_bytes = 0;
  std::string host;
  Result result = resolve(os2_folder, host);
  if (result != NO_ERROR) {
    return result;
  }
  struct statvfs figures {};
  if (::statvfs(host.c_str(), &figures) != 0) {
    return result_of_errno(errno, host);
  }
  std::uint64_t unit = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;
  free_bytes = static_cast<std::uint64_t>(figures.f_bavail) * unit;
  return NO_ERROR;
}

Result copy_link(std::string_view source_os2, std::string_view target_os2) {
  std::string source;
  std::string target;
  Result result = resolve(source_os2, source);
  if (result == NO_ERROR) {
    result = resolve(target_os2, target);
  }
  if (result != NO_ERROR) {
    return result;
  }
  std::string text(PATH_MAX, '\0');
  ssize_t length = ::readlink(source.c_str(), text.data(), text.size());
  if (length < 0) {
    return result_of_errno(errno, source);
  }
  text.resize(static_cast<std::size_t>(length));
  static std::atomic<unsigned> counter{0};
  std::string temporary = target.substr(0, target.rfind('/') + 1) + ".mv2-link-" +
                          std::to_string(::getpid()) + "-" + std::to_string(counter++);
  if (::symlink(text.c_str(), temporary.c_str()) != 0) {
    return result_of_errno(errno, target);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    (void)::unlink(temporary.c_str());
    return result_of_errno(error, target);
  }
  return NO_ERROR;
}

std::string copy_temporary_path() {
  return pending.load() ? std::string(pending_path) : std::string();
}

namespace {

// Writes the copy over the existing target itself.
Result copy_in_place(int source_fd, const struct stat& info, const std::string& target,
                     const CopyProgress& progress, CopyStage& stage) {
  stage = CopyStage::target;
  int target_fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (target_fd < 0) {
    return result_of_errno(errno, target);
  }
  Fd written(target_fd);
  stage = CopyStage::none;
  DataCopy copy(source_fd, target_fd, static_cast<std::uint64_t>(info.st_size), progress);
  Result result = copy.run(stage);
  if (result != NO_ERROR || stage == CopyStage::cancelled) {
    return result;
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  if (::futimens(target_fd, times) != 0 || written.close() != 0) {
    stage = CopyStage::write;
    return result_of_errno(errno);
  }
  return NO_ERROR;
}

// Writes the copy into a temporary file beside the target and renames it into place.
Result copy_through_temporary(int source_fd, const struct stat& info, const std::string& target,
                              const CopyProgress& progress, CopyStage& stage, bool target_absent) {
  stage = CopyStage::target;
  struct stat existing {};
  bool replaces = !target_absent && ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  std::string temporary;
  int target_fd = create_temporary(target, info.st_mode & 0777, temporary);
  if (target_fd < 0) {
    return result_of_errno(errno, target);
  }
  Fd written(target_fd);
  PendingTemporary pending_file(temporary);
  auto fail = [&](Result failure, CopyStage where) {
    (void)written.close();
    (void)::unlink(temporary.c_str());
    stage = where;
    return failure;
  };
  stage = CopyStage::none;
  DataCopy copy(source_fd, target_fd, static_cast<std::uint64_t>(info.st_size), progress);
  Result result = copy.run(stage);
  if (result != NO_ERROR || stage == CopyStage::cancelled) {
    return fail(result, stage);
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  if (::futimens(target_fd, times) != 0 || (replaces && ::fchmod(target_fd, existing.st_mode & 07777) != 0)) {
    return fail(result_of_errno(errno), CopyStage::write);
  }
  if (written.close() != 0) {
    return fail(result_of_errno(errno), CopyStage::write);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    return fail(result_of_errno(errno, target), CopyStage::target);
  }
  return NO_ERROR;
}

// True when an open file can be linked in under a name through /proc/self/fd (checked once).
bool can_link_open_files() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Makes the open unnamed file `fd` visible as `target`: through the descriptor itself where the host
// allows it, else through its /proc name.
int link_unnamed(int fd, const std::string& target) {
  if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) {
    return 0;
  }
  if (errno != EPERM && errno != ENOENT && errno != EINVAL) {
    return -1;
  }
  char link_path[64];
  std::snprintf(link_path, sizeof link_path, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, link_path, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
}

// Writes the copy into an unnamed file in the folder of `target`; `fd` receives it. False in `tried`
// when the file system has no unnamed files.
Result write_unnamed(int source_fd, const struct stat& info, const std::string& target,
                     const CopyProgress& progress, CopyStage& stage, bool& tried, Fd& written) {
  tried = false;
  stage = CopyStage::target;
  std::string folder = target.substr(0, std::max<std::size_t>(target.rfind('/'), 1));
  int target_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, info.st_mode & 0777);
  if (target_fd < 0) {
    int error = errno;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
      return NO_ERROR;
    }
    tried = true;
    return result_of_errno(error, target);
  }
  tried = true;
  written = Fd(target_fd);
  stage = CopyStage::none;
  DataCopy copy(source_fd, target_fd, static_cast<std::uint64_t>(info.st_size), progress);
  Result result = copy.run(stage);
  if (result != NO_ERROR || stage == CopyStage::cancelled) {
    return result;
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  if (::futimens(target_fd, times) != 0) {
    stage = CopyStage::write;
    return result_of_errno(errno);
  }
  return NO_ERROR;
}

// Links the written unnamed file in under its name and closes it.
Result link_and_close(Fd& written, const std::string& target, CopyStage& stage) {
  if (link_unnamed(written.get(), target) != 0) {
    stage = CopyStage::target;
    return result_of_errno(errno, target);
  }
  if (written.close() != 0) {
    int error = errno;
    (void)::unlink(target.c_str());
    stage = CopyStage::write;
    return result_of_errno(error);
  }
  return NO_ERROR;
}

// A target that does not exist yet is written as an unnamed file in its folder and linked in under its
// name only when the copy is whole: nothing partial is ever visible under the name, and a program
// killed meanwhile leaves nothing behind. False in `tried` when the file system has no unnamed files
// (the caller then takes a named temporary file).
Result copy_into_unnamed(int source_fd, const struct stat& info, const std::string& target,
                         const CopyProgress& progress, CopyStage& stage, bool& tried) {
  Fd written;
  Result result = write_unnamed(source_fd, info, target, progress, stage, tried, written);
  if (!tried || result != NO_ERROR || stage != CopyStage::none) {
    return result;
  }
  return link_and_close(written, target, stage);
}

// Opens the regular file to copy; stage source with the failure.
Result open_source(std::string_view source_os2, Fd& source, struct stat& info) {
  std::string source_host;
  Result result = resolve(source_os2, source_host);
  if (result != NO_ERROR) {
    return result;
  }
  int source_fd = ::open(source_host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (source_fd < 0) {
    return result_of_errno(errno, source_host);
  }
  source = Fd(source_fd);
  if (::fstat(source_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return ERROR_ACCESS_DENIED;  // folders, FIFOs, sockets and devices are never read
  }
  // O_NONBLOCK only kept the open from waiting on a FIFO or device; it does nothing to a regular file.
  return NO_ERROR;
}

// Opens the source for reading and finds the target's host path, noting in `stage` which end failed.
Result open_copy_ends(std::string_view source_os2, std::string_view target_os2, CopyStage& stage, Fd& source,
                      struct stat& info, std::string& target_host) {
  stage = CopyStage::source;
  Result result = open_source(source_os2, source, info);
  if (result != NO_ERROR) {
    return result;
  }
  stage = CopyStage::target;
  return resolve(target_os2, target_host);
}

}  // namespace

Result copy_file_data(std::string_view source_os2, std::string_view target_os2, const CopyProgress& progress,
                      CopyStage& stage, CopyWrite write, bool target_absent) {
  Fd source;
  struct stat info {};
  std::string target_host;
  Result result = open_copy_ends(source_os2, target_os2, stage, source, info, target_host);
  if (result != NO_ERROR) {
    return result;
  }
  std::string target = target_absent ? target_host : written_target(target_host);
  if (target_absent && write == CopyWrite::through_temporary && can_link_open_files()) {
    bool tried = false;
    result = copy_into_unnamed(source.get(), info, target, progress, stage, tried);
    if (tried) {
      return result;
    }
  }
  return write == CopyWrite::in_place
             ? copy_in_place(source.get(), info, target, progress, stage)
             : copy_through_temporary(source.get(), info, target, progress, stage, target_absent);
}

StagedCopy::~StagedCopy() {
  drop();
}

StagedCopy::StagedCopy(StagedCopy&& other) noexcept : fd_(other.fd_), target_(std::move(other.target_)) {
  other.fd_ = -1;
}

StagedCopy& StagedCopy::operator=(StagedCopy&& other) noexcept {
  if (this != &other) {
    drop();
    fd_ = other.fd_;
    target_ = std::move(other.target_);
    other.fd_ = -1;
  }
  return *this;
}

void StagedCopy::drop() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

Result StagedCopy::commit(CopyStage& stage) {
  stage = CopyStage::none;
  Fd written(fd_);
  fd_ = -1;
  return link_and_close(written, target_, stage);
}

Result stage_copy(std::string_view source_os2, std::string_view target_os2, const CopyProgress& progress,
                  CopyStage& stage, StagedCopy& out) {
  out.drop();
  Fd source;
  struct stat info {};
  std::string target;
  Result result = open_copy_ends(source_os2, target_os2, stage, source, info, target);
  if (result != NO_ERROR) {
    return result;
  }
  if (!can_link_open_files()) {
    stage = CopyStage::none;
    return ERROR_NOT_SUPPORTED;
  }
  bool tried = false;
  Fd written;
  result = write_unnamed(source.get(), info, target, progress, stage, tried, written);
  if (!tried) {
    stage = CopyStage::none;
    return ERROR_NOT_SUPPORTED;
  }
  if (result == NO_ERROR && stage == CopyStage::none) {
    out.fd_ = written.release();
    out.target_ = std::move(target);
  }
  return result;
}

}  // namespace platform
