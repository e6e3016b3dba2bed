// The whole terminal as the screen: every layout and view, the editor, the tree, file find, a menu and a
// box at 80 x 25, 132 x 43 and 250 x 80; a terminal that changes its size while a selection, a prompt
// and an editor session are under way; a terminal below 80 x 25; the classic screen and the rows cap.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "recorded_files.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kF2 = KC_F1 + 1;

struct Size {
  int cols;
  int rows;
};
constexpr Size kSizes[] = {{80, 25}, {132, 43}, {250, 80}};

// The words in the cursor's colours (list cursor on a file, a directory or a selected file) on the
// list rows, the first found, one blank between them.
std::string cursor_text(const Harness& h) {
  for (int row = 4; row <= Harness::rows() - 3; ++row) {
    for (int col = 2; col < Harness::columns(); ++col) {
      int a = h.attr(col, row);
      if (a == 0x4F || a == 0x70 || a == 0x2F) {
        int end = col;
        while (end < Harness::columns() && h.attr(end + 1, row) == a) {
          ++end;
        }
        std::istringstream words(h.text(col, row, end - col + 1));
        std::string word;
        std::string text;
        while (words >> word) {
          text += (text.empty() ? "" : " ") + word;
        }
        return text;
      }
    }
  }
  return "";
}

// The frame corners of a window that spans columns `left`..`right` from row 3 to row `bottom`.
void expect_frame(const Harness& h, int left, int right, int bottom, const std::string& corners) {
  std::vector<std::string> glyphs;
  for (std::size_t i = 0; i < corners.size();) {
    std::size_t length = (static_cast<unsigned char>(corners[i]) & 0xE0) == 0xE0 ? 3 : 1;
    glyphs.push_back(corners.substr(i, length));
    i += length;
  }
  EXPECT_EQ(h.text(left, 3, 1), glyphs.at(0)) << "left " << left << "\n" << h.screen();
  EXPECT_EQ(h.text(right, 3, 1), glyphs.at(1)) << "right " << right;
  EXPECT_EQ(h.text(left, bottom, 1), glyphs.at(2)) << "bottom " << bottom;
  EXPECT_EQ(h.text(right, bottom, 1), glyphs.at(3));
}

// The first column of a row that shows `glyph` (0 when none does).
int find_cell(const Harness& h, int row, const std::string& glyph) {
  for (int col = 1; col <= Harness::columns(); ++col) {
    if (h.text(col, row, 1) == glyph) {
      return col;
    }
  }
  return 0;
}

// The rows and columns every main layout shares: the path row and the key help at the bottom.
void expect_bottom_rows(const Harness& h, Size size) {
  EXPECT_EQ(trim(h.row(size.rows - 2)).substr(0, 3), "C:\\") << h.screen();
  EXPECT_TRUE(h.row(size.rows - 1).starts_with(" F1=HELP ESC=Quit"));
  EXPECT_TRUE(h.row(size.rows).starts_with("Att Cop Del Ed Fed Go fInd"));
}

class ScreenSize : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }
  Harness h;
};

TEST_F(ScreenSize, EveryLayoutTakesTheWholeScreen) {
  for (Size size : kSizes) {
    int c = size.cols;
    int r = size.rows;
    int left = (c + 1) / 2;  // the left list takes the odd column
    h.set_terminal_size(c, r);
    h.folder("C:\\UTIL");
    h.run({{{},
            [&] {
              EXPECT_EQ(Harness::columns(), c);
              EXPECT_EQ(Harness::rows(), r);
              EXPECT_TRUE(h.row(1).starts_with("  File  Directory  Special   Setup"));
              expect_frame(h, 1, left, r - 3, "╔╗╚╝");
              expect_frame(h, left + 1, c, r - 3, "┌┐└┘");
              EXPECT_EQ(h.text(2, r - 6, 7), "TOTAL :");  // the figures in the list's last rows
              expect_bottom_rows(h, size);
            }},
           {{kShiftF3},
            [&] {
              expect_frame(h, 1, c - 15, r - 3, "┌┐└┘");
              expect_frame(h, c - 14, c, r - 3, "┌┐└┘");
              EXPECT_EQ(h.text(c - 13, 4, 12), "TOTAL  FILES");
              expect_bottom_rows(h, size);
            }},
           {{kShiftF3}, [&] {
              expect_frame(h, 1, left + 10, r - 3, "╔╗╚╝");
              expect_frame(h, left + 11, c, r - 3, "┌┐└┘");  // the tree beside the list
              EXPECT_NE(h.text(left + 12, 5, c - left - 13).find("UTIL"), std::string::npos) << h.screen();
              expect_bottom_rows(h, size);
            }}});
  }
}

