// The shown form of lines: tab widening, character counting and column arithmetic over UTF-8.
#include "editor/line_text.h"

#include "platform/terminal/utf8.h"

namespace editor {

// Turns a line's raw bytes into its shown form and converts between byte offsets and columns.
// shown_text widens tabs and trims blanks, shown_slice cuts a range of columns out of that form,
// and column_of_byte walks the raw bytes with the same tab rule, so its columns match. char_count
// and byte_of_column count a tab as one character, so they need text that is already widened.
std::string_view without_trailing_blanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string shown_text(std::string_view bytes) {
  if (bytes.find('\t') == std::string_view::npos) {
    return std::string(without_trailing_blanks(bytes));
  }
  std::string shown;
  shown.reserve(bytes.size() + TAB_WIDTH);
  int column = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes[at] == '\t') {
      // A tab moves to the next multiple of 8, a full 8 when already on one: column 1 goes to 8
      // with 7 blanks, column 8 to 16.
      int next = (column / TAB_WIDTH + 1) * TAB_WIDTH;
      shown.append(static_cast<std::size_t>(next - column), ' ');
      column = next;
      ++at;
      continue;
    }
    std::size_t step = platform::utf8_decode(bytes, at).length;
    shown.append(bytes.substr(at, step));
    at += step;
    ++column;
  }
  // Trimming waits until after widening because a trailing tab is blanks by now: two tabs alone
  // give 16 blanks, then nothing.
  shown.resize(without_trailing_blanks(shown).size());
  return shown;
}

int char_count(std::string_view text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    auto byte = static_cast<unsigned char>(text[at]);
    at += byte < 0x80 ? 1 : platform::utf8_decode(text, at).length;
  }
  return count;
}

std::size_t byte_of_column(std::string_view text, int column) {
  std::size_t at = 0;
  for (int i = 0; i < column && at < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[at]);
    at += byte < 0x80 ? 1 : platform::utf8_decode(text, at).length;
  }
  return at;
}

int column_of_byte(std::string_view bytes, std::size_t offset) {
  int column = 0;
  // An offset inside a multi-byte character counts that character whole; one past the end gives
  // the full width.
  for (std::size_t at = 0; at < offset && at < bytes.size();) {
    if (bytes[at] == '\t') {
      column = (column / TAB_WIDTH + 1) * TAB_WIDTH;
      ++at;
      continue;
    }
    at += platform::utf8_decode(bytes, at).length;
    ++column;
  }
  return column;
}

std::string shown_slice(std::string_view bytes, int from, int count) {
  if (bytes.find('\t') != std::string_view::npos) {
    std::string shown = shown_text(bytes);
    // A `from` past the end leaves `begin` at the size, so the slice is empty.
    std::size_t begin = byte_of_column(shown, from);
    std::size_t end = begin + byte_of_column(std::string_view(shown).substr(begin), count);
    return shown.substr(begin, end - begin);
  }
  std::size_t begin = byte_of_column(bytes, from);
  std::string_view rest = bytes.substr(begin);
  return std::string(without_trailing_blanks(rest.substr(0, byte_of_column(rest, count))));
}

}  // namespace editor
