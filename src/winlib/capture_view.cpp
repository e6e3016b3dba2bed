// The captured output of child programs in the current window.
#include "winlib/capture_view.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/window.h"

namespace winlib {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kShowInterval = std::chrono::milliseconds(16);
constexpr int kStringLimit = 4096;  // an unterminated control string ends after this many characters

// Drops the escape sequences of terminal output: CSI sequences, control strings (OSC, DCS, SOS, PM,
// APC, up to BEL or ESC \) and other escapes with their intermediate and final bytes.
class EscapeFilter {
 public:
  // True when `ch` is text to show.
  bool text(char32_t ch) {
    if (state_ == State::text && ch != U'\x1B' && ch != U'\x9B') {
      return true;
    }
    switch (state_) {
      case State::text:
        if (ch == U'\x1B') {
          state_ = State::escape;
          return false;
        }
        if (ch == U'\x9B') {
          state_ = State::csi;
          return false;
        }
        return true;
      case State::escape:
        if (ch == U'[') {
          state_ = State::csi;
        } else if (ch == U']' || ch == U'P' || ch == U'X' || ch == U'^' || ch == U'_') {
          state_ = State::string;
          string_length_ = 0;
        } else if (ch < 0x20 || ch > 0x2F) {
          state_ = State::text;  // the final byte; intermediates (0x20-0x2F) keep the escape going
        }
        return false;
      case State::csi:
        if (ch == U'\x1B') {
          state_ = State::escape;
        } else if (ch >= 0x40 && ch <= 0x7E) {
          state_ = State::text;
        }
        return false;
      case State::string:
      case State::string_escape:
        string_char(ch);
        return false;
    }
    return true;
  }

  void reset() { state_ = State::text; }
  [[nodiscard]] bool in_text() const { return state_ == State::text; }

 private:
  enum class State { text, escape, csi, string, string_escape };

  void string_char(char32_t ch) {
    if (ch == U'\a' || (state_ == State::string_escape && ch == U'\\') || ++string_length_ > kStringLimit) {
      state_ = State::text;
      return;
    }
    state_ = ch == U'\x1B' ? State::string_escape : State::string;
  }

  State state_ = State::text;
  int string_length_ = 0;
};

// Collects the bytes of one UTF-8 character across chunks; an undecodable byte becomes a character
// of its own, so nothing is lost.
class Utf8Collector {
 public:
  template <typename Sink>
  void add(char byte, Sink&& sink) {
    auto value = static_cast<unsigned char>(byte);
    if (length_ == 0 && value < 0x80) {
      sink(char32_t{value});  // the common case needs no decoding
      return;
    }
    if (length_ > 0 && (value & 0xC0) != 0x80) {
      flush(sink);  // an unfinished character: its bytes stand for themselves
    }
    bytes_[length_++] = byte;
    if (length_ >= expected_length()) {
      flush(sink);
    }
  }
  template <typename Sink>
  void flush(Sink&& sink) {
    std::string_view text(bytes_, length_);
    for (std::size_t i = 0; i < text.size();) {
      platform::Utf8Step step = platform::utf8_decode(text, i);
      sink(step.ch);
      i += step.length;
    }
    length_ = 0;
  }
  void reset() { length_ = 0; }
  [[nodiscard]] bool empty() const { return length_ == 0; }

 private:
  std::size_t expected_length() const {
    auto lead = static_cast<unsigned char>(bytes_[0]);
    if (lead >= 0xF0 && lead <= 0xF4) {
      return 4;
    }
    if (lead >= 0xE0) {
      return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC2 ? 2 : 1;
  }

  char bytes_[4] = {};
  std::size_t length_ = 0;
};

// The window's interior as rows in a ring: scrolling moves the ring's first row, not the cells.
class CaptureView {
 public:
  // Whether begin() starts the text afresh or goes on from where the last output stopped: the
  // program's own output arrives in chunks, and a character or escape sequence cut between two
  // chunks must be completed by the next one.
  enum class Start { fresh, continued };

  void begin(Window* win, Start start = Start::fresh) {
    win_ = win;
    if (start == Start::fresh) {
      filter_.reset();
      collector_.reset();
    }
    if (win == nullptr) {
      return;
    }
    inset_ = win_framed(win) ? 1 : 0;
    columns_ = std::max(win->width - 2 * inset_, 0);
    rows_ = std::max(win->height - 2 * inset_, 0);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    top_ = 0;
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        const Cell* source = lvb_cell(win->x + inset_ + column, win->y + inset_ + row);
        cell(row, column) = source != nullptr ? *source : Cell{U' ', win->attr};
      }
    }
    col_ = win->cur_col;
    row_ = win->cur_row;
    dirty_ = false;
    last_show_ = Clock::now();
  }