TEST_F(ScreenSize, BriefViewShowsEveryColumnThatFits) {
  for (Size size : kSizes) {
    int width = size.cols - 15;           // the single list's window
    int rows = size.rows - 7;             // entries in a column
    int columns = (width - 17) / 15 + 1;  // columns of 15 cells that leave room for the frame
    h.set_terminal_size(size.cols, size.rows);
    int count = columns * rows;
    for (int i = 0; i < count + 3; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d", i);
      h.file(std::string("C:\\") + name);
    }
    char last[16];
    std::snprintf(last, sizeof last, "F%04d", count - 1);
    h.run({{{kShiftF3}, [&] {
              int x = 1 + 15 * (columns - 1);
              EXPECT_EQ(h.text(1 + x, 3 + rows, 5), last) << h.screen();
              EXPECT_EQ(trim(h.text(1 + x + 15, 4, width - x - 16)), "")
                  << "no column past the last that fits";
            }}});
  }
}

TEST_F(ScreenSize, FullAndSizeViewsGiveTheNameTheExtraWidth) {
  const std::string name = "a_long_name_that_is_thirty_five.txt";  // 35 characters
  for (Size size : kSizes) {
    int width = size.cols - 15;
    h.set_terminal_size(size.cols, size.rows);
    h.folder("C:\\DIR");
    h.file("C:\\" + name, "x");
    bool wide = size.cols > 80;
    h.run({{{kShiftF3, KC_SPACE},
            [&] {  // full view: on 80 columns the size and date cut the name after 26 cells
              std::string row = h.text(2, 5, width - 2);
              EXPECT_TRUE(row.starts_with(wide ? name + " " : name.substr(0, 26) + " ")) << h.screen();
              EXPECT_NE(row.find("       1  "), std::string::npos) << row;
            }},
           {{KC_SPACE}, [&] {  // size view: the name, then the size at the right edge
              std::string row = trim(h.text(2, 5, width - 2));
              EXPECT_TRUE(row.starts_with(wide ? name : name.substr(0, 26))) << row;
              EXPECT_TRUE(row.ends_with(" 1")) << row;
              EXPECT_EQ(h.text(width - 3, 5, 1), "1");
            }}});
  }
}

