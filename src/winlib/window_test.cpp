/*
 * Checks windows on a headless screen of 80 by 25 cells: opening, hiding, discarding and closing
 * them, with their frames, titles, shadows and separators. Positions given to win_open count from
 * 1, while the cells read back and the x and y of a Window count from 0. Where restoring matters,
 * a test takes a snapshot of the screen first and compares it once the window has gone. Open
 * windows are linked through prev, with current_window as the newest.
 */
#include "winlib/window.h"

#include <gtest/gtest.h>

#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::headless_attr;
using Rows = std::vector<std::string>;

TEST_F(ScreenTest, FramedWindowWithTitleAndShadowRestoresWhatItCovered) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 3, 2, 12, 4, 0x1F, 0x1E, WIN_DOUBLE | WIN_SHADOW | WIN_CLEAR, " Hi "), 0);
  EXPECT_EQ(rect(2, 1, 12, 4), (Rows{"╔══ Hi ════╗", "║          ║", "║          ║", "╚══════════╝"}));
  EXPECT_EQ(headless_attr(2, 1), 0x1E);
  EXPECT_EQ(headless_attr(3, 2), 0x1F);
  // The window covers columns 2 to 13 and rows 1 to 4, so its shadow falls on column 14 from row 2
  // down and on row 5.
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(headless_attr(14, row), 0x08) << "shadow column, row " << row;
  }
  EXPECT_EQ(platform::headless_cell(14, 3).ch, before[3 * 80 + 14].ch) << "a shadow keeps the character";
  EXPECT_EQ(headless_attr(3, 5), 0x08);
  EXPECT_EQ(headless_attr(14, 5), 0x08);
  EXPECT_NE(headless_attr(14, 1), 0x08);
  EXPECT_EQ(current_window, win);
  win_close(win);
  EXPECT_EQ(current_window, nullptr);
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(ScreenTest, GeometryEdgeCases) {
  Window* small = nullptr;
  ASSERT_EQ(win_open(&small, 1, 1, 2, 5, 0x07, 0x07, WIN_DOUBLE | WIN_CLEAR, "x"), 0);
  EXPECT_FALSE(win_framed(small)) << "too narrow for a frame";
  win_print(1, 1, "ab", 2, PRINT_PLAIN);
  EXPECT_EQ(platform::headless_text(0, 0, 2), "ab");
  win_close(small);

  // From column 75 and row 20 there are 6 columns and 6 rows left; the shadow needs one of each,
  // so 20 by 10 shrinks to 5 by 5.
  Window* edge = nullptr;
  ASSERT_EQ(win_open(&edge, 75, 20, 20, 10, 0x07, 0x07, WIN_SINGLE | WIN_SHADOW, {}), 0);
  EXPECT_EQ(edge->width, 5);
  EXPECT_EQ(edge->height, 5);
  EXPECT_EQ(rect(74, 19, 5, 1), Rows{"┌───┐"});
  win_close(edge);

  // Eight cells lie between the corners, so two dots and the last six of the 12 letters fit.
  Window* titled = nullptr;
  ASSERT_EQ(win_open(&titled, 1, 1, 10, 3, 0x07, 0x07, WIN_DOUBLE, "ABCDEFGHIJKL"), 0);
  EXPECT_EQ(rect(0, 0, 10, 1), Rows{"╔..GHIJKL╗"}) << "a long title keeps its end and the corners";
  win_close(titled);
}

