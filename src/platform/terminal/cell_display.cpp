// Cell values of texts (wide characters, combining marks) and their display form.
#include "platform/terminal/cell_display.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"

namespace platform {
namespace {

// Below this no character is wide or combining (U+0300 is the first combining mark).
constexpr char32_t kFirstSpecial = 0x300;
// More clusters than a screen can hold many times over; beyond it marks are left off.
constexpr std::size_t kClusterLimit = 65536;

// Clusters met so far, named by kClusterBase + their index. The main thread, the status thread and
// the capture thread all write cells, so the table is locked.
struct ClusterTable {
  // Guards both members below. They grow together in join_mark and nothing is removed, so a
  // cluster's number stays valid for the life of the process.
  std::mutex lock;
  std::vector<std::u32string> clusters;
  // The way back from a character sequence to its number, so equal clusters share one cell value
  // and cells can be compared by number alone.
  std::unordered_map<std::u32string, char32_t> numbers;
};

ClusterTable& cluster_table() {
  static ClusterTable table;
  return table;
}

// Tests the range only, 0x120000 to 0x12FFFF; a number in it may still have no entry in the table.
bool is_cluster(char32_t cell) {
  return cell >= kClusterBase && cell < kClusterBase + kClusterLimit;
}

// The characters of a cluster (empty for a number the table does not hold).
std::u32string cluster_chars(char32_t cell) {
  ClusterTable& table = cluster_table();
  // The result is a copy because another thread's push_back may move the strings once the lock is
  // released.
  std::lock_guard guard(table.lock);
  std::size_t index = cell - kClusterBase;
  return index < table.clusters.size() ? table.clusters[index] : std::u32string();
}

char32_t cluster_base(char32_t cell) {
  std::u32string chars = cluster_chars(cell);
  // An unknown number counts as a space, which gives it a width of one cell.
  return chars.empty() ? U' ' : chars.front();
}

bool is_combining(char32_t ch) {
  static const std::wctype_t combining = [] {
    // The class lookup depends on the character type in force, so that must be chosen first. A
    // locale without this class yields 0, and then nothing counts as combining.
    ensure_utf8_ctype();
    return std::wctype("combining");
  }();
  return combining != 0 && std::iswctype(static_cast<std::wint_t>(ch), combining) != 0;
}

int code_point_width(char32_t ch) {
  ensure_utf8_ctype();
  return ::wcwidth(static_cast<wchar_t>(ch));
}

// Blocks that are wide in every Unicode version: CJK ideographs and Hangul syllables, most of what a
// CJK name holds, answered without the library's tables.
bool surely_wide(char32_t ch) {
  return (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7A3);
}

}  // namespace

void ensure_utf8_ctype() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::setlocale(LC_CTYPE, "");
    // One byte per character at most means a plain single-byte locale, where wide characters have
    // no usable width.
    if (MB_CUR_MAX == 1) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
  });
}

char32_t display_char(char32_t ch) {
  if (ch == 0) {
    return U' ';
  }
  if (ch < 0x20 || ch == 0x7F) {
    return cp437_to_unicode(static_cast<std::uint8_t>(ch));
  }
  if (is_raw_byte(ch)) {
    return cp437_to_unicode(static_cast<std::uint8_t>(ch - kRawByteBase));
  }
  if (ch < 0x7F) {
    return ch;
  }
  if (ch > 0x10FFFF) {
    return kWidthStandIn;
  }
  int width = code_point_width(ch);
  return width == 1 || width == 2 ? ch : kWidthStandIn;
}

int char_cells(char32_t ch) {
  if (ch < kFirstSpecial || is_raw_byte(ch)) {
    return 1;
  }
  if (surely_wide(ch)) {
    return 2;
  }
  if (ch == kWideTail) {
    return 0;
  }
  if (ch > 0x10FFFF) {
    // Recurses one level at most: join_mark expands a cluster before extending it, so a cluster's
    // first character is not itself a cluster.
    return is_cluster(ch) ? char_cells(cluster_base(ch)) : 1;
  }
  int width = code_point_width(ch);
  if (width == 2) {
    return 2;
  }
  return width == 0 && is_combining(ch) ? 0 : 1;
}

bool is_wide(char32_t cell) {
  return cell >= 0x1100 && cell != kWideTail && char_cells(cell) == 2;
}

