// Tests of captured output in a window: it must look exactly as win_putc makes it look, with escape
// sequences dropped and characters split across chunks put together.
#include "winlib/capture_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/terminal/utf8.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

class CaptureViewTest : public ScreenTest {
 protected:
  // The window's screen after `input` went through the capture view in chunks of `chunk` bytes.
  std::vector<std::string> captured(std::string_view input, std::size_t chunk, std::uint8_t style) {
    Window* win = open(style);
    capture_view_begin();
    for (std::size_t i = 0; i < input.size(); i += chunk) {
      capture_view_write(input.data() + i, std::min(chunk, input.size() - i));
    }
    capture_view_end();
    cursor_ = {win->cur_col, win->cur_row};
    std::vector<std::string> result = rect(9, 4, 22, 8);
    win_close(win);
    return result;
  }

  // The same window after win_putc wrote `text` character by character.
  std::vector<std::string> written(std::string_view text, std::uint8_t style) {
    Window* win = open(style);
    for (char32_t ch : platform::utf8_to_u32(text)) {
      win_putc(ch);
    }
    cursor_ = {win->cur_col, win->cur_row};
    std::vector<std::string> result = rect(9, 4, 22, 8);
    win_close(win);
    return result;
  }

  Window* open(std::uint8_t style) {
    Window* win = nullptr;
    (void)win_open(&win, 10, 5, 20, 6, 0x17, 0x17, style | WIN_CLEAR, "");
    win_print(1, 1, "before", 20, PRINT_PLAIN);
    return win;
  }

  std::pair<int, int> cursor_;
};

TEST_F(CaptureViewTest, LooksAsTheCharacterWriterMakesIt) {
  std::string many_lines;
  for (int i = 0; i < 40; ++i) {
    many_lines += "line " + std::to_string(i) + "\n";
  }
  const std::string inputs[] = {
      "hello\nworld",
      std::string(70, 'w') + "\nend",                                  // wrapping
      many_lines,                                                      // scrolling far past the window
      many_lines + std::string(50, 'w') + "\n" + many_lines + "tail",  // wrapped lines among many
      "\x1b[1m" + many_lines + "\x1b[0m" + many_lines,                 // escapes among many lines
      std::string(2, '\n') + many_lines.substr(0, 60),                 // too few line feeds to pass any over
      "abc\rX\bY\tZ\b\b\b\b\b\b\b\b\b\b\b\bq",                         // carriage return, backspace, tab
      "gr\xc3\xbc\xc3\x9f \xe2\x94\x80 \xff\xfe end",                  // UTF-8 and bytes that are not
      "\u0301" + std::string(16, 'w') + "\u4E2De\u0301\u6587 \U0001F600!",  // wide at the edge, marks
  };
  for (std::uint8_t style : {WIN_SINGLE, std::uint8_t{0}}) {
    for (const std::string& input : inputs) {
      std::vector<std::string> expected = written(input, style);
      std::pair<int, int> expected_cursor = cursor_;
      for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, input.size()}) {
        EXPECT_EQ(captured(input, chunk, style), expected) << input << " in chunks of " << chunk;
        EXPECT_EQ(cursor_, expected_cursor);
      }
    }
  }
}

TEST_F(CaptureViewTest, EscapeSequencesAreDropped) {
  const std::string with_escapes =
      "\x1b[1;31mred\x1b[0m \x1b]0;title\x07ok \x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\ \x1b(Bdone\x1b[?25l";
  EXPECT_EQ(captured(with_escapes, 2, WIN_SINGLE), written("red ok link done", WIN_SINGLE));
  // An unterminated control string ends after a bounded stretch instead of swallowing everything.
  std::string runaway = "\x1b]" + std::string(5000, 'x') + "\nafter";
  std::vector<std::string> rows = captured(runaway, 100, WIN_SINGLE);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                          [](const std::string& row) { return row.find("after") != std::string::npos; }));
}

TEST_F(CaptureViewTest, OutputOutsideARunGoesStraightIntoTheWindow) {
  Window* win = open(WIN_SINGLE);
  capture_sink("\nown", 4);
  EXPECT_EQ(rect(10, 6, 3, 1)[0], "own");
  win_close(win);
}

// The program's own output arrives a read at a time; a character cut between two reads is completed
// by the next one at every split point, in a run and outside one, and an escape sequence likewise.
TEST_F(CaptureViewTest, ACharacterCutBetweenTwoReadsStaysWhole) {
  const std::string characters[] = {"\xC3\xA9", "\xE2\x94\x80", "\xF0\x9F\x98\x80", "\x1B[31m"};
  for (const std::string& character : characters) {
    const std::string text = "<" + character + ">";
    const std::string expected = character[0] == '\x1B' ? "<>" : text;
    for (std::size_t split = 2; split < text.size() - 1; ++split) {
      for (bool in_run : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "split " << split << (in_run ? " in a run" : " outside a run"));
        Window* win = open(WIN_SINGLE);
        win->cur_col = 1;
        win->cur_row = 2;
        if (in_run) {
          capture_view_begin();
        }
        capture_sink(text.data(), split);
        capture_quiet();  // a quiet moment between the reads shows what is whole, nothing more
        capture_sink(text.data() + split, text.size() - split);
        if (in_run) {
          capture_view_end();
        }
        std::string shown = rect(10, 6, 4, 1)[0];
        EXPECT_EQ(shown.substr(0, expected.size()), expected);
        win_close(win);
      }
    }
  }
}

// The first bytes of a character whose rest never comes stand for themselves once the stream
// pauses or a byte arrives that cannot continue them; never merely because a read ended.
TEST_F(CaptureViewTest, AnUnfinishedCharacterShowsOnlyAfterAPauseOrABreak) {
  Window* win = open(WIN_SINGLE);
  win->cur_col = 1;
  win->cur_row = 2;
  capture_sink("a\xE2\x94", 3);
  capture_quiet();
  EXPECT_EQ(rect(10, 6, 2, 1)[0], "a ");
  capture_pause();
  EXPECT_EQ(lvb_cell(11, 6)->ch, platform::kRawByteBase + 0xE2);
  EXPECT_EQ(lvb_cell(12, 6)->ch, platform::kRawByteBase + 0x94);
  capture_sink("b\xC3", 2);
  capture_sink("!", 1);  // cannot continue the character: the byte shows as itself
  EXPECT_EQ(lvb_cell(14, 6)->ch, platform::kRawByteBase + 0xC3);
  EXPECT_EQ(rect(15, 6, 1, 1)[0], "!");
  win_close(win);
}

}  // namespace
}  // namespace winlib
