// Difference-based terminal output of the screen.
#include "platform/terminal/screen_renderer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/terminal/cell_display.h"

namespace platform {
namespace {

// PC colour numbers to ANSI ones (the PC puts blue in bit 0, ANSI puts red there).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell value that no buffer holds, so that every cell differs after forget().
constexpr Cell kUnknownCell{0xFFFFFFFF, 0};

// Cursor styles: a blinking underline for the normal cursor, a blinking block for insert mode.
constexpr std::array<int, 2> kCursorStyles = {3, 1};

}  // namespace

std::vector<std::string> wrap_words(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  auto limit = static_cast<std::size_t>(std::max(width, 1));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (line.empty()) {
      line = word.substr(0, limit);
    } else if (line.size() + 1 + word.size() <= limit) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word.substr(0, limit);
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

std::string terminal_size_message(int least_columns, int least_rows, int columns, int rows) {
  return "mv2 needs a terminal of at least " + std::to_string(least_columns) + " x " +
         std::to_string(least_rows) + " (this one is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ")";
}

ScreenRenderer::ScreenRenderer(TerminalCaps caps) : caps_(std::move(caps)) {
  wanted_.assign(static_cast<std::size_t>(screen_cells()), Cell{});
  forget();
}

void ScreenRenderer::set_terminal_size(int rows, int columns) {
  terminal_rows_ = rows;
  terminal_columns_ = columns;
}

void ScreenRenderer::set_screen_size(int rows, int columns) {
  screen_rows_ = std::clamp(rows, 1, kVideoMaxRows);
  screen_columns_ = std::clamp(columns, 1, kVideoMaxColumns);
  wanted_.assign(static_cast<std::size_t>(screen_cells()), Cell{});
  forget();
}

void ScreenRenderer::set_minimum(int rows, int columns) {
  minimum_rows_ = rows;
  minimum_columns_ = columns;
}

bool ScreenRenderer::too_small() const {
  return terminal_columns_ < screen_columns_ || terminal_rows_ < screen_rows_;
}

bool ScreenRenderer::below_minimum() const {
  return terminal_columns_ < minimum_columns_ || terminal_rows_ < minimum_rows_;
}

void ScreenRenderer::forget() {
  shown_.assign(static_cast<std::size_t>(screen_cells()), kUnknownCell);
  pen_ = -1;
  at_row_ = -1;
  at_column_ = -1;
  shape_shown_ = -1;
}

void ScreenRenderer::forget_position() {
  pen_ = -1;
  at_row_ = -1;
  at_column_ = -1;
}

std::string ScreenRenderer::size_message() const {
  return terminal_size_message(minimum_columns_, minimum_rows_, terminal_columns_, terminal_rows_);
}

void ScreenRenderer::show(const Cell* buffer, int offset, int count, std::string& out) {
  int end = std::min(offset + count, screen_cells());
  offset = std::max(offset, 0);
  if (end > offset) {
    std::copy(buffer + offset, buffer + end, wanted_.begin() + offset);
  }
  if (too_small()) {
    return;
  }
  for (int i = offset; i < end; ++i) {
    if (wanted_[i] != shown_[i]) {
      forget_other_half(i);
    }
  }
  // One cell more on each side: the other half of a wide character at the edge may need writing.
  int last = std::min(end + 1, screen_cells());
  for (int i = std::max(offset - 1, 0); i < last; ++i) {
    if (wanted_[i] != shown_[i]) {
      write_cell(i, out);
    }
  }
  place_cursor(out);
}

// Terminals blank the other half of a wide character that is partly written over, so a change to
// either half of one, shown or wanted, writes the cell that shares it again.
void ScreenRenderer::forget_other_half(int index) {
  int column = index % screen_columns_;
  if ((is_wide(shown_[index].ch) || is_wide(wanted_[index].ch)) && column + 1 < screen_columns_) {
    shown_[index + 1] = kUnknownCell;
  }
  if ((shown_[index].ch == kWideTail || wanted_[index].ch == kWideTail) && column > 0) {
    shown_[index - 1] = kUnknownCell;
  }
}

void ScreenRenderer::repaint(std::string& out) {
  forget();
  out += caps_.sgr0;
  out += caps_.clear;
  at_row_ = 0;
  at_column_ = 0;
  if (too_small()) {
    std::vector<std::string> lines = wrap_words(size_message(), std::max(terminal_columns_, 1));
    for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < terminal_rows_; ++row) {
      if (row > 0) {
        out += caps_.move(static_cast<int>(row), 0);
      }
      out += lines[row];
    }
    at_row_ = -1;
    return;
  }
  for (int i = 0; i < screen_cells(); ++i) {
    if (wanted_[i] != shown_[i]) {  // a wide character has already written its tail's cell
      write_cell(i, out);
    }
  }
  place_cursor(out);
}

void ScreenRenderer::repaint(const Cell* buffer, std::string& out) {
  std::copy(buffer, buffer + screen_cells(), wanted_.begin());
  repaint(out);
}

