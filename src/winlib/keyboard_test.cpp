// Tests of getkey and its companions: the darkener wake, Ctrl-C, the test display, macros, hooks and
// the global keys.
#include "winlib/keyboard.h"

#include <string>

#include "winlib/keyboard_test_fixture.h"

namespace winlib {
namespace {

using platform::KC_ALT_1;
using platform::KC_ALT_2;
using platform::KC_ALT_3;
using platform::KC_ENTER;
using platform::KC_ESC;

constexpr KeyCode kAltF7 = platform::KC_ALT_F1 + 6;
constexpr KeyCode kAltF8 = platform::KC_ALT_F1 + 7;

// What the tests' sleep routine saw: each pause and the screen shown during it.
struct Pause {
  int milliseconds;
  std::vector<std::string> screen;
};
std::vector<Pause> pauses;

class GetkeyTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    pauses.clear();
    (void)set_sleep_routine([](int milliseconds) { pauses.push_back({milliseconds, screen_rows_text()}); });
  }

  // Reads `count` keys with getkey.
  static Keys read_keys(std::size_t count) {
    Keys read;
    for (std::size_t i = 0; i < count; ++i) {
      read.push_back(getkey());
    }
    return read;
  }
};

TEST_F(GetkeyTest, KeyOnTheDarkScreenOnlyWakesIt) {
  paint_pattern();
  std::vector<Cell> before = screen_cells();
  scr_dark_begin();
  ASSERT_TRUE(screen_dark.load());
  ASSERT_NE(screen_cells(), before);
  tick_count = 77;
  keys_.push({'a', 'b'});
  EXPECT_EQ(getkey(), KeyCode('b'));
  EXPECT_FALSE(screen_dark.load());
  EXPECT_EQ(screen_cells(), before);
  EXPECT_EQ(last_activity.load(), 77);
}

TEST_F(GetkeyTest, CtrlCSignalTurnsTheNextKeyIntoCtrlC) {
  platform::break_flag = platform::BREAK_CTRL_C;
  keys_.push({'x', 'y'});
  EXPECT_EQ(getkey(), platform::KC_CTRL_C);
  EXPECT_EQ(platform::break_flag.load(), platform::BREAK_NONE);
  EXPECT_EQ(getkey(), KeyCode('y'));
  // Ctrl-Break is left for the batch operations to see.
  platform::break_flag = platform::BREAK_CTRL_BREAK;
  keys_.push('z');
  EXPECT_EQ(getkey(), KeyCode('z'));
  EXPECT_EQ(platform::break_flag.load(), platform::BREAK_CTRL_BREAK);
}

TEST_F(GetkeyTest, TestDisplayShowsEachCodeAndFlushedKeys) {
  key_test = true;
  keys_.push({platform::KC_CTRL_LEFT, 'a', 'b'});
  EXPECT_EQ(getkey(), platform::KC_CTRL_LEFT);
  EXPECT_EQ(platform::headless_text(1, 23, 14), " Gesamt 173 # ");
  flushkey();
  EXPECT_EQ(keys_.queued(), 0U);
  EXPECT_EQ(platform::headless_text(1, 23, 8), "Flushkey");
  EXPECT_EQ(key_peek(), KeyCode{0});
}

TEST_F(GetkeyTest, RecordAndReplayAMacro) {
  // 'z' comes once the replay is over: a key typed during a replay is dropped.
  script({{KC_ALT_1, 'a', platform::KC_DOWN, KC_ALT_1, KC_ALT_3}, {'z'}});
  EXPECT_EQ(read_keys(2), (Keys{'a', platform::KC_DOWN}));
  EXPECT_TRUE(macro_recording);
  EXPECT_EQ(read_keys(3), (Keys{'a', platform::KC_DOWN, 'z'}));  // Alt-1 ends, Alt-3 replays once
  EXPECT_EQ(macro_len, 2);
  EXPECT_FALSE(macro_replaying);
  ASSERT_EQ(pauses.size(), 2U);
  EXPECT_EQ(pauses[0].milliseconds, 320);
  EXPECT_TRUE(shows(pauses[0].screen, "Macro starts"));
  EXPECT_TRUE(shows(pauses[1].screen, "Macro ends"));
  EXPECT_FALSE(shows(screen_rows_text(), "Macro"));
}

