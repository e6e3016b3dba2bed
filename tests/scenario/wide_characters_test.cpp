// Wide characters (CJK, emoji) and combining marks as a user sees them: two cells for a wide
// character in the file lists, boxes, prompts, the tree and the editor, a filler where a field would
// cut one in half, marks joined to the cell before them, and the cursor in the right cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/headless_video.h"
#include "platform/terminal/utf8.h"
#include "setup/setup_block.h"
#include "winlib/screen.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;

// The cell at 1-based (col, row).
char32_t cell(int col, int row) {
  return headless_cell(col - 1, row - 1).ch;
}

// The text cursor, 1-based.
struct Spot {
  int col;
  int row;
  friend bool operator==(const Spot&, const Spot&) = default;
};
Spot cursor() {
  int row = 0;
  int column = 0;
  winlib::cursor_get(row, column);
  return {column + 1, row + 1};
}

// Keys for a typed UTF-8 text, wide characters included.
std::vector<KeyCode> typed(const std::string& text) {
  std::vector<KeyCode> result;
  for (char32_t ch : utf8_to_u32(text)) {
    result.push_back(char_key(ch));
  }
  return result;
}

class WideCharacters : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }
  Harness h;
};

TEST_F(WideCharacters, FileListsGiveWideCharactersTwoCellsInEveryView) {
  h.file("C:\\中文.txt");             // four cells before the dot: the extension still goes to cell 10
  h.file("C:\\😀x.md");                // an emoji
  h.file("C:\\cafe\u0301.c");         // a combining acute accent on the e
  h.file("C:\\a日本語のファイル名");  // one cell, then wide characters past the field's end
  auto check_names = [&](int col, int first_row) {
    EXPECT_EQ(h.text(col, first_row, 11), "a日本語のフ");
    EXPECT_EQ(trim(h.text(col, first_row + 1, 12)), "cafe\u0301     c");
    EXPECT_EQ(h.text(col, first_row + 2, 12), "中文     txt");
    EXPECT_EQ(cell(col, first_row + 2), U'中');
    EXPECT_EQ(cell(col + 1, first_row + 2), kWideTail);
    EXPECT_EQ(cell(col + 9, first_row + 2), U't');
    EXPECT_EQ(cell(col + 3, first_row + 1), join_mark(U'e', U'\u0301'));  // one cell for e and its mark
    EXPECT_EQ(cell(col + 4, first_row + 1), U' ');
    EXPECT_EQ(trim(h.text(col, first_row + 3, 12)), "😀x      md");
  };
  h.run({{{}, [&] { check_names(2, 4); }},
         {{kShiftF3}, [&] { check_names(2, 4); }},  // one list, brief view
         {{KC_SPACE}, [&] {                         // full view: the date column stays in place
            check_names(2, 4);
            EXPECT_EQ(h.text(2, 6, 13), "中文     txt ");
          }}});
}

TEST_F(WideCharacters, AFieldThatWouldCutAWideCharacterShowsAFiller) {
  // A folder name of 40 wide characters: its path is too wide for the path row, which keeps the tail.
  std::string folder;
  for (int i = 0; i < 40; ++i) {
    folder += "中";
  }
  h.folder("C:\\" + folder);
  h.file("C:\\" + folder + "\\ab日本語のファイル名です");  // "ab" and 8 wide characters: 18 cells
  h.file("C:\\" + folder + "\\b日本語のファイル名です");   // one cell less in front
  h.start_in("C:\\" + folder);
  h.run({{{}, [&] {
            EXPECT_TRUE(h.row(23).starts_with("..中")) << h.screen();
            EXPECT_TRUE(trim(h.row(23)).ends_with("中\\*.*")) << h.screen();
            // Two lists: names in 19 cells, the last of them the cursor marker's. The marker's cell
            // takes the tail of the second name's last wide character; the lead left alone shows a
            // filler.
            EXPECT_EQ(h.text(2, 5, 18), "ab日本語のファイル");
            EXPECT_EQ(h.text(2, 6, 19), "b日本語のファイル  ");
            EXPECT_EQ(cell(19, 6), U'名');
          }}});
}

