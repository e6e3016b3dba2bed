/*
 * Checks how the screen size is worked out from the terminal and how windows, screen copies, the
 * darkened screen and a running prompt behave when that size changes. The size rule is tested as a
 * plain function over a table. The other tests start the library on a headless display of 25 rows
 * by 80 columns, resize that display and then let the library follow, so terminal and screen
 * differ for a moment between the two steps. What they expect is read back from the display's
 * cells, from the window fields and from the screen globals.
 */
#include "winlib/screen_resize.h"

#include <gtest/gtest.h>

#include "platform/terminal/cell_display.h"
#include "winlib/keyboard_test_fixture.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

// Both inputs besides the terminal's size are global state: the classic switch and the asked row
// count. They are set anew for each case and put back at the end, because later tests in the same
// process would otherwise start with the last case's values.
TEST(ScreenSizeFor, TheTerminalsSizeWithinTheCapAndTheClassicScreen) {
  struct Case {
    platform::TerminalSize terminal;
    int asked;  // "/Z" rows
    bool classic;
    ScreenSize expected;
  };
  const Case cases[] = {
      {{160, 50}, 0, false, {160, 50}},  // the terminal's own size
      {{60, 20}, 0, false, {80, 25}},    // never below the classic screen
      {{900, 400}, 0, false, {platform::kVideoMaxColumns, platform::kVideoMaxRows}},
      {{132, 60}, 50, false, {132, 50}},  // "/Z" above 25 caps the rows at 50 when the terminal has them
      {{132, 45}, 50, false, {132, 43}},  // at 43 when it has fewer
      {{132, 30}, 43, false, {132, 30}},  // a cap above the terminal's rows leaves them
      {{132, 60}, 20, false, {132, 25}},  // "/Z" up to 25 keeps 25 rows
      {{132, 60}, 0, true, {80, 25}},     // the classic screen
      {{132, 60}, 50, true, {80, 50}},
      {{132, 45}, 50, true, {80, 43}},
      {{132, 30}, 50, true, {80, 25}},  // classic: neither 50 nor 43 fit, so 25 as before
  };
  for (const Case& c : cases) {
    screen_classic = c.classic;
    scr_rows_asked(c.asked);
    EXPECT_EQ(scr_size_for(c.terminal), c.expected) << c.terminal.columns << " x " << c.terminal.rows << " /Z"
                                                    << c.asked << (c.classic ? " classic" : "");
  }
  screen_classic = false;
  scr_rows_asked(0);
}

class ResizeTest : public ScreenTest {
 protected:
  // Replaces the base class's start with an explicit 80 columns. screen_rows goes in as the asked
  // row count, 0 for none, and holds the real count after scr_init, so it has to be set before
  // that call.
  void SetUp() override {
    platform::headless_reset(25, 80);
    screen_rows = 0;
    frames_reset();
    scr_init();
  }
  // Closes from the top down until none is left, so a test that stopped at a failed ASSERT leaves
  // no window open for the next one.
  void TearDown() override {
    while (win_top() != nullptr) {
      win_close(win_top());
    }
  }
  // Resizes as a terminal would: the terminal first, then the screen follows it.
  static void terminal(int columns, int rows) {
    // An ASSERT that fails here leaves only this helper; the calling test goes on with the old
    // screen size.
    platform::headless_resize(columns, rows);
    ASSERT_TRUE(platform::video_size_changed());
    scr_follow_terminal();
  }
};

