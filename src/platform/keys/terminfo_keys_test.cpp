// Tests of reading key strings from terminfo.
#include "platform/keys/terminfo_keys.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <algorithm>

namespace platform {
namespace {

// Loads terminfo entries by name and checks the strings read from them, first against known xterm
// sequences, then against what a decoder without any key strings makes of them. A terminal that is
// not installed gives an empty list, which skips the first test and adds no checks to the second.
std::vector<KeyString> strings_of(const char* terminal) {
  int error = 0;
  if (setupterm(terminal, -1, &error) != OK) {
    return {};
  }
  std::vector<KeyString> strings = terminfo_key_strings();
  // Frees the entry that setupterm made current, since the second test loads several in turn.
  del_curterm(cur_term);
  return strings;
}

TEST(TerminfoKeys, ReadsXtermStringsWithTheirModifiers) {
  std::vector<KeyString> strings = strings_of("xterm-256color");
  if (strings.empty()) {
    GTEST_SKIP() << "no xterm-256color terminfo entry";
  }
  auto has = [&](std::string_view bytes, KeyCode key, Modifiers modifiers) {
    return std::any_of(strings.begin(), strings.end(), [&](const KeyString& s) {
      return s.bytes == bytes && s.key == key && s.modifiers == modifiers;
    });
  };
  EXPECT_TRUE(has("\x1bOP", KC_F1, MOD_NONE));
  EXPECT_TRUE(has("\x1b[1;5D", KC_LEFT, MOD_CTRL));
  EXPECT_TRUE(has("\x1b[1;3A", KC_UP, MOD_ALT));
  EXPECT_TRUE(has("\x1b[Z", KC_TAB, MOD_SHIFT));
}

// The decoder's built-in forms already give each terminal's strings the keys they stand for.
TEST(TerminfoKeys, BuiltInFormsAgreeWithTerminfo) {
  for (const char* terminal : {"xterm-256color", "tmux-256color", "screen", "rxvt-unicode", "linux"}) {
    for (const KeyString& s : strings_of(terminal)) {
      KeyDecoder decoder;
      decoder.feed(s.bytes);
      // Resolves a string that the decoder still holds as the possible start of a longer one.
      decoder.idle(KeyDecoder::ESCAPE_TIMEOUT_MS);
      // Leaving out the first byte keeps a leading Esc from reaching the screen in the message;
      // the strings are never empty, so substr(1) stays in range.
      EXPECT_EQ(decoder.pop_key(), modified_key(s.key, s.modifiers)) << terminal << " " << s.bytes.substr(1);
    }
  }
}

}  // namespace
}  // namespace platform
