// The line reader of the settings files.
#include "setup/setting_lines.h"

#include "platform/terminal/utf8.h"

namespace setup {
namespace {

constexpr std::size_t BYTES_PER_CHARACTER = 4;  // the longest UTF-8 sequence
constexpr std::size_t SKIPPED_START = 60;       // characters of a skipped line kept for a message

}  // namespace

bool SettingLines::next(std::string& line) {
  skipped_ = 0;
  // A line of `limit_` characters takes at most this many bytes; beyond it the line is too long.
  const std::size_t byte_cap = static_cast<std::size_t>(limit_) * BYTES_PER_CHARACTER + 1;
  for (;;) {
    line.clear();
    bool zero = false;
    bool any = false;
    int c = 0;
    while ((c = std::fgetc(file_)) != EOF) {
      any = true;
      if (c == '\n') {
        break;
      }
      zero = zero || c == 0;
      if (line.size() <= byte_cap) {
        line += static_cast<char>(c);
      }
    }
    if (!any) {
      return false;
    }
    ++line_number_;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!zero && line.size() <= byte_cap && platform::utf8_length(line) <= static_cast<std::size_t>(limit_)) {
      return true;
    }
    if (skipped_++ == 0) {
      first_skipped_line_ = line_number_;
    }
    skipped_start_ = line.substr(0, SKIPPED_START);
    for (std::size_t i = 0; i < skipped_start_.size(); ++i) {
      if (skipped_start_[i] == '\0') {
        skipped_start_.resize(i);
        break;
      }
    }
  }
}

}  // namespace setup