TEST_F(ScreenTest, HiddenWindowComesBackWithItsContents) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 5, 5, 10, 4, 0x2F, 0x2E, WIN_SINGLE | WIN_CLEAR, {}), 0);
  win_print(1, 1, "kept", 8, PRINT_PLAIN);
  Rows shown = rect(4, 4, 10, 4);
  win_hide(win);
  EXPECT_EQ(screen_cells(), before);
  EXPECT_EQ(current_window, nullptr);
  // win still points to the hidden window, so this call brings that one back, and WIN_CLEAR does
  // not wipe its text.
  ASSERT_EQ(win_open(&win, 5, 5, 10, 4, 0x2F, 0x2E, WIN_SINGLE | WIN_CLEAR, {}), 0);
  EXPECT_EQ(rect(4, 4, 10, 4), shown);
  EXPECT_EQ(headless_attr(5, 5), 0x2F);
  win_close(win);
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(ScreenTest, StackRelinksAndDiscardLeavesTheScreen) {
  Window* first = nullptr;
  Window* second = nullptr;
  ASSERT_EQ(win_open(&first, 1, 1, 30, 10, 0x07, 0x07, WIN_CLEAR, {}), 0);
  // Set before the second window opens, because a new window takes over the topic of the one below
  // it.
  first->help_topic = 42;
  ASSERT_EQ(win_open(&second, 3, 3, 10, 4, 0x70, 0x70, WIN_DOUBLE | WIN_CLEAR, {}), 0);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(second->help_topic, 42);
  Rows shown = rect(2, 2, 10, 4);
  win_discard(second);
  EXPECT_EQ(current_window, first);
  EXPECT_EQ(last_window, first);
  EXPECT_EQ(rect(2, 2, 10, 4), shown) << "discard does not touch the screen";
  win_close(first);
}

TEST_F(ScreenTest, SeparatorsJoinTheFrame) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 8, 6, 0x17, 0x1E, WIN_DOUBLE | WIN_CLEAR, {}), 0);
  win_separator(win, 1, 3);
  EXPECT_EQ(rect(0, 3, 8, 1), Rows{"╠══════╣"});
  EXPECT_EQ(headless_attr(3, 3), 0x1E);
  // The new frame redraws the sides, so the separator in row 3 keeps its double line but loses its
  // joints.
  win_set_frame(win, WIN_BLOCK);
  win_separator(nullptr, 1, 2);
  EXPECT_EQ(rect(0, 0, 8, 6), (Rows{"█▀▀▀▀▀▀█", "█      █", "────────", "█══════█", "█      █", "█▄▄▄▄▄▄█"}));
  EXPECT_EQ(headless_attr(0, 1), 0x1E) << "the block frame shows its sides in the frame colour";
  win_close(win);
}

TEST_F(ScreenTest, AsciiFramesReplaceTheBoxDrawingSets) {
  // The first choice of frames holds until a reset, so an earlier one has to be cleared here.
  frames_reset();
  frames_init(1);
  scr_init();  // its own frames_init (0) comes too late to change the choice
  EXPECT_EQ(ascii_frames, 1);
  EXPECT_EQ(fill_char, U' ');
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 5, 3, 0x07, 0x07, WIN_SINGLE | WIN_CLEAR, "T"), 0);
  EXPECT_EQ(rect(0, 0, 5, 3), (Rows{"+T--+", "|   |", "+---+"}));
  win_close(win);
  frames_reset();
}

TEST_F(ScreenTest, PresetWindowsCoverTheirAreas) {
  Window* background = nullptr;
  Window* list = nullptr;
  win_background(&background);
  EXPECT_EQ(platform::headless_text(0, 0, 3), "███");
  EXPECT_EQ(headless_attr(79, 24), colour_slots[21]);
  // 78 columns from column 1 end at 78 and 22 rows from row 2 end at 23, which leaves column 79
  // and row 24 to the shadow.
  win_list_open(&list, " List ");
  EXPECT_EQ(list->x, 1);
  EXPECT_EQ(list->y, 2);
  EXPECT_EQ(list->width, 78);
  EXPECT_EQ(list->height, 22);
  EXPECT_EQ(headless_attr(79, 24), 0x08) << "its shadow reaches the bottom row";
  win_list_close(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(headless_attr(79, 24), colour_slots[21]);
  win_close(background);
}

}  // namespace
}  // namespace winlib
