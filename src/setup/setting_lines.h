// Reading the lines of the plain-text settings files (preferences, user menu) as untrusted input:
// a CR before the line end is dropped, and a line longer than the limit or holding a zero byte is
// skipped whole, never read as a further line or cut in half.
#pragma once

#include <cstdio>
#include <string>

namespace setup {

class SettingLines {
 public:
  // Reads from `file` (not owned); lines of more than `limit` characters are skipped.
  SettingLines(std::FILE* file, int limit) : file_(file), limit_(limit) {}

  // The next line without its line end; false at the end of the file. `skipped` counts the lines
  // passed over since the previous call, and `skipped_start` holds the start of the last of them.
  bool next(std::string& line);
  [[nodiscard]] int skipped() const { return skipped_; }
  [[nodiscard]] const std::string& skipped_start() const { return skipped_start_; }
  // The number (from 1) of the line the last call returned, and of the first line it skipped.
  [[nodiscard]] int line_number() const { return line_number_; }
  [[nodiscard]] int first_skipped_line() const { return first_skipped_line_; }

 private:
  std::FILE* file_;
  int limit_;
  int skipped_ = 0;
  std::string skipped_start_;
  int line_number_ = 0;
  int first_skipped_line_ = 0;
};

}  // namespace setup
