// Attributes, size and stamp of one host directory entry as a directory search reports them.
#include "platform/files/host_attributes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/files/file_time.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

#if defined(__x86_64__) && !defined(SYS_getxattrat)
#define SYS_getxattrat 464
#endif

// Whether the host reads extended attributes relative to a folder (getxattrat, Linux 6.13 on).
std::atomic<bool> xattr_at_missing{false};

// The value of the attribute relative to the folder, as getxattr answers; errno ENOSYS where the host
// cannot.
ssize_t get_attribute_at(int dir_fd, const char* name, char* value, std::size_t size) {
#ifdef SYS_getxattrat
  struct Arguments {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
  } arguments{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
  return ::syscall(SYS_getxattrat, dir_fd, name, 0, DOS_ATTRIBUTE_NAME, &arguments, sizeof arguments);
#else
  (void)dir_fd;
  (void)name;
  (void)value;
  (void)size;
  errno = ENOSYS;
  return -1;
#endif
}

// The stored bits from the attribute's text; -1 for anything but "0x..." (Samba's binary form too).
int parse_stored_bits(char* text, ssize_t length) {
  text[length] = '\0';
  if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return -1;  // not the text form (Samba's binary form is left alone)
  }
  char* end = nullptr;
  unsigned long bits = std::strtoul(text + 2, &end, 16);
  if (end == text + 2) {
    return -1;
  }
  return static_cast<int>(bits & 0xFF);
}

int stored_bits_result(char* text, ssize_t length, bool& supported) {
  if (length < 0) {
    if (errno == ENOTSUP) {
      supported = false;
    }
    return -1;
  }
  return parse_stored_bits(text, length);
}

}  // namespace

int read_stored_bits(const char* host_path, bool& supported) {
  char text[64];
  ssize_t length = ::getxattr(host_path, DOS_ATTRIBUTE_NAME, text, sizeof text - 1);
  return stored_bits_result(text, length, supported);
}

int read_stored_bits_at(int dir_fd, const char* name, const char* host_path, bool& supported) {
  if (dir_fd >= 0 && !xattr_at_missing.load(std::memory_order_relaxed)) {
    char text[64];
    ssize_t length = get_attribute_at(dir_fd, name, text, sizeof text - 1);
    if (length >= 0 || (errno != ENOSYS && errno != EINVAL)) {
      return stored_bits_result(text, length, supported);
    }
    xattr_at_missing.store(true, std::memory_order_relaxed);
  }
  return read_stored_bits(host_path, supported);
}

std::uint8_t attributes_from_mode(unsigned mode, bool link, std::string_view name, int stored) {
  std::uint8_t attr = 0;
  bool directory = S_ISDIR(mode);
  if (directory) {
    attr |= FILE_DIRECTORY;
  } else if (!S_ISREG(mode)) {
    attr |= FILE_SYSTEM;  // FIFO, socket or device
  } else if ((mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
    attr |= FILE_EXECUTABLE;  // a program, whatever its name
  }
  if ((mode & S_IWUSR) == 0) {
    attr |= FILE_READONLY;
  }
  if (link) {
    attr |= FILE_LINK;
  }
  if (!name.empty() && name.front() == '.' && name != "." && name != "..") {
    attr |= FILE_HIDDEN;
  }
  if (stored >= 0) {
    attr |= static_cast<std::uint8_t>(stored) & STORED_BITS;
  } else if (!directory) {
    attr |= FILE_ARCHIVE;
  }
  return attr;
}

namespace {

Result describe_with(int dir_fd, const char* name, const char* host_path, bool& xattrs, FindBuffer& out,
                     bool relative) {
  struct stat info {};
  if (::fstatat(dir_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return result_of_errno(errno, host_path);
  }
  bool link = S_ISLNK(info.st_mode);
  if (link) {
    struct stat target {};
    if (::fstatat(dir_fd, name, &target, 0) == 0) {
      info = target;
    } else {
      // A broken link is listed as a file, and as no program: the link's own mode allows everything.
      info.st_mode = S_IFREG | (info.st_mode & 07666);
      info.st_size = 0;
    }
  }
  int stored = -1;
  if (xattrs) {
    stored =
        relative ? read_stored_bits_at(dir_fd, name, host_path, xattrs) : read_stored_bits(host_path, xattrs);
  }
  std::string_view entry_name(host_path);
  entry_name.remove_prefix(entry_name.rfind('/') + 1);
  out.attr = attributes_from_mode(info.st_mode, link, entry_name, stored);
  out.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  FileTime stamp = pack_file_time(info.st_mtim.tv_sec);
  out.write_date = stamp.date;
  out.write_time = stamp.time;
  return NO_ERROR;
}

}  // namespace

Result describe_entry(int dir_fd, const char* name, const char* host_path, bool& xattrs, FindBuffer& out) {
  return describe_with(dir_fd, name, host_path, xattrs, out, false);
}

Result describe_entry_at(int dir_fd, const char* name, const char* host_path, bool& xattrs, FindBuffer& out) {
  return describe_with(dir_fd, name, host_path, xattrs, out, true);
}

}  // namespace platform
