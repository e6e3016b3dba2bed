// Tests of the menu engine: pulldowns on their own and under a menu bar, on the headless screen.
#include "winlib/menu.h"

#include "winlib/keyboard_test_fixture.h"

namespace winlib {
namespace {

using platform::KC_ALT_E;
using platform::KC_ALT_F;
using platform::KC_ALT_Z;
using platform::KC_DOWN;
using platform::KC_ENTER;
using platform::KC_ESC;
using platform::KC_LEFT;
using platform::KC_RIGHT;
using platform::KC_UP;

int count_and_stay(void* counter) {
  ++*static_cast<int*>(counter);
  return 0;
}

int count_and_close(void* counter) {
  ++*static_cast<int*>(counter);
  return MENU_DONE;
}

int help_topic_seen = -1;

class MenuTest : public KeyboardTest {
 protected:
  static constexpr KeyCode kOpen = 0x1002;
  static constexpr KeyCode kSave = 0x1003;
  static constexpr KeyCode kExit = 0x1004;
  static constexpr KeyCode kIndex = 0x1010;
  static constexpr KeyCode kUnchanged = 0xBEEF;

  // The top-left cell (0-based) of a pulldown opened at 1-based (col, row).
  static constexpr int kBarRow = 2;

  int cut_count = 0;
  int paste_count = 0;
  int help_bar_count = 0;

  MenuEntry open_entry{"^Open", nullptr, nullptr, nullptr, 11, kOpen};
  MenuEntry save_entry{"^Save as", nullptr, nullptr, nullptr, 12, kSave};
  MenuEntry exit_entry{"e^Xit", nullptr, nullptr, nullptr, 13, kExit};
  MenuEntry cut_entry{"^Cut", count_and_stay, nullptr, &cut_count, 21, 0x2001};
  MenuEntry paste_entry{"^Paste", count_and_close, nullptr, &paste_count, 22, 0x2002};
  MenuEntry index_entry{"^Index", nullptr, nullptr, nullptr, 31, kIndex};
  const MenuEntry* file_entries[4] = {&open_entry, &save_entry, &exit_entry, nullptr};
  const MenuEntry* edit_entries[3] = {&cut_entry, &paste_entry, nullptr};
  const MenuEntry* help_entries[2] = {&index_entry, nullptr};

  Pulldown file{5, 5, 10, 0, 0, "^File", 1, nullptr, nullptr, file_entries};
  Pulldown edit{0, 0, 0, 0, 0, "^Edit", 0, nullptr, nullptr, edit_entries};
  Pulldown help{0, 0, 0, 0, 0, "^Help", 0, count_and_close, &help_bar_count, help_entries};
  Pulldown* pulldowns[4] = {&file, &edit, &help, nullptr};
  MenuBar bar{1, kBarRow, 80, 0, 0, pulldowns};

