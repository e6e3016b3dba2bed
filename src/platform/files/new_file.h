// A file written through a temporary file in its folder and put in place only when every byte, the
// time stamp and the close succeeded; until then the target is untouched, and a failure, a cancel or
// SIGTERM / SIGHUP (the exit list) removes the temporary file. Data can be appended from a range of
// an open file with the fastest copy the kernel offers (copy_file_range, else large reads and writes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_io.h"
#include "platform/system/result.h"

namespace platform {

// Who a file is and when it was last written, read from an open file or a path (links followed).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtime_seconds = 0;
  std::uint32_t mtime_nanoseconds = 0;
};
[[nodiscard]] Result file_identity(const File& file, FileIdentity& out);
[[nodiscard]] Result path_identity(std::string_view os2_path, FileIdentity& out);
[[nodiscard]] inline bool same_identity(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Reads up to `size` bytes from `offset` without moving the file position; stops early only at the
// end of the file (a short read is not the end).
[[nodiscard]] Result read_at(const File& file, std::uint64_t offset, void* buffer, std::size_t size,
                             std::size_t& done);

// Whether committing may replace an existing file of the target's name.
enum class Replace : std::uint8_t { allow, refuse };

// Called with the bytes appended so far by the running append; returns false to cancel it.
using AppendProgress = std::function<bool(std::uint64_t appended)>;

class NewFile {
 public:
  NewFile() = default;
  ~NewFile();  // removes the temporary file unless committed
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates the temporary file beside `target_os2` (a new file gets `mode` less the umask).
  // ERROR_PATH_NOT_FOUND when the folder does not exist, ERROR_ACCESS_DENIED ...
  [[nodiscard]] Result create(std::string_view target_os2, unsigned mode = 0666);

  // Appends all `size` bytes. ERROR_DISK_FULL when the disk (or the quota) has no room.
  [[nodiscard]] Result write(const void* data, std::size_t size);

  // Appends `length` bytes of `source` from `offset`, fewer when the source ends first; `appended`
  // says how many went. With `progress` the bytes go in pieces of at most a few megabytes and the
  // progress call after each may cancel (the result is then NO_ERROR and `cancelled` true).
  [[nodiscard]] Result append_from(const File& source, std::uint64_t offset, std::uint64_t length,
                                   std::uint64_t& appended, const AppendProgress& progress, bool& cancelled);

  // True when the last append failed reading the source (else writing failed).
  [[nodiscard]] bool read_failed() const { return read_failed_; }

  // The last-write time the file gets when it is committed.
  void set_time(std::int64_t seconds, std::uint32_t nanoseconds);

  // Closes the file and renames it to the target. With Replace::refuse an existing target is kept
  // and ERROR_FILE_EXISTS returned. A failure removes the temporary file.
  [[nodiscard]] Result commit(Replace replace);

  // Removes the temporary file now.
  void discard();

  [[nodiscard]] std::uint64_t size() const { return written_; }
  // The host path of the temporary file ("" when none is open), for tests.
  [[nodiscard]] const std::string& temporary_path() const { return temporary_; }

 private:
  int fd_ = -1;
  std::string target_;     // host path
  std::string temporary_;  // host path
  std::uint64_t written_ = 0;
  bool has_time_ = false;
  std::int64_t seconds_ = 0;
  std::uint32_t nanoseconds_ = 0;
  int pending_slot_ = -1;
  bool read_failed_ = false;
};

}  // namespace platform