TEST_F(ScreenSize, EditorTreeFileFindMenuAndBoxFollowTheScreen) {
  for (Size size : kSizes) {
    int c = size.cols;
    int r = size.rows;
    h.set_terminal_size(c, r);
    std::string text;
    for (int i = 1; i <= r; ++i) {
      text += "line " + std::to_string(i) + (i == 1 ? std::string(300, '.') + "end" : "") + "\n";
    }
    h.file("C:\\A.TXT", text);
    h.folder("C:\\DOC");
    h.file("C:\\DOC\\B.TXT");
    h.run({{{kShiftF3, KC_DOWN, 'F', KC_ENTER},
            [&] {  // the editor: text rows 2 .. R - 1, each as wide as the screen; the status on row R
              EXPECT_TRUE(h.row(1).starts_with(" File   Block   Line   Search")) << h.screen();
              EXPECT_EQ(h.row(3), "line 1" + std::string(static_cast<std::size_t>(c - 6), '.'));
              EXPECT_EQ(trim(h.row(r - 1)), "line " + std::to_string(r - 3));
              EXPECT_EQ(trim(h.text(1, r, 40)), "C:\\A.TXT");
              EXPECT_EQ(trim(h.text(c - 35, r, 35)), "Line 1     Row 1    REPLACE");
            }},
           {{KC_F1 + 2, 'T'},
            [&] {  // the tree over the whole width, its key help in the three bottom rows
              expect_frame(h, 1, c, r - 3, "╔╗╚╝");
              EXPECT_NE(h.row(r).find("F2=Make F3=Read F4=Search"), std::string::npos) << h.screen();
            }},
           {keys({{KC_ESC, KC_ALT_F, 'f'}, text_keys("*.TXT"), {KC_ENTER}}),
            [&] {  // file find's global list: the single-list layout with the path above the frame
              expect_frame(h, 1, c - 15, r - 3, "╔╗╚╝");
              EXPECT_EQ(h.text(c - 13, 4, 12), "TOTAL  FILES");
              EXPECT_EQ(trim(h.text(2, r - 4, c - 17)), "C:\\A.TXT") << h.screen();
            }},
           {{KC_ESC, KC_ALT_F},
            [&] {  // the File pulldown under its title
              EXPECT_EQ(h.text(2, 2, 21), "┌───────────────────┐") << h.screen();
              EXPECT_EQ(h.text(2, 16, 21), "│ Quit Program      │");
            }},
           {{KC_ESC, KC_ESC, KC_ESC}, [&] {  // the question box stays centred on row 15
              int first = find_cell(h, 15, "┌");
              int last = find_cell(h, 15, "┐");
              ASSERT_GT(first, 0) << h.screen();
              EXPECT_EQ(first, (c - (last - first + 1)) / 2) << h.row(15);
              EXPECT_NE(h.row(16).find("Exit MORVANE ?"), std::string::npos);
            }}});
  }
}

TEST_F(ScreenSize, ResizeKeepsTheSelectionThePromptAndTheEditor) {
  h.set_terminal_size(200, 60);
  h.folder("C:\\UTIL");
  for (const char* name : {"C:\\A.TXT", "C:\\B.TXT", "C:\\C.TXT", "C:\\D.TXT"}) {
    h.file(name, "text");
  }
  // Two lists; after each size: the frames, two files selected, the cursor on C.TXT.
  auto expect_lists = [&](int c, int r) {
    EXPECT_EQ(Harness::columns(), c);
    EXPECT_EQ(Harness::rows(), r);
    expect_frame(h, 1, (c + 1) / 2, r - 3, "╔╗╚╝");
    expect_frame(h, (c + 1) / 2 + 1, c, r - 3, "┌┐└┘");
    EXPECT_EQ(h.text(2, r - 5, 17), "SELECT:         2") << h.screen();
    EXPECT_EQ(cursor_text(h), "C TXT ◄");
  };
  h.run({{{KC_DOWN, KC_ENTER, KC_ENTER},
          [&] {
            expect_lists(200, 60);
            Harness::resize(80, 25);
          }},
         {{},
          [&] {
            expect_lists(80, 25);
            Harness::resize(200, 60);
          }},
         {{}, [&] { expect_lists(200, 60); }},
         {keys({{'g'}, text_keys("UT")}),
          [&] {
            EXPECT_NE(h.row(31).find("Goto : UT"), std::string::npos) << h.screen();
            Harness::resize(80, 25);
          }},
         {{},
          [&] {  // the box from the middle row of the smaller screen, the typed text kept
            EXPECT_NE(h.row(13).find("Goto : UT"), std::string::npos) << h.screen();
            Harness::resize(200, 60);
          }},
         {keys({text_keys("IL"), {KC_ENTER}}),
          [&] { EXPECT_EQ(cursor_text(h), "UTIL +") << "Go to found the name typed in two sizes"; }},
         {{KC_DOWN, 'F', KC_ENTER, KC_INS, 'x', 'y'},
          [&] {
            EXPECT_EQ(trim(h.row(3)), "xytext") << h.screen();
            Harness::resize(80, 25);
          }},
         {{},
          [&] {  // the status on the new last row, the typed line and the cursor's place kept
            EXPECT_EQ(trim(h.row(3)), "xytext") << h.screen();
            EXPECT_EQ(trim(h.text(45, 25, 35)), "Line 1     Row 3    INSERT");
            Harness::resize(200, 60);
          }},
         {{'z', kF2},
          [&] {
            EXPECT_EQ(trim(h.text(165, 60, 35)), "Line 1     Row 4    INSERT") << h.screen();
            EXPECT_NE(h.screen().find(" Filename :  C:\\A.TXT"), std::string::npos) << h.screen();
          }},
         {{KC_ENTER}, [&] { EXPECT_EQ(read_host_file(h.host("C:\\A.TXT")), "xyztext"); }}});
}

