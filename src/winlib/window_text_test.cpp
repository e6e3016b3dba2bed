/*
 * Checks text output into the current window: wrapping, scrolling, control characters, padding,
 * hot-key markup and the field writer. The writers take no window argument, so a window must be
 * open before they are called. In a framed window column 1 and row 1 are the first cell inside the
 * frame, and in an unframed one they are its top left cell.
 */
#include <gtest/gtest.h>

#include "winlib/screen_test_fixture.h"
#include "winlib/window.h"

namespace winlib {
namespace {

using platform::headless_attr;
using platform::headless_text;
using Rows = std::vector<std::string>;

// Opens a framed window of 6 by 4 cells for each test, which leaves a text area of 4 columns by 2
// rows at screen cells 1 to 4 and 1 to 2.
class WindowTextTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(win_open(&win, 1, 1, 6, 4, 0x17, 0x1E, WIN_SINGLE | WIN_CLEAR, {}), 0);
  }
  void TearDown() override { win_close(win); }
  Window* win = nullptr;
};

TEST_F(WindowTextTest, TextWrapsAndScrollsInsideTheFrame) {
  // "abcd" and "efgh" fill both rows, and the "i" then needs a new line on the last row, which
  // scrolls "abcd" away.
  win_print(1, 1, "abcdefghij", 100, PRINT_PLAIN);
  EXPECT_EQ(rect(0, 0, 6, 4), (Rows{"┌────┐", "│efgh│", "│ij  │", "└────┘"}));
  win_clear();
  win_print(1, 1, "abcdefgh", 100, PRINT_NO_WRAP);
  EXPECT_EQ(rect(1, 1, 4, 2), (Rows{"abcd", "    "})) << "no-wrap drops the rest";
  EXPECT_FALSE(print_no_wrap);
}

TEST_F(WindowTextTest, ControlCharacters) {
  // Two backspaces erase "b" and "a"; after the X the first erases it and the second finds the
  // cursor in the first column and does nothing.
  win_print(1, 1, "ab\b\bX\b\bY", 100, PRINT_PLAIN);
  EXPECT_EQ(rect(0, 1, 6, 1), Rows{"│Y   │"}) << "backspace stops at the frame";
  // The tab would move from column 1 to 9, past the width of 6, so the cursor stays and Q
  // overwrites z.
  win_print(1, 2, "z\r\tQ", 100, PRINT_PLAIN);
  EXPECT_EQ(rect(0, 2, 6, 1), Rows{"│Q   │"})
      << "carriage return goes back; a tab past the edge does nothing";
  win_gotoxy(1, 2);
  win_putc(U'\n');
  EXPECT_EQ(rect(0, 1, 6, 2), (Rows{"│Q   │", "│    │"})) << "line feed on the last row scrolls";
}

TEST_F(WindowTextTest, PaddingAndHotKeys) {
  win_print(1, 1, "LONG", 4, PRINT_PLAIN);
  win_print(1, 1, "ab", 4, PRINT_PAD);
  EXPECT_EQ(headless_text(1, 1, 4), "ab  ") << "no old characters after a padded text";
  // The caret takes no room: two letters use 2 of the 4 cells and padding fills the other 2. The
  // colour changes for the G alone.
  win_print(1, 2, "^Go", 4, PRINT_PAD);
  EXPECT_EQ(headless_text(1, 2, 4), "Go  ");
  EXPECT_EQ(headless_attr(1, 2), colour_slots[15]);
  EXPECT_EQ(headless_attr(2, 2), 0x17);
  win_print(1, 1, "abcdef", 2, PRINT_PLAIN);
  EXPECT_EQ(headless_text(1, 1, 4), "ab  ") << "at most maxlen characters";
  win_printf(1, 2, "%d%s", 7, "é");
  EXPECT_EQ(headless_text(1, 2, 2), "7é");
}

TEST_F(ScreenTest, FieldWriter) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 30, 5, 0x17, 0x1E, WIN_SINGLE | WIN_CLEAR, {}), 0);
  struct Case {
    const char* text;
    int opts;
    const char* shown;
  };
  const Case cases[] = {
      {"README.TXT", FIELD_FILE_NAME | FIELD_PAD, "README   TXT "},
      {"AB.C", FIELD_FILE_NAME | FIELD_PAD, "AB       C   "},
      {"ÄÖÜ.TXT", FIELD_FILE_NAME | FIELD_PAD, "ÄÖÜ      TXT "},  // counted in characters
      {"..", FIELD_FILE_NAME | FIELD_PAD, "..           "},
      {"LONGFILENAME.TXT", FIELD_FILE_NAME | FIELD_PAD, "LONGFILENAME."},
      {"A.B.C", FIELD_FILE_NAME | FIELD_PAD, "A.B.C        "},
      {".GIT", FIELD_FILE_NAME | FIELD_PAD, ".GIT         "},  // a leading dot belongs to the name
      {".A.TXT", FIELD_FILE_NAME | FIELD_PAD, ".A       TXT "},
      {"short", FIELD_PAD, "short        "},
  };
  for (const Case& c : cases) {
    // last is the index of the final cell, so 12 makes a field of 13 cells. "README.TXT" has its
    // dot at index 6 and gets 3 blanks, which puts TXT at index 9.
    win_field(c.text, 1, 1, 12, c.opts);
    EXPECT_EQ(headless_text(1, 1, 13), c.shown) << c.text;
  }
  // Relies on "short" being the last case above: "ab" replaces its first two letters.
  win_field("ab", 1, 1, 12, 0);
  EXPECT_EQ(headless_text(1, 1, 13), "abort        ") << "without padding the rest stays";
  win_field("frame", 2, 0, 4, FIELD_FRAME_ATTR);
  EXPECT_EQ(headless_attr(2, 0), 0x1E);
  // The absolute column counts from 1 and the row from 0, so this lands on column 10 of row 3.
  win_field_abs("abs", 11, 3, 5);
  EXPECT_EQ(headless_text(10, 3, 3), "abs");
  EXPECT_EQ(headless_attr(10, 3), 0x17) << "characters only";
  win_close(win);
}

TEST_F(ScreenTest, UnframedWindowCoordinates) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 11, 6, 10, 3, 0x07, 0x07, WIN_CLEAR, {}), 0);
  win_print(1, 1, "a", 1, PRINT_PLAIN);
  // Without a frame the field's column and row are each lowered by one, so 2, 2 is the cell
  // diagonally below the "a".
  win_field("b", 2, 2, 0, 0);
  EXPECT_EQ(headless_text(10, 5, 1), "a");
  EXPECT_EQ(headless_text(11, 6, 1), "b");
  win_gotoxy(99, 99);
  EXPECT_EQ(win->cur_col, 9);
  EXPECT_EQ(win->cur_row, 2);
  win_close(win);
}

}  // namespace
}  // namespace winlib
