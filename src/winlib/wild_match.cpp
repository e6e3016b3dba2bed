// Wildcard matching: an iterative matcher that backtracks only to the last "*".
//
// Every element other than "*" matches a fixed number of characters, so when the rest of the pattern
// fails it is enough to let the last "*" take one more character; earlier stars never need to be
// revisited. This gives the results of full backtracking in bounded time.
#include "winlib/wild_match.h"

#include <cstring>

#include "winlib/text_utils.h"

namespace winlib {
namespace {

enum class SetResult { kMatch, kNoMatch, kUnclosed };

// Matches the character `ch` against the set that starts after the "[" at `pattern`; on a result other
// than kUnclosed, `pattern` is left after the closing "]".
SetResult match_set(const char*& pattern, char32_t ch) {
  const char* p = pattern;
  const bool negated = *p == '!';
  if (negated) {
    ++p;
  }
  bool found = false;
  while (*p != ']') {
    if (*p == '\0') {
      return SetResult::kUnclosed;
    }
    const TextChar low = text_char_at(p);
    p += low.length;
    TextChar high = low;
    if (p[0] == '-' && p[1] != ']' && p[1] != '\0') {
      high = text_char_at(p + 1);
      p += 1 + high.length;
    }
    found = found || (ch >= low.value && ch <= high.value);
  }
  pattern = p + 1;
  return found != negated ? SetResult::kMatch : SetResult::kNoMatch;
}

// The matcher's state: positions in pattern and text, and where the last "*" may resume.
struct Matcher {
  const char* pattern;
  const char* text;
  const char* text_start;
  bool leading_period;
  const char* star_pattern = nullptr;  // the pattern after the last "*"
  const char* star_text = nullptr;     // where that "*"'s run of characters ends now

  bool at_leading_period() const { return leading_period && text == text_start && *text == '.'; }

  // Lets the last "*" take one more character and starts the rest of the pattern after it.
  bool backtrack() {
    if (star_pattern == nullptr || *star_text == '\0') {
      return false;
    }
    star_text += text_char_at(star_text).length;
    pattern = star_pattern;
    text = star_text;
    return true;
  }

  // Matches the element at `pattern` against `text`, advancing both; false when it does not match.
  bool step(bool& unclosed) {
    const char c = *pattern;
    if (c == '?' || c == '[') {
      const TextChar ch = text_char_at(text);
      if (ch.length == 0 || (c == '?' && at_leading_period())) {
        return false;
      }
      ++pattern;
      if (c == '[') {
        const SetResult result = match_set(pattern, ch.value);
        unclosed = result == SetResult::kUnclosed;
        if (result != SetResult::kMatch) {
          return false;
        }
      }
      text += ch.length;
      return true;
    }
    if (c == '\\') {
      if (*text != '\\') {
        return false;
      }
      ++pattern;
      ++text;
      if (*pattern == '\0') {
        return true;
      }
    }
    // Whole characters are compared, so a byte of the pattern never matches part of a character.
    const TextChar expected = text_char_at(pattern);
    const TextChar found = text_char_at(text);
    if (expected.length != found.length || expected.value != found.value) {
      return false;
    }
    pattern += expected.length;
    text += found.length;
    return true;
  }
};

}  // namespace

int wild_match(const char* pattern, const char* text, int leading_period) {
  Matcher m{pattern, text, text, leading_period != 0};
  for (;;) {
    if (*m.pattern == '*') {
      if (m.at_leading_period()) {
        return 0;
      }
      while (*m.pattern == '*') {
        ++m.pattern;
      }
      if (*m.pattern == '\0') {
        return 1;
      }
      m.star_pattern = m.pattern;
      m.star_text = m.text;
      continue;
    }
    if (*m.pattern == '\0') {
      if (*m.text == '\0') {
        return 1;
      }
      if (!m.backtrack()) {
        return 0;
      }
      continue;
    }
    bool unclosed = false;
    if (!m.step(unclosed)) {
      // An unclosed set fails wherever it is tried.
      if (unclosed || !m.backtrack()) {
        return 0;
      }
    }
  }
}

int mask_match(const char* mask, const char* name) {
  return wild_match(std::strcmp(mask, "*.*") == 0 ? "*" : mask, name, 1);
}

int list_mask_match(const char* mask, const char* name) {
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    return 0;
  }
  return wild_match(std::strcmp(mask, "*.*") == 0 ? "*" : mask, name, 0);
}

}  // namespace winlib