TEST_F(ResizeTest, WindowsFollowTheirPlacesAndKeepWhatTheyCover) {
  Window* background = nullptr;
  win_background(&background);
  Window* kept = nullptr;
  // win_open counts columns and rows from 1, while the window's fields and rect count from 0:
  // column 61 becomes x = 60, and row 5 becomes row 4 on the display.
  ASSERT_EQ(win_open(&kept, 61, 5, 20, 4, 0x1F, 0x1E, WIN_SINGLE | WIN_CLEAR, " K "), 0);
  win_print(1, 1, "kept text", 18, PRINT_PLAIN);
  Window* box = nullptr;
  (void)msg_open(&box, "%s", " Status ");
  ASSERT_NE(box, nullptr);
  int box_width = box->width;

  terminal(120, 40);
  EXPECT_EQ(screen_cols, 120);
  EXPECT_EQ(screen_rows, 40);
  EXPECT_EQ(background->width, 120) << "the background takes the whole screen";
  EXPECT_EQ(background->height, 40);
  EXPECT_EQ(box->x, (120 - box_width) / 2 - 1) << "a centred box stays centred";
  EXPECT_EQ(box->y, 14);
  EXPECT_EQ(kept->x, 60) << "a window without a place keeps its corner";
  // Row 4 holds the top border, so the text printed at 1, 1 stands on row 5, after the border cell
  // in column 60.
  EXPECT_EQ(rect(60, 5, 10, 1)[0], "│kept text");
  EXPECT_EQ(rect(119, 39, 1, 1)[0], rect(0, 0, 1, 1)[0]) << "the new corner is background";

  terminal(80, 25);
  EXPECT_EQ(kept->x, 60);
  win_close(box);
  win_close(kept);
  // The first area is just where the window stood, 20 by 4 cells from column 60, row 4. The second
  // is background that it never covered, so equal texts mean that nothing stale came back.
  EXPECT_EQ(rect(60, 4, 20, 4), rect(0, 10, 20, 4)) << "closing gives back the background, not old cells";
  terminal(100, 30);
  win_close(background);
  EXPECT_EQ(rect(0, 0, 100, 1)[0], std::string(100, ' ')) << "the windows give back a blank screen";
}

TEST_F(ResizeTest, AWindowMovesIntoASmallerScreen) {
  terminal(120, 40);
  Window* kept = nullptr;
  // From 1-based column 100 and row 20 the window covers columns 99 to 118 and rows 19 to 38, all
  // outside 80 by 25. Moving it just far enough gives x = 80 - 20 = 60 and y = 25 - 20 = 5.
  ASSERT_EQ(win_open(&kept, 100, 20, 20, 20, 0x07, 0x07, WIN_SINGLE | WIN_CLEAR, ""), 0);
  win_print(1, 1, "first", 18, PRINT_PLAIN);
  terminal(80, 25);
  EXPECT_EQ(kept->x, 60) << "moved left and up into the screen, its size kept";
  EXPECT_EQ(kept->y, 5);
  EXPECT_EQ(rect(61, 6, 5, 1)[0], "first");
  win_close(kept);
}

TEST_F(ResizeTest, ALowerWindowWithoutARedrawKeepsTheRowsUpToItsCursor) {
  terminal(120, 40);
  Window* out = nullptr;
  win_list_open(&out, " Output ");
  ASSERT_NE(out, nullptr);
  for (int i = 1; i <= 30; ++i) {
    win_printf_here("%d\n", i);
  }
  terminal(80, 25);
  // Of the 22 rows two are border, which leaves display rows 3 to 22 for text. The line feed after
  // "30" put the cursor on the last of them, so the numbers 12 to 30 fill the 19 rows above it and
  // 1 to 11 are gone.
  EXPECT_EQ(out->height, 22);
  EXPECT_EQ(rect(2, 3, 3, 1)[0], "12 ") << "the first rows gave way";
  EXPECT_EQ(rect(2, 21, 3, 1)[0], "30 ");
  EXPECT_EQ(out->cur_row, 20) << "the text cursor on the last row, where output goes on";
  win_list_close(&out);
}

