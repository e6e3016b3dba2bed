/*
 * Feeds scripted keys to the line editor through a headless key source, then checks the key that
 * ended the edit, the resulting text and the cells drawn on the headless screen. The fixture opens
 * a framed window and resets the insert mode, accepted range and Alt-V toggle before each test,
 * because that state is process-wide and outlives an edit. Simple cases go through edit(), which
 * queues the keys, runs one edit and drains the rest. Tests that need a starting index, a fixed
 * array or the line mode callback call edit_field themselves.
 */
#include "winlib/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

using platform::headless_attr;
using platform::headless_text;
using platform::HeadlessKeySource;
using Keys = std::vector<KeyCode>;
using Rows = std::vector<std::string>;

constexpr KeyCode kEnter = platform::KC_ENTER;
constexpr KeyCode kF9 = platform::KC_F1 + 8;
constexpr KeyCode kCtrlF2 = platform::KC_CTRL_F1 + 1;
// A character above U+00FF is keyed as this base plus its code point; up to U+00FF the key is the
// code point itself, as with 0xE9 for é below.
constexpr KeyCode kEuro = platform::KC_UNICODE_BASE + 0x20AC;

// The keys of a UTF-8 text followed by more keys.
Keys typed(std::string_view text, Keys more = {}) {
  Keys keys;
  // Goes by code points, not bytes, so a two-byte character such as é becomes one key press.
  for (char32_t ch : platform::utf8_to_u32(text)) {
    keys.push_back(platform::char_key(ch));
  }
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

Keys concat(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LineEditorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Running out of keys ends the run, so a wrong expectation fails instead of hanging.
    keys.set_dry_callback([](HeadlessKeySource&) { return HeadlessKeySource::Dry::EndRun; });
    platform::set_key_source(&keys);
    insert_off();
    accept_printable();
    verbatim_toggle = 1;
    // With the corner at 1, 1 and a frame, interior (2, 1) is the cell that headless_text and rect
    // also address as (2, 1), so the tests use the same pair for both.
    ASSERT_EQ(win_open(&win, 1, 1, 30, 5, 0x17, 0x17, WIN_SINGLE | WIN_CLEAR, {}), 0);
  }
  void TearDown() override {
    win_close(win);
    // The key source is a member of this fixture, so the global pointer must be cleared before the
    // object goes away.
    platform::set_key_source(nullptr);
    insert_off();
    accept_printable();
  }

  // Edits `text` in a field at interior (2, 1) and returns the key that ended the edit.
  KeyCode edit(std::string& text, const Keys& script, int width = 20, int size = 20, int mode = 0) {
    for (KeyCode key : script) {
      keys.push(key);
    }
    int pos = 0;
    KeyCode end = edit_field(2, 1, text, width, size, mode, pos);
    // An edit can end before the script does, as when Tab ends it ahead of a closing Enter. Keys
    // left in the queue would be read by the next edit of the same test.
    while (keys.queued() > 0) {
      (void)keys.read_key(0);
    }
    return end;
  }

  HeadlessKeySource keys;
  Window* win = nullptr;
};

TEST_F(LineEditorTest, TypingAndCursorKeys) {
  struct Case {
    const char* start;
    int insert;
    Keys keys;
    const char* result;
  };
  // The first key decides the fate of the proposed text: a typed character replaces it, while any
  // other key in these cases keeps it. KC_CTRL_A + 4 cuts from the cursor to the end, so two
  // Rights in "abcdef" leave "ab". In the empty text Right has nowhere to go and q lands at index
  // 0.
  const Case cases[] = {
      {"old.txt", 0, typed("new", {kEnter}), "new"},  // typing replaces a proposed text
      {"old.txt", 1, typed("new", {kEnter}), "new"},
      {"old", 0, concat({platform::KC_END}, typed("er", {kEnter})), "older"},  // End first appends
      {"old", 1, concat({platform::KC_RIGHT}, typed("X", {kEnter})), "oXld"},
      {"old", 0, concat({platform::KC_RIGHT}, typed("X", {kEnter})), "oXd"},
      {"old", 0, {platform::KC_UP, 'n', kEnter}, "nld"},  // an ignored key also keeps the text
      {"abcdef",
       0,
       {platform::KC_END, platform::KC_BACKSPACE, platform::KC_HOME, platform::KC_DEL, kEnter},
       "bcde"},
      {"abcdef", 0, {platform::KC_RIGHT, platform::KC_RIGHT, platform::KC_CTRL_A + 4, kEnter}, "ab"},
      {"abcdef", 0, {platform::KC_ALT_D, 'z', kEnter}, "z"},
      {"abc", 0, {platform::KC_INS, platform::KC_RIGHT, 'X', kEnter}, "aXbc"},  // Ins toggles
      {"", 0, {platform::KC_RIGHT, platform::KC_LEFT, 'q', kEnter}, "q"},
  };
  for (const Case& c : cases) {
    // Set for each case, since the insert mode persists and the Ins case leaves it switched.
    c.insert != 0 ? insert_on() : insert_off();
    std::string text = c.start;
    EXPECT_EQ(edit(text, c.keys), kEnter);
    EXPECT_EQ(text, c.result) << c.start << " insert " << c.insert;
  }
}