TEST_F(ScreenSize, AMenuAndABoxOpenDuringAResizeKeepTheirPlacesOnTheNewScreen) {
  h.set_terminal_size(200, 60);
  auto expect_centred_box = [&](int c) {
    int first = find_cell(h, 15, "┌");
    int last = find_cell(h, 15, "┐");
    ASSERT_GT(first, 0) << h.screen();
    EXPECT_EQ(first, (c - (last - first + 1)) / 2) << h.row(15);
    EXPECT_NE(h.row(16).find("Exit MORVANE ?"), std::string::npos) << h.screen();
  };
  h.run({{{KC_ALT_F}, [&] { Harness::resize(80, 25); }},
         {{},
          [&] {  // the pulldown under its title, the lists laid out below it
            EXPECT_EQ(h.text(2, 2, 21), "┌───────────────────┐") << h.screen();
            EXPECT_EQ(h.text(2, 16, 21), "│ Quit Program      │");
            expect_frame(h, 41, 80, 22, "┌┐└┘");
          }},
         {{KC_ESC, KC_ESC, KC_ESC},
          [&] {
            expect_centred_box(80);
            Harness::resize(200, 60);
          }},
         {{}, [&] { expect_centred_box(200); }},
         {{'n'}, [&] { expect_frame(h, 1, 100, 57, "╔╗╚╝"); }}});
}

TEST_F(ScreenSize, ATerminalBelowTheLeastWaitsAndTheScreenComesBackIntact) {
  h.set_terminal_size(200, 60);
  h.file("C:\\A.TXT");
  std::string before;
  h.run({{{KC_DOWN},
          [&] {
            before = h.screen();
            Harness::resize(60, 20);
          }},
         {{},
          [&] {
            EXPECT_EQ(trim(h.row(1)), "mv2 needs a terminal of at least 80 x 25 (this one is 60 x");
            EXPECT_EQ(trim(h.row(2)), "20)");
            EXPECT_EQ(trim(h.row(3)), "");
            Harness::resize(200, 60);
          }},
         {{}, [&] { EXPECT_EQ(h.screen(), before); }}});
}

TEST_F(ScreenSize, ClassicScreenAndTheRowsCap) {
  struct Case {
    Size terminal;
    std::vector<std::string> options;
    Size screen;
  };
  const Case cases[] = {
      {{132, 43}, {"/CLASSIC"}, {80, 25}},          // the classic screen in the corner
      {{132, 60}, {"/CLASSIC", "/Z50"}, {80, 50}},  // with the rows "/Z" asks as before
      {{132, 60}, {"/Z50"}, {132, 50}},             // "/Z50" caps the rows only
      {{132, 43}, {"/Z20"}, {132, 25}},
  };
  for (const Case& c : cases) {
    h.set_terminal_size(c.terminal.cols, c.terminal.rows);
    h.run({{{},
            [&] {
              EXPECT_EQ(Harness::columns(), c.screen.cols) << c.options.back();
              EXPECT_EQ(Harness::rows(), c.screen.rows) << c.options.back();
              expect_frame(h, 1, (c.screen.cols + 1) / 2, c.screen.rows - 3, "╔╗╚╝");
              Harness::resize(c.terminal.cols + 20, c.terminal.rows + 5);
            }},
           {{},
            [&] {  // a larger terminal changes the classic screen not at all
              bool classic = c.options.front() == "/CLASSIC";
              EXPECT_EQ(Harness::columns(), classic ? 80 : c.terminal.cols + 20);
              EXPECT_EQ(Harness::rows(), c.screen.rows);
            }}},
          c.options);
  }
}

}  // namespace
}  // namespace scenario
