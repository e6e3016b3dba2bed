// A started window library on the headless display, for the library's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/headless_video.h"
#include "winlib/window.h"

namespace winlib {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { start(25, 0); }

  // Starts the library on a display with `terminal_rows` rows, asking for `asked_rows` ("/Z").
  static void start(int terminal_rows, int asked_rows) {
    platform::headless_reset(terminal_rows);
    screen_rows = asked_rows;
    frames_reset();
    scr_init();
  }

  // Paints the whole screen with a pattern so that restores can be checked cell by cell.
  static void paint_pattern() {
    for (int i = 0; i < screen_rows * screen_cols; ++i) {
      lvb[i] = Cell{static_cast<char32_t>(U'a' + i % 26), static_cast<std::uint8_t>(i % 251)};
    }
    scr_show_all();
  }

  static std::vector<Cell> screen_cells() {
    std::vector<Cell> cells;
    for (int row = 0; row < screen_rows; ++row) {
      for (int column = 0; column < screen_cols; ++column) {
        cells.push_back(platform::headless_cell(column, row));
      }
    }
    return cells;
  }

  static std::vector<std::string> rect(int column, int row, int width, int height) {
    return platform::headless_rect_text(column, row, width, height);
  }
};

}  // namespace winlib
