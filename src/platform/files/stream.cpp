// Run-time streams over files opened with a sharing mode.
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <utility>

#include "platform/files/file_io.h"
#include "platform/system/host_error.h"

namespace platform {

// Gives C streams to files opened by OS/2 path with a sharing mode. open_stream() parses the mode
// text, opens a File with the resulting access and flags, and passes its descriptor to fdopen,
// after which the Stream owns the result. Moving, closing and releasing each clear the held
// pointer, so the Stream does not close the same FILE twice.
Stream::~Stream() {
  (void)close();
}

Stream::Stream(Stream&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

Stream& Stream::operator=(Stream&& other) noexcept {
  // Without this test, a self-move would close the stream it is meant to keep.
  if (this != &other) {
    (void)close();
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

Result Stream::close() {
  if (file_ == nullptr) {
    return NO_ERROR;
  }
  // The pointer is cleared first because the FILE is gone even when fclose fails. Buffered bytes
  // are written here, so a write error may show up only in this result.
  return std::fclose(std::exchange(file_, nullptr)) == 0 ? NO_ERROR : result_of_errno(errno);
}

std::FILE* Stream::release() {
  return std::exchange(file_, nullptr);
}

Result parse_stream_mode(std::string_view mode, Access& access, OpenFlags& flags) {
  if (mode.empty()) {
    return ERROR_INVALID_PARAMETER;
  }
  bool plus = false;
  bool exclusive = false;
  // The letters after the first may come in any order: "r+b" and "rb+" mean the same, and b and t
  // change nothing.
  for (char c : mode.substr(1)) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == '+') {
      plus = true;
    } else if (lower == 'x') {
      exclusive = true;
    } else if (lower != 'b' && lower != 't') {
      return ERROR_INVALID_PARAMETER;
    }
  }
  switch (std::tolower(static_cast<unsigned char>(mode.front()))) {
    case 'r':
      access = plus ? Access::read_write : Access::read;
      flags = OpenFlags::none;
      // The outputs are already set when this fails, so callers must go by the result.
      return exclusive ? ERROR_INVALID_PARAMETER : NO_ERROR;
    case 'w':
      access = plus ? Access::read_write : Access::write;
      flags = OpenFlags::create | OpenFlags::truncate | (exclusive ? OpenFlags::exclusive : OpenFlags::none);
      return NO_ERROR;
    case 'a':
      access = plus ? Access::read_write : Access::write;
      flags = OpenFlags::create | OpenFlags::append;
      return exclusive ? ERROR_INVALID_PARAMETER : NO_ERROR;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

Result open_stream(std::string_view os2_path, std::string_view mode, Share share, Stream& out) {
  (void)out.close();
  Access access = Access::read;
  OpenFlags flags = OpenFlags::none;
  Result result = parse_stream_mode(mode, access, flags);
  if (result != NO_ERROR) {
    return result;
  }
  File file;
  result = file.open(os2_path, access, flags, share);
  if (result != NO_ERROR) {
    return result;
  }
  // Indexed by the number of the Access value, so read, write and read_write must stay 0, 1 and 2.
  // A "w+" becomes "r+" here, as the open above has already dealt with creating and truncating.
  constexpr const char* kModes[] = {"r", "w", "r+"};
  const char* stream_mode = has_flag(flags, OpenFlags::append) ? (access == Access::read_write ? "a+" : "a")
                                                               : kModes[static_cast<int>(access)];
  // From here the descriptor is this function's to close until fdopen takes it over.
  int fd = file.release();
  out.file_ = ::fdopen(fd, stream_mode);
  if (out.file_ == nullptr) {
    // Saved first, since close may change errno.
    int error = errno;
    ::close(fd);
    return result_of_errno(error);
  }
  return NO_ERROR;
}

}  // namespace platform