// Writes one cell, or a wide character and its tail's cell together; a half without the other shows
// a filler.
void ScreenRenderer::write_cell(int index, std::string& out) {
  int row = index / screen_columns_;
  int column = index % screen_columns_;
  bool pair =
      is_wide(wanted_[index].ch) && column + 1 < screen_columns_ && wanted_[index + 1].ch == kWideTail;
  int span = pair ? 2 : 1;
  bool last_cell = row == terminal_rows_ - 1 && column + span >= terminal_columns_;
  if (last_cell && !caps_.xenl) {
    return;  // writing it would scroll the terminal
  }
  move_to(row, column, out);
  set_attribute(wanted_[index].attr, out);
  append_cells_display(out, &wanted_[index], span);
  std::copy(wanted_.begin() + index, wanted_.begin() + index + span, shown_.begin() + index);
  at_column_ += span;
  if (at_column_ >= terminal_columns_) {
    at_row_ = -1;  // the terminal's wrap state is not known
  }
}

void ScreenRenderer::move_to(int row, int column, std::string& out) {
  // A short stretch of unchanged cells in the pen's colour is cheaper to write again than to jump over.
  constexpr int kRewriteLimit = 4;
  if (row == at_row_ && column > at_column_ && column - at_column_ <= kRewriteLimit) {
    int from = row * screen_columns_ + at_column_;
    int to = row * screen_columns_ + column;
    bool cheap = std::all_of(wanted_.begin() + from, wanted_.begin() + to, [this](const Cell& cell) {
      return cell.attr == pen_ && cell.ch < 0x80 && cell.ch >= 0x20;
    });
    if (cheap && std::equal(wanted_.begin() + from, wanted_.begin() + to, shown_.begin() + from)) {
      for (int i = from; i < to; ++i) {
        out += static_cast<char>(wanted_[i].ch);
      }
      at_column_ = column;
    }
  }
  if (row != at_row_ || column != at_column_) {
    out += caps_.move(row, column);
    at_row_ = row;
    at_column_ = column;
  }
}

void ScreenRenderer::set_attribute(int attr, std::string& out) {
  if (attr == pen_) {
    return;
  }
  int foreground = attr & 0x0F;
  int background = (attr >> 4) & 0x0F;
  if (caps_.colours >= 16) {
    if (pen_ < 0) {
      out += caps_.sgr0;
    }
    if (pen_ < 0 || (pen_ & 0x0F) != foreground) {
      out += caps_.foreground(kPcToAnsi[foreground & 7] + (foreground & 8));
    }
    if (pen_ < 0 || ((pen_ >> 4) & 0x0F) != background) {
      out += caps_.background(kPcToAnsi[background & 7] + (background & 8));
    }
  } else if (caps_.colours >= 8) {
    // Eight colours: bright foregrounds are bold, bright backgrounds fall back to their dark pair.
    bool bold = (foreground & 8) != 0;
    bool pen_bold = pen_ >= 0 && (pen_ & 8) != 0;
    bool reset = pen_ < 0 || (pen_bold && !bold);
    if (reset) {
      out += caps_.sgr0;
    }
    if (bold && (reset || !pen_bold)) {
      out += caps_.bold;
    }
    if (reset || (pen_ & 7) != (foreground & 7)) {
      out += caps_.foreground(kPcToAnsi[foreground & 7]);
    }
    if (reset || ((pen_ >> 4) & 7) != (background & 7)) {
      out += caps_.background(kPcToAnsi[background & 7]);
    }
  } else {
    // No colours: a light background shows as reverse video.
    out += caps_.sgr0;
    if ((foreground & 8) != 0) {
      out += caps_.bold;
    }
    if ((background & 7) > (foreground & 7)) {
      out += caps_.rev;
    }
  }
  pen_ = attr;
}

void ScreenRenderer::set_cursor(int row, int column, std::string& out) {
  cursor_row_ = row;
  cursor_column_ = column;
  if (!too_small()) {
    place_cursor(out);
  }
}

void ScreenRenderer::get_cursor(int& row, int& column) const {
  row = cursor_row_;
  column = cursor_column_;
}

void ScreenRenderer::set_cursor_shape(CursorShape shape, std::string& out) {
  shape_ = shape;
  if (!too_small()) {
    place_cursor(out);
  }
}

void ScreenRenderer::place_cursor(std::string& out) {
  bool on_screen = cursor_row_ >= 0 && cursor_row_ < screen_rows_ && cursor_column_ >= 0 &&
                   cursor_column_ < screen_columns_;
  int shape = on_screen ? static_cast<int>(shape_) : static_cast<int>(CursorShape::hidden);
  if (shape != shape_shown_) {
    if (shape == static_cast<int>(CursorShape::hidden)) {
      out += caps_.civis;
    } else {
      out += caps_.cursor_style(kCursorStyles[shape]);
      if (shape_shown_ < 0 || shape_shown_ == static_cast<int>(CursorShape::hidden)) {
        out += caps_.cnorm;
      }
    }
    shape_shown_ = shape;
  }
  if (shape != static_cast<int>(CursorShape::hidden)) {
    move_to(cursor_row_, cursor_column_, out);
  }
}

std::string ScreenRenderer::enter_sequence() const {
  return caps_.smcup;
}

std::string ScreenRenderer::leave_sequence() const {
  return caps_.se + caps_.cnorm + caps_.sgr0 + caps_.rmcup;
}

}  // namespace platform
