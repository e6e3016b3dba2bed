// The help file's format: plain text in numbered topics. A line whose first non-blank character is
// ">" starts a topic (the decimal number after it, blanks allowed between); the topic's text runs to
// the next such line or the end of the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>

namespace winlib {

inline constexpr std::size_t kHelpLineBuffer = 200;  // a line holds at most 199 bytes

// True when `line` starts a topic; `topic` receives its number, or -1 when no number follows.
[[nodiscard]] bool help_topic_line(std::string_view line, int& topic);

// Follows the lines of a help file and says which of them belong to one topic.
class HelpTopicReader {
 public:
  enum class Line {
    skip,  // outside the topic, or its own topic line
    show,  // a text line of the topic
    end,   // the topic has ended; no further line belongs to it
  };

  explicit HelpTopicReader(int topic) : topic_(topic) {}
  Line feed(std::string_view line);

 private:
  int topic_;
  bool showing_ = false;
  bool ended_ = false;
};

// Reads `file` line by line and hands each text line of `topic` (without its line end, cut at 199
// bytes) to `show`; stops at the topic's end, at the end of the file, or when `show` returns false.
// `buffer` must hold kHelpLineBuffer bytes. Returns the number of lines shown.
int help_read_topic(std::FILE* file, int topic, char* buffer,
                    const std::function<bool(std::string_view)>& show);

}  // namespace winlib