TEST_F(GetkeyTest, ReplayCountFromThePrompt) {
  struct Case {
    const char* typed;  // what the prompt leaves in the buffer
    KeyCode ending;
    int passes;
  };
  const Case cases[] = {
      {"3", KC_ENTER, 3}, {"1", KC_ENTER, 1}, {"0", KC_ENTER, 0},
      {"", KC_ENTER, 0},  {"x", KC_ENTER, 0}, {"4", KC_ESC, 0},
  };
  static const Case* current = nullptr;
  set_replay_prompt([](char* buffer, int size) {
    EXPECT_EQ(std::string(buffer), "1");  // the default answer
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", current->typed);
    return current->ending;
  });
  for (const Case& c : cases) {
    current = &c;
    macro_keys[0] = 'm';
    macro_len = 1;
    script({{KC_ALT_2}, {'e'}});
    Keys expected(static_cast<std::size_t>(c.passes), 'm');
    expected.push_back('e');
    EXPECT_EQ(read_keys(expected.size()), expected) << c.typed;
    EXPECT_FALSE(macro_replaying);
  }
}

TEST_F(GetkeyTest, EscStopsAReplayAndGetkeyGivesZeroOnce) {
  macro_keys[0] = 'a';
  macro_keys[1] = 'b';
  macro_len = 2;
  keys_.push(KC_ALT_3);
  EXPECT_EQ(getkey(), KeyCode('a'));
  keys_.push({KC_ESC, 'q'});
  EXPECT_EQ(getkey(), KeyCode{0});
  EXPECT_FALSE(macro_replaying);
  EXPECT_EQ(getkey(), KeyCode('q'));
}

TEST_F(GetkeyTest, KeyTypedDuringAReplayIsDropped) {
  macro_keys[0] = 'a';
  macro_keys[1] = 'b';
  macro_len = 2;
  keys_.push(KC_ALT_3);
  EXPECT_EQ(getkey(), KeyCode('a'));
  keys_.push({'x', 'y'});
  EXPECT_EQ(getkey(), KeyCode('b'));  // 'x' was taken by the replay's peek and dropped
  EXPECT_EQ(getkey(), KeyCode('y'));
}

TEST_F(GetkeyTest, ReplayRefusedWithoutAMacroOrWhileOneRuns) {
  // No macro: the message box shows and takes the next key.
  script({{KC_ALT_3}, {KC_ENTER, 'q'}});
  EXPECT_EQ(getkey(), KeyCode('q'));
  ASSERT_EQ(screens_.size(), 1U);
  EXPECT_TRUE(shows(screens_[0], "Macro not defined"));

  // A macro that holds Alt-3: the replayed Alt-3 is refused, and its box takes the macro's next
  // key. The Alt-F7 hook looks at the screen while the box is up.
  static std::vector<std::string> seen;
  hook_set_alt_f7([] { seen = screen_rows_text(); });
  macro_keys[0] = KC_ALT_3;
  macro_keys[1] = kAltF7;
  macro_keys[2] = 'x';
  macro_len = 3;
  script({{KC_ALT_3}, {'z'}});  // 'z' only once the replay is over, or the replay would drop it
  EXPECT_EQ(getkey(), KeyCode('z'));
  EXPECT_TRUE(shows(seen, "Macro not defined"));
  EXPECT_FALSE(macro_replaying);
}

TEST_F(GetkeyTest, RecordingStopsAt512KeysAndKeepsThem) {
  keys_.push(KC_ALT_1);
  for (KeyCode i = 0; i < 513; ++i) {
    keys_.push(0x100000 + 0x4E00 + i);
  }
  Keys read = read_keys(513);
  EXPECT_EQ(read.back(), KeyCode{0x100000 + 0x4E00 + 512});  // the 513th is returned
  EXPECT_FALSE(macro_recording);
  EXPECT_EQ(macro_len, kMacroSize);
  EXPECT_EQ(macro_keys[0], KeyCode{0x100000 + 0x4E00});
  EXPECT_EQ(macro_keys[511], KeyCode{0x100000 + 0x4E00 + 511});
  ASSERT_EQ(pauses.size(), 2U);
  EXPECT_EQ(pauses[1].milliseconds, 40 * 32);
  EXPECT_TRUE(shows(pauses[1].screen, " Macro too long, stopped "));

  // The full macro replays.
  keys_.push(KC_ALT_3);
  EXPECT_EQ(read_keys(512), Keys(read.begin(), read.end() - 1));
}

