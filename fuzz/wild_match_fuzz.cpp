// Fuzzes the wildcard matcher: the input is a pattern and a text separated by the first zero byte.
// Short inputs are also checked against a plain backtracking matcher that follows the rules step by step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "winlib/text_utils.h"
#include "winlib/wild_match.h"

namespace {

int length_at(const char* t) {
  return winlib::text_char_at(t).length;
}

// Matches one character against the set after "[" at `p`; -1 when the set is not closed.
int reference_set(const char*& p, char32_t ch) {
  const bool negated = *p == '!';
  p += negated ? 1 : 0;
  bool found = false;
  for (; *p != ']';) {
    if (*p == '\0') {
      return -1;
    }
    const winlib::TextChar low = winlib::text_char_at(p);
    p += low.length;
    winlib::TextChar high = low;
    if (*p == '-' && p[1] != ']' && p[1] != '\0') {
      high = winlib::text_char_at(p + 1);
      p += 1 + high.length;
    }
    found = found || (low.value <= ch && ch <= high.value);
  }
  ++p;
  return found != negated ? 1 : 0;
}

int reference_match(const char* p, const char* t, const char* start, bool leading_period) {
  for (;;) {
    const bool at_leading_period = leading_period && t == start && *t == '.';
    if (*p == '\0') {
      return *t == '\0' ? 1 : 0;
    }
    if (*p == '*') {
      if (at_leading_period) {
        return 0;
      }
      for (; *p == '*' || *p == '?'; ++p) {
        if (*p == '?') {
          if (*t == '\0') {
            return 0;
          }
          t += length_at(t);
        }
      }
      if (*p == '\0') {
        return 1;
      }
      for (; *t != '\0'; t += length_at(t)) {
        if ((*p == '[' || std::string_view(p, length_at(p)) == std::string_view(t, length_at(t))) &&
            reference_match(p, t, start, false) == 1) {
          return 1;
        }
      }
      return 0;
    }
    if (*p == '?' || *p == '[') {
      if (*t == '\0' || (*p == '?' && at_leading_period)) {
        return 0;
      }
      if (*p++ == '[' && reference_set(p, winlib::text_char_at(t).value) != 1) {
        return 0;
      }
      t += length_at(t);
      continue;
    }
    if (*p == '\\') {
      if (*t != '\\') {
        return 0;
      }
      ++p;
      ++t;
      if (*p == '\0') {
        continue;
      }
    }
    if (length_at(p) != length_at(t) ||
        std::string_view(p, length_at(p)) != std::string_view(t, length_at(t))) {
      return 0;
    }
    t += length_at(t);
    p += length_at(p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  // Exact copies of each part, so that a read past either terminator shows up.
  const std::string pattern(input.substr(0, split).c_str());
  const std::string text(split == std::string::npos ? "" : input.substr(split + 1).c_str());
  const int leading_period = size > 0 && (data[0] & 1) != 0 ? 1 : 0;
  const int result = winlib::wild_match(pattern.c_str(), text.c_str(), leading_period);
  (void)winlib::mask_match(pattern.c_str(), text.c_str());
  if (std::count(pattern.begin(), pattern.end(), '*') <= 4 && text.size() <= 64) {
    if (reference_match(pattern.c_str(), text.c_str(), text.c_str(), leading_period != 0) != result) {
      std::abort();
    }
  }
  return 0;
}
