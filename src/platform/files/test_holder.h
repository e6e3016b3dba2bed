// Test helper: another process that holds a file open with a sharing mode until the helper ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/files/file_io.h"

namespace platform::testing {

class SharingHolder {
 public:
  SharingHolder(const std::string& os2_path, Access access, Share share) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(done_) != 0) {
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      File file;
      char byte = file.open(os2_path, access, OpenFlags::none, share) == NO_ERROR ? 1 : 0;
      (void)::write(ready[1], &byte, 1);
      (void)::read(done_[0], &byte, 1);
      ::_exit(0);
    }
    char byte = 0;
    holding_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~SharingHolder() {
    if (child_ > 0) {
      char byte = 0;
      (void)::write(done_[1], &byte, 1);
      int status = 0;
      (void)::waitpid(child_, &status, 0);
    }
    ::close(done_[0]);
    ::close(done_[1]);
  }
  SharingHolder(const SharingHolder&) = delete;
  SharingHolder& operator=(const SharingHolder&) = delete;

  // True when the other process has the file open.
  [[nodiscard]] bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int done_[2] = {-1, -1};
  bool holding_ = false;
};

}  // namespace platform::testing
