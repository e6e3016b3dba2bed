// Tests of the message, question and status boxes and the bottom-line prompt.
#include "winlib/message_box.h"

#include "winlib/keyboard_test_fixture.h"

namespace winlib {
namespace {

using platform::KC_ENTER;
using platform::KC_ESC;
using platform::KC_LEFT;
using platform::KC_RIGHT;

using MessageBoxTest = KeyboardTest;

TEST_F(MessageBoxTest, GeometryFollowsTheLongestLineAndTheLineCount) {
  struct Case {
    std::string text;
    int extra_rows;
    BoxGeometry expected;
  };
  const std::string twelve_lines(12, '\n');
  const Case cases[] = {
      {"0123456789", 4, {25, 15, 30, 4}},
      {std::string(40, 'x'), 4, {18, 15, 43, 4}},
      {"a\nb\nc", 4, {25, 15, 30, 6}},     // a 3-line message sits in the lower part
      {twelve_lines, 4, {25, 4, 30, 16}},  // one too high for that is centred
      {twelve_lines, 3, {25, 5, 30, 15}},
      {"\u00e4\u00f6\u00fc" + std::string(37, 'x'), 4, {18, 15, 43, 4}},  // characters, not bytes
      {std::string(29, 'x'), 4, {24, 15, 31, 4}},  // a last line of 29 never wraps onto the prompt
      // A line wider than the screen wraps inside a box of the screen's width, which grows a row.
      {std::string(100, 'x') + "\nsecond", 4, {1, 15, 80, 6}},
      {std::string(200, 'x') + "\n", 3, {1, 15, 80, 6}},
  };
  for (const Case& c : cases) {
    BoxGeometry box = box_geometry(c.text, c.extra_rows);
    EXPECT_EQ(box.col, c.expected.col) << c.text;
    EXPECT_EQ(box.row, c.expected.row) << c.text;
    EXPECT_EQ(box.width, c.expected.width) << c.text;
    EXPECT_EQ(box.height, c.expected.height) << c.text;
  }
}

TEST_F(MessageBoxTest, ThreeLineMessageSitsAtRow15AndRestoresTheScreen) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  script({{}, {'k'}});
  EXPECT_EQ(msg_box("Line %d\nsecond\nthird", 1), KeyCode('k'));
  ASSERT_EQ(screens_.size(), 1U);
  // 30 columns from column 25 and 6 rows from row 15 (1-based), a block frame with a shadow.
  EXPECT_EQ(text_at(0, 24, 14, 30), "\u2588" + repeat("\u2580", 28) + "\u2588");
  EXPECT_EQ(text_at(0, 24, 19, 30), "\u2588" + repeat("\u2584", 28) + "\u2588");
  EXPECT_EQ(text_at(0, 24, 15, 30), "\u2588Line 1                      \u2588");
  EXPECT_EQ(text_at(0, 25, 17, 5), "third");
  EXPECT_EQ(text_at(0, 25, 18, 15), "Press any key !");
  EXPECT_EQ(cell_screens_[0][13 * 80 + 24], before[13 * 80 + 24]);  // nothing above the box
  EXPECT_EQ(attr_at(0, 30, 16), colour_slots[0]);
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(MessageBoxTest, ALineWiderThanTheScreenWrapsAboveThePromptInsideTheBox) {
  paint_pattern();
  script({{}, {'k'}});
  (void)msg_box("Command '%s' not executable,\nPlease check the syntax !", std::string(70, 'n').c_str());
  ASSERT_EQ(screens_.size(), 1U);
  // Rows 15 to 20: the frame, two rows of the wrapped first line, the second line, the prompt, the frame.
  EXPECT_EQ(text_at(0, 0, 14, 80), "\u2588" + repeat("\u2580", 78) + "\u2588");
  EXPECT_EQ(text_at(0, 0, 15, 80), "\u2588Command '" + std::string(69, 'n') + "\u2588");
  EXPECT_EQ(text_at(0, 0, 16, 80), "\u2588n' not executable," + std::string(60, ' ') + "\u2588");
  EXPECT_EQ(text_at(0, 0, 17, 80), "\u2588Please check the syntax !" + std::string(53, ' ') + "\u2588");
  EXPECT_EQ(text_at(0, 0, 18, 80), "\u2588Press any key !" + std::string(63, ' ') + "\u2588");
  EXPECT_EQ(text_at(0, 0, 19, 80), "\u2588" + repeat("\u2584", 78) + "\u2588");
}

TEST_F(MessageBoxTest, TwelveLineMessageIsCentredAtRow4) {
  script({{}, {KC_ENTER}});
  (void)msg_box("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n");
  ASSERT_EQ(screens_.size(), 1U);
  EXPECT_EQ(text_at(0, 24, 2, 2), "  ");
  EXPECT_EQ(text_at(0, 24, 3, 2), "\u2588\u2580");  // top frame on row 4 (1-based)
  EXPECT_EQ(text_at(0, 25, 4, 1), "1");
  EXPECT_EQ(text_at(0, 25, 17, 15), "Press any key !");
}

TEST_F(MessageBoxTest, YesNoAnswers) {
  struct Case {
    int default_yes;
    Keys keys;
    int expected;
  };
  const Case cases[] = {
      {1, {'n'}, 'N'},  // a letter answers at once
      {0, {'y'}, 'Y'},
      {0, {'Y'}, 'Y'},
      {1, {KC_RIGHT, KC_ENTER}, 'N'},  // Right moves off Yes
      {0, {KC_LEFT, KC_ENTER}, 'Y'},
      {1, {KC_RIGHT, KC_RIGHT, KC_ENTER}, 'Y'},
      {1, {KC_ENTER}, 'Y'},
      {0, {KC_ENTER}, 'N'},
      {1, {KC_ESC}, 0},  // Esc on a Yes default is no answer
      {0, {KC_ESC}, 'N'},
      {1, {KC_RIGHT, KC_ESC}, 0},
      {1, {'x', 'q', KC_ENTER}, 'Y'},  // other keys change nothing
  };
  for (const Case& c : cases) {
    for (KeyCode key : c.keys) {
      keys_.push(key);
    }
    EXPECT_EQ(ask_yes_no(c.default_yes, " Sure ? "), c.expected) << c.default_yes << " " << c.keys[0];
    EXPECT_EQ(current_window, nullptr);
  }
}

TEST_F(MessageBoxTest, YesNoButtonsShowTheSelectionInsideTheFrame) {
  script({{}, {KC_RIGHT}, {KC_ENTER}});
  EXPECT_EQ(ask_yes_no(1, " Delete ? "), 'N');
  ASSERT_EQ(screens_.size(), 2U);
  // 30 columns from column 25, 4 rows from row 15 (1-based); the buttons on the box's row 2, No at
  // box column 18 and Yes at 24; the right frame stays.
  constexpr int kNo = 24 + 18;
  constexpr int kYes = 24 + 24;
  for (std::size_t screen = 0; screen < 2; ++screen) {
    EXPECT_EQ(text_at(screen, 24, 14, 30), "\u250c" + repeat("\u2500", 28) + "\u2510");
    EXPECT_EQ(text_at(screen, 24, 15, 30), "\u2502 Delete ?                   \u2502");
    EXPECT_EQ(text_at(screen, kNo, 16, 12), " No    Yes \u2502");
    EXPECT_EQ(attr_at(screen, kNo + 1, 16), colour_slots[15]);  // the hot-key letters
    EXPECT_EQ(attr_at(screen, kYes + 1, 16), colour_slots[15]);
  }
  EXPECT_EQ(attr_at(0, kYes, 16), colour_slots[10]);  // Yes preselected
  EXPECT_EQ(attr_at(0, kNo, 16), colour_slots[4]);
  EXPECT_EQ(attr_at(1, kYes, 16), colour_slots[4]);  // after Right
  EXPECT_EQ(attr_at(1, kNo + 5, 16), colour_slots[10]);
}

TEST_F(MessageBoxTest, StatusWindowStaysOpenUntilClosed) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  Window* status = nullptr;
  EXPECT_EQ(msg_open(&status, "Copying %s", "A.TXT"), 0);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(current_window, status);
  // Height 3 for one line: a single frame from row 15 (1-based), the text on the next row.
  EXPECT_EQ(platform::headless_text(24, 14, 1), "\u250c");
  EXPECT_EQ(platform::headless_text(25, 15, 12), "Copying A.TX");
  EXPECT_EQ(platform::headless_text(24, 16, 1), "\u2514");
  EXPECT_EQ(platform::headless_attr(30, 15), colour_slots[13]);
  msg_close(status);
  msg_close(nullptr);
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(MessageBoxTest, BottomPromptIsRightAligned) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 11, 4, 30, 8, 0x17, 0x17, WIN_SINGLE, ""), 0);
  struct Case {
    int where;
    int column;  // 0-based first cell of the text
    int row;
  };
  // The window ends at column 40 and row 11 (1-based); the screen at column 80 and row 25.
  const Case cases[] = {{BOTTOM_OF_WINDOW, 40 - 12, 10}, {BOTTOM_OF_SCREEN, 80 - 12, 24}};
  for (const Case& c : cases) {
    script({{}, {'x'}});
    EXPECT_EQ(msg_bottom(c.where, " ^Dump %s", "Memory"), KeyCode('x'));
    ASSERT_EQ(screens_.size(), 1U);
    EXPECT_EQ(text_at(0, c.column, c.row, 12), " Dump Memory");
    EXPECT_NE(attr_at(0, c.column - 1, c.row), colour_slots[0]);  // exactly as wide as the text
    EXPECT_EQ(attr_at(0, c.column + 1, c.row), colour_slots[15]);
    EXPECT_EQ(attr_at(0, c.column + 2, c.row), colour_slots[0]);
    EXPECT_EQ(current_window, win);
  }
  win_close(win);
}

TEST_F(MessageBoxTest, BottomPromptOfAWindowBelowTheScreenGoesToTheScreenCorner) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 80, 25, 0x17, 0x17, 0, ""), 0);
  win->height = 30;  // a window record that reaches past the screen
  script({{}, {'x'}});
  (void)msg_bottom(BOTTOM_OF_WINDOW, "Hexdump Ende");
  ASSERT_EQ(screens_.size(), 1U);
  EXPECT_EQ(text_at(0, 68, 24, 12), "Hexdump Ende");
  win->height = 25;
  win_close(win);
}

TEST_F(MessageBoxTest, PrintfHereContinuesAtTheTextCursor) {
  for (std::uint8_t flags : {std::uint8_t{0}, WIN_SINGLE}) {
    Window* win = nullptr;
    ASSERT_EQ(win_open(&win, 1, 1, 20, 4, 0x17, 0x17, flags | WIN_CLEAR, ""), 0);
    win_printf(1, 1, "ab");
    win_printf_here("%s-%d", "cd", 7);
    int first = flags == 0 ? 0 : 1;
    EXPECT_EQ(platform::headless_text(first, first, 8), "abcd-7  ") << int(flags);
    win_close(win);
  }
}

}  // namespace
}  // namespace winlib