TEST_F(LineEditorTest, RestoreAndCaseConversion) {
  std::string text = "readme.txt";
  Keys script = concat({platform::KC_END}, typed("xyz"));
  // Esc ends the edit but does not undo it: the raised text is still stored in `text`.
  script.insert(script.end(), {platform::KC_ALT_D, 'q', kF9, platform::KC_CTRL_F1, platform::KC_ESC});
  EXPECT_EQ(edit(text, script), platform::KC_ESC);
  EXPECT_EQ(text, "README.TXT") << "F9 brought back the starting text; Ctrl-F1 raised it";
  // The two trailing blanks matter: "readme.txtxyz" was longer, so the cells behind the restored
  // text must have been redrawn.
  EXPECT_EQ(headless_text(2, 1, 12), "README.TXT  ");

  text = "ÄÖÜ Été ß";
  EXPECT_EQ(edit(text, {kCtrlF2, kEnter}), kEnter);
  EXPECT_EQ(text, "äöü été ß");
}

TEST_F(LineEditorTest, UnicodeNameIsEditedCharacterByCharacter) {
  insert_on();
  std::string text = "caf\xC3\xA9\xFF.txt";  // é, then a byte that is no UTF-8
  // Home comes first so that the text is kept. Three Rights reach é, Del removes both its bytes,
  // the next Right steps over the raw byte as one character, and ü and € go in before ".txt".
  Keys script = {platform::KC_HOME,
                 platform::KC_RIGHT,
                 platform::KC_RIGHT,
                 platform::KC_RIGHT,
                 platform::KC_DEL,
                 platform::KC_RIGHT,
                 0xFC,
                 kEuro,
                 kEnter};
  EXPECT_EQ(edit(text, script), kEnter);
  EXPECT_EQ(text, "caf\xFF\xC3\xBC\xE2\x82\xAC.txt") << "é deleted whole, the raw byte kept";
  // The byte that is no UTF-8 fills one cell with the CP437 glyph of its value, while the text
  // keeps the byte itself.
  std::string glyph;
  platform::utf8_append(glyph, platform::cp437_to_unicode(0xFF));
  EXPECT_EQ(headless_text(2, 1, 11), "caf" + glyph + "ü€.txt ");

  // The size counts characters: three two-byte characters fill a field of three.
  text.clear();
  EXPECT_EQ(edit(text, typed("éèêx", {kEnter}), 20, 3), kEnter);
  EXPECT_EQ(text, "éèê");
  insert_off();
  // End must come first, or y would replace the whole text instead of meeting the limit at index
  // 3.
  EXPECT_EQ(edit(text, {platform::KC_END, 'y', kEnter}, 20, 3), kEnter);
  EXPECT_EQ(text, "éèê") << "overwrite cannot extend a full text either";
}

TEST_F(LineEditorTest, FixedArrayNeverOverflows) {
  char bytes[6] = "ab";  // five bytes of text at most
  int pos = 0;
  insert_on();
  // é replaces "ab", and è brings the text to four bytes. ê would make six, over the limit of
  // five, so it is refused, yet the one-byte x after it still fits. The size of 20 characters
  // never comes into play.
  for (KeyCode key : typed("éèêx", {kEnter})) {
    keys.push(key);
  }
  EXPECT_EQ(edit_field(2, 1, bytes, 20, 20, 0, pos), kEnter);
  EXPECT_STREQ(bytes, "éèx") << "a character that would not fit in the bytes is refused";
}

