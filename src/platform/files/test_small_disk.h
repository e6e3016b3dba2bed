// Test helper: a small tmpfs mounted on a folder for the life of the helper, to make a disk fill up.
// Mounting needs the right to do so (root); without it `mounted()` is false and the test skips.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of `kilobytes` KiB on `folder`, which is made first when it is missing.
  SmallDisk(const std::string& folder, int kilobytes) : folder_(folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) {
      reason_ = std::string("cannot mount a small tmpfs (") + std::strerror(errno) +
                "): run the tests as root outside a restricting container to test a full disk";
    }
  }
  ~SmallDisk() {
    if (mounted_) {
      (void)::umount2(folder_.c_str(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Makes the mounted disk read-only (after the test has put its files there).
  bool make_read_only() {
    return mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  [[nodiscard]] bool mounted() const { return mounted_; }
  // Why the mount failed, for the skip message.
  [[nodiscard]] const std::string& reason() const { return reason_; }

  // Writes a filler file until the disk has no room left.
  void fill(const std::string& name = "filler") const {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    std::vector<char> block(1024, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    std::ofstream(folder_ + "/" + name + ".small", std::ios::binary) << 'f';  // the last partial block
  }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace platform::testing
