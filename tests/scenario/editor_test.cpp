// The built-in editor as a user sees it: opened with F, typing, splitting and joining lines, blocks
// across two files, search, go to line, command mode, saving with a backup and closing with F3.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "recorded_files.h"
#include "winlib/screen.h"

namespace scenario {
namespace {

using namespace platform;

constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kF3 = KC_F1 + 2;
constexpr KeyCode kF8 = KC_F1 + 7;
constexpr KeyCode kF10 = KC_F1 + 9;
constexpr KeyCode kShiftF10 = KC_SHIFT_F1 + 9;
constexpr KeyCode kCtrlF = KC_CTRL_A + 5;
constexpr KeyCode kCtrlI = KC_CTRL_A + 8;
constexpr KeyCode kCtrlS = KC_CTRL_A + 18;

class Editor : public ::testing::Test {
 protected:
  // Opens the file under the list cursor (the first entry) with F and Enter.
  static std::vector<KeyCode> open_first() { return {'F', KC_ENTER}; }

  // The status row's right part: "Line 3     Row 1    INSERT".
  std::string status() const { return trim(h.text(45, 25, 35)); }
  // Path and state share screen row 25: the path is read from column 1 over 40 cells, the state
  // from column 45.
  std::string status_path() const { return trim(h.text(1, 25, 40)); }
  // Text row n of the editor (row 1 is the TOP OF FILE line).
  std::string line(int n) const { return trim(h.row(n + 1)); }

