// Test helper: a temporary host folder that becomes drive C: (and "/" drive Z:) for one test.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/drives.h"

namespace platform::testing {

class TestFolder {
 public:
  // Creates the folder and makes it drive C: with the extra table entries `more` ("D=/x;...").
  explicit TestFolder(const std::string& more = "") {
    char pattern[] = "/tmp/mv2_test_XXXXXX";
    root_ = ::mkdtemp(pattern);
    drives_configure("C=" + root_ + ";Z=/" + (more.empty() ? "" : ";" + more));
  }
  ~TestFolder() {
    (void)::chdir("/");
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
    drives_configure("");
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  [[nodiscard]] const std::string& root() const { return root_; }
  [[nodiscard]] std::string host(const std::string& relative) const { return root_ + "/" + relative; }

  void file(const std::string& relative, const std::string& text = "") const {
    std::ofstream(host(relative)) << text;
  }
  void folder(const std::string& relative) const { std::filesystem::create_directories(host(relative)); }

 private:
  std::string root_;
};

}  // namespace platform::testing