  void SetUp() override {
    KeyboardTest::SetUp();
    help_topic_seen = -1;
    (void)set_global_key_action(platform::KC_F1, [] { help_topic_seen = current_window->help_topic; });
  }
};

TEST_F(MenuTest, PulldownMovesWrapsAndChooses) {
  struct Case {
    Keys keys;
    int result;
    KeyCode out;
    int sel;
  };
  const Case cases[] = {
      {{KC_DOWN, KC_ENTER}, MENU_DONE, kSave, 1},
      {{KC_UP, KC_ENTER}, MENU_DONE, kExit, 2},  // up from the first entry to the last
      {{KC_DOWN, KC_DOWN, KC_DOWN, KC_ENTER}, MENU_DONE, kOpen, 0},
      {{'x'}, MENU_DONE, kExit, 2},  // a hot key in lower case chooses at once
      {{'S'}, MENU_DONE, kSave, 1},
      {{'q', '1', KC_ENTER}, MENU_DONE, kOpen, 0},  // other keys only beep
      {{KC_DOWN, KC_ESC}, int(KC_ESC), kUnchanged, 1},
      {{KC_LEFT}, int(KC_LEFT), kUnchanged, 0},
      {{KC_RIGHT}, int(KC_RIGHT), kUnchanged, 0},
  };
  for (const Case& c : cases) {
    file.sel = 0;
    for (KeyCode key : c.keys) {
      keys_.push(key);
    }
    KeyCode out = kUnchanged;
    EXPECT_EQ(menu_pull(&file, &out), c.result) << c.keys[0];
    EXPECT_EQ(out, c.out) << c.keys[0];
    EXPECT_EQ(file.sel, c.sel) << c.keys[0];
    EXPECT_EQ(current_window, nullptr);
  }
  EXPECT_GE(platform::headless_beep_count(), 1);
}

TEST_F(MenuTest, PulldownDrawsEntriesSelectionHotKeysAndHelpTopic) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  file.sel = 1;
  script({{}, {KC_DOWN, platform::KC_F1, KC_ESC}});
  KeyCode out = kUnchanged;
  EXPECT_EQ(menu_pull(&file, &out), int(KC_ESC));
  ASSERT_EQ(screens_.size(), 1U);
  // 12 x 5 at column 5, row 5 (1-based): the title in the top line, entries padded to 10 cells.
  EXPECT_EQ(text_at(0, 4, 4, 12), "\u250c\u2500\u2500File" + repeat("\u2500", 4) + "\u2510");  // no "^"
  EXPECT_EQ(text_at(0, 4, 5, 12), "\u2502Open      \u2502");
  EXPECT_EQ(text_at(0, 4, 6, 12), "\u2502Save as   \u2502");
  EXPECT_EQ(text_at(0, 4, 7, 12), "\u2502eXit      \u2502");
  EXPECT_EQ(text_at(0, 4, 8, 12), "\u2514" + repeat("\u2500", 10) + "\u2518");
  EXPECT_EQ(attr_at(0, 5, 5), colour_slots[15]);  // hot key
  EXPECT_EQ(attr_at(0, 6, 5), colour_slots[8]);
  EXPECT_EQ(attr_at(0, 6, 6), colour_slots[16]);  // the entry kept from the last use
  EXPECT_EQ(attr_at(0, 14, 6), colour_slots[16]);
  EXPECT_EQ(attr_at(0, 4, 5), colour_slots[7]);
  EXPECT_EQ(help_topic_seen, 13);  // F1 sees the selected entry's command
  EXPECT_EQ(screen_cells(), before);
}

TEST_F(MenuTest, HandlerThatDoesNotCloseKeepsThePulldownOpen) {
  edit.col = 3;
  edit.row = 3;
  script({{'c'}, {'C', KC_DOWN, KC_ENTER}});
  KeyCode out = kUnchanged;
  EXPECT_EQ(menu_pull(&edit, &out), MENU_DONE);
  EXPECT_EQ(out, KeyCode{0});  // the handler did the work
  EXPECT_EQ(cut_count, 2);
  EXPECT_EQ(paste_count, 1);
  ASSERT_EQ(screens_.size(), 1U);
  EXPECT_EQ(text_at(0, 3, 3, 6), "Cut   ");
  EXPECT_EQ(attr_at(0, 4, 3), colour_slots[16]);  // still open on the same entry
}

TEST_F(MenuTest, BarLaysOutTitlesAndEscReturnsZeroWithTheScreenBack) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  script({{}, {KC_ESC}});
  EXPECT_EQ(menu_bar(&bar, 0, 0), KeyCode{0});
  ASSERT_EQ(screens_.size(), 1U);
  EXPECT_EQ(text_at(0, 0, 1, 16), " File Edit Help ");
  EXPECT_EQ(attr_at(0, 2, 1), colour_slots[16]);  // selected title
  EXPECT_EQ(attr_at(0, 7, 1), colour_slots[8]);
  EXPECT_EQ(attr_at(0, 6, 1), colour_slots[15]);  // hot key of Edit
  const int columns[] = {file.col, edit.col, help.col};
  const int expected[] = {2, 7, 12};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(columns[i], expected[i]);
    EXPECT_EQ(pulldowns[i]->row, kBarRow + 1);
  }
  EXPECT_EQ(screen_cells(), before);
  EXPECT_EQ(current_window, nullptr);
}

