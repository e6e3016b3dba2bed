// Test helper: a forked test child that gives up the superuser's rights, so that access checks (a
// directory without read permission) apply when the tests run as root.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// Runs `check` where access checks apply: as it is for an ordinary user; for the superuser, who
// passes every check, in a forked child that has given the files under `root` to "nobody" and
// become it. The check's failures fail the test. The child's own failure reports are lost, so
// `shown`, when given, is written to its error output, which the test's failure message quotes.
inline void check_without_superuser(const std::string& root, const std::function<void()>& check,
                                    const std::string* shown = nullptr) {
  if (!is_superuser()) {
    check();
    return;
  }
  EXPECT_EXIT(
      {
        if (!become_nobody(root)) {
          std::fputs("cannot become nobody", stderr);
          std::_Exit(2);
        }
        check();
        if (::testing::Test::HasFailure()) {
          if (shown != nullptr) {
            std::fputs(shown->c_str(), stderr);
          }
          std::_Exit(1);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace platform::testing
