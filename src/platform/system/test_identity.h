// Test helper: a forked test child that gives up the superuser's rights, so that access checks (a
// directory without read permission) apply when the tests run as root.
#pragma once

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform::testing {

[[nodiscard]] inline bool is_superuser() {
  return ::geteuid() == 0;
}

// Gives every file and folder under `root` to the user and group 65534 ("nobody") and becomes that
// user. There is no way back: call it in a forked child only. False when a step failed.
[[nodiscard]] inline bool become_nobody(const std::string& root) {
  constexpr uid_t kNobody = 65534;
  if (::lchown(root.c_str(), kNobody, kNobody) != 0) {
    return false;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) {
      return false;
    }
  }
  return !error && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace platform::testing
