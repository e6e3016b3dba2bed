// The find window: a status window titled "  FileFind  " over most of the screen's width.
#include "tree/find_window.h"

#include "platform/terminal/utf8.h"
#include "tree/file_find.h"
#include "winlib/colour_names.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace tree {
namespace {

constexpr int kWidth = 74;   // a log line of 68 characters and a margin
constexpr int kHeight = 12;  // nine log rows and the folder row
constexpr std::uint8_t kStyle = winlib::WIN_CLEAR | winlib::WIN_SHADOW | winlib::WIN_SINGLE;

// Writes `text` as data (names may hold "^") into a field of `width` cells.
void field(const std::string& text, int row, int width) {
  if (width > 0) {
    winlib::win_field(text, 1, row, width - 1, winlib::FIELD_PAD);
  }
}

// Centred across the screen, from row 15 when there is room below it.
winlib::WindowRect find_place() {
  int width = std::min(kWidth, winlib::screen_cols);
  int col = std::max(1, (winlib::screen_cols - width) / 2 + 1);
  int row = winlib::screen_rows > kHeight + 15 ? 15 : std::max(1, (winlib::screen_rows - kHeight) / 2);
  return {col, row, width, kHeight};
}

}  // namespace

FindWindow::FindWindow() {
  winlib::WindowRect rect = find_place();
  std::uint8_t colour = winlib::colour_slots[winlib::COL_INFO_WINDOW];
  (void)winlib::win_open(&window_, rect.col, rect.row, rect.width, rect.height, colour, colour, kStyle,
                         FIND_TITLE);
  if (window_ != nullptr) {
    window_->place = find_place;
  }
}

FindWindow::~FindWindow() {
  if (window_ != nullptr) {
    winlib::win_close(window_);
  }
}

void FindWindow::log(std::string line) {
  std::size_t rows = kHeight - 3;
  lines_.push_back(std::move(line));
  if (lines_.size() > rows) {
    lines_.pop_front();
  }
  changed_ = true;
}

void FindWindow::folder(const std::string& prefix) {
  folder_ = prefix;
  changed_ = true;
}

void FindWindow::show(bool now) {
  if (window_ == nullptr || !changed_ || (!now && !pace_.show_due())) {
    return;
  }
  changed_ = false;
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = window_;
  bool own_batch = winlib::scr_batch_level() == winlib::kBatchNone;
  winlib::scr_batch_begin(winlib::kBatchApplication);
  int inner = window_->width - 2;
  int log_rows = window_->height - 3;
  int row = 1;
  for (const std::string& line : lines_) {
    field(line, row++, inner);
  }
  for (; row <= log_rows; ++row) {
    field("", row, inner);
  }
  field(folder_, window_->height - 2, window_->width - 5);
  if (own_batch) {
    winlib::scr_batch_end(winlib::kBatchApplication);
    winlib::win_show(window_);
  }
  winlib::current_window = caller;
}

}  // namespace tree
