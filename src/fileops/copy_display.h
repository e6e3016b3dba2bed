// The progress display of one file in the copy progress window (internal to the file operations).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace fileops {

class CopyDisplay {
 public:
  // Opens (or makes current) the progress window and shows the file with nothing copied yet.
  void begin(const std::string& source, const std::string& target, std::uint64_t size);
  // Shows the progress, at most about 30 times a second.
  void update(std::uint64_t copied);
  // Shows the exact final state.
  void finish(std::uint64_t copied);

 private:
  void draw(std::uint64_t copied);

  std::string source_;
  std::string target_;
  std::uint64_t size_ = 0;
  std::chrono::steady_clock::time_point next_draw_{};
};

}  // namespace fileops
