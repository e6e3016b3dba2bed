// Setting attributes: read-only is the owner's write permission, hidden, system and archive live in
// the extended attribute user.DOSATTRIB ("0x%x", as Samba writes it) where the file system has one.
#include <errno.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <string>

#include "platform/files/drives.h"
#include "platform/files/file_ops.h"
#include "platform/files/host_attributes.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

// Writes (or, for the default bits, removes) the stored bits. NO_ERROR also when the file system
// keeps no extended attributes: the toggle then simply does not show.
Result store_bits(const std::string& host, int stored_now, std::uint8_t wanted, std::uint8_t default_bits) {
  int done = 0;
  if (wanted == default_bits) {
    if (stored_now < 0) {
      return NO_ERROR;
    }
    done = ::removexattr(host.c_str(), DOS_ATTRIBUTE_NAME);
    if (done != 0 && errno == ENODATA) {
      return NO_ERROR;
    }
  } else {
    char text[16];
    int length = std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(wanted));
    done = ::setxattr(host.c_str(), DOS_ATTRIBUTE_NAME, text, static_cast<std::size_t>(length), 0);
  }
  if (done == 0 || errno == ENOTSUP) {
    return NO_ERROR;
  }
  return result_of_errno(errno, host);
}

}  // namespace

Result set_attributes(std::string_view path, std::uint8_t attr) {
  std::string host;
  Result result = host_path(path, host);
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_FILE_NOT_FOUND : result;
  }
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    return result_of_errno(errno, host);
  }
  mode_t mode = info.st_mode & 07777;
  mode_t wanted_mode = (attr & FILE_READONLY) != 0 ? (mode & ~mode_t{0222}) : (mode | S_IWUSR);
  bool supported = true;
  int stored_now = read_stored_bits(host.c_str(), supported);
  std::uint8_t wanted = attr & STORED_BITS;
  std::uint8_t default_bits = S_ISDIR(info.st_mode) ? 0 : FILE_ARCHIVE;
  bool change =
      supported && (stored_now >= 0 ? (stored_now & STORED_BITS) != wanted : wanted != default_bits);
  if (change) {
    // The extended attribute needs write permission, so a read-only file is writable meanwhile.
    bool opened_up = (mode & S_IWUSR) == 0 && ::chmod(host.c_str(), mode | S_IWUSR) == 0;
    result = store_bits(host, stored_now, wanted, default_bits);
    if (opened_up) {
      mode |= S_IWUSR;
    }
  }
  if (wanted_mode != mode && ::chmod(host.c_str(), wanted_mode) != 0 && result == NO_ERROR) {
    result = result_of_errno(errno, host);
  }
  return result;
}

}  // namespace platform
