/*
 * Runs the prompt dialogs against scripted keys on a headless screen and checks the returned key,
 * the edited string and the cells drawn. Since a dialog blocks until its last key, each test first
 * calls script(), then the dialog, and compares the captured state afterwards. The capture happens
 * inside the key source's dry callback, while the window is still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "winlib/line_editor.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::HeadlessKeySource;
using Rows = std::vector<std::string>;

// The frame pieces take several bytes each in UTF-8, so std::string's count-and-char constructor
// cannot build such a row.
std::string repeat(const char* left, const char* piece, int count, const char* right) {
  std::string line = left;
  for (int i = 0; i < count; ++i) {
    line += piece;
  }
  return line + right;
}

// The prompt dialogs close before they return, so the screen is read while they wait for a key.
class EditPromptsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::set_key_source(&keys);
    // Insert mode and the accepted characters outlive a dialog, so each test starts from the same
    // setting.
    insert_off();
    accept_printable();
  }
  // The key source is a member of the fixture, so the global pointer to it must go before the
  // fixture does.
  void TearDown() override { platform::set_key_source(nullptr); }

  // Types `before`; when they are used up, keeps the rows of the given rectangle, the insert mode and
  // the cursor shape, then types `after`.
  void script(std::vector<KeyCode> before, int column, int row, int width, int height,
              std::vector<KeyCode> after) {
    for (KeyCode key : before) {
      keys.push(key);
    }
    // The callback runs after script() has returned, hence the copies of its parameters. The first
    // time the keys run out it captures and supplies `after`; the second time it ends the run, so
    // a dialog that ignores its closing key cannot wait forever.
    keys.set_dry_callback([=, this, done = false](HeadlessKeySource& source) mutable {
      if (done) {
        return HeadlessKeySource::Dry::EndRun;
      }
      done = true;
      shown = rect(column, row, width, height);
      insert_seen = insert_mode;
      shape_seen = platform::video_cursor_shape_get();
      for (KeyCode key : after) {
        source.push(key);
      }
      return HeadlessKeySource::Dry::Continue;
    });
  }

  HeadlessKeySource keys;
  Rows shown;
  // Neither 0 nor 1, so a capture that never ran fails the check.
  int insert_seen = -1;
  platform::CursorShape shape_seen = platform::CursorShape::normal;
};

TEST_F(EditPromptsTest, PromptLineOnTheBottomRow) {
  std::string command = "dir";
  // rect() counts from 0 and the dialogs from 1: row 24 here is row 25 below. End comes first to
  // keep the old text, as a printable first key replaces it.
  script({platform::KC_END, 'x'}, 0, 24, 80, 1, {platform::KC_DOWN, platform::KC_ENTER});
  EXPECT_EQ(edit_line(command, "Command :", 1, 25, 80, 75, false), platform::KC_ENTER);
  EXPECT_EQ(command, "dirx") << "Down did not end it";
  EXPECT_EQ(shown, Rows{"Command : dirx" + std::string(66, ' ')});
  EXPECT_EQ(insert_seen, 1) << "the prompt edits in insert mode";
  EXPECT_EQ(shape_seen, platform::CursorShape::insert);
  EXPECT_EQ(insert_mode, 0) << "and leaves overwrite mode behind";
  EXPECT_EQ(platform::video_cursor_shape_get(), platform::CursorShape::hidden);
  EXPECT_EQ(rect(0, 24, 80, 1), Rows{std::string(80, ' ')}) << "the window is closed";

  script({}, 0, 24, 80, 1, {platform::KC_DOWN});
  EXPECT_EQ(edit_line(command, "", 1, 25, 80, 75, true), platform::KC_DOWN);
  EXPECT_EQ(shown, Rows{"dirx" + std::string(76, ' ')}) << "no prompt: the field starts at column 1";
}

TEST_F(EditPromptsTest, PromptBoxMovesLeftAtTheRightEdge) {
  std::string count = "1";
  // The captured area is one column and one row larger than the 20 by 3 box, and starts at column
  // 56, the box's column 57 counted from 0.
  script({'2', '5'}, 56, 9, 21, 4, {platform::KC_ENTER});
  EXPECT_EQ(edit_prompt(count, "Replay: ", 70, 10, 20, 15), platform::KC_ENTER);
  EXPECT_EQ(count, "25");
  EXPECT_EQ(shown, (Rows{
                       "┌──────────────────┐ ",
                       "│Replay:  25       │ ",
                       "└──────────────────┘ ",
                       "                     ",
                   }))
      << "at column 80 - 20 - 3 = 57; the text is drawn as it was when the last key came";
}

TEST_F(EditPromptsTest, BoxWithTextAndField) {
  std::string name = "a.txt";
  // The field starts at column 16, just after the 15 characters of " New Name    : ". Esc ends the
  // edit but does not bring "a.txt" back.
  script({'b'}, 9, 4, 59, 4, {platform::KC_ESC});
  EXPECT_EQ(edit_box(name, 10, 5, 30, 255, 16, 2, " Rename File : %-13s\n New Name    : ", "a.txt"),
            platform::KC_ESC);
  EXPECT_EQ(name, "b");
  // Pads by bytes, so it suits only ASCII text of at most 57 characters, the 59 columns less the
  // frame.
  auto padded = [](std::string text) { return "│" + text + std::string(57 - text.size(), ' ') + "│"; };
  EXPECT_EQ(shown, (Rows{repeat("┌", "─", 57, "┐"), padded(" Rename File : a.txt"),
                         padded(" New Name    : b"), repeat("└", "─", 57, "┘")}))
      << "28 characters of text, 1 and the field's 30 make 59 columns; one row per text line";
}

}  // namespace
}  // namespace winlib
