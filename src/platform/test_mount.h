// Test helper: a small tmpfs mounted on a folder for the time of a test, so that a full disk is real.
// Mounting needs the superuser; without that the disk is not mounted and the test skips.
#pragma once

#include <errno.h>
#include <sys/mount.h>

#include <string>

namespace platform::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of `bytes` bytes on the existing folder `host_dir`; `read_only` mounts it so.
  SmallDisk(const std::string& host_dir, std::size_t bytes, bool read_only = false) : dir_(host_dir) {
    std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", read_only ? MS_RDONLY : 0, options.c_str()) == 0;
    error_ = mounted_ ? 0 : errno;
  }
  ~SmallDisk() {
    if (mounted_) {
      (void)::umount2(dir_.c_str(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Makes the mounted disk read-only (after the test has put its files there).
  bool make_read_only() {
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  [[nodiscard]] bool mounted() const { return mounted_; }
  // Why it is not mounted, for the skip message.
  [[nodiscard]] std::string reason() const {
    return "cannot mount a small tmpfs (errno " + std::to_string(error_) +
           "); run as root to test a full disk";
  }

 private:
  std::string dir_;
  bool mounted_ = false;
  int error_ = 0;
};

}  // namespace platform::testing