TEST_F(GetkeyTest, HooksRunOneAtATime) {
  static int f7_runs = 0;
  static int f8_runs = 0;
  static KeyCode read_in_hook = 0;
  f7_runs = f8_runs = 0;
  hook_set_alt_f7([] {
    ++f7_runs;
    EXPECT_TRUE(hook_active);
    read_in_hook = getkey();  // Alt-F8 and Alt-F7 are ignored while a hook runs
  });
  hook_set_alt_f8([] { ++f8_runs; });
  keys_.push({kAltF7, kAltF8, kAltF7, 'k', kAltF8, 'n'});
  EXPECT_EQ(getkey(), KeyCode('n'));
  EXPECT_EQ(read_in_hook, KeyCode('k'));
  EXPECT_EQ(f7_runs, 1);
  EXPECT_EQ(f8_runs, 1);  // the hook key after the hook ran
  EXPECT_FALSE(hook_active);
}

TEST_F(GetkeyTest, RegisteredGlobalKeysAndHelpNotNested) {
  static int help_runs = 0;
  static int dumps = 0;
  help_runs = dumps = 0;
  EXPECT_FALSE(set_global_key_action(platform::KC_ALT_F1 + 8, [] {}));  // Alt-F9 is the library's
  keys_.push({platform::KC_F1, platform::KC_ALT_F1 + 9, 'a'});
  EXPECT_EQ(getkey(), KeyCode('a'));  // unregistered keys are swallowed
  EXPECT_TRUE(set_global_key_action(platform::KC_F1, [] {
    ++help_runs;
    EXPECT_TRUE(help_active);
    EXPECT_EQ(getkey(), KeyCode('h'));  // F1 inside help only beeps
  }));
  EXPECT_TRUE(set_global_key_action(platform::KC_SHIFT_F1 + 8, [] { ++dumps; }));
  keys_.push({platform::KC_F1, platform::KC_F1, 'h', platform::KC_SHIFT_F1 + 8, 'b'});
  EXPECT_EQ(getkey(), KeyCode('b'));
  EXPECT_EQ(help_runs, 1);
  EXPECT_EQ(dumps, 1);
  EXPECT_FALSE(help_active);
  EXPECT_GE(platform::headless_beep_count(), 1);
}

TEST_F(GetkeyTest, DiagnosticBoxes) {
  struct Case {
    KeyCode key;
    const char* text;
  };
  const Case cases[] = {
      {platform::KC_ALT_F1 + 8, "Free memory "},
      {platform::KC_ALT_F1 + 4, "VIOBUFF 0x"},
      {platform::KC_ALT_F1 + 4, "Laenge 16000 Bytes"},
  };
  for (const Case& c : cases) {
    script({{c.key}, {KC_ENTER, 'n'}});
    EXPECT_EQ(getkey(), KeyCode('n'));
    ASSERT_EQ(screens_.size(), 1U);
    EXPECT_TRUE(shows(screens_[0], c.text)) << c.text;
  }
}

TEST_F(GetkeyTest, PeekAndWaitDoNotBlock) {
  EXPECT_EQ(key_peek(), KeyCode{0});
  EXPECT_EQ(key_wait(3), KeyCode{0});
  EXPECT_EQ(pauses.size(), 3U);
  keys_.push('w');
  EXPECT_EQ(key_wait(3), KeyCode('w'));
  EXPECT_EQ(keys_.keys_read(), 1U);
}

TEST(AltKeyLetter, LettersOnly) {
  const std::pair<KeyCode, char> cases[] = {
      {platform::KC_ALT_Q, 'Q'},
      {platform::KC_ALT_P, 'P'},
      {platform::KC_ALT_A, 'A'},
      {platform::KC_ALT_L, 'L'},
      {platform::KC_ALT_Z, 'Z'},
      {platform::KC_ALT_M, 'M'},
      {0x011A, 0},
      {0x0127, 0},
      {0x0133, 0},
      {'a', 0},
      {KC_ALT_1, 0},
      {0x0110 - 1, 0},
  };
  for (auto [code, letter] : cases) {
    EXPECT_EQ(altkey_letter(code), letter) << std::hex << code;
  }
}

}  // namespace
}  // namespace winlib
