// The progress display of the copies in the copy progress window (internal to the file operations).
// Drawing is paced to about 30 times a second across files; flush draws what is still pending.
#pragma once

#include <cstdint>
#include <string>

namespace fileops {

class CopyDisplay {
 public:
  // Opens (or makes current) the progress window and takes the file with nothing copied yet.
  void begin(const std::string& source, const std::string& target, std::uint64_t size);
  // Takes the progress.
  void update(std::uint64_t copied);
  // Takes the end of the file.
  void finish(std::uint64_t copied);
};

// Draws the last state taken when it has not been drawn yet (the end of a copy call).
void flush_copy_display();

}  // namespace fileops
