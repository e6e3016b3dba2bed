// The main screen as a user sees it: layouts, views, cursor movement, navigation, nesting, selection,
// masks, sorting, go to, and the hand-off file at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/system/test_identity.h"
#include "platform/terminal/headless_video.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
// Function key codes run consecutively, so an offset of 2 from the first one is F3. In this
// program Shift+F3 steps through the display modes: two lists, single list, list beside the tree,
// which is why the tests press it once for the single list.
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kF4 = KC_F1 + 3;

// The words of the highlighted cursor cell (cursor colours 0x4F, 0x70, 0x2F) on the list rows.
std::string cursor_text(const Harness& h, int last_row = 22) {
  // Rows are scanned from the top and each row from left to right, so the first cell in a cursor
  // colour wins. Row 4 is the first list row, just under the frame line on row 3.
  for (int row = 4; row <= last_row; ++row) {
    for (int col = 2; col < 80; ++col) {
      int a = h.attr(col, row);
      if (a == 0x4F || a == 0x70 || a == 0x2F) {
        int end = col;
        // The loop looks one cell ahead, so end stops on the last cell with exactly the colour of
        // the first one. Both col and end belong to the cursor, hence the width end - col + 1
        // below.
        while (end < 80 && h.attr(end + 1, row) == a) {
          ++end;
        }
        // Splitting into words and joining them with one blank removes the column padding, so a
        // padded directory cell compares simply as "UTIL +".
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
  // With no cursor on the scanned rows the result is empty, so a comparison with an expected name
  // fails as an ordinary check.
  return "";
}

class MainScreen : public ::testing::Test {
 protected:
  // The setup block is a global that the program itself changes, for example when a menu sets
  // another mode. Without this reset a test would start in the mode an earlier one left behind.
  void SetUp() override { setup::setup_block = {}; }
  Harness h;
};

TEST_F(MainScreen, SingleListLayoutOn25And43Rows) {
  struct Case {
    int rows;
    std::vector<std::string> options;
  };
  // The expected rows follow from the height r. With 25 rows the frame ends on row 22, the path is
  // on 23, the key help on 24 and the commands on 25; with 43 rows these are 40, 41, 42 and 43.
  for (const Case& c : {Case{25, {}}, Case{43, {"/Z43"}}}) {
    int r = c.rows;
    // The terminal height has to be set before run() and has to agree with the /Z43 option of the
    // same case.
    h.set_terminal_rows(r);
    h.file("C:\\A.TXT");
    h.run({{{kShiftF3},
            [&] {
              EXPECT_EQ(h.text(1, 3, 1), "┌") << h.screen();
              EXPECT_EQ(h.text(65, 3, 1), "┐");
              EXPECT_EQ(h.text(1, r - 3, 1), "└");  // the list is R - 5 rows high
              EXPECT_EQ(h.text(66, 3, 1), "┌");
              EXPECT_EQ(h.text(80, 3, 1), "┐");
              EXPECT_EQ(h.text(67, 4, 12), "TOTAL  FILES");
              EXPECT_EQ(h.text(67, 5, 10), "         1");
              EXPECT_EQ(trim(h.row(r - 2)), "C:\\*.*");
              EXPECT_TRUE(h.row(r - 1).starts_with(" F1=HELP ESC=Quit")) << h.row(r - 1);
              EXPECT_TRUE(h.row(r).starts_with("Att Cop Del Ed Fed Go fInd")) << h.row(r);
            }}},
          c.options);
  }
}

TEST_F(MainScreen, TwoListsAndListWithTreeLayouts) {
  // A step without keys checks the screen as it stands before any input, here the two lists of the
  // default setup. The double frame marks the list that has the keyboard, the single frame the
  // other one.
  h.run({{{},
          [&] {
            EXPECT_EQ(h.text(1, 3, 1), "╔");
            EXPECT_EQ(h.text(40, 3, 1), "╗");
            EXPECT_EQ(h.text(41, 3, 1), "┌");
            EXPECT_EQ(h.text(2, 19, 9), "TOTAL :  ");
          }},
         {{KC_TAB},
          [&] {  // the keyboard moves to the second list; each frame keeps its own lines
            EXPECT_EQ(h.text(1, 3, 1), "┌");
            EXPECT_EQ(h.text(41, 3, 1), "╔");
            EXPECT_EQ(h.text(1, 18, 3), "├──");
            EXPECT_EQ(h.text(41, 18, 3), "╠══");
            EXPECT_EQ(h.text(21, 22, 7), "LABEL :");
          }},
         {{KC_TAB}, [&] { EXPECT_EQ(h.text(1, 18, 3), "╠══"); }},
         {{kShiftF3, kShiftF3}, [&] {  // two lists, single, list beside the tree
            // The list is wider beside the tree, with its right corner in column 50 instead of 40.
            // The label on row 19 differs too, so the two checks together tell this layout from
            // two lists.
            EXPECT_EQ(h.text(50, 3, 1), "╗");
            EXPECT_EQ(h.text(2, 19, 10), " FILES   :");
          }}});
}

TEST_F(MainScreen, BriefViewOfASingleListShowsFourColumnsOf18) {
  // Eighty files are more than the 4 x 18 = 72 cells of a page, so a fifth column would have
  // entries to show if the layout allowed one.
  for (int i = 0; i < 80; ++i) {
    std::ostringstream name;
    // The leading zero makes the alphabetical order of the names equal to their numbers, so a
    // cell's position gives its expected name.
    name << "F" << (i < 10 ? "0" : "") << i << ".TXT";
    h.file("C:\\" + name.str());
  }
  h.run({{{kShiftF3}, [&] {
            // Columns start every 15 cells, at 2, 17, 32 and 47, and column n begins with entry 18
            // * n. The fourth therefore starts at F54 on row 4 and ends at F71 on row 21. Column
            // 62 is where a fifth would start, and it must stay blank.
            EXPECT_EQ(h.text(2, 4, 12), "F00      TXT");
            EXPECT_EQ(h.text(17, 4, 12), "F18      TXT");
            EXPECT_EQ(h.text(32, 4, 12), "F36      TXT");
            EXPECT_EQ(h.text(47, 4, 12), "F54      TXT");
            EXPECT_EQ(h.text(47, 21, 12), "F71      TXT");
            EXPECT_EQ(trim(h.text(62, 4, 3)), "");
          }}});
}

TEST_F(MainScreen, FullAndSizeViewsShowDatesAttributesAndDirectories) {
  h.folder("C:\\UTIL");
  h.file("C:\\OLD.TXT", "12345");
  h.stamp("C:\\OLD.TXT", 2000, 1, 1, 9, 5);
  // Shift+F3 gives the single list and Space then changes from the brief to the full view; the
  // Space in the last step goes on to the size view. UTIL is listed before OLD.TXT because
  // directories come first, whatever their names.
  h.run({{{kShiftF3, KC_SPACE},
          [&] {
            EXPECT_TRUE(h.text(2, 4, 63).starts_with("UTIL                         <DIR>  "))
                << h.text(2, 4, 63) << h.screen();
            EXPECT_EQ(trim(h.text(2, 5, 62)), "OLD      TXT                     5  01.01.00  09:05  ...A");
          }},
         {{KC_DOWN},
          [&] {
            // The cursor marker moves with the cursor and leaves no copy behind.
            EXPECT_EQ(h.text(64, 4, 1), " ");
            EXPECT_NE(h.text(64, 5, 1), " ");
          }},
         {{KC_SPACE}, [&] {
            EXPECT_EQ(trim(h.text(2, 5, 62)),
                      "OLD      TXT                                                5");
            EXPECT_EQ(h.text(55, 4, 8), "   <DIR>");
          }}});
}

TEST_F(MainScreen, BackspaceAndDotDotReturnToTheDirectoryLeft) {
  h.folder("C:\\UTIL");
  h.folder("C:\\A\\B");
  h.folder("C:\\A\\C");
  h.start_in("C:\\UTIL");
  // The root lists A before UTIL, so finding the cursor on UTIL shows that it was placed on the
  // directory just left and not on the first entry. A second Backspace has no parent to go to and
  // the path stays as it is.
  h.run({{{KC_BACKSPACE},
          [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*");
            EXPECT_EQ(cursor_text(h), "UTIL +");
          }},
         {{KC_BACKSPACE}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\*.*"); }},
         // Only the drive letter is upper-cased: the folders keep the case they are typed in.
         {keys({text_keys("gc:\\A\\B"), {KC_ENTER}}), [&] { EXPECT_EQ(trim(h.row(23)), "C:\\A\\B\\*.*"); }},
         {{KC_ENTER}, [&] {  // the cursor is on ".."
            EXPECT_EQ(trim(h.row(23)), "C:\\A\\*.*");
            EXPECT_EQ(cursor_text(h), "B +");
          }}});
}

TEST_F(MainScreen, PageDownInALongListChangesTheScreenOncePerKey) {
  for (int i = 0; i < 1000; ++i) {
    char name[16];
    // Four digits keep the names in numerical order, and the longest result, eight characters and
    // the terminator, fits the buffer.
    std::snprintf(name, sizeof name, "C:\\F%04d", i);
    h.file(name);
  }
  int before = 0;
  std::vector<Step> steps = {{{}, [&] { before = platform::headless_show_count(); }}};
  // Each check compares with the count the step before it stored and then stores its own, so the
  // steps depend on running in this order. A difference of 2 would mean that one key press drew
  // the screen twice.
  for (KeyCode key : {KC_PGDN, KC_PGDN, KC_PGUP, KC_DOWN}) {
    steps.push_back({{key}, [&] {
                       EXPECT_EQ(platform::headless_show_count() - before, 1) << h.screen();
                       before = platform::headless_show_count();
                     }});
  }
  h.run(steps);
}

TEST_F(MainScreen, DownAtTheLastCellScrollsByOne) {
  for (int i = 0; i < 30; ++i) {
    h.file("C:\\F" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  std::vector<KeyCode> downs(27, KC_DOWN);  // two lists: columns of 14, two columns a page
  // A page holds 2 x 14 = 28 entries, F00 to F27, so 27 Downs reach its last cell without
  // scrolling. The next Down moves the whole list by one entry: F01 becomes the first cell, and
  // F28 takes the last one in column 21, row 17.
  h.run({{downs,
          [&] {
            EXPECT_EQ(cursor_text(h), "F27 ◄");
            EXPECT_EQ(h.text(2, 4, 3), "F00");
          }},
         {{KC_DOWN}, [&] {
            EXPECT_EQ(cursor_text(h), "F28 ◄");
            EXPECT_EQ(h.text(2, 4, 3), "F01");
            EXPECT_EQ(h.text(21, 17, 3), "F28");
          }}});
}

TEST_F(MainScreen, ReturningToADriveRestoresItsCursorName) {
  h.file("D:\\ONE");
  h.file("D:\\TWO");
  h.file("C:\\X");
  // Ctrl with a letter selects the drive of that letter, so Ctrl+A plus 3 is drive D and plus 2 is
  // drive C. On the return to D a fresh list would have its cursor on ONE; TWO shows that the old
  // position was restored.
  h.run({{{KC_CTRL_A + 3}, nullptr},  // reading peeks at the keyboard: no keys typed ahead
         {{KC_DOWN}, [&] { EXPECT_EQ(cursor_text(h), "TWO ◄"); }},
         {{KC_CTRL_A + 2}, [&] { EXPECT_EQ(cursor_text(h), "X ◄"); }},
         {{KC_CTRL_A + 3}, [&] {
            EXPECT_EQ(trim(h.row(23)), "D:\\*.*");
            EXPECT_EQ(cursor_text(h), "TWO ◄");
          }}});
}

TEST_F(MainScreen, ADriveThatIsNotThereIsReportedAndTheListStays) {
  // Ctrl+A plus 16 is Ctrl+Q, and the test sets up no drive Q. The message waits for a key, and
  // after it the path must still be that of the old drive.
  h.run({{{KC_CTRL_A + 16},
          [&] { EXPECT_NE(h.screen().find("Drive not ready"), std::string::npos) << h.screen(); }},
         {{KC_SPACE}, [&] {
            EXPECT_EQ(h.screen().find("Drive not ready"), std::string::npos);
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*");
          }}});
}

TEST_F(MainScreen, NestedRunsEndWithoutAQuestionAndStopAt20) {
  // The limit of 20 counts the outermost run. The first 19 presses of F4 open nested runs and the
  // twentieth opens none, so 19 Escs end the nested runs silently and the next one reaches the
  // outermost run, which asks.
  std::vector<KeyCode> twenty(20, kF4);
  std::vector<KeyCode> nineteen(19, KC_ESC);
  h.run(
      {{twenty, nullptr},
       {nineteen, [&] { EXPECT_EQ(h.screen().find("Exit MORVANE"), std::string::npos); }},
       {{KC_ESC}, [&] { EXPECT_NE(h.screen().find(" Exit MORVANE ? "), std::string::npos) << h.screen(); }}});
}

TEST_F(MainScreen, AltF8OpensANestedRunOnlyWithMv99) {
  h.folder("C:\\SUB");
  struct Case {
    std::vector<std::string> options;
    bool nested;
  };
  // The same keys lead to C:\SUB in both cases; what differs is how they get there. Without the
  // option the one run changes its directory, so Esc asks about leaving the program. With it Esc
  // only closes the nested run.
  for (const Case& c : {Case{{}, false}, Case{{"/MV99"}, true}}) {
    h.run({{{KC_ALT_F1 + 7, KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\SUB\\*.*"); }},
           {{KC_ESC},
            [&] {
              // A nested run ends without a question, and the outer one shows its own directory again.
              bool asked = h.screen().find(" Exit MORVANE ? ") != std::string::npos;
              EXPECT_EQ(asked, !c.nested) << h.screen();
              if (c.nested) {
                EXPECT_EQ(trim(h.row(23)), "C:\\*.*");
              }
            }}},
          c.options);
  }
}

TEST_F(MainScreen, EscAndYesEndsAndTheHandOffFileNamesTheLastDirectory) {
  h.folder("D:\\WORK\\SRC");
  h.start_in("D:\\WORK\\SRC");
  // After the answer n the program has to carry on, or the second step would have nothing to send
  // its keys to. The answer y then ends it, and the hand-off file is read after that.
  EXPECT_TRUE(h.run({{{KC_ESC, 'n'}, nullptr}, {{KC_ESC, 'y'}, nullptr}}));
  std::ifstream file(h.morvane() + "/__mvcd.cmd");
  std::stringstream text;
  text << file.rdbuf();
  // The drive and the directory need separate lines because a plain cd in a command file does not
  // switch drives. D:\WORK\SRC is split into "D:" and "\WORK\SRC", and the @ keeps each command
  // from being echoed.
  EXPECT_EQ(text.str(), "@D:\n@cd \\WORK\\SRC\n");
  EXPECT_TRUE(std::filesystem::is_directory(h.morvane() + "/MORVANE.TRE"));
}

TEST_F(MainScreen, TheSetupFileGivesTheDisplayModeAndTheHelpFileIsInstalledBesideIt) {
  setup::SetupBlock block{};
  block.display_mode = setup::DISPLAY_SINGLE;
  // The setup file is the raw image of the block. The unnamed stream is closed at the end of this
  // statement, so the file is complete before run() reads it.
  std::ofstream(h.setup_file(), std::ios::binary).write(reinterpret_cast<const char*>(&block), sizeof block);
  h.run({{{}, [&] { EXPECT_EQ(h.text(67, 4, 12), "TOTAL  FILES") << h.screen(); }}});
  EXPECT_TRUE(std::filesystem::exists(h.morvane() + "/mv2.hlp"));
  EXPECT_EQ(std::filesystem::file_size(h.setup_file()), sizeof block);
}

TEST_F(MainScreen, InsShowsAndHidesTheFunctionKeyBarAndF3ReReads) {
  setup::SetupBlock block = setup::setup_block;
  // Entry 0 belongs to F5 and entry 5 to F10. On the bar each key takes nine columns, eight for
  // the comment and one as a gap, so F5 starts at column 19 and F10 at 19 + 5 * 9 = 64.
  std::snprintf(block.function_keys[0].comment, sizeof block.function_keys[0].comment, "Edit");
  std::snprintf(block.function_keys[5].comment, sizeof block.function_keys[5].comment, "12345678");
  std::ofstream(h.setup_file(), std::ios::binary).write(reinterpret_cast<const char*>(&block), sizeof block);
  h.run({{{KC_INS},
          [&] {
            // trim() takes blanks off the end only, so the leading blank is part of the expected
            // text.
            EXPECT_EQ(trim(h.row(24)),
                      " Function key   :   F5       F6       F7       F8       F9       F10    Insert");
            EXPECT_EQ(h.text(19, 25, 4), "Edit");
            EXPECT_EQ(h.text(64, 25, 8), "12345678");
          }},
         {{KC_INS},
          [&] {
            EXPECT_TRUE(h.row(24).starts_with(" F1=HELP ESC=Quit"));
            h.file("C:\\NEW");  // made meanwhile: shown after F3
          }},
         {{KC_F1 + 2}, [&] { EXPECT_EQ(h.text(2, 4, 3), "NEW"); }}});
}

TEST_F(MainScreen, MaskKeepsDirectoriesAndABeginnerSeesNoDotFiles) {
  h.folder("C:\\A\\SUB");
  h.file("C:\\A\\NOTE.TXT");
  h.file("C:\\A\\PROG.C");
  h.file("C:\\A\\.profile");
  h.start_in("C:\\A");
  h.run({{{},
          [&] {
            // Directories come first, so the rows are "..", SUB, NOTE and PROG, and a visible
            // .profile would have to appear on row 8.
            EXPECT_EQ(h.text(2, 4, 2), "..");
            EXPECT_EQ(h.text(2, 6, 4), "NOTE");
            EXPECT_EQ(h.text(2, 7, 4), "PROG");
            EXPECT_EQ(trim(h.text(2, 8, 10)), "");  // no .profile
          }},
         {keys({{'k'}, text_keys("*.TXT"), {KC_ENTER}}), [&] {  // typing replaces the proposed "*.*"
            EXPECT_EQ(trim(h.row(23)), "C:\\A\\*.TXT");
            EXPECT_EQ(h.text(2, 4, 2), "..");
            // SUB does not match *.TXT and still stays, since the mask filters files only. PROG.C
            // disappears and the row after NOTE is empty.
            EXPECT_EQ(h.text(2, 5, 3), "SUB");
            EXPECT_EQ(h.text(2, 6, 4), "NOTE");
            EXPECT_EQ(trim(h.text(2, 7, 10)), "");
          }}});
}

TEST_F(MainScreen, SelectInverseAndUnselectUpdateTheFigures) {
  h.file("C:\\A.TXT", "1234");
  h.file("C:\\B.TXT", "12");
  h.file("C:\\C.DAT", "1");
  h.folder("C:\\DIR");
  h.run({{{kShiftF3}, nullptr},
         {keys({{'s'}, text_keys("*.TXT"), {KC_ENTER}}),
          [&] {
            // Row 11 holds the number of selected files and row 14 their bytes: A.TXT and B.TXT
            // give 2 files and 4 + 2 = 6 bytes. Inverting leaves C.DAT alone with 1 file and 1
            // byte, so the directory DIR is not picked up.
            EXPECT_EQ(h.text(67, 11, 10), "         2");
            EXPECT_EQ(h.text(67, 14, 10), "         6");
          }},
         {keys({{'n'}, {KC_ENTER}}),
          [&] {
            EXPECT_EQ(h.text(67, 11, 10), "         1");
            EXPECT_EQ(h.text(67, 14, 10), "         1");
          }},
         {{'u'}, [&] { EXPECT_EQ(h.text(67, 11, 10), "         0"); }}});
}

TEST_F(MainScreen, EverySortModeOrdersTheList) {
  struct Case {
    std::uint16_t mode;
    std::vector<std::string> order;
  };
  // These are the orders made while a directory is read. A.ZZ and C are both 2 bytes long, so
  // sorting by size puts them by name after BIG. The dates run from BIG, the oldest, through A to
  // C, the newest, and the newest is shown first.
  const Case cases[] = {
      {setup::SORT_ALPHABETIC, {"A", "BIG", "C"}},
      {setup::SORT_SIZE, {"BIG", "A", "C"}},
      {setup::SORT_DATE, {"C", "A", "BIG"}},
      {setup::SORT_EXTENSION, {"C", "A", "BIG"}},  // reading: descending extensions
      {setup::SORT_UNSORTED, {}},
  };
  h.file("C:\\A.ZZ", "12");
  h.file("C:\\BIG.AA", std::string(5000, 'x'));
  h.file("C:\\C", "12");
  h.stamp("C:\\A.ZZ", 2020, 1, 2, 0, 0);
  h.stamp("C:\\BIG.AA", 2020, 1, 1, 0, 0);
  h.stamp("C:\\C", 2020, 1, 3, 0, 0);
  for (const Case& c : cases) {
    std::filesystem::remove(h.setup_file());  // else the mode of the run before is loaded
    // With the setup file removed, the run takes its sort mode from this global, so the mode has
    // to be set before run().
    setup::setup_block.sort_mode = c.mode;
    h.run({{{}, [&] {
              std::vector<std::string> shown;
              for (int row = 4; row <= 6; ++row) {
                shown.push_back(trim(h.text(2, row, 8)));
              }
              if (!c.order.empty()) {
                EXPECT_EQ(shown, c.order) << "sort mode " << c.mode;
              } else {
                EXPECT_EQ(shown.size(), 3u);
              }
            }}});
  }
}

TEST_F(MainScreen, GoToANamePatternWrapsAndGoToADirectoryChangesDrive) {
  h.file("C:\\RA");
  h.file("C:\\RB");
  h.file("C:\\S");
  h.folder("D:\\WORK");
  // End puts the cursor on S, the last entry, so the search for "r" has to wrap to the top to find
  // RA. It also shows that the pattern matches the start of a name and ignores case. In the next
  // step Down moves to RB, and Alt+G must leave the cursor there.
  h.run({{keys({{KC_END, 'g'}, text_keys("r"), {KC_ENTER}}), [&] { EXPECT_EQ(cursor_text(h), "RA ◄"); }},
         {keys({{KC_DOWN, KC_ALT_G}}), [&] { EXPECT_EQ(cursor_text(h), "RB ◄"); }},
         {keys({{'g'}, text_keys("d:\\WORK"), {KC_ENTER}}), [&] {
            EXPECT_EQ(trim(h.row(23)), "D:\\WORK\\*.*");
            EXPECT_NE(h.row(3).find("D:\\WORK"), std::string::npos);
          }}});
}

TEST_F(MainScreen, EscWhileReadingAsksToCancelAndYesKeepsWhatWasRead) {
  for (int i = 0; i < 10; ++i) {
    h.file("C:\\F" + std::to_string(i));
  }
  // The count of 10 in the single list's total is the reference for the rest: answering y must
  // leave fewer entries, because the reading stops halfway, while n lets it finish and gives 10
  // again.
  h.run({{{kShiftF3}, [&] { EXPECT_EQ(h.text(67, 5, 10), "        10"); }},
         {{KC_F1 + 2, KC_ESC},
          [&] {  // F3 re-reads; Esc is waiting while the entries come in
            std::string screen = h.screen();
            EXPECT_NE(screen.find("│ Cancel operation ?         │"), std::string::npos) << screen;
            EXPECT_NE(screen.find("│                  No    Yes │"), std::string::npos);
          }},
         {{'y'}, [&] { EXPECT_LT(std::stoi(h.text(67, 5, 10)), 10) << h.screen(); }},
         {{KC_F1 + 2, KC_ESC}, nullptr},
         {{'n'}, [&] { EXPECT_EQ(h.text(67, 5, 10), "        10") << h.screen(); }}});
}

TEST_F(MainScreen, ReplayPromptTakesTheNumberOfReplays) {
  for (int i = 0; i < 10; ++i) {
    h.file("C:\\F0" + std::to_string(i));
  }
  // The first Alt+1 starts the recording and the second ends it. The Down between them is carried
  // out as well as recorded, which moves the cursor from F00 to F01. Alt+2 proposes one replay,
  // the typed 3 replaces it, and the cursor ends on F04.
  h.run({{{KC_ALT_1, KC_DOWN, KC_ALT_1}, [&] { EXPECT_EQ(cursor_text(h), "F01 ◄"); }},
         {{KC_ALT_2}, [&] { EXPECT_NE(h.screen().find("Replay:  1"), std::string::npos) << h.screen(); }},
         {keys({text_keys("3"), {KC_ENTER}}),
          [&] { EXPECT_EQ(cursor_text(h), "F04 ◄"); }}});  // three more Downs
}

TEST_F(MainScreen, UnreadableDirectoryLeavesTheHiddenDotDotPlaceholder) {
  h.folder("C:\\LOCKED");
  // It can be entered but not searched.
  std::filesystem::permissions(h.host("C:\\LOCKED"), std::filesystem::perms::owner_exec);
  std::string seen;  // the screen at the failed check, for the child's report
  auto scenario = [&] {
    h.run({{{KC_ENTER},
            [&] {
              std::string screen = h.screen();
              // gtest evaluates what is streamed into a check only when the check fails, so seen
              // stays empty on success and otherwise holds the screen of the failure.
              EXPECT_NE(screen.find("ACESS ERROR"), std::string::npos) << (seen = screen);
              EXPECT_NE(screen.find("Press any key !"), std::string::npos);
            }},
           {{KC_SPACE}, [&] { EXPECT_EQ(h.text(2, 19, 18), "TOTAL :         0 ") << (seen = h.screen()); }}});
  };
  // A superuser reads every directory: the scenario runs in a child that has given up those rights.
  platform::testing::check_without_superuser(h.root(), scenario, &seen);
}

}  // namespace
}  // namespace scenario
