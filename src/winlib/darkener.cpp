// The screen darkener: saves the screen, keeps it black with a wandering dot and a short text, and
// brings the exact screen back on the next key.
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/terminal/cp437.h"
#include "winlib/screen.h"

namespace winlib {
namespace {

// The status thread steps the darkener while the main thread may end it; one lock keeps a late step
// from drawing on the screen that was just brought back.
std::mutex dark_lock;

struct DarkenerState {
  int dot_row = 5;  // 1-based position of the previous dot
  int dot_column = 5;
  int step = 0;
  int text_row = 0;
  int text_column = 0;
  std::uint8_t text_colour = 5;
  std::size_t text_position = 0;
};
DarkenerState darkener;

const char32_t kDot = platform::cp437_to_unicode(0xFA);
constexpr std::string_view kText = kDarkenerText;

// A random value 0..32767 scaled to 0..range.
int scaled_random(int range) {
  return static_cast<int>((std::rand() % 32768) * static_cast<long>(range) / 32767);
}

void blank_screen() {
  std::fill(lvb, lvb + screen_rows * screen_cols, Cell{0, 0});
  scr_show_all();
}

void put(int column, int row, char32_t ch, std::uint8_t attr) {
  if (Cell* cell = lvb_cell(column, row)) {
    *cell = Cell{ch, attr};
    scr_show(column, row, 1);
  }
}

bool holds_dot(int column, int row) {
  const Cell* cell = lvb_cell(column, row);
  return cell != nullptr && cell->ch == kDot;
}

void move_dot(int row, int column, int colour) {
  int previous_column = darkener.dot_column - 1;
  int previous_row = darkener.dot_row - 1;
  if (holds_dot(previous_column - 1, previous_row) || holds_dot(previous_column + 1, previous_row)) {
    if (Cell* cell = lvb_cell(previous_column, previous_row)) {
      cell->ch = U' ';
      scr_show(previous_column, previous_row, 1);
    }
  } else {
    put(previous_column, previous_row, kDot, static_cast<std::uint8_t>(colour > 10 ? 0 : colour));
  }
  row = std::max(row, 1);
  column = std::max(column, 1);
  put(column - 1, row - 1, kDot, static_cast<std::uint8_t>(colour));
  darkener.dot_row = row;
  darkener.dot_column = column;
}

void write_text_step() {
  if (darkener.step == 60) {
    darkener.text_position = 0;
    darkener.text_row = std::min(scaled_random(screen_rows), screen_rows - 1);
    darkener.text_column = scaled_random(20);
    int colour = scaled_random(16);
    darkener.text_colour = static_cast<std::uint8_t>(colour == 0 ? 5 : colour);
  }
  if (darkener.step > 60) {
    int column = darkener.text_column + static_cast<int>(darkener.text_position);
    put(column, darkener.text_row, static_cast<unsigned char>(kText[darkener.text_position]),
        darkener.text_colour);
    if (++darkener.text_position >= kText.size()) {
      darkener.step = 0;
    }
  }
}

}  // namespace

void scr_dark_delay_set(int minutes) {
  dark_delay = minutes * 60;
}

void scr_dark_begin() {
  std::lock_guard lock(dark_lock);
  if (screen_dark || dark_save == nullptr) {
    return;
  }
  std::copy(lvb, lvb + screen_rows * screen_cols, dark_save);
  dark_save_cols = screen_cols;
  dark_save_rows = screen_rows;
  screen_dark = true;
  blank_screen();
}

void scr_dark_end() {
  std::lock_guard lock(dark_lock);
  if (!screen_dark) {
    return;
  }
  screen_dark = false;
  // The screen cannot change its size while it is dark (a change ends the darkness first).
  std::copy(dark_save, dark_save + dark_save_rows * dark_save_cols, lvb);
  last_activity = static_cast<std::int32_t>(tick_count.load());
  scr_show_all();
}

void scr_dark_step() {
  std::lock_guard lock(dark_lock);
  if (!screen_dark) {
    return;
  }
  int row = scaled_random(screen_rows);
  int column = scaled_random(screen_cols - 1);
  int colour = scaled_random(16);
  move_dot(row, column, colour);
  if (darkener.step == 0) {
    blank_screen();
  }
  ++darkener.step;
  write_text_step();
}

}  // namespace winlib
