/*
 * Checks the screen layer on the headless display: the row count at the start, batches that hold
 * back transfers, the darkener, saving and restoring, scrolling and the cursor shapes. Drawing
 * goes into the buffer lvb first and reaches the display by a transfer, which the tests watch
 * through the show count and by reading cells back from the display. Each test begins with a
 * freshly started library of 25 rows.
 */
#include "winlib/screen.h"

#include <gtest/gtest.h>

#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::headless_show_count;

// An asked count above 25 acts as a request for 50 rows, whatever its value: a display of 45 rows
// gives 43 for 30 as well as for 50. A display of 30 rows has room for neither and keeps its own
// count.
TEST_F(ScreenTest, RowsAreTheTerminalsCappedByTheAskedCount) {
  struct Case {
    int terminal_rows;
    int asked;
    int expected;
  };
  const Case cases[] = {
      {50, 50, 50}, {60, 50, 50}, {45, 50, 43}, {30, 50, 30},  // /Z50: 50, or 43 on fewer than 50 rows
      {50, 30, 50}, {45, 30, 43},                              // /Z30 asks as much
      {50, 20, 25}, {50, 0, 50},  {20, 0, 25},                 // /Z up to 25 keeps 25; none takes them all
  };
  for (const Case& c : cases) {
    start(c.terminal_rows, c.asked);
    EXPECT_EQ(screen_rows, c.expected) << c.asked << " rows on a display of " << c.terminal_rows;
    EXPECT_EQ(platform::video_mode_get().rows, c.expected);
    EXPECT_EQ(screen_cols, 80);
  }
}

TEST_F(ScreenTest, ApplicationBatchHoldsBackEveryTransferUntilItEnds) {
  Window* outer = nullptr;
  Window* inner = nullptr;
  int before = headless_show_count();
  ASSERT_EQ(scr_batch_begin(kBatchApplication), kBatchApplication);
  ASSERT_EQ(win_open(&outer, 1, 1, 40, 10, 0x17, 0x1E, WIN_DOUBLE | WIN_CLEAR, " A "), 0);
  ASSERT_EQ(win_open(&inner, 5, 3, 20, 5, 0x70, 0x70, WIN_SINGLE | WIN_SHADOW | WIN_CLEAR, {}), 0);
  win_print(1, 1, "text", 10, PRINT_PAD);
  win_putc(U'x');
  win_field("field", 1, 2, 8, FIELD_PAD);
  win_close(inner);
  EXPECT_EQ(scr_batch_level(), kBatchApplication) << "the library's own batches do not close it";
  EXPECT_EQ(headless_show_count(), before);
  EXPECT_EQ(platform::headless_text(0, 0, 3), "   ") << "nothing reached the display";
  EXPECT_EQ(scr_batch_end(kBatchApplication), kBatchNone);
  // Ending the batch and showing the screen must add up to one transfer, so the caller that opened
  // an application batch shows the result itself.
  scr_show_all();
  EXPECT_EQ(headless_show_count(), before + 1);
  EXPECT_EQ(platform::headless_text(0, 0, 3), "╔══");
  win_close(outer);
}

TEST_F(ScreenTest, LibraryBatchEndsShowTheAreaOnce) {
  Window* win = nullptr;
  int before = headless_show_count();
  ASSERT_EQ(win_open(&win, 10, 5, 30, 8, 0x17, 0x1E, WIN_DOUBLE | WIN_SHADOW | WIN_CLEAR, " T "), 0);
  EXPECT_EQ(headless_show_count(), before + 1);
  win_close(win);
}

TEST_F(ScreenTest, DarkenerGivesBackTheExactScreen) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  // A known tick value, which last_activity must hold once the screen is light again.
  tick_count = 500;
  scr_dark_begin();
  EXPECT_TRUE(screen_dark);
  EXPECT_EQ(platform::headless_cell(40, 12), (Cell{0, 0}));
  for (int i = 0; i < 200; ++i) {  // dots, the text and its restarts
    scr_dark_step();
  }
  scr_dark_end();
  EXPECT_FALSE(screen_dark);
  EXPECT_EQ(screen_cells(), before);
  EXPECT_EQ(last_activity, 500);
  scr_dark_step();
  EXPECT_EQ(screen_cells(), before) << "a step after the end draws nothing";
}

TEST_F(ScreenTest, CharacterWriterWakesTheScreenFirst) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 20, 5, 0x07, 0x07, WIN_CLEAR, {}), 0);
  scr_dark_begin();
  win_putc(U'k');
  EXPECT_FALSE(screen_dark);
  EXPECT_EQ(platform::headless_text(0, 0, 1), "k");
  win_close(win);
}

TEST_F(ScreenTest, SaveAndRestoreAll) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  Cell* saved = scr_save_all();
  ASSERT_NE(saved, nullptr);
  // Overwriting the buffer and showing it makes the display differ from the copy in every cell. As
  // screen_cells reads the display, the restore must transfer the cells as well as put them back
  // into the buffer.
  std::fill(lvb, lvb + screen_rows * screen_cols, Cell{U'#', 0x4F});
  scr_show_all();
  scr_restore_all(saved);
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(ScreenTest, ScrollMovesTheRectangleAndBlanksFreedLines) {
  // A row of 80 cells moves the pattern on by 80 % 26 = 2 letters, so these four rows all differ
  // and a wrong shift would show.
  paint_pattern();
  std::vector<std::string> before = rect(2, 3, 4, 4);
  // The corners are inclusive, columns 2 to 5 and rows 3 to 6, the same 4 by 4 cells that rect
  // names by width and height.
  scr_scroll_up(2, 3, 5, 6, 1, 0x1F);
  EXPECT_EQ(rect(2, 3, 4, 4), (std::vector<std::string>{before[1], before[2], before[3], "    "}));
  EXPECT_EQ(platform::headless_attr(2, 6), 0x1F);
  EXPECT_EQ(rect(1, 3, 1, 1), std::vector<std::string>{platform::headless_text(1, 3, 1)})
      << "outside untouched";
  // Going down by two pushes out the blank last line and before[3] above it; the two freed lines
  // at the top are blanked.
  scr_scroll_down(2, 3, 5, 6, 2, 0x1F);
  EXPECT_EQ(rect(2, 3, 4, 4), (std::vector<std::string>{"    ", "    ", before[1], before[2]}));
  scr_scroll_up(2, 3, 5, 6, 9, 0x1F);
  EXPECT_EQ(rect(2, 3, 4, 4), (std::vector<std::string>(4, "    "))) << "more lines than rows clears it";
}

TEST_F(ScreenTest, CursorShapes) {
  cursor_shape(1);
  EXPECT_EQ(platform::video_cursor_shape_get(), platform::CursorShape::insert);
  cursor_shape(3);
  int row = 0;
  int column = 0;
  cursor_get(row, column);
  // With the cursor hidden, cursor_get gives 80 as the row, which lies outside the 25 rows of this
  // screen.
  EXPECT_EQ(row, 80);
  EXPECT_EQ(platform::video_cursor_shape_get(), platform::CursorShape::hidden);
  cursor_shape(0);
  EXPECT_EQ(platform::video_cursor_shape_get(), platform::CursorShape::normal);
}

}  // namespace
}  // namespace winlib