char32_t join_mark(char32_t cell, char32_t mark) {
  if (cell == kWideTail || cell == 0 || (cell > 0x10FFFF && !is_cluster(cell) && !is_raw_byte(cell))) {
    return cell;
  }
  // A second mark extends the full sequence: e with two marks becomes one cluster of three
  // characters, not a cluster inside another.
  std::u32string chars = is_cluster(cell) ? cluster_chars(cell) : std::u32string(1, cell);
  if (chars.empty()) {
    return cell;
  }
  chars += mark;
  ClusterTable& table = cluster_table();
  // Locked only now, because cluster_chars above takes the same non-recursive mutex; holding it
  // earlier would deadlock.
  std::lock_guard guard(table.lock);
  if (auto found = table.numbers.find(chars); found != table.numbers.end()) {
    return found->second;
  }
  // Checked after the lookup, so clusters already known still join when the table is full.
  if (table.clusters.size() >= kClusterLimit) {
    return cell;
  }
  auto number = static_cast<char32_t>(kClusterBase + table.clusters.size());
  table.clusters.push_back(chars);
  table.numbers.emplace(std::move(chars), number);
  return number;
}

std::u32string text_to_cells(std::u32string_view text) {
  std::u32string cells;
  cells.reserve(text.size());
  for (char32_t ch : text) {
    int width = char_cells(ch);
    if (width == 0 && !cells.empty()) {
      std::size_t target = cells.size() - 1;
      // The last cell may be a tail. For U+4E2D and then U+0301 the mark goes one cell further
      // back, to the character, and the tail stays.
      if (cells[target] == kWideTail && target > 0) {
        --target;
      }
      cells[target] = join_mark(cells[target], ch);
      continue;
    }
    cells += ch;
    if (width == 2) {
      cells += kWideTail;
    }
  }
  return cells;
}

std::u32string text_to_cells(std::string_view utf8) {
  return text_to_cells(utf8_to_u32(utf8));
}

void cut_cells(std::u32string& cells, std::size_t count) {
  if (cells.size() <= count) {
    return;
  }
  cells.resize(count);
  // Cutting a, U+4E2D, tail to 2 cells leaves the wide character last, so it becomes a filler;
  // cutting to 3 keeps its tail.
  if (count > 0 && is_wide(cells[count - 1])) {
    cells[count - 1] = kWideFiller;
  }
}

int text_width(std::u32string_view text) {
  int width = 0;
  for (char32_t ch : text) {
    int cells = char_cells(ch);
    width += cells == 0 && width == 0 ? 1 : cells;
  }
  return width;
}

int text_width(std::string_view utf8) {
  int width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[at]);
    if (byte < 0x80) {
      ++width;
      ++at;
      continue;
    }
    Utf8Step step = utf8_decode(utf8, at);
    int cells = char_cells(step.ch);
    width += cells == 0 && width == 0 ? 1 : cells;
    at += step.length;
  }
  return width;
}

std::size_t chars_in_cells(std::u32string_view text, std::size_t from, int cells) {
  int used = 0;
  std::size_t at = from;
  for (; at < text.size(); ++at) {
    int width = char_cells(text[at]);
    width = width == 0 && at == from ? 1 : width;
    // Zero-width marks pass even when the cells are used up. With 5 cells, U+4E2D, U+6587, e and
    // U+0301 add 2+2+1+0, so all four characters fit.
    if (used + width > cells) {
      break;
    }
    used += width;
  }
  return at - std::min(from, at);
}

void append_cell_chars(std::string& out, char32_t cell) {
  if (cell == kWideTail) {
    return;
  }
  if (is_cluster(cell)) {
    for (char32_t ch : cluster_chars(cell)) {
      utf8_append(out, ch);
    }
    return;
  }
  utf8_append(out, cell);
}

void append_cells_display(std::string& out, const Cell* cells, int count) {
  for (int i = 0; i < count; ++i) {
    char32_t cell = cells[i].ch;
    bool wide = is_wide(cell);
    // The tail must lie within `count`: a wide character in the last cell of the range becomes a
    // filler even if its tail follows in the buffer.
    if (cell == kWideTail || (wide && (i + 1 >= count || cells[i + 1].ch != kWideTail))) {
      utf8_append(out, kWideFiller);
      continue;
    }
    if (is_cluster(cell)) {
      std::u32string chars = cluster_chars(cell);
      for (std::size_t k = 0; k < chars.size(); ++k) {
        utf8_append(out, k == 0 ? display_char(chars[k]) : chars[k]);
      }
    } else {
      utf8_append(out, display_char(cell));
    }
    // Steps over the tail, which would otherwise add a filler after a character that already
    // covers both cells.
    i += wide ? 1 : 0;
  }
}

}  // namespace platform
