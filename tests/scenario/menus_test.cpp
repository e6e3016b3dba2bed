// The menu bar of the main screen: its pulldowns, moving between them, the Setup choices, and menu
// entries that act as their keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;

// The interior texts of a pulldown whose frame's top-left corner is at (col, row), up to its bottom.
std::vector<std::string> pulldown_rows(const Harness& h, int col, int row) {
  std::vector<std::string> rows;
  // The scan goes down the left border and ends at the first cell that is not a vertical line,
  // normally the bottom corner. If no pulldown is open at this place, the result is empty.
  for (int r = row + 1; h.text(col, r, 1) == "│"; ++r) {
    // Forty cells reach past the right border, and the text is then cut at the first border
    // character. Only blanks at the end are trimmed, so the leading blank of an entry stays and
    // has to appear in the expected texts.
    std::string line = h.text(col + 1, r, 40);
    rows.push_back(trim(line.substr(0, line.find("│"))));
  }
  return rows;
}

class Menus : public ::testing::Test {
 protected:
  // The Setup menu writes the user's choices into this global, so without the reset a sort mode or
  // display mode chosen in one test would be in force in the next.
  void SetUp() override { setup::setup_block = {}; }
  Harness h;
};

TEST_F(Menus, AltFOpensTheFilePulldownUnderItsTitleAndEscClosesIt) {
  h.file("C:\\NOTE");
  const std::vector<std::string> file_entries = {
      " Attribute", " Edit",  " Filefind",      " Copy",        " Copy with Subdir.",
      " Delete",    " Trash", " Move",          " Rename",      " Text Search",
      " File Mask", " Shell", " About MORVANE", " Quit Program"};
  h.run({{{}, [&] { EXPECT_TRUE(h.row(1).starts_with("  File  Directory  Special   Setup")) << h.row(1); }},
         {{KC_ALT_F},
          [&] {
            EXPECT_EQ(h.text(2, 2, 1), "┌") << h.screen();
            EXPECT_EQ(pulldown_rows(h, 2, 2), file_entries);
          }},
         {{KC_ESC},
          [&] {  // the pulldown closes; the bar keeps the keyboard
            EXPECT_EQ(h.text(2, 2, 1), "█");
            // Column 4 lies in the title File and column 10 in Directory. Different colours mean
            // that File is still highlighted; after the second Esc both must be equal again,
            // because the bar has given the keyboard back to the list.
            EXPECT_NE(h.attr(4, 1), h.attr(10, 1)) << "File stays highlighted";
          }},
         {{KC_ESC}, [&] {
            EXPECT_EQ(h.attr(4, 1), h.attr(10, 1));
            EXPECT_EQ(h.text(2, 4, 4), "NOTE");
          }}});
}

TEST_F(Menus, LeftAndRightMoveBetweenPulldownsAndWrap) {
  h.run({{{KC_ALT_F, KC_LEFT},
          [&] {  // from the first title to the last
            // Each pulldown's frame starts one column to the left of its title, so the four are
            // found at columns 2, 8, 19 and 29. Left from File wraps to Setup at 29, and the
            // following Right wraps back to File at 2.
            EXPECT_EQ(pulldown_rows(h, 29, 2).front(), " Editor") << h.screen();
            EXPECT_EQ(pulldown_rows(h, 29, 2).back(), " Save Setup");
          }},
         {{KC_RIGHT}, [&] { EXPECT_EQ(pulldown_rows(h, 2, 2).back(), " Quit Program") << h.screen(); }},
         {{KC_RIGHT},
          [&] {
            EXPECT_EQ(pulldown_rows(h, 8, 2),
                      (std::vector<std::string>{
                          " Directory Size               F2", " All Directory Sizes    SHIFT_F2",
                          " Refresh Directory            F3", " Change Display Mode    SHIFT_F3",
                          " Next File List               F4", " Make Directory         SHIFT_F5"}));
          }},
         {{KC_RIGHT}, [&] {
            EXPECT_EQ(pulldown_rows(h, 19, 2),
                      (std::vector<std::string>{" Compare Files", " File Differences", " Command Recursive",
                                                " Text Search Recursive", " Split File", " Build File"}));
          }}});
}