TEST_F(MenuTest, BarMovesWithWrappingAndOpensOnEnterOrHotKey) {
  struct Case {
    Keys keys;
    KeyCode result;
    int sel;
  };
  const Case cases[] = {
      {{KC_RIGHT, KC_ENTER, KC_DOWN, KC_ENTER}, 0, 1},  // Paste's handler did the work
      {{KC_RIGHT, KC_RIGHT, KC_RIGHT, KC_ENTER, KC_DOWN, KC_ENTER}, kSave, 0},  // wraps to File
      {{KC_LEFT, KC_ENTER}, 0, 2},              // wraps to Help, whose bar handler closes the bar
      {{'h', KC_ENTER}, kIndex, 2},             // a hot key opens the pulldown without the bar handler
      {{'z', KC_ENTER, KC_ESC, KC_ESC}, 0, 0},  // Esc leaves the pulldown, then the bar
  };
  for (const Case& c : cases) {
    bar.sel = 0;
    file.sel = 0;
    for (KeyCode key : c.keys) {
      keys_.push(key);
    }
    EXPECT_EQ(menu_bar(&bar, 0, 0), c.result) << c.keys[0];
    EXPECT_EQ(bar.sel, c.sel) << c.keys[0];
    EXPECT_EQ(keys_.queued(), 0U) << c.keys[0];
    EXPECT_EQ(current_window, nullptr);
  }
  EXPECT_EQ(help_bar_count, 1);
}

TEST_F(MenuTest, LeftInAPulldownOpensTheLeftNeighbourOnItsLastEntry) {
  file.sel = 2;
  script({{}, {KC_LEFT}, {KC_LEFT}, {KC_RIGHT, KC_ENTER}});
  EXPECT_EQ(menu_bar(&bar, 0, KC_ALT_E), kExit);
  ASSERT_EQ(screens_.size(), 3U);
  EXPECT_EQ(text_at(0, 7, 3, 6), "Cut   ");  // Edit opened at once by its Alt key
  EXPECT_EQ(text_at(1, 2, 5, 10), "eXit      ");
  EXPECT_EQ(attr_at(1, 2, 5), colour_slots[16]);
  EXPECT_EQ(attr_at(1, 2, 1), colour_slots[16]);  // the File title follows
  EXPECT_EQ(text_at(2, 12, 3, 5), "Index");       // Left from the first title wraps to the last
  EXPECT_EQ(bar.sel, 0);
}

TEST_F(MenuTest, HandlerInABarPulldownKeepsItOpenUntilEsc) {
  keys_.push({'c', 'c', KC_ESC, KC_ESC});
  EXPECT_EQ(menu_bar(&bar, 0, KC_ALT_E), KeyCode{0});
  EXPECT_EQ(cut_count, 2);
  EXPECT_EQ(bar.sel, 1);
}

TEST_F(MenuTest, KeyThatIsNoTitlesAltKeyComesBackUntouched) {
  int shows = platform::headless_show_count();
  for (KeyCode key : {KC_ALT_Z, KeyCode{'f'}, platform::KC_F1 + 1}) {
    EXPECT_EQ(menu_bar(&bar, 0, key), key);
  }
  EXPECT_EQ(platform::headless_show_count(), shows);
  EXPECT_EQ(keys_.keys_read(), 0U);
}

TEST_F(MenuTest, PassiveBarStaysDrawnAndGivesTheWindowBack) {
  Window* under = nullptr;
  ASSERT_EQ(win_open(&under, 1, 1, 80, 25, 0x17, 0x17, WIN_CLEAR, ""), 0);
  EXPECT_EQ(menu_bar(&bar, 1, 0), KeyCode{0});
  EXPECT_EQ(keys_.keys_read(), 0U);
  EXPECT_EQ(current_window, under);
  EXPECT_EQ(platform::headless_text(0, 1, 16), " File Edit Help ");
  EXPECT_EQ(platform::headless_attr(2, 1), colour_slots[8]);  // no selection shown

  keys_.push({KC_DOWN, KC_ENTER});
  EXPECT_EQ(menu_bar(&bar, 1, KC_ALT_F), kSave);
  EXPECT_EQ(current_window, under);
  EXPECT_EQ(platform::headless_text(0, 1, 16), " File Edit Help ");
  EXPECT_EQ(platform::headless_text(1, 3, 12), std::string(12, ' '));  // the pulldown is gone
  win_close(under);
}

}  // namespace
}  // namespace winlib
