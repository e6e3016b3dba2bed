// Tests of the boxes that directory reading shows and of its cancel question.
#include "app/window_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/read_directory.h"
#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "winlib/keyboard.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace app {
namespace {

using platform::KeyCode;

class ReadingBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless_reset();
    winlib::screen_rows = 0;
    winlib::keyboard_reset();
    winlib::scr_init();
    platform::set_key_source(&keys_);
  }
  void TearDown() override { platform::set_key_source(nullptr); }

  platform::HeadlessKeySource keys_;
};

TEST_F(ReadingBoxesTest, ReadingMessageAndAccessErrorShowAsBoxes) {
  filelist::ReadDirectoryUi& ui = reading_boxes();
  ui.show_reading();
  // A status window of 30 columns from row 15 (0-based 14) down; its text on the row below the frame.
  EXPECT_EQ(platform::headless_row_text(15),
            std::string(24, ' ') + "│ Reading directory          │" + std::string(26, ' '));
  std::string shown;
  keys_.set_dry_callback([&](platform::HeadlessKeySource& queue) {
    shown = platform::headless_row_text(15) + platform::headless_row_text(16);
    queue.push(platform::KC_SPACE);
    return platform::HeadlessKeySource::Dry::Continue;
  });
  ui.show_access_error();
  EXPECT_NE(shown.find("ACESS ERROR"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press any key !"), std::string::npos) << shown;
  ui.hide_reading();
  EXPECT_EQ(platform::headless_row_text(15), std::string(80, ' '));
}

TEST_F(ReadingBoxesTest, OnlyEscAnsweredYesCancels) {
  struct Case {
    std::vector<KeyCode> keys;  // waiting before the check; the rest answers the question
    bool cancel;
    std::size_t left;  // keys still waiting afterwards
  };
  const Case cases[] = {
      {{}, false, 0},
      {{'x', 'y'}, false, 1},  // another key is taken and dropped, and nothing is asked
      {{platform::KC_ESC, 'y'}, true, 0},
      {{platform::KC_ESC, 'n'}, false, 0},
      {{platform::KC_ESC, platform::KC_ENTER}, true, 0},  // Yes is preselected
  };
  for (const Case& c : cases) {
    for (KeyCode key : c.keys) {
      keys_.push(key);
    }
    EXPECT_EQ(reading_boxes().cancel_requested(), c.cancel) << c.keys.size();
    EXPECT_EQ(keys_.queued(), c.left);
    while (keys_.queued() > 0) {
      (void)keys_.read_key(0);
    }
  }
}

}  // namespace
}  // namespace app