  Harness h;
};

// Screen row 1 holds the menu, row 2 the TOP OF FILE line and row 25 the status, which leaves rows
// 3 to 24 for 22 lines of text.
TEST_F(Editor, OpensWithFAndShowsTheFileTheTopLineAndTheStatus) {
  h.file("C:\\NOTE.TXT", "one\r\ntwo\tx\r\n");
  h.run({{open_first(), [&] {
            // trim leaves leading blanks alone, so the expected text starts with one. The first 29
            // characters end with "Search"; what follows in the menu row is not compared.
            EXPECT_EQ(trim(h.row(1)).substr(0, 29), " File   Block   Line   Search") << h.screen();
            EXPECT_EQ(line(1), "═════════════════ TOP OF FILE ═══════════════");
            EXPECT_EQ(line(2), "one");
            // The tab fills up to the next stop of eight: "two" takes columns 1 to 3, five blanks
            // follow, and x stands in column 9.
            EXPECT_EQ(line(3), "two     x");
            EXPECT_EQ(status_path(), "C:\\NOTE.TXT");
            EXPECT_EQ(status(), "Line 1     Row 1    REPLACE");
          }}});
}

TEST_F(Editor, TypeSplitJoinAndSaveWithBackup) {
  h.file("C:\\NOTE.TXT", "one\r\ntwo\tx  \r\n");
  // Ins switches from replace to insert mode, so X goes before "one" instead of over the o.
  h.run({{keys({open_first(), {KC_INS, 'X'}}),
          [&] {
            EXPECT_EQ(line(2), "Xone");
            EXPECT_EQ(status(), "Line 1     Row 2    INSERT");
          }},
         {{KC_RIGHT, KC_RIGHT, KC_ENTER},
          [&] {
            // Two steps right take the cursor from position 2 to 4, and Enter splits "Xone" after
            // its third character.
            EXPECT_EQ(line(2), "Xon");
            EXPECT_EQ(line(3), "e");
            EXPECT_EQ(line(4), "two     x");
            EXPECT_EQ(status(), "Line 2     Row 1    INSERT");
          }},
         {{KC_UP, KC_ALT_J},
          [&] {
            // Alt-J appends the following line to the cursor's line, so the cursor first has to go
            // up to "Xon".
            EXPECT_EQ(line(2), "Xone");
            EXPECT_EQ(line(3), "two     x");
          }},
         {{kF2},
          [&] { EXPECT_NE(h.screen().find(" Filename :  C:\\NOTE.TXT"), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] {
            // The tab, the blanks at the line's end and the CR LF pairs come back unchanged, also
            // on the line that was split and joined.
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.TXT")), "Xone\r\ntwo\tx  \r\n");
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.BAK")), "one\r\ntwo\tx  \r\n");
          }}});
}

TEST_F(Editor, EnterInInsertModeIndentsAndInReplaceModeOnlyMovesDown) {
  h.file("C:\\CODE.TXT", "    if (x) {\n}\n");
  // The first line is indented by four blanks. Enter at its end in insert mode opens a line with
  // the cursor at position 5.
  h.run({{keys({open_first(), {KC_INS, KC_END, KC_ENTER}}),
          [&] {
            EXPECT_EQ(line(3), "");
            EXPECT_EQ(status(), "Line 2     Row 5    INSERT");
          }},
         {keys({text_keys("y();"), {KC_INS, KC_ENTER}}), [&] {
            EXPECT_EQ(line(3), "    y();");
            // The brace directly follows the typed line: Enter in replace mode added no line
            // between them.
            EXPECT_EQ(line(4), "}");
            EXPECT_EQ(status(), "Line 3     Row 5    REPLACE");  // the indentation of the line left
          }}});
}

TEST_F(Editor, F3AsksBeforeThrowingAwayChanges) {
  h.file("C:\\NOTE.TXT", "keep\n");
  // 'Z' overwrites the k, so the buffer counts as changed and F3 has to ask. N returns to the
  // text, Y closes it without writing.
  h.run({{keys({open_first(), {'Z', kF3}}),
          [&] { EXPECT_NE(h.screen().find(" Throw away changes ? "), std::string::npos) << h.screen(); }},
         {{'N'}, [&] { EXPECT_EQ(line(2), "Zeep"); }},
         {{kF3, 'Y'}, [&] {
            EXPECT_EQ(h.screen().find("TOP OF FILE"), std::string::npos) << h.screen();
            EXPECT_EQ(read_host_file(h.host("C:\\NOTE.TXT")), "keep\n");
          }}});
}

TEST_F(Editor, BlockMovedIntoASecondFileLeavesBothModified) {
  h.file("C:\\A.TXT", "a1\na2\na3\n");
  h.file("C:\\B.TXT", "b1\nb2\n");
  h.run({{keys({open_first(), {KC_DOWN, KC_ALT_L, KC_DOWN, KC_ALT_L}}),
          [&] {
            // Screen row 4 shows a2, the first marked line; row 2 is the TOP OF FILE line, which
            // lies outside the block.
            EXPECT_EQ(h.attr(1, 4), winlib::colour_slots[9]);  // marked lines in the Act. Filecursor colour
            EXPECT_EQ(h.attr(1, 2), winlib::colour_slots[2]);
          }},
         {{kF8}, [&] { EXPECT_NE(h.screen().find(" Auswahl "), std::string::npos) << h.screen(); }},
         {{KC_DOWN, KC_ENTER},
          [&] {
            EXPECT_EQ(status_path(), "C:\\B.TXT");
            EXPECT_EQ(status(), "Line 0     Row 1    REPLACE");
          }},
         {{KC_DOWN, KC_ALT_M},
          [&] {
            // Alt-M inserts the block below the cursor's line: with the cursor on b1 the copies
            // land between b1 and b2.
            EXPECT_EQ(line(2), "b1");
            EXPECT_EQ(line(3), "a2");
            EXPECT_EQ(line(4), "a3");
            EXPECT_EQ(line(5), "b2");
            EXPECT_EQ(h.attr(1, 4), winlib::colour_slots[2]);  // the copies are not marked
          }},
         {{kF10},
          [&] {
            // F10 changes back to the first file. The two lines are gone there, although the move
            // was ordered from the other one.
            EXPECT_EQ(status_path(), "C:\\A.TXT");
            EXPECT_EQ(line(2), "a1");
            EXPECT_EQ(line(3), "");
          }},
         {{kF3}, [&] { EXPECT_NE(h.screen().find(" Throw away changes ? "), std::string::npos); }},
         {{'N', kF2, KC_ENTER, kShiftF10, kF2, KC_ENTER}, [&] {
            // F3 asked for A.TXT, where nothing was typed, because losing the block changed it
            // too. N keeps it open, so both files can be saved in turn, with Shift-F10 changing
            // between them.
            EXPECT_EQ(read_host_file(h.host("C:\\A.TXT")), "a1\n");
            EXPECT_EQ(read_host_file(h.host("C:\\B.TXT")), "b1\na2\na3\nb2\n");
          }}});
}

TEST_F(Editor, BlockWrittenWholeToAFileUnmarkedAndDeletedOnlyInItsOwnFile) {
  h.file("C:\\A.TXT", "a1\na2\na3\na4\n");
  h.file("C:\\OLD.TXT", "old\n");
  h.run({{keys({open_first(), {KC_DOWN, KC_ALT_L, KC_DOWN, KC_DOWN, KC_ALT_L, KC_ALT_W}}),
          [&] { EXPECT_NE(h.screen().find(" Filename : "), std::string::npos) << h.screen(); }},
         {keys({text_keys("C:\\BLOCK.TXT"), {KC_ENTER}}),
          [&] { EXPECT_EQ(read_host_file(h.host("C:\\BLOCK.TXT")), "a2\na3\na4\n"); }},
         {keys({{KC_ALT_W}, text_keys("C:\\OLD.TXT"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find(" FILE EXISTS : C:\\OLD.TXT"), std::string::npos) << h.screen(); }},
         {{'N'}, [&] { EXPECT_EQ(read_host_file(h.host("C:\\OLD.TXT")), "old\n"); }},
         {{kF8}, nullptr},
         {{KC_DOWN, KC_DOWN, KC_ENTER, KC_ALT_D},
          [&] {
            EXPECT_EQ(trim(h.text(1, 25, 40)), "C:\\OLD.TXT");
            // The block lies in A.TXT while the cursor is in OLD.TXT: copying across files is
            // possible, deleting across them is refused.
            EXPECT_NE(h.screen().find("Block delete in another file not allowed !"), std::string::npos)
                << h.screen();
          }},
         {{KC_ESC, KC_ALT_U, kF10},
          [&] {
            EXPECT_EQ(trim(h.text(1, 25, 40)), "C:\\A.TXT");
            // Alt-U was pressed in OLD.TXT yet clears the block in A.TXT. The Alt-D after this
            // shows that the block itself is gone, not just its colour.
            EXPECT_EQ(h.attr(1, 4), winlib::colour_slots[2]);  // the block in A.TXT is gone
          }},
         {{KC_ALT_D},
          [&] { EXPECT_NE(h.screen().find("Mark required !"), std::string::npos) << h.screen(); }}});
}

TEST_F(Editor, CursorKeysTabsPagesAndTheHorizontalView) {
  std::string text = std::string(100, 'x') + "\n";
  for (int i = 2; i <= 60; ++i) {
    // Each line carries its own number, so the text on screen tells which line is shown.
    text += "line " + std::to_string(i) + "\n";
  }
  h.file("C:\\K.TXT", text);
  h.run(
      {{keys({open_first(), {KC_TAB, KC_TAB}}), [&] { EXPECT_EQ(status(), "Line 1     Row 17   REPLACE"); }},
       {{KC_SHIFT_TAB}, [&] { EXPECT_EQ(status(), "Line 1     Row 9    REPLACE"); }},
       {{KC_END},
        [&] {
          EXPECT_EQ(status(), "Line 1     Row 101  REPLACE");
          // The cursor at position 101 takes column 80, so the view starts at 22 and shows
          // characters 22 to 100, which are 79.
          EXPECT_EQ(trim(h.row(3)), std::string(79, 'x'));  // the view follows: the cursor in the last column
          EXPECT_EQ(trim(h.row(4)), "");
        }},
       {{KC_HOME}, [&] { EXPECT_EQ(trim(h.row(4)), "line 2"); }},
       {{KC_PGDN, KC_PGDN}, [&] { EXPECT_EQ(status(), "Line 45    Row 1    REPLACE"); }},
       {{KC_PGUP}, [&] { EXPECT_EQ(status(), "Line 23    Row 1    REPLACE"); }},
       {{KC_CTRL_END},
        [&] {
          EXPECT_EQ(status(), "Line 60    Row 1    REPLACE");
          // Here the text begins on screen row 2, since the TOP OF FILE line has scrolled out of
          // view.
          EXPECT_EQ(trim(h.row(2)), "line 60");  // the last line on the first row
        }},
       {{KC_CTRL_HOME, KC_UP}, [&] { EXPECT_EQ(status(), "Line 0     Row 1    REPLACE"); }}});
}

// A file larger than its first piece read: the first page, then the last line at once with Ctrl-End,
// and a save without a change gives the same bytes.
TEST_F(Editor, ALargeFileShowsItsStartThenItsEndAndSavesUnchanged) {
  // The numbered lines and the tail come to 1,190,095 bytes.
  std::string text;
  for (int i = 1; i <= 100000; ++i) {
    text += "line " + std::to_string(i) + "\r\n";
  }
  // At 1200 characters the last line is longer than the 1000 that typing allows; it still has to
  // be loaded as one line and saved uncut.
  text += std::string(1200, 'z');  // a long last line without a line end
  h.file("C:\\BIG.TXT", text);
  h.run({{open_first(),
          [&] {
            EXPECT_EQ(line(2), "line 1");
            EXPECT_EQ(line(23), "line 22");
            EXPECT_EQ(status(), "Line 1     Row 1    REPLACE");
          }},
         {{KC_CTRL_END},
          [&] {
            // The number has five places and a blank after it, so a number of six digits pushes
            // "Row" one cell to the right.
            EXPECT_EQ(status(), "Line 100001 Row 1    REPLACE");
            EXPECT_EQ(trim(h.row(2)), std::string(80, 'z'));  // the last line on the first row
          }},
         {{kF2, KC_ENTER}, [&] { EXPECT_TRUE(read_host_file(h.host("C:\\BIG.TXT")) == text); }}});
}

TEST_F(Editor, DeletingLinesAndRenamingBeforeASave) {
  h.file("C:\\D.TXT", "one\ntwo\n");
  h.run({{keys({open_first(), {KC_DOWN, KC_CTRL_BACKSPACE}}),
          [&] {
            EXPECT_EQ(line(2), "one");
            EXPECT_EQ(line(3), "");
            EXPECT_EQ(status(), "Line 1     Row 1    REPLACE");  // the last line went: the cursor goes up
          }},
         {{KC_CTRL_BACKSPACE}, [&] { EXPECT_EQ(status(), "Line 0     Row 1    REPLACE"); }},
         {keys({{KC_F1 + 6}, text_keys("C:\\NEW.TXT"), {KC_ENTER}}),
          [&] { EXPECT_EQ(trim(h.text(1, 25, 40)), "C:\\NEW.TXT"); }},
         {{kF2, KC_ENTER}, [&] {
            // A buffer without lines is saved as an empty file, not as a single line end.
            EXPECT_EQ(read_host_file(h.host("C:\\NEW.TXT")), "");
            // F7 renamed only the buffer: the save goes to the new name, and the file that was
            // opened keeps its lines.
            EXPECT_EQ(read_host_file(h.host("C:\\D.TXT")), "one\ntwo\n");
          }}});
}

TEST_F(Editor, BlockCommandsWithoutABlockAndIntoTheBlockItself) {
  h.file("C:\\A.TXT", "1\n2\n3\n4\n");
  h.run({{keys({open_first(), {KC_ALT_C}}),
          [&] { EXPECT_NE(h.screen().find("Mark required !"), std::string::npos) << h.screen(); }},
         {{KC_ESC, KC_ALT_L, KC_DOWN, KC_DOWN, KC_ALT_L, KC_UP, KC_ALT_C},
          [&] {
            EXPECT_NE(h.screen().find(" Source-Destination conflict "), std::string::npos) << h.screen();
          }},
         {{KC_ESC, KC_DOWN, KC_ALT_C}, [&] {
            EXPECT_EQ(line(5), "1");
            EXPECT_EQ(line(7), "3");
            EXPECT_EQ(line(8), "4");
          }}});
}

TEST_F(Editor, SearchSearchAgainAndNotFound) {
  h.file("C:\\S.TXT", "alpha\nbeta ALPHA\ngamma\nalpha\n");
  h.run({{keys({open_first(), {kCtrlS}, text_keys("alpha"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 4     Row 1    REPLACE") << h.screen(); }},
         {{kCtrlI, KC_ENTER},
          [&] {
            // From line 4 nothing follows; the cursor stays.
            EXPECT_NE(h.screen().find("String 'alpha' not found ! "), std::string::npos) << h.screen();
          }},
         {{KC_ESC, KC_CTRL_HOME, kCtrlF},
          [&] {
            EXPECT_EQ(status(), "Line 1     Row 1    REPLACE");  // the case-blind search starts on line 1
          }},
         {{kCtrlF}, [&] { EXPECT_EQ(status(), "Line 2     Row 6    REPLACE"); }},
         {{kCtrlF}, [&] { EXPECT_EQ(status(), "Line 4     Row 1    REPLACE"); }}});
}

// Ctrl-I arrives as Tab where the terminal does not tell them apart: Ctrl-N, which every terminal
// sends, searches without case too, and the Search menu names both.
TEST_F(Editor, CtrlNSearchesIgnoringCaseAndTheSearchMenuShowsIt) {
  h.file("C:\\S.TXT", "alpha\nbeta ALPHA\n");
  h.run({{keys({open_first(), {KC_CTRL_A + 13}, text_keys("alpha"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 2     Row 6    REPLACE") << h.screen(); }},
         {{KC_ALT_S},
          [&] { EXPECT_NE(h.screen().find("Search (Ignore) CTRL_I/N"), std::string::npos) << h.screen(); }}});
}

// Typing at a line's limit of 1000 characters takes nothing and says so in the status row.
TEST_F(Editor, TypingAtTheLineLimitSaysTheLineIsFull) {
  h.file("C:\\L.TXT", std::string(1000, 'x') + "\n");
  // End puts the cursor at 1001, behind the last character. LINE FULL takes the place of the mode
  // in the status, and the next key brings the mode back. In insert mode even a key typed inside
  // the full line is refused.
  h.run({{keys({open_first(), {KC_END, 'y'}}),
          [&] { EXPECT_EQ(status(), "Line 1     Row 1001  LINE FULL") << h.screen(); }},
         {{KC_LEFT}, [&] { EXPECT_EQ(status(), "Line 1     Row 1000  REPLACE") << h.screen(); }},
         {{KC_INS, 'y'}, [&] { EXPECT_EQ(status(), "Line 1     Row 1000  LINE FULL") << h.screen(); }},
         {{kF2}, [&] {
            std::ifstream in(h.host("C:\\L.TXT"), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(1000, 'x') + "\n");
          }}});
}

TEST_F(Editor, GoToLineAndItsRefusals) {
  h.file("C:\\G.TXT", "1\n2\n3\n4\n5\n");
  h.run({{keys({open_first(), {KC_ALT_G}}),
          [&] { EXPECT_NE(h.screen().find("Goto line :"), std::string::npos) << h.screen(); }},
         {keys({text_keys("4"), {KC_ENTER}}), [&] { EXPECT_EQ(status(), "Line 4     Row 1    REPLACE"); }},
         {keys({{KC_ALT_G},
                text_keys("0"),
                {KC_ENTER, KC_ALT_G},
                text_keys("99"),
                {KC_ENTER, KC_ALT_G},
                text_keys("2x"),
                {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 4     Row 1    REPLACE"); }},
         {keys({{KC_ALT_G}, text_keys("-3"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 0     Row 1    REPLACE"); }}});
}

// Esc changes to command mode, where the input decides what happens: a number is a line, "/"
// searches with case, "\" without, and the rest runs as a command.
TEST_F(Editor, CommandModeJumpsSearchesAndTakesOtherInputAsACommand) {
  h.file("C:\\C.TXT", "1\n2\nthree\n4\n5\n6\n7\n8\n");
  // A program named "7z" along PATH that writes its arguments down.
  const std::string bin = h.root() + "/bin";
  std::filesystem::create_directories(bin);
  // The script appends its arguments, so the log keeps the order of the calls. The temporary
  // stream is closed at the end of the statement, before the script can be run.
  std::ofstream(bin + "/7z") << "#!/bin/sh\necho \"$*\" >> '" << h.root() << "/7z.calls'\n";
  std::filesystem::permissions(bin + "/7z", std::filesystem::perms(0755));
  // The old value is copied into a string, because the pointer from getenv may not survive the
  // setenv that follows. It is put back after the run, since the environment belongs to the whole
  // process.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin + ":" + path).c_str(), 1);
  h.run({{keys({open_first(), {KC_ESC}, text_keys("5"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 5     Row 1    REPLACE") << h.screen(); }},
         {keys({{KC_ESC}, text_keys("/three"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 5     Row 1    REPLACE"); }},  // searched from line 5 on
         {keys({{KC_ESC, KC_CTRL_HOME, KC_ESC}, text_keys("\\THREE"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 3     Row 1    REPLACE"); }},
         {keys({{KC_ESC}, text_keys("-5"), {KC_ENTER}}),
          [&] { EXPECT_EQ(status(), "Line 0     Row 1    REPLACE"); }},
         {keys({{KC_ESC}, text_keys("7z x a"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find("Press any key !"), std::string::npos) << h.screen(); }},
         {keys({{KC_SPACE}, text_keys("7z over the editor~NSWP"), {KC_ENTER}}), nullptr},
         {keys({{KC_SPACE}, text_keys("99"), {KC_ENTER}}),
          [&] {
            // Neither was a line number; after a command and a number beyond the end the editor
            // stays in command mode.
            EXPECT_EQ(read_host_file(h.root() + "/7z.calls"), "x a\nover the editor\n");
            EXPECT_EQ(status(), "Line 0     Row 1    REPLACE");
          }},
         {keys({text_keys("2"), {KC_ENTER}}), [&] { EXPECT_EQ(status(), "Line 2     Row 1    REPLACE"); }}});
  ::setenv("PATH", path.c_str(), 1);
}

TEST_F(Editor, ANewFileStartsEmptyAndIsSavedWithoutBackup) {
  h.folder("C:\\DIR");
  h.run({{keys({{'F'}, text_keys("NEW.TXT"), {KC_ENTER}}),
          [&] {
            EXPECT_EQ(line(1), "═════════════════ TOP OF FILE ═══════════════");
            EXPECT_EQ(line(2), "");
            // The name was typed without drive or folder and is completed from the folder shown in
            // the list.
            EXPECT_EQ(status_path(), "C:\\NEW.TXT");
            EXPECT_EQ(status(), "Line 1     Row 1    REPLACE");
          }},
         {keys({text_keys("hi"), {kF2, KC_ENTER}}), [&] {
            // The line gets a plain LF on saving, although none was typed.
            EXPECT_EQ(read_host_file(h.host("C:\\NEW.TXT")), "hi\n");
            // There was no earlier file, so there is nothing to back up.
            EXPECT_FALSE(std::filesystem::exists(h.host("C:\\NEW.BAK")));
          }}});
}

TEST_F(Editor, WideAndUndecodableCharactersKeepCursorAndScreenInStep) {
  // a, e acute, euro sign, a stray byte, a wide character, b: six characters in seven cells.
  h.file("C:\\U.TXT",
         "a\xc3\xa9\xe2\x82\xac\xff\xe4\xb8\xad"
         "b\n");
  h.run({{keys({open_first(), {KC_END}}),
          [&] {
            // Row counts characters, not cells: after six characters the cursor is at 7, although
            // the text fills seven cells.
            EXPECT_EQ(status(), "Line 1     Row 7    REPLACE");
            EXPECT_EQ(h.text(7, 3, 1), "b");
            int row = 0;
            int column = 0;
            winlib::cursor_get(row, column);
            // cursor_get counts from 0 while the harness counts from 1: row 2 is screen row 3, and
            // column 7 is the eighth cell.
            EXPECT_EQ(row, 2);
            EXPECT_EQ(column, 7);  // right after the "b" in the seventh cell
          }},
         {{KC_LEFT, KC_LEFT, 'Z', KC_DOWN},
          [&] {
            // Two steps left from position 7 reach the wide character at 5. Z replaces both of its
            // cells with one, so b moves from cell 7 to cell 6.
            EXPECT_EQ(h.text(5, 3, 2), "Zb");
            // Typing changes only the buffer; the file keeps its old bytes until the save.
            EXPECT_EQ(read_host_file(h.host("C:\\U.TXT")),
                      "a\xc3\xa9\xe2\x82\xac\xff\xe4\xb8\xad"
                      "b\n");
          }},
         {{kF2, KC_ENTER}, [&] {
            // The stray byte 0xff is written back as it was, and the three bytes of the wide
            // character give way to one Z. The literal is split because a hex escape takes in
            // every hex digit that follows it, as the b in the text above would be.
            EXPECT_EQ(read_host_file(h.host("C:\\U.TXT")),
                      "a\xc3\xa9\xe2\x82\xac\xff"
                      "Zb\n");
          }}});
}

}  // namespace
}  // namespace scenario