  [[nodiscard]] bool active() const { return win_ != nullptr; }

  void write(const char* data, std::size_t size) {
    if (win_ == nullptr || rows_ == 0 || columns_ == 0) {
      return;
    }
    std::size_t skip = scrolled_away(data, size);
    if (skip > 0) {
      data += skip;
      size -= skip;
      row_ = win_->height - (inset_ == 1 ? 2 : 1);
      col_ = inset_;
    }
    for (std::size_t i = 0; i < size;) {
      std::size_t plain = collector_.empty() && filter_.in_text() ? plain_run(data + i, size - i) : 0;
      if (plain > 0) {
        put_plain(data + i, plain);
        i += plain;
        continue;
      }
      collector_.add(data[i++], [this](char32_t ch) {
        if (filter_.text(ch)) {
          put(ch);
        }
      });
    }
    dirty_ = true;
    if (Clock::now() - last_show_ >= kShowInterval) {
      show();
    }
  }

  void show() {
    if (win_ == nullptr || !dirty_) {
      return;
    }
    dirty_ = false;
    last_show_ = Clock::now();
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        if (Cell* target = lvb_cell(win_->x + inset_ + column, win_->y + inset_ + row)) {
          *target = cell(row, column);
        }
      }
    }
    win_->cur_col = col_;
    win_->cur_row = row_;
    int first = std::max(win_->y + inset_, 0);
    int last = std::min(win_->y + inset_ + rows_, screen_rows);
    if (first < last) {
      scr_show(0, first, (last - first) * screen_cols);
    }
    cursor_set(win_->x + col_, win_->y + row_);
  }

  // Shows the first bytes of a character whose rest has not come as characters of their own.
  void flush_pending() {
    if (win_ == nullptr || rows_ == 0 || columns_ == 0) {
      return;
    }
    collector_.flush([this](char32_t ch) {
      if (filter_.text(ch)) {
        put(ch);
        dirty_ = true;
      }
    });
  }

  // Ends the output into the window; `pending` says whether an unfinished character is shown now
  // (the end of a run) or kept for the next chunk.
  enum class Pending { show, keep };
  void end(Pending pending = Pending::show) {
    if (pending == Pending::show) {
      flush_pending();
    }
    show();
    win_ = nullptr;
  }

  [[nodiscard]] bool holds_pending() const { return !collector_.empty(); }

 private:
  Cell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>(((top_ + row) % rows_) * columns_ + column)];
  }

  void new_line() {
    int max_row = win_->height - (inset_ == 1 ? 2 : 1);
    if (row_ < max_row) {
      ++row_;
    } else {
      top_ = (top_ + 1) % rows_;
      std::fill_n(&cell(rows_ - 1, 0), columns_, Cell{U' ', win_->attr});
    }
    col_ = inset_;
  }

  // How many bytes at the start of `data` cannot show: when the rest holds a line feed for every row
  // of the window, everything before it scrolls out whatever it is, and the cursor stands on the last
  // row when the rest begins (there were as many line feeds before). Only a plain stretch is passed
  // over: no escape sequence may begin in it and no character may be unfinished at its start.
  std::size_t scrolled_away(const char* data, std::size_t size) const {
    auto lines = static_cast<std::size_t>(rows_);
    if (!collector_.empty() || !filter_.in_text() || size < 3 * lines) {
      return 0;
    }
    std::string_view text(data, size);
    std::size_t end = size;
    for (std::size_t found = 0; found <= lines; ++found) {
      end = end > 0 ? text.rfind('\n', end - 1) : std::string_view::npos;
      if (end == std::string_view::npos) {
        return 0;
      }
    }
    // `end` is the line feed with `lines` more after it; the ones before it must be `lines` too.
    std::size_t before = 0;
    for (std::size_t i = 0; i < end && before < lines; ++i) {
      before += data[i] == '\n' ? 1 : 0;
    }
    bool plain = std::memchr(data, 0x1B, end + 1) == nullptr && std::memchr(data, 0x9B, end + 1) == nullptr;
    return before >= lines && plain ? end + 1 : 0;
  }

  // The number of printable ASCII characters at the start of `data`: the bulk of most output.
  static std::size_t plain_run(const char* data, std::size_t size) {
    std::size_t n = 0;
    while (n < size && data[n] >= 0x20 && data[n] < 0x7F) {
      ++n;
    }
    return n;
  }

  // Printable ASCII characters, as put() would write them one by one, a row at a time.
  void put_plain(const char* data, std::size_t size) {
    int max_col = inset_ == 1 ? win_->width - 1 : win_->width;
    while (size > 0) {
      if (col_ >= max_col) {
        if (print_no_wrap) {
          return;
        }
        new_line();
      }
      int row = row_ - inset_;
      auto count = std::min(size, static_cast<std::size_t>(max_col - col_));
      if (row >= 0 && row < rows_ && col_ >= inset_) {
        Cell* cells = &cell(row, 0) + (col_ - inset_);
        for (std::size_t k = 0; k < count; ++k) {
          cells[k] = Cell{static_cast<char32_t>(data[k]), win_->attr};
        }
      }
      col_ += static_cast<int>(count);
      data += count;
      size -= count;
    }
  }

  // One character, as win_putc treats it.
  void put(char32_t ch) {
    switch (ch) {
      case U'\b':
        if (col_ > inset_) {
          --col_;
          set_char(U' ', false);
        }
        return;
      case U'\t':
        if (col_ + 8 < win_->width) {
          col_ += 8;
        }
        return;
      case U'\n':
        new_line();
        return;
      case U'\r':
        col_ = inset_;
        return;
      default:
        break;
    }
    int cells = platform::char_cells(ch);
    if (cells == 0 && join_previous(ch)) {
      return;
    }
    int max_col = inset_ == 1 ? win_->width - 1 : win_->width;
    if (col_ >= max_col) {
      if (print_no_wrap) {
        return;
      }
      new_line();
    }
    if (cells == 2 && col_ + 1 >= max_col) {  // no room for both halves: a filler, then the next row
      set_char(platform::kWideFiller, true);
      ++col_;
      if (print_no_wrap) {
        return;
      }
      new_line();
    }
    set_char(ch, true);
    ++col_;
    if (cells == 2) {
      set_char(platform::kWideTail, true);
      ++col_;
    }
  }

  // A combining mark joins the cell before the cursor (a wide character's lead); false when the row
  // has no cell before it.
  bool join_previous(char32_t mark) {
    int row = row_ - inset_;
    int column = col_ - inset_ - 1;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
      return false;
    }
    if (cell(row, column).ch == platform::kWideTail && column > 0) {
      --column;
    }
    Cell& target = cell(row, column);
    target.ch = platform::join_mark(target.ch, mark);
    return true;
  }

  void set_char(char32_t ch, bool with_attr) {
    int row = row_ - inset_;
    int column = col_ - inset_;
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
      return;
    }
    Cell& target = cell(row, column);
    target.ch = ch;
    if (with_attr) {
      target.attr = win_->attr;
    }
  }

  Window* win_ = nullptr;
  int inset_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int top_ = 0;
  int col_ = 0;
  int row_ = 0;
  std::vector<Cell> cells_;
  bool dirty_ = false;
  Clock::time_point last_show_{};
  EscapeFilter filter_;
  Utf8Collector collector_;
};