TEST_F(WideCharacters, PathRowAndBoxesMeasureTextsInCells) {
  h.folder("C:\\目录一");
  h.file("C:\\目录一\\中文名字.txt");
  h.start_in("C:\\目录一");
  h.run({{{},
          [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\目录一\\*.*") << h.screen();
            EXPECT_NE(h.row(3).find("C:\\目录一"), std::string::npos) << "the window title";
          }},
         {{KC_DOWN, 'r'},
          [&] {
            // The rename box: its right frame stays where the box's width puts it.
            std::string row = h.row(15);
            EXPECT_NE(row.find("New Name    : 中文名字.txt"), std::string::npos) << h.screen();
            Spot start = cursor();
            EXPECT_EQ(start.row, 15);
            EXPECT_EQ(h.text(start.col, 15, 8), "中文名字");
            EXPECT_EQ(h.text(67, 15, 1), "│") << "the right frame in its column";
            EXPECT_EQ(h.text(67, 13, 1), "┐");
          }},
         {{KC_END}, [&] {
            Spot end = cursor();
            EXPECT_EQ(h.text(end.col - 12, 15, 12), "中文名字.txt") << "12 cells before the cursor";
          }}});
}

TEST_F(WideCharacters, TheLineEditorKeepsItsCursorOnTheRightCell) {
  h.file("C:\\X");
  Spot start{};
  h.run({{{KC_DOWN, 'r'}, [&] { start = cursor(); }},  // the rename box's new-name field
         {typed("中é"),
          [&] {
            EXPECT_EQ(cursor().col, start.col + 3) << h.screen();
            EXPECT_EQ(h.text(start.col, start.row, 3), "中é");
          }},
         {typed("\u0301"),
          [&] {  // a combining mark: joins the é, the cursor stays
            EXPECT_EQ(cursor().col, start.col + 3);
            EXPECT_EQ(cell(start.col + 2, start.row), join_mark(U'é', U'\u0301'));
          }},
         {{KC_LEFT}, [&] { EXPECT_EQ(cursor().col, start.col + 2); }},  // over é and its mark at once
         {{KC_LEFT}, [&] { EXPECT_EQ(cursor().col, start.col); }},      // over the wide character
         {{KC_DEL}, [&] { EXPECT_EQ(h.text(start.col, start.row, 2), "é\u0301 "); }},
         // A long text scrolls: the cursor stays inside the field, after the last character typed.
         {typed(std::string(40, 'a') + "一二三四五六七八九十一二三四五六七八九十"), [&] {
            Spot at = cursor();
            EXPECT_EQ(at.row, start.row);
            EXPECT_EQ(h.text(at.col - 4, at.row, 4), "九十") << h.screen();
            EXPECT_EQ(cell(at.col - 2, at.row), U'十');
            EXPECT_EQ(cell(at.col - 1, at.row), kWideTail);
          }}});
}

TEST_F(WideCharacters, TheTreeShowsAndSearchesWideNames) {
  h.folder("C:\\目录一");
  h.folder("C:\\emoji😀dir");
  h.run({{{kShiftF3, 't'},
          [&] {
            std::string screen = h.screen();
            EXPECT_NE(screen.find("├─emoji😀dir"), std::string::npos) << screen;
            EXPECT_NE(screen.find("└─目录一"), std::string::npos) << screen;
          }},
         {typed("目"), [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\目录一") << h.screen();
            EXPECT_EQ(trim(h.row(24)), "Search: 目");
          }}});
}

TEST_F(WideCharacters, TheEditorPlacesTheCursorByCells) {
  h.file("C:\\T.TXT", "你好 e\u0301x 😀!\n");
  h.run({{{'F', KC_ENTER, KC_END},
          [&] {
            EXPECT_EQ(trim(h.row(3)), "你好 e\u0301x 😀!") << h.screen();
            EXPECT_EQ(cursor().col, 12);  // 4 + 1 + 2 + 1 + 2 + 1 cells, then the cursor
            EXPECT_EQ(cell(9, 3), U'😀');
            EXPECT_EQ(cell(10, 3), kWideTail);
          }},
         {{KC_LEFT, KC_LEFT}, [&] { EXPECT_EQ(cursor().col, 9); }},
         {{KC_HOME, KC_RIGHT}, [&] { EXPECT_EQ(cursor().col, 3); }},
         {typed("世"), [&] {  // replace mode: the wide character takes the place of 好
            EXPECT_EQ(trim(h.row(3)), "你世 e\u0301x 😀!");
            EXPECT_EQ(cursor().col, 5);
          }}});
}

}  // namespace
}  // namespace scenario