TEST_F(Menus, SetupSortReSortsTheListInEveryMode) {
  struct Case {
    KeyCode letter;
    std::uint16_t mode;
    std::vector<std::string> order;
  };
  // All cases run one after another in the same program, so each sort starts from the order the
  // previous one left. Unsorted must therefore follow alphabetic, whose order it is expected to
  // keep. The extension order here is the reverse of the one a directory reading gives.
  const Case cases[] = {
      {'s', setup::SORT_SIZE, {"BIG", "A", "C"}},       // largest first; equal sizes by name
      {'d', setup::SORT_DATE, {"C", "A", "BIG"}},       // newest first
      {'e', setup::SORT_EXTENSION, {"BIG", "A", "C"}},  // ascending, no extension last
      {'a', setup::SORT_ALPHABETIC, {"A", "BIG", "C"}},
      {'u', setup::SORT_UNSORTED, {"A", "BIG", "C"}},  // stays as it was
  };
  h.file("C:\\A.ZZ", "12");
  h.file("C:\\BIG.AA", std::string(5000, 'x'));
  h.file("C:\\C", "12");
  h.stamp("C:\\A.ZZ", 2020, 1, 2, 0, 0);
  h.stamp("C:\\BIG.AA", 2020, 1, 1, 0, 0);
  h.stamp("C:\\C", 2020, 1, 3, 0, 0);
  // Rows 4 to 6 are the first three entries, and eight columns cover the name without its
  // extension.
  auto shown = [&] {
    return std::vector<std::string>{trim(h.text(2, 4, 8)), trim(h.text(2, 5, 8)), trim(h.text(2, 6, 8))};
  };
  std::vector<Step> steps;
  for (const Case& c : cases) {
    // The keys open Setup, then its sort choice, then pick the mode. The check runs later, inside
    // run(), and still reads its case then, so the cases array must live until run() returns.
    steps.push_back({{KC_ALT_T, 'o', c.letter}, [&] {
                       EXPECT_EQ(shown(), c.order) << "sort key " << static_cast<char>(c.letter);
                       EXPECT_EQ(setup::setup_block.sort_mode, c.mode);
                     }});
  }
  // Mode: selected files come first.
  steps.push_back({{KC_END, KC_ENTER}, nullptr});
  // The step before went to the last entry, C, and selected it with Enter. This sort brings C to
  // the front and leaves A and BIG in their order behind it.
  steps.push_back({{KC_ALT_T, 'o', 'm'}, [&] {
                     EXPECT_EQ(shown(), (std::vector<std::string>{"C", "A", "BIG"}));
                     EXPECT_EQ(setup::setup_block.sort_mode, setup::SORT_MODE);
                   }});
  h.run(steps);
}

TEST_F(Menus, SetupDisplayModeSwitchesLayouts) {
  // The choice opens as a second box with its corner at column 20, row 10, while Setup stays open
  // at column 29. That is why, after Esc has closed only the inner box, the last step can press m
  // without Alt+T.
  h.run({{{KC_ALT_T, 'm'},
          [&] {
            EXPECT_EQ(
                pulldown_rows(h, 20, 10),
                (std::vector<std::string>{"Single Filelist", "Filelist and Directorytree", "Two Filelists"}))
                << h.screen();
          }},
         {{'s'},
          [&] {
            EXPECT_EQ(h.text(67, 4, 12), "TOTAL  FILES") << h.screen();
            EXPECT_EQ(setup::setup_block.display_mode, setup::DISPLAY_SINGLE);
          }},
         {{KC_ALT_T, 'm', 'f'}, [&] { EXPECT_EQ(h.text(2, 19, 10), " FILES   :") << h.screen(); }},
         {{KC_ALT_T, 'm', KC_ESC},
          [&] {  // Esc leaves the choice; the Setup menu stays open
            EXPECT_EQ(pulldown_rows(h, 29, 2).back(), " Save Setup") << h.screen();
          }},
         {{'m', 't'}, [&] {
            // The right corner in column 40 and the TOTAL label are those of two lists; the list
            // beside the tree has its corner in column 50 and a FILES label.
            EXPECT_EQ(h.text(40, 3, 1), "╗") << h.screen();
            EXPECT_EQ(h.text(2, 19, 9), "TOTAL :  ");
            EXPECT_EQ(setup::setup_block.display_mode, setup::DISPLAY_TWO_LISTS);
          }}});
}

