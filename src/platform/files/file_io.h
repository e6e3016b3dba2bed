// File handles and streams opened with OS/2 access and sharing modes. Sharing is held as
// open-file-description locks, so two copies of this program see each other's deny modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files/file_time.h"
#include "platform/system/result.h"

namespace platform {

// What the opener may do with the file.
enum class Access : std::uint8_t { read, write, read_write };

// What the opener lets others do meanwhile (values as OS/2 numbers them).
enum class Share : std::uint8_t {
  deny_read_write = 0x10,  // nobody else may open the file
  deny_write = 0x20,       // others may only read
  deny_read = 0x30,        // others may only write
  deny_none = 0x40,        // others may read and write
};

// How the open treats a missing or existing file. Without `create` a missing file is an error.
enum class OpenFlags : unsigned {
  none = 0,
  create = 1,     // create the file when it is missing
  truncate = 2,   // an existing file is emptied (only once the sharing check has passed)
  exclusive = 4,  // with create: fail with ERROR_FILE_EXISTS when the file exists
  append = 8,     // every write goes to the end
};
[[nodiscard]] constexpr OpenFlags operator|(OpenFlags a, OpenFlags b) {
  return static_cast<OpenFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
[[nodiscard]] constexpr bool has_flag(OpenFlags set, OpenFlags flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

enum class SeekFrom : std::uint8_t { begin, current, end };

// An open file; closes itself. Only regular files are opened: folders, FIFOs, sockets and devices
// give ERROR_ACCESS_DENIED without ever blocking.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Opens an OS/2 path. ERROR_SHARING_VIOLATION when another opener's deny mode excludes `access`
  // or `share` excludes another opener's access; ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
  // ERROR_ACCESS_DENIED, ERROR_FILE_EXISTS ... otherwise. `create_mode` is the new file's permission.
  [[nodiscard]] Result open(std::string_view os2_path, Access access, OpenFlags flags, Share share,
                            unsigned create_mode = 0666);
  // The same for a host path.
  [[nodiscard]] Result open_host(const std::string& host, Access access, OpenFlags flags, Share share,
                                 unsigned create_mode = 0666);

  [[nodiscard]] bool is_open() const { return fd_ >= 0; }
  [[nodiscard]] int handle() const { return fd_; }

  // Reads up to `size` bytes; `done` 0 at the end of the file.
  [[nodiscard]] Result read(void* buffer, std::size_t size, std::size_t& done);
  // Writes all `size` bytes unless an error (ERROR_DISK_FULL ...) stops it; `done` says how many went.
  [[nodiscard]] Result write(const void* buffer, std::size_t size, std::size_t& done);
  [[nodiscard]] Result seek(std::int64_t offset, SeekFrom from, std::uint64_t& position);
  [[nodiscard]] Result set_size(std::uint64_t size);
  [[nodiscard]] Result size(std::uint64_t& size) const;
  [[nodiscard]] Result get_time(FileTime& stamp) const;
  [[nodiscard]] Result set_time(FileTime stamp);
  // Closes the file; the result tells whether the last writes reached the disk.
  Result close();
  // Gives up the descriptor (with its sharing locks) to the caller, who must close it.
  [[nodiscard]] int release();

 private:
  int fd_ = -1;
  Access access_ = Access::read;
};

// A run-time stream that closes itself.
class Stream {
 public:
  Stream() = default;
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  Stream(Stream&& other) noexcept;
  Stream& operator=(Stream&& other) noexcept;

  [[nodiscard]] std::FILE* get() const { return file_; }
  [[nodiscard]] bool is_open() const { return file_ != nullptr; }
  // Closes the stream; ERROR_DISK_FULL or similar when buffered data could not be written.
  Result close();
  // Gives up the stream to the caller, who must close it with fclose.
  [[nodiscard]] std::FILE* release();

 private:
  friend Result open_stream(std::string_view, std::string_view, Share, Stream&);
  std::FILE* file_ = nullptr;
};

// The access and open flags of a run-time stream mode ("r", "rb", "w", "a", "r+", "w+b", "wx" ...;
// letters in either case). ERROR_INVALID_PARAMETER for anything else.
[[nodiscard]] Result parse_stream_mode(std::string_view mode, Access& access, OpenFlags& flags);

// Opens an OS/2 path as a stream with a sharing mode. Results as File::open.
[[nodiscard]] Result open_stream(std::string_view os2_path, std::string_view mode, Share share, Stream& out);

}  // namespace platform
