// Attributes, size and stamp of one host directory entry as a directory search reports them.
#include "platform/files/host_attributes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>

#include "platform/files/file_time.h"
#include "platform/system/host_error.h"

namespace platform {

int read_stored_bits(const char* host_path, bool& supported) {
  char text[64];
  ssize_t length = ::getxattr(host_path, DOS_ATTRIBUTE_NAME, text, sizeof text - 1);
  if (length < 0) {
    if (errno == ENOTSUP) {
      supported = false;
    }
    return -1;
  }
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

Result describe_entry(int dir_fd, const char* name, const char* host_path, bool& xattrs, FindBuffer& out) {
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
  int stored = xattrs ? read_stored_bits(host_path, xattrs) : -1;
  std::string_view entry_name(host_path);
  entry_name.remove_prefix(entry_name.rfind('/') + 1);
  out.attr = attributes_from_mode(info.st_mode, link, entry_name, stored);
  out.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  FileTime stamp = pack_file_time(info.st_mtim.tv_sec);
  out.write_date = stamp.date;
  out.write_time = stamp.time;
  return NO_ERROR;
}

}  // namespace platform