TEST_F(Menus, SetupUserlevelShowsHiddenFilesAtTheAdvancedLevel) {
  h.file("C:\\.hidden");
  // The test starts at the level set by the default block, which hides names that begin with a
  // dot. Choosing another level must read the list anew at once, since no key for re-reading is
  // pressed between the choice and the check.
  h.run({{{}, [&] { EXPECT_EQ(trim(h.text(2, 4, 16)), ""); }},
         {{KC_ALT_T, 'u', 'a'},
          [&] {
            EXPECT_EQ(trim(h.text(2, 4, 16)), ".hidden") << h.screen();  // under the usual mask
            EXPECT_EQ(setup::setup_block.user_level, setup::LEVEL_ADVANCED);
          }},
         {{KC_ALT_T, 'u', 'b'}, [&] { EXPECT_EQ(trim(h.text(2, 4, 16)), ""); }}});
}

TEST_F(Menus, MenuEntriesActAsTheirKeys) {
  h.file("C:\\NOTE.TXT");
  h.file("C:\\PROG.C");
  // The whole sequence is one run: the mask set in the second step still applies in the later
  // ones. The question is answered first with n, which returns to the list, and then with y, which
  // ends the program, and run() must report true.
  EXPECT_TRUE(h.run(
      {{{KC_ALT_F, 'k'}, [&] { EXPECT_NE(h.screen().find("Mask :"), std::string::npos) << h.screen(); }},
       {keys({text_keys("*.TXT"), {KC_ENTER}}),
        [&] {
          EXPECT_EQ(trim(h.row(23)), "C:\\*.TXT");
          // Only NOTE.TXT passes the mask and it takes row 4, so row 5, where PROG.C would have
          // been, must be blank.
          EXPECT_EQ(trim(h.text(2, 5, 10)), "");
        }},
       {{KC_ALT_R, 'c'}, [&] { EXPECT_EQ(h.text(67, 4, 12), "TOTAL  FILES") << h.screen(); }},
       {{KC_ALT_F, 'q'}, [&] { EXPECT_NE(h.screen().find(" Exit MORVANE ? "), std::string::npos); }},
       {{'n'}, [&] { EXPECT_EQ(h.screen().find(" Exit MORVANE ? "), std::string::npos); }},
       {{KC_ALT_F, 'q', 'y'}, nullptr}}));
}

// The pulldown remembers the last chosen entry, which lets the test put the highlight on Delete
// without moving the cursor. Esc closes only the help, so all 14 entries of the File pulldown must
// be readable again.
TEST_F(Menus, F1ShowsTheHelpOfTheHighlightedEntry) {
  // Delete chosen once (nothing to delete here) is the entry the pulldown reopens on.
  h.run({{{KC_ALT_F, 'd'}, nullptr},
         {{KC_ALT_F, KC_F1}, [&] { EXPECT_NE(h.screen().find("HELP 63"), std::string::npos) << h.screen(); }},
         {{KC_ESC}, [&] { EXPECT_EQ(pulldown_rows(h, 2, 2).size(), 14U) << "back in the pulldown"; }}});
}

TEST_F(Menus, CopyAsksActualOrSelectedOnlyWithSelectedFiles) {
  h.file("C:\\A");
  h.file("C:\\B");
  // With nothing selected, Copy goes straight to its destination prompt. Once Enter has selected
  // A, the same two keys first ask whether to take the file at the cursor or the selected ones,
  // and Esc there drops the question.
  h.run({{{KC_ALT_F, 'c'}, [&] { EXPECT_EQ(h.screen().find("Actual File"), std::string::npos); }},
         {{KC_ESC}, nullptr},    // leaves the copy's destination prompt
         {{KC_ENTER}, nullptr},  // selects A
         {{KC_ALT_F, 'c'},
          [&] {
            // The border characters are part of the searched text, so the check also fixes the
            // width of the box and cannot be met by the same words elsewhere on the screen.
            EXPECT_NE(h.screen().find("│ Actual File   │"), std::string::npos) << h.screen();
            EXPECT_NE(h.screen().find("│ Select Files  │"), std::string::npos);
          }},
         {{KC_ESC}, [&] { EXPECT_EQ(h.screen().find("Actual File"), std::string::npos); }}});
}

}  // namespace
}  // namespace scenario
