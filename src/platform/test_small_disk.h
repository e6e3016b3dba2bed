// Test helper: a small tmpfs mounted on a folder for one test, to fill a disk for real.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace platform::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of `size` ("64k", "1m") on `where`, made when missing.
  SmallDisk(const std::string& where, const std::string& size) : where_(where) {
    std::filesystem::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) {
      (void)::umount2(where_.c_str(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  [[nodiscard]] bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

inline constexpr const char* NO_MOUNT_RIGHT =
    "mounting a tmpfs needs the right to mount (run the tests as root outside a restricting container)";

}  // namespace platform::testing