TEST_F(ResizeTest, AScreenCopyFromBeforeTheChangeIsNotCopiedBack) {
  Window* background = nullptr;
  win_background(&background);
  Window* note = nullptr;
  ASSERT_EQ(win_open(&note, 2, 2, 10, 1, 0x07, 0x07, WIN_CLEAR, ""), 0);
  win_print(1, 1, "HELLO", 10, PRINT_PLAIN);
  Cell* saved = scr_save_all();
  ASSERT_NE(saved, nullptr);
  terminal(120, 40);
  scr_restore_all(saved);
  EXPECT_EQ(rect(1, 1, 5, 1)[0], "HELLO");
  // In the copy, 80 cells a row, "HELLO" at column 1 of row 1 starts at index 80 + 1 = 81. Copied
  // unchanged into rows of 120 cells, index 81 would be column 81 of row 0.
  EXPECT_EQ(rect(81, 0, 5, 1)[0], "█████") << "the copy's cells in the new rows would show it here";
  win_close(note);
  win_close(background);
}

TEST_F(ResizeTest, ADarkScreenWakesAndKeepsItsCopyAtTheSizeItWasDarkened) {
  Window* background = nullptr;
  win_background(&background);
  scr_dark_begin();
  ASSERT_TRUE(screen_dark);
  terminal(120, 40);
  EXPECT_FALSE(screen_dark) << "a new size is activity: the screen is laid out and shown";
  EXPECT_EQ(rect(119, 39, 1, 1)[0], "█");
  EXPECT_EQ(dark_save_cols, 80) << "the copy the editor can paste keeps its own size";
  EXPECT_EQ(dark_save_rows, 25);
  win_close(background);
}

TEST_F(ResizeTest, TheSameSizeAgainOnlyDrawsTheScreenOnce) {
  Window* background = nullptr;
  win_background(&background);
  int before = scr_resize_count();
  int shows = platform::headless_show_count();
  platform::headless_resize(100, 30);
  platform::headless_resize(80, 25);  // back before the program looked
  // The change is reported although the size is back at 80 by 25, so the library has to compare
  // sizes itself before it lays anything out.
  EXPECT_TRUE(platform::video_size_changed());
  scr_follow_terminal();
  EXPECT_EQ(scr_resize_count(), before) << "no new layout for the size the screen has";
  EXPECT_EQ(platform::headless_show_count(), shows + 1);
  win_close(background);
}

class ResizeKeysTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    platform::headless_reset(25, 80);
    screen_rows = 0;
    frames_reset();
    scr_init();
  }
};

TEST_F(ResizeKeysTest, APromptLineOnTheBottomRowFollowsItWithItsText) {
  std::string text;
  bool resized = false;
  // The callback runs when the key queue is empty. Its first call resizes the display and takes
  // its picture while the library still has the old size; the second finds the prompt redrawn with
  // all four letters and ends the input with Enter.
  keys_.set_dry_callback([&](platform::HeadlessKeySource& source) {
    if (!resized) {
      resized = true;
      platform::headless_resize(120, 30);  // taken before the next key
      for (KeyCode key : {KeyCode('c'), KeyCode('d')}) {
        source.push(key);
      }
      screens_.push_back(screen_rows_text());
      return platform::HeadlessKeySource::Dry::Continue;
    }
    screens_.push_back(screen_rows_text());
    source.push(platform::KC_ENTER);
    return platform::HeadlessKeySource::Dry::Continue;
  });
  for (KeyCode key : {KeyCode('a'), KeyCode('b')}) {
    keys_.push(key);
  }
  // Row and width are passed for the screen of 25 by 80, so the prompt can only reach row 30 by
  // following the resize while it waits for keys.
  KeyCode key = edit_line(text, "Line :", 1, screen_rows, screen_cols, 200, false);
  EXPECT_EQ(key, platform::KC_ENTER);
  EXPECT_EQ(text, "abcd");
  ASSERT_EQ(screens_.size(), 2U);
  EXPECT_TRUE(screens_[0][24].starts_with("Line : ab")) << screens_[0][24];
  EXPECT_TRUE(screens_[1][29].starts_with("Line : abcd")) << "the bottom row of the larger screen";
  EXPECT_EQ(platform::text_width(screens_[1][29]), 120);
}

}  // namespace
}  // namespace winlib
