// The forward search: a finder for one pattern, and the walk over the chain in runs of lines that lie
// one after the other in the file's text.
#include "editor/text_search.h"

#include <array>
#include <cstring>
#include <string>

#include "editor/line_text.h"

namespace editor {
namespace {

unsigned char fold(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Finds one pattern in byte ranges: memmem when the case counts, else Boyer-Moore-Horspool over
// folded bytes.
class Finder {
 public:
  Finder(std::string_view pattern, bool ignore_case) : pattern_(pattern), ignore_case_(ignore_case) {
    if (!ignore_case_) {
      return;
    }
    for (char& c : pattern_) {
      c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    }
    skip_.fill(pattern_.size());
    for (std::size_t i = 0; i + 1 < pattern_.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(pattern_[i]);
      skip_[c] = pattern_.size() - 1 - i;
      if (c >= 'A' && c <= 'Z') {
        skip_[c - 'A' + 'a'] = skip_[c];
      }
    }
  }

  // The first match in [begin, end), or null.
  [[nodiscard]] const char* find(const char* begin, const char* end) const {
    std::size_t size = static_cast<std::size_t>(end - begin);
    if (pattern_.empty() || size < pattern_.size()) {
      return nullptr;
    }
    if (!ignore_case_) {
      return static_cast<const char*>(::memmem(begin, size, pattern_.data(), pattern_.size()));
    }
    const std::size_t last = pattern_.size() - 1;
    for (const char* at = begin; at + last < end;) {
      auto tail = static_cast<unsigned char>(at[last]);
      if (fold(tail) == static_cast<unsigned char>(pattern_[last]) && matches_at(at)) {
        return at;
      }
      at += skip_[tail];
    }
    return nullptr;
  }

 private:
  bool matches_at(const char* at) const {
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
      if (fold(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(pattern_[i])) {
        return false;
      }
    }
    return true;
  }

  std::string pattern_;
  bool ignore_case_;
  std::array<std::size_t, 256> skip_{};
};

std::size_t ending_size(const EditLine* line) {
  LineEnd end = line->ending();
  return end == LineEnd::crlf ? 2 : end == LineEnd::lf ? 1 : 0;
}

// True when `next` lies right behind `line` (whose bytes are `bytes`) in the same text, its line end
// between them.
bool follows_in_text(const EditLine* line, std::string_view bytes, const EditLine* next) {
  return !line->owns_text() && !next->owns_text() && line->ending() != LineEnd::none &&
         next->bytes().data() == bytes.data() + bytes.size() + ending_size(line);
}

// Searches the start line's shown form from a column on.
bool search_start_line(const EditLine* line, int from_column, const Finder& finder, int& column) {
  std::string shown = shown_text(line->bytes());
  std::size_t from = byte_of_column(shown, from_column);
  if (from >= shown.size()) {
    return false;
  }
  const char* hit = finder.find(shown.data() + from, shown.data() + shown.size());
  if (hit == nullptr) {
    return false;
  }
  column = char_count(std::string_view(shown.data(), static_cast<std::size_t>(hit - shown.data())));
  return true;
}

}  // namespace

SearchHit find_text(EditLine* start, int from_column, std::string_view pattern, bool ignore_case) {
  SearchHit hit;
  if (start == nullptr || pattern.empty()) {
    return hit;
  }
  Finder finder(pattern, ignore_case);
  // A pattern that holds a line-end byte can never lie inside one line of a run's text either way;
  // keeping runs to single lines then keeps matches from spanning line ends.
  bool runs = pattern.find_first_of("\r\n") == std::string_view::npos;
  int column = 0;
  if (!is_top_line(start) && search_start_line(start, from_column, finder, column)) {
    return {start, column, 0};
  }
  std::int32_t moved = 1;
  for (EditLine* first = start->next(); first != nullptr;) {
    // The run: `first` and the lines that follow it in the file's text.
    EditLine* last = first;
    std::string_view last_bytes = first->bytes();
    std::int32_t run_lines = 1;
    while (runs && last->next() != nullptr && follows_in_text(last, last_bytes, last->next())) {
      last = last->next();
      last_bytes = last->bytes();
      ++run_lines;
    }
    const char* run_end = last_bytes.data() + last_bytes.size();
    const char* match = finder.find(first->bytes().data(), run_end);
    // A match that reaches into a line end is no match; search on behind it.
    EditLine* line = first;
    std::string_view bytes = first->bytes();
    std::int32_t index = 0;
    while (match != nullptr) {
      while (match >= bytes.data() + bytes.size() + ending_size(line) && line != last) {
        line = line->next();
        bytes = line->bytes();
        ++index;
      }
      if (match + pattern.size() <= bytes.data() + bytes.size()) {
        return {line, column_of_byte(bytes, static_cast<std::size_t>(match - bytes.data())), moved + index};
      }
      match = finder.find(match + 1, run_end);
    }
    moved += run_lines;
    first = last->next();
  }
  return hit;
}

}  // namespace editor
