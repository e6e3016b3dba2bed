// Turns the program's screen into terminal output: keeps what the terminal shows and writes only the
// cells that differ, with the fewest moves and colour changes it can see. Pure logic; the caller sends
// the bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/video.h"

namespace platform {

// The line a terminal smaller than the least the program follows shows instead of the screen.
[[nodiscard]] std::string terminal_size_message(int least_columns, int least_rows, int columns, int rows);
// A text in lines of at most `width` characters, broken at blanks (a longer word is cut).
[[nodiscard]] std::vector<std::string> wrap_words(const std::string& text, int width);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(TerminalCaps caps);

  void set_terminal_size(int rows, int columns);
  // The program's screen: what the buffers given to show() hold, row after row. Forgets what the
  // terminal shows; the next show or repaint draws everything.
  void set_screen_size(int rows, int columns);
  // The least terminal the program follows; it names it in the size message.
  void set_minimum(int rows, int columns);
  [[nodiscard]] int screen_rows() const { return screen_rows_; }
  [[nodiscard]] int screen_columns() const { return screen_columns_; }
  [[nodiscard]] int terminal_rows() const { return terminal_rows_; }
  [[nodiscard]] int terminal_columns() const { return terminal_columns_; }
  // The terminal cannot show the screen (nothing is drawn meanwhile).
  [[nodiscard]] bool too_small() const;
  // The terminal is smaller than the least the program follows.
  [[nodiscard]] bool below_minimum() const;

  // Takes `count` cells from `buffer` (starting at `offset`) and appends the output that shows them.
  void show(const Cell* buffer, int offset, int count, std::string& out);
  // Clears the terminal and draws everything again (after a resize or a return from a child program).
  void repaint(std::string& out);
  // The same with the whole screen taken from `buffer` first.
  void repaint(const Cell* buffer, std::string& out);
  void set_cursor(int row, int column, std::string& out);
  void set_cursor_shape(CursorShape shape, std::string& out);
  void get_cursor(int& row, int& column) const;
  [[nodiscard]] CursorShape cursor_shape() const { return shape_; }

  // Output that enters full-screen mode, and that leaves it for the terminal's normal use.
  [[nodiscard]] std::string enter_sequence() const;
  [[nodiscard]] std::string leave_sequence() const;
  // Forgets what the terminal shows (its content is unknown until the next repaint).
  void forget();
  // Forgets only where the terminal's cursor is and which colour it writes with (something else may
  // have written to the terminal); the next output places the cursor absolutely.
  void forget_position();

  // The message shown while the terminal is smaller than the screen.
  [[nodiscard]] std::string size_message() const;
  [[nodiscard]] const TerminalCaps& caps() const { return caps_; }

 private:
  void write_cell(int index, std::string& out);
  void forget_other_half(int index);
  void set_attribute(int attr, std::string& out);
  void place_cursor(std::string& out);
  void move_to(int row, int column, std::string& out);

  [[nodiscard]] int screen_cells() const { return screen_rows_ * screen_columns_; }

  TerminalCaps caps_;
  std::vector<Cell> wanted_;
  std::vector<Cell> shown_;
  int terminal_rows_ = kVideoMinRows;
  int terminal_columns_ = kVideoMinColumns;
  int screen_rows_ = kVideoMinRows;
  int screen_columns_ = kVideoMinColumns;
  int minimum_rows_ = kVideoMinRows;
  int minimum_columns_ = kVideoMinColumns;
  int pen_ = -1;     // attribute the terminal writes with; -1 when unknown
  int at_row_ = -1;  // where the terminal's cursor is; -1 when unknown
  int at_column_ = -1;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  CursorShape shape_ = CursorShape::normal;
  int shape_shown_ = -1;  // the shape last sent; -1 when unknown
};

}  // namespace platform
