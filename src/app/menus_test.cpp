// Tests of the actual-or-selected question that turns a menu command into a key.
#include "app/menus.h"

#include <gtest/gtest.h>

#include "filelist/file_list.h"
#include "platform/keys/key_source.h"
#include "platform/terminal/headless_video.h"
#include "winlib/keyboard.h"
#include "winlib/screen.h"

namespace app {
namespace {

using platform::KeyCode;

TEST(ChooseTarget, CommandsBecomeTheActualOrTheSelectedFilesKey) {
  platform::headless_reset();
  winlib::screen_rows = 0;
  winlib::keyboard_reset();
  winlib::scr_init();
  platform::HeadlessKeySource keys;
  platform::set_key_source(&keys);
  filelist::FileListPtr list = filelist::create_file_list(filelist::KIND_SINGLE);
  struct Case {
    KeyCode command;
    int selected;
    KeyCode answer;  // typed in the question; 0 when none may be asked
    KeyCode result;
  };
  const Case cases[] = {
      {CMD_COPY, 0, 0, 'c'},  // nothing selected: no question
      {CMD_DELETE, 0, 0, 'd'},
      {CMD_COPY, 2, 'a', 'c'},
      {CMD_COPY, 2, 's', platform::KC_ALT_C},
      {CMD_ATTRIBUTE, 1, 'S', platform::KC_ALT_A},
      {CMD_EDIT, 1, 's', platform::KC_ALT_E},
      {CMD_DELETE, 1, 's', platform::KC_ALT_D},
      {CMD_MOVE, 1, 'a', 'm'},
      {CMD_TEXT_SEARCH, 1, 's', platform::KC_ALT_I},
      {CMD_MOVE, 1, platform::KC_ESC, platform::KC_NONE},  // Esc cancels the command
      {CMD_SHELL, 1, 0, CMD_SHELL},                        // other codes pass unchanged
      {'x', 1, 0, 'x'},
  };
  for (const Case& c : cases) {
    list->sel_count = c.selected;
    if (c.answer != 0) {
      keys.push(c.answer);
    }
    EXPECT_EQ(choose_target(c.command, *list), c.result) << std::hex << c.command << " " << c.answer;
    EXPECT_EQ(keys.queued(), 0U);
  }
  platform::set_key_source(nullptr);
}

}  // namespace
}  // namespace app