std::mutex view_mutex;
CaptureView view;

}  // namespace

void capture_view_begin() {
  std::lock_guard lock(view_mutex);
  if (screen_dark) {
    scr_dark_end();
  }
  if (view.holds_pending()) {
    // The program's own output left a character unfinished: it stands for itself before the run.
    view.begin(current_window, CaptureView::Start::continued);
    view.end(CaptureView::Pending::show);
  }
  view.begin(current_window);
}

void capture_view_write(const char* data, std::size_t size) {
  std::lock_guard lock(view_mutex);
  std::lock_guard screen(screen_lock());  // the capture thread draws: not into a screen laid out anew
  if (view.active()) {
    view.write(data, size);
    return;
  }
  // Output while no run is under way (the program's own): straight into the current window, each
  // chunk going on from the last, so that a character cut between two reads stays whole.
  view.begin(current_window, CaptureView::Start::continued);
  view.write(data, size);
  view.end(CaptureView::Pending::keep);
}

void capture_view_flush() {
  std::lock_guard lock(view_mutex);
  std::lock_guard screen(screen_lock());
  view.show();
}

void capture_view_pause() {
  std::lock_guard lock(view_mutex);
  if (view.active()) {
    view.flush_pending();
    view.show();
  } else if (view.holds_pending()) {
    view.begin(current_window, CaptureView::Start::continued);
    view.end(CaptureView::Pending::show);
  }
}

void capture_view_end() {
  std::lock_guard lock(view_mutex);
  if (view.active()) {
    view.end();
  }
}

void capture_sink(const char* data, std::size_t size) {
  capture_view_write(data, size);
}

void capture_quiet() {
  capture_view_flush();
}

void capture_pause() {
  capture_view_pause();
}

}  // namespace winlib
