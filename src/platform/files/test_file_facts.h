// Test helper: host file facts that the standard library does not reach: extended attributes, FIFOs
// and permission bits.
#pragma once

#include <sys/stat.h>
#include <sys/xattr.h>

#include <string>

namespace platform::testing {

[[nodiscard]] inline bool set_xattr(const std::string& host, const std::string& name,
                                    const std::string& value) {
  return ::setxattr(host.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

// The attribute's value, or "<none>".
[[nodiscard]] inline std::string get_xattr(const std::string& host, const std::string& name) {
  char value[256];
  ssize_t length = ::getxattr(host.c_str(), name.c_str(), value, sizeof value);
  return length < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(length));
}

[[nodiscard]] inline bool make_fifo(const std::string& host) {
  return ::mkfifo(host.c_str(), 0644) == 0;
}

// The permission bits (07777) of a file, links followed; -1 when it does not exist.
[[nodiscard]] inline int file_mode(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

}  // namespace platform::testing
