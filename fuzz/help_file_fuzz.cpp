// Fuzzes the help-file reader: any file gives, for any topic, exactly the lines that a plain line-by-line
// reading of the topic rules gives, each without its line end and at most 199 bytes long.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "winlib/help_file.h"

namespace {

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The lines as the reader sees them: cut at 199 bytes and at a zero byte, without "\n" and "\r".
std::vector<std::string> plain_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string line(
        text.substr(at, std::min<std::size_t>((end == std::string_view::npos ? text.size() : end) - at,
                                              winlib::kHelpLineBuffer - 1)));
    line.resize(std::strlen(line.c_str()));
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
    at = next;
  }
  return lines;
}

std::vector<std::string> expected_topic(std::string_view text, int topic) {
  std::vector<std::string> shown;
  bool showing = false;
  for (const std::string& line : plain_lines(text)) {
    int number = -1;
    if (winlib::help_topic_line(line, number)) {
      if (showing) {
        break;
      }
      showing = number == topic;
    } else if (showing) {
      shown.push_back(line);
    }
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  int topic = data[0] % 16;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  if (file == nullptr) {
    return 0;
  }
  std::vector<std::string> shown;
  char buffer[winlib::kHelpLineBuffer];
  int count = winlib::help_read_topic(file, topic, buffer, [&](std::string_view line) {
    check(line.size() < winlib::kHelpLineBuffer);
    check(line.find('\n') == std::string_view::npos);
    shown.emplace_back(line);
    return true;
  });
  std::fclose(file);
  check(count == static_cast<int>(shown.size()));
  check(shown == expected_topic(text, topic));
  return 0;
}