TEST_F(LineEditorTest, AcceptedRanges) {
  struct Case {
    void (*range)();
    int mode;
    Keys keys;
    KeyCode end;
    const char* result;
  };
  const Case cases[] = {
      {accept_digits, EDIT_END_TAB, {'1', 'a', '2'}, 'a', "1"},   // a letter ends the field
      {accept_digits, 0, {'1', 'a', '2', kEnter}, kEnter, "12"},  // and is ignored otherwise
      {accept_digits, EDIT_END_TAB, {'1', kEuro}, kEuro, "1"},
      {accept_printable, 0, {'a', kEuro, 0xE9, 0x1F, platform::KC_CTRL_A, kEnter}, kEnter, "a€é"},
      {accept_printable, EDIT_END_TAB, {'a', 0x1F}, 0x1F, "a"},
      {accept_printable,
       0,
       {platform::KC_ALT_V, 'a', 0x1F, platform::KC_ALT_V, 0x1F, kEnter},
       kEnter,
       "a\x1F"},  // Alt-V lets control characters in, a second Alt-V no more
      {accept_any, 0, {0x01, kEuro, kEnter}, kEnter, "\x01€"},
  };
  for (const Case& c : cases) {
    c.range();
    // With 1 the first Alt-V of a script opens the range and the second closes it; a leftover 0
    // would swap the two.
    verbatim_toggle = 1;
    std::string text;
    EXPECT_EQ(edit(text, c.keys, 20, 20, c.mode), c.end) << c.result;
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(LineEditorTest, EndingKeysByMode) {
  using platform::KC_DOWN;
  using platform::KC_PGUP;
  using platform::KC_SHIFT_TAB;
  using platform::KC_TAB;
  using platform::KC_UP;
  struct Case {
    int mode;
    KeyCode key;
    bool ends;
  };
  // Up with both 0x80 and 0x40 does not end the edit, though 0x80 alone would. In line mode Home,
  // End and Alt-D are handed back to the caller instead of moving the cursor or clearing the text.
  const Case cases[] = {
      {0, KC_UP, false},
      {0, KC_TAB, false},
      {0, platform::KC_F1 + 1, false},
      {EDIT_END_UP, KC_UP, true},
      {EDIT_END_UP, KC_DOWN, false},
      {EDIT_END_TAB, KC_TAB, true},
      {EDIT_END_TAB, KC_SHIFT_TAB, true},
      {EDIT_END_TAB, KC_UP, false},
      {EDIT_END_TAB, KC_DOWN, false},
      {EDIT_END_MOVES, KC_UP, true},
      {EDIT_END_MOVES, KC_PGUP, true},
      {EDIT_END_MOVES, KC_TAB, true},
      {EDIT_END_MOVES | EDIT_END_TAB, KC_UP, false},  // Up ends with 0x80 only without 0x40
      {EDIT_END_MOVES, platform::KC_F1 + 1, true},
      {EDIT_LINE_MODE, platform::KC_HOME, true},
      {EDIT_LINE_MODE, platform::KC_END, true},
      {EDIT_LINE_MODE, platform::KC_ALT_D, true},
      {EDIT_LINE_MODE, KC_DOWN, true},
      {EDIT_LINE_MODE, platform::KC_LEFT, false},
  };
  for (const Case& c : cases) {
    std::string text = "abc";
    // The Enter behind the tested key stops the edit when that key does not, so the returned key
    // tells which of the two ended it.
    KeyCode end = edit(text, {c.key, kEnter}, 20, 20, c.mode);
    EXPECT_EQ(end, c.ends ? c.key : kEnter) << "mode " << c.mode << " key " << c.key;
  }
}

TEST_F(LineEditorTest, LongTextScrollsInANarrowField) {
  std::string text;
  insert_on();
  EXPECT_EQ(edit(text, typed("abcdefgh", {kEnter}), 5, 20), kEnter);
  // The cursor stands at index 8, after the h, and needs a cell of its own: five cells from offset
  // 4 show "efgh" and a blank.
  EXPECT_EQ(rect(2, 1, 5, 1), Rows{"efgh "}) << "the cursor stays inside the field";
  EXPECT_EQ(edit(text, {platform::KC_HOME, kEnter}, 5, 20), kEnter);
  EXPECT_EQ(rect(2, 1, 5, 1), Rows{"abcde"});
  // Left at the field's first cell scrolls one character, no more.
  EXPECT_EQ(edit(text,
                 {platform::KC_END, platform::KC_LEFT, platform::KC_LEFT, platform::KC_LEFT,
                  platform::KC_LEFT, platform::KC_LEFT, 'X', kEnter},
                 5, 20),
            kEnter);
  EXPECT_EQ(text, "abcXdefgh");
  EXPECT_EQ(rect(2, 1, 5, 1), Rows{"Xdefg"});
  int row = 0;
  int column = 0;
  cursor_get(row, column);
  EXPECT_EQ(column, 3) << "cursor after the X";
  EXPECT_EQ(platform::video_cursor_shape_get(), platform::CursorShape::hidden);

  // Starting after the end of a long text shows its end with the cursor inside the field.
  int pos = 0;
  keys.push(kEnter);
  EXPECT_EQ(edit_field(2, 1, text, 5, 20, EDIT_START_END, pos), kEnter);
  EXPECT_EQ(pos, 9);
  // The nine characters plus the cursor's cell need offset 5; from index 2 below, the text fits
  // from offset 0.
  EXPECT_EQ(rect(2, 1, 5, 1), Rows{"efgh "});
  pos = 2;
  keys.push(kEnter);
  EXPECT_EQ(edit_field(2, 1, text, 5, 20, EDIT_START_POS, pos), kEnter);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(rect(2, 1, 5, 1), Rows{"abcXd"});
}

// Records what the line editor tells the text editor.
struct Report {
  int request;
  int status_column;
  int shift;
  int row;
};
// Global because the callback is a plain function pointer and cannot capture; the test clears it
// first.
std::vector<Report> reports;

void record(LineEditView* view) {
  // The view keeps the direction of the last scroll, so `shift` is recorded only for scroll
  // requests.
  reports.push_back({view->request, view->status_column, view->request == 0 ? view->shift : 0, view->row});
  if (view->request == 0) {
    // The callback has to move the offset itself; the editor only passes the direction.
    view->offset += view->shift;
    view->row = 5;  // the text editor stores the cursor row in its input form plus one
  }
}

TEST_F(LineEditorTest, LineModeReportsAndScrolls) {
  reports.clear();
  std::uint16_t mark = 2;
  LineEditView view{&mark, 0, 4, 0, 0, 0};
  std::string text = "hello";
  insert_on();
  int pos = 3;
  // From index 3, X and the first Right reach index 5, the last of six cells, and the second Right
  // scrolls to offset 1. Of the six Lefts, five reach index 1 in the first cell and the sixth
  // scrolls back to offset 0. Home then ends the edit at index 0.
  keys.push({'X', platform::KC_RIGHT, platform::KC_RIGHT});
  for (int i = 0; i < 6; ++i) {
    keys.push(platform::KC_LEFT);
  }
  keys.push(platform::KC_HOME);
  EXPECT_EQ(edit_field(2, 1, text, 6, 30, EDIT_LINE_MODE | EDIT_START_POS, pos, record, &view),
            platform::KC_HOME);
  EXPECT_EQ(text, "helXlo") << "no clearing on the first key; padding removed at the end";
  EXPECT_EQ(pos, 0);
  std::vector<std::pair<int, int>> seen;
  for (const Report& r : reports) {
    seen.emplace_back(r.request == 0 ? r.shift * 100 : r.request, r.status_column);
  }
  // Cursor reports (1, column) before each key; a scroll (+-100, column) when the field moves.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 4},
                                                    {1, 5},
                                                    {1, 6},
                                                    {100, 7},
                                                    {1, 7},
                                                    {1, 6},
                                                    {1, 5},
                                                    {1, 4},
                                                    {1, 3},
                                                    {1, 2},
                                                    {-100, 1},
                                                    {1, 1}}));
  EXPECT_EQ(view.row, 4) << "decreased after each scroll notification";
  EXPECT_EQ(view.offset, 0);
  EXPECT_EQ(headless_attr(2, 1), colour_slots[9]) << "a marked line";
}

TEST_F(LineEditorTest, FullLineMakesRoomOnlyFromTrailingSpaces) {
  insert_on();
  struct Case {
    const char* start;
    const char* result;
  };
  const Case cases[] = {
      {"ab", "XYab"},     // the padding gives way
      {"abcd", "Xabcd"},  // the line is full after X: Y is refused
  };
  // The size is 5, so "ab" has three spaces of padding to give up and takes both letters. "abcd"
  // has one, which X uses; Y would push out the d.
  for (const Case& c : cases) {
    std::string text = c.start;
    int pos = 0;
    keys.push({'X', 'Y', platform::KC_ESC});
    EXPECT_EQ(edit_field(2, 1, text, 10, 5, EDIT_LINE_MODE, pos), platform::KC_ESC);
    EXPECT_EQ(text, c.result);
  }
}

}  // namespace
}  // namespace winlib
