// Reading one topic out of the help file.
#include "winlib/help_file.h"

#include <cstring>

namespace winlib {
namespace {

constexpr int kTopicLimit = 1000000;  // larger numbers name no topic

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t';
}

// Reads one line into `buffer` (the first 199 bytes; the rest of a longer line is dropped) and
// returns it without its line end and cut at a zero byte; false at the end of the file.
bool read_line(std::FILE* file, char* buffer, std::string_view& line) {
  std::size_t length = 0;
  int ch = std::fgetc(file);
  if (ch == EOF) {
    return false;
  }
  for (; ch != EOF && ch != '\n'; ch = std::fgetc(file)) {
    if (length < kHelpLineBuffer - 1) {
      buffer[length++] = static_cast<char>(ch);
    }
  }
  buffer[length] = '\0';
  length = std::strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\r') {
    --length;
  }
  line = std::string_view(buffer, length);
  return true;
}

}  // namespace

bool help_topic_line(std::string_view line, int& topic) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) {
    ++at;
  }
  if (at == line.size() || line[at] != '>') {
    return false;
  }
  ++at;
  while (at < line.size() && is_blank(line[at])) {
    ++at;
  }
  topic = -1;
  int number = 0;
  bool digits = false;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    digits = true;
    number = number * 10 + (line[at] - '0');
    if (number >= kTopicLimit) {
      return true;
    }
  }
  if (digits) {
    topic = number;
  }
  return true;
}

HelpTopicReader::Line HelpTopicReader::feed(std::string_view line) {
  if (ended_) {
    return Line::end;
  }
  int number = -1;
  if (help_topic_line(line, number)) {
    if (showing_) {
      ended_ = true;
      return Line::end;
    }
    showing_ = number == topic_;
    return Line::skip;
  }
  return showing_ ? Line::show : Line::skip;
}

int help_read_topic(std::FILE* file, int topic, char* buffer,
                    const std::function<bool(std::string_view)>& show) {
  HelpTopicReader reader(topic);
  int shown = 0;
  std::string_view line;
  while (read_line(file, buffer, line)) {
    HelpTopicReader::Line kind = reader.feed(line);
    if (kind == HelpTopicReader::Line::end) {
      break;
    }
    if (kind == HelpTopicReader::Line::show) {
      ++shown;
      if (!show(line)) {
        break;
      }
    }
  }
  return shown;
}

}  // namespace winlib
