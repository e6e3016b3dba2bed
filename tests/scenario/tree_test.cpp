// The directory tree as a user sees it: beside the list in display modes 1 and 2, with the keyboard
// (Tab, the pause, incremental search), the tree command T, making directories, the tree file and its
// faults, and the scan's rules for links, hidden and unreadable folders.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/system/test_identity.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kF2 = KC_F1 + 1;
constexpr KeyCode kF3 = KC_F1 + 2;
constexpr KeyCode kF4 = KC_F1 + 3;
// The tree's borders stand in columns 51 and 80, so its interior is columns 52 to 79, which gives
// the width of 28 below.
constexpr int kTreeColumn = 52;  // first interior column of the tree beside the list
constexpr int kTreeWidth = 28;
constexpr std::uint8_t kCursorColour = 0x0E;  // colour slot Select Files

// The interior rows of the tree window beside the list, trimmed.
std::vector<std::string> tree_rows(const Harness& h, int count) {
  std::vector<std::string> rows;
  for (int row = 4; row < 4 + count; ++row) {
    // The expected rows begin with blanks that show the depth, so trimming may take off only the
    // padding on the right. A row below the last directory gives an empty string.
    rows.push_back(trim(h.text(kTreeColumn, row, kTreeWidth)));
  }
  return rows;
}

// The name drawn in the cursor colour on a row of the screen between two columns.
std::string cursor_name(const Harness& h, int first_col, int last_col, int first_row, int last_row) {
  // Scans row by row from the left and takes the first run of cells in the cursor colour, so
  // callers have to narrow the range to the tree's columns, or a cursor in the list could be found
  // first. Without such a cell the result is empty.
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = first_col; col <= last_col; ++col) {
      if (h.attr(col, row) == kCursorColour) {
        int end = col;
        while (end < last_col && h.attr(end + 1, row) == kCursorColour) {
          ++end;
        }
        return trim(h.text(col, row, end - col + 1));
      }
    }
  }
  return "";
}

// Reads the bytes unchanged, including the zeros in a tree file. A file that cannot be opened
// gives an empty string, so a missing file and an empty one look alike.
std::string file_text(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tests prepare folders, and where needed the setup file and a tree file, before h.run. A test may
// call h.run several times, and the tree file left by one run is there for the next.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }

  void display_mode(int mode) const {
    // The setup file is the raw bytes of a zeroed block with only the mode set, so it follows the
    // layout of SetupBlock in this build. Call this before h.run.
    setup::SetupBlock block{};
    block.display_mode = static_cast<std::uint16_t>(mode);
    std::ofstream(h.setup_file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);
  }
  [[nodiscard]] std::string tree_file() const { return h.morvane() + "/MORVANE.TRE/MV_C.TRE"; }

  Harness h;
};

TEST_F(Tree, ModesOneAndTwoShowTheTreeBesideTheListOn25And43Rows) {
  h.folder("C:\\A\\B");
  h.folder("C:\\C");
  h.file("C:\\F.TXT");
  struct Case {
    int mode;
    int rows;
    std::vector<std::string> options;
  };
  for (const Case& c : {Case{1, 25, {}}, Case{1, 43, {"/Z43"}}, Case{2, 25, {}}, Case{2, 43, {"/Z43"}}}) {
    display_mode(c.mode);
    h.set_terminal_rows(c.rows);
    // Without this the later cases would find the file written by the first one, and the byte
    // comparison below would not prove that their own scan wrote it.
    std::filesystem::remove(tree_file());
    int r = c.rows;
    h.run({{{},
            [&] {
              EXPECT_EQ(h.text(51, 3, 1), "┌") << h.screen();
              EXPECT_EQ(h.text(80, 3, 1), "┐");
              EXPECT_EQ(h.text(51, r - 3, 1), "└");
              // A has a sibling after it, so its branch is ├ and the line │ runs on past B; C is
              // the last and gets └.
              EXPECT_EQ(tree_rows(h, 5), (std::vector<std::string>{"──\\", "  ├─A", "  │ └─B", "  └─C", ""}));
              EXPECT_EQ(cursor_name(h, kTreeColumn, 79, 4, 4), "\\");  // the current directory
              EXPECT_EQ(h.text(2, 4, 1), c.mode == 1 ? "A" : "F") << "mode 2 lists no directories";
              EXPECT_EQ(h.text(2, r - 6, 10), " FILES   :");
            }}},
          c.options);
    // Each record is a 16-bit name length that counts the closing zero, a 16-bit depth, both low
    // byte first, then the name. B is 02 00 02 00 'B' 00: length 2, depth 2. Four records of 6
    // bytes make 24, which has to be given because the literal contains zeros.
    EXPECT_EQ(file_text(tree_file()),
              std::string("\x02\0\0\0\\\0\x02\0\x01\0A\0\x02\0\x02\0B\0\x02\0\x01\0C\0", 24));
  }
}

TEST_F(Tree, TabGivesTheTreeTheKeyboardAndTheListFollowsAfterThePause) {
  display_mode(1);
  h.folder("C:\\A");
  h.file("C:\\A\\IN_A.TXT");
  h.folder("C:\\B");
  h.run({{{KC_TAB, KC_DOWN},
          [&] {  // the pause after Down: the list shows A, the tree keeps the keyboard
            EXPECT_EQ(h.text(51, 3, 1), "╔") << h.screen();
            EXPECT_EQ(h.text(1, 3, 1), "┌");
            EXPECT_NE(h.row(3).find("C:\\A"), std::string::npos);
            EXPECT_EQ(h.text(2, 5, 4), "IN_A");
            EXPECT_EQ(cursor_name(h, kTreeColumn, 79, 4, 8), "A");
            EXPECT_TRUE(h.row(24).starts_with("Search:")) << h.row(24);
          }},
         {{'b'},
          [&] {
            EXPECT_EQ(cursor_name(h, kTreeColumn, 79, 4, 8), "B");
            EXPECT_NE(h.row(3).find("C:\\B"), std::string::npos);
          }},
         {{'7'},
          [&] {  // a digit that names no directory goes to the list: nothing happens there
            EXPECT_EQ(cursor_name(h, kTreeColumn, 79, 4, 8), "B");
          }},
         {{KC_UP, KC_TAB},
          [&] {  // Tab hands the keyboard back without a change of directory
            EXPECT_EQ(h.text(51, 3, 1), "┌");
            EXPECT_EQ(h.text(1, 3, 1), "╔");
            // Up moved the tree cursor off B, but Tab followed in the same step before the pause
            // had passed, so the list never left B.
            EXPECT_NE(h.row(3).find("C:\\B"), std::string::npos) << h.screen();
          }}});
}

TEST_F(Tree, TheTreeCommandSearchesIncrementallyAndGoesToTheChosenDirectory) {
  h.folder("C:\\DATA");
  h.folder("C:\\DOS\\DRIVERS");
  h.folder("C:\\UTIL");
  h.run({{{kShiftF3, 't'},
          [&] {
            EXPECT_EQ(h.text(1, 3, 1), "╔") << h.screen();  // over the whole width
            EXPECT_EQ(h.text(80, 3, 1), "╗");
            EXPECT_EQ(trim(h.row(23)), "C:\\");
            EXPECT_EQ(trim(h.row(24)), "Search:");
            EXPECT_NE(h.row(25).find("CTRL_A-Z  a-z  F2=Make F3=Read F4=Search Cursor PAGE ↑↓ DEL RET ESC"),
                      std::string::npos);
          }},
         {{'d'}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\DATA"); }},
         {{'O'},
          [&] {
            // Each letter narrows the search: d stops at DATA, the first match, and dO at DOS.
            // Case does not count for the match but is shown as typed.
            EXPECT_EQ(trim(h.row(23)), "C:\\DOS");
            EXPECT_EQ(trim(h.row(24)), "Search: dO");
          }},
         {{'x'}, [&] { EXPECT_EQ(trim(h.row(24)), "Search: dO"); }},  // nothing matches: dropped
         {{KC_ALT_L, kF4},
          [&] {  // "d*" again, then the next match after DOS
            EXPECT_EQ(trim(h.row(24)), "Search: d");
            // The tree order is DATA, DOS, DOS\DRIVERS, UTIL, and a directory's own name is
            // compared, so from DOS the next d is DRIVERS. The following F4 runs past UTIL and
            // starts over at DATA.
            EXPECT_EQ(trim(h.row(23)), "C:\\DOS\\DRIVERS");
          }},
         {{kF4}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\DATA"); }},  // from the root again
         {{KC_ALT_D, 'u', KC_ENTER}, [&] {
            // Alt+D clears the search first; a 'u' added to "d" would match nothing and be
            // dropped.
            EXPECT_NE(h.row(3).find("C:\\UTIL"), std::string::npos) << h.screen();
            EXPECT_TRUE(h.row(24).starts_with(" F1=HELP"));
          }}});
}

TEST_F(Tree, MovementKeysOnAOneNodeTreeAndADeepOne) {
  h.run({{{kShiftF3, 't', KC_DOWN, KC_PGDN, KC_END, KC_UP},
          [&] {
            EXPECT_EQ(trim(h.row(23)), "C:\\");
            EXPECT_EQ(trim(h.text(2, 4, 20)), "└─\\");
          }},
         {{kF4}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\"); }}});
  // The tree file left by the run above knows only the root, so the next run has to press F3 to
  // see these folders.
  h.folder("C:\\A\\B\\C");
  h.folder("C:\\A\\D");
  h.folder("C:\\E");
  // A scan takes the keys typed meanwhile (an Esc among them cancels it), so keys follow it in a new step.
  h.run({{{kShiftF3, 't', kF3}, [] {}},
         {{KC_END},
          [&] {
            // The tree order is \, A, B, C, D, E. In the steps below, Page Up and Page Down go
            // between directories of the same depth: from E back to A, and from B to D past C.
            EXPECT_EQ(trim(h.row(23)), "C:\\E");
            EXPECT_EQ(trim(h.text(2, 4, 20)), "  │ └─D") << h.screen();  // its predecessor above it
          }},
         {{KC_PGUP}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\A"); }},
         {{KC_RIGHT, KC_RIGHT, KC_LEFT}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\A\\B"); }},
         {{KC_PGDN}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\A\\D"); }},
         {{KC_HOME}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\"); }}});
}

// The refused names are a path that climbs out with .. and a name that differs from an existing
// one only in case. After each refusal the host is checked to make sure nothing was made.
TEST_F(Tree, F2MakesADirectoryBelowTheCursorAndRewritesTheTreeFile) {
  h.folder("C:\\A");
  h.run({{{kShiftF3, 't'}, [] {}},
         {{KC_DOWN, kF2}, [&] { EXPECT_NE(h.screen().find("Dirname :"), std::string::npos) << h.screen(); }},
         {keys({text_keys("new One"), {KC_ENTER}}),
          [&] {
            EXPECT_TRUE(std::filesystem::is_directory(h.host("C:\\A\\new One")));
            EXPECT_EQ(trim(h.row(23)), "C:\\A\\new One");  // the typed case stays on this drive
            // Row 5 and not 6: the window now begins with the cursor's predecessor, A, on row 4.
            EXPECT_EQ(trim(h.text(2, 5, 20)), "    └─new One") << h.screen();
            EXPECT_NE(file_text(tree_file()).find(std::string("new One\0", 8)), std::string::npos);
          }},
         {keys({{kF2}, text_keys("..\\x"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find(" Directory access error "), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(std::filesystem::exists(h.host("C:\\A\\..\\x"))); }},
         // A name the folder holds already in another case is not made a second time.
         {keys({{KC_UP, kF2}, text_keys("NEW one"), {KC_ENTER}}),
          [&] { EXPECT_NE(h.screen().find(" Directory access error "), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_FALSE(std::filesystem::exists(h.host("C:\\A\\NEW one"))); }}});
}

TEST_F(Tree, CtrlLetterChangesTheTreesDriveAndTheChoiceTakesItsDrive) {
  h.folder("D:\\WORK");
  h.run({{{kShiftF3, 't'}, [] {}},
         {{KC_CTRL_A + ('X' - 'A')},
          [&] { EXPECT_NE(h.screen().find("Drive not ready"), std::string::npos) << h.screen(); }},
         {{KC_ENTER, KC_CTRL_A + ('D' - 'A')}, [&] { EXPECT_EQ(trim(h.row(23)), "D:\\"); }},
         {{KC_ESC},
          [&] {  // nothing chosen: the list keeps its drive
            EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << h.screen();
          }},
         {{'t', KC_CTRL_A + ('D' - 'A')}, [&] { EXPECT_EQ(trim(h.row(23)), "D:\\"); }},
         {{KC_DOWN, KC_ENTER}, [&] {
            EXPECT_NE(h.row(3).find("D:\\WORK"), std::string::npos) << h.screen();
            EXPECT_EQ(trim(h.row(23)), "D:\\WORK\\*.*");
          }}});
}

TEST_F(Tree, AFolderMissingFromTheTreeFileOffersAScan) {
  display_mode(1);
  h.folder("C:\\NEW");
  std::filesystem::create_directories(h.morvane() + "/MORVANE.TRE");
  // One record, the root alone: name length 2, depth 0. The current directory NEW therefore has no
  // entry for the cursor, which brings up the question.
  std::ofstream(tree_file(), std::ios::binary) << std::string("\x02\0\0\0\\\0", 6);
  h.start_in("C:\\NEW");
  h.run({{{},
          [&] {
            EXPECT_NE(h.screen().find("  Directory access error , Read Tree  ? "), std::string::npos)
                << h.screen();
          }},
         {{'y'}, [&] {
            EXPECT_EQ(tree_rows(h, 2), (std::vector<std::string>{"──\\", "  └─NEW"})) << h.screen();
            EXPECT_EQ(cursor_name(h, kTreeColumn, 79, 4, 6), "NEW");
          }}});
}

// TWO is made after the first scan wrote the tree file, so it can show on row 6, below the root
// and ONE, only if the second t scans the disk again.
TEST_F(Tree, ADisketteIsScannedAnewInASingleListAndKeptBesideAList) {
  std::filesystem::create_directories(h.root() + "/a/ONE");
  h.extra_drives("A=" + h.root() + "/a");
  h.start_in("A:\\");
  h.run(
      {{{kShiftF3, 't'}, [] {}},
       {{KC_ESC},
        [&] { std::filesystem::create_directories(h.root() + "/a/TWO"); }},  // the tree file exists now
       {{'t'}, [&] { EXPECT_EQ(trim(h.text(2, 6, 20)), "  └─TWO") << h.screen(); }},
       {{KC_ESC, kShiftF3},
        [&] {  // beside the list the tree is loaded once
          EXPECT_EQ(tree_rows(h, 3), (std::vector<std::string>{"──\\", "  ├─ONE", "  └─TWO"})) << h.screen();
          // THREE is made after the tree was loaded beside the list. The keyboard is with the list
          // when F3 follows, and the fourth tree row stays empty.
          std::filesystem::create_directories(h.root() + "/a/THREE");
        }},
       {{kF3}, [&] { EXPECT_EQ(tree_rows(h, 4)[3], ""); }}});
}

TEST_F(Tree, DelOnTheRootIsRefused) {
  h.folder("C:\\A\\B");
  h.run({{{kShiftF3, 't'}, [] {}}, {{KC_DEL}, [&] {
                                      EXPECT_NE(h.screen().find("not deleted here"), std::string::npos)
                                          << h.screen();
                                      EXPECT_EQ(h.screen().find("Delete all directories"), std::string::npos);
                                    }}});
  EXPECT_TRUE(std::filesystem::is_directory(h.host("C:\\A\\B")));
}

TEST_F(Tree, DelRemovesEverythingBelowTheDirectoryButNeverFollowsALink) {
  h.folder("C:\\A\\X\\DEEP");
  h.file("C:\\A\\Y\\y.txt");
  h.file("C:\\A\\f.txt", "kept");
  h.file("D:\\KEEP\\k.txt", "outside");
  // The link sits inside the directory to be cleared and points to another drive; if the deletion
  // went through it, k.txt would be lost.
  std::filesystem::create_directory_symlink(h.host("D:\\KEEP"), h.host("C:\\A\\LINK"));
  h.run(
      {{{kShiftF3, 't'}, [] {}},
       {{KC_DOWN, KC_DEL},
        [&] { EXPECT_NE(h.screen().find(" Delete all directories below 'C:\\A' ? "), std::string::npos); }},
       {{'n'}, [&] { EXPECT_TRUE(std::filesystem::exists(h.host("C:\\A\\X"))); }},
       {{KC_DEL, 'y'},
        [&] {
          EXPECT_NE(h.screen().find(" ATTENTION, ALL FILES AND DIRECTORIES BELOW 'C:\\A' WILL BE DELETED !"),
                    std::string::npos)
              << h.screen();
        }},
       {{'y'}, [&] { EXPECT_NE(h.screen().find("Directories deleted !"), std::string::npos) << h.screen(); }},
       {{KC_ENTER},
        [&] {  // scanned again, the cursor on the root
          EXPECT_EQ(trim(h.row(23)), "C:\\");
          EXPECT_EQ(trim(h.text(2, 5, 20)), "  └─A") << h.screen();
          EXPECT_EQ(trim(h.text(2, 6, 20)), "");
        }}});
  EXPECT_FALSE(std::filesystem::exists(h.host("C:\\A\\X")));
  EXPECT_FALSE(std::filesystem::exists(h.host("C:\\A\\Y")));
  EXPECT_TRUE(std::filesystem::exists(h.host("C:\\A\\f.txt")));
  EXPECT_TRUE(std::filesystem::exists(h.host("D:\\KEEP\\k.txt")));
}

// Alt+D empties the destination field, and Enter on the empty field opens the tree. A second Enter
// accepts the name offered, so the copy is again called SRC.TXT.
TEST_F(Tree, TheDestinationPromptOffersTheTreeAndCopiesIntoTheChosenDirectory) {
  h.file("C:\\SRC.TXT", "data");
  h.folder("D:\\TARGET");
  h.run(
      {{{kShiftF3, 'c'},
        [&] { EXPECT_NE(h.row(25).find("Destination :"), std::string::npos) << h.screen(); }},
       {{KC_ALT_D, KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\") << h.screen(); }},  // empty: the tree
       {{KC_CTRL_A + ('D' - 'A')}, [&] { EXPECT_EQ(trim(h.row(23)), "D:\\"); }},
       {{KC_DOWN, KC_ENTER},
        [&] { EXPECT_NE(h.screen().find("New name :"), std::string::npos) << h.screen(); }},
       {{KC_ENTER},
        [&] {  // the drive and directory stayed where the list is
          EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << h.screen();
        }}});
  EXPECT_EQ(file_text(h.host("D:\\TARGET\\SRC.TXT")), "data");
}

TEST_F(Tree, ADamagedTreeFileIsUsedUpToItsFirstBadRecordAndF3ScansAgain) {
  h.folder("C:\\REAL");
  std::filesystem::create_directories(h.morvane() + "/MORVANE.TRE");
  // KEPT is at depth 1 and JUMP at depth 3 with no directory at depth 2 between them, so JUMP is
  // the first bad record. Nothing from there on is used.
  std::string records("\x02\0\0\0\\\0\x05\0\x01\0KEPT\0\x05\0\x03\0JUMP\0\x04\0\x01\0BAD\0", 29);
  std::ofstream(tree_file(), std::ios::binary) << records;
  h.run({{{kShiftF3, 't'},
          [&] {
            EXPECT_EQ(trim(h.text(2, 4, 20)), "──\\") << h.screen();
            EXPECT_EQ(trim(h.text(2, 5, 20)), "  └─KEPT");
            EXPECT_EQ(trim(h.text(2, 6, 20)), "");
          }},
         {{kF3}, [&] {
            EXPECT_EQ(trim(h.text(2, 5, 20)), "  └─REAL");
            EXPECT_NE(file_text(tree_file()).find("REAL"), std::string::npos);
          }}});
}

TEST_F(Tree, ACancelledScanIsShownButNotWritten) {
  h.folder("C:\\A");
  h.folder("C:\\B");
  h.run({{{kShiftF3, 't', KC_ESC},
          [&] { EXPECT_NE(h.screen().find(" Cancel operation ? "), std::string::npos) << h.screen(); }},
         {{'y'}, [&] {
            EXPECT_EQ(trim(h.text(2, 5, 20)), "  └─A") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 20)), "");
          }}});
  // A partial file would pass for the complete tree the next time, and B would be missing from it.
  EXPECT_FALSE(std::filesystem::exists(tree_file()));
}

TEST_F(Tree, AFullDiskKeepsTheOldTreeFile) {
  h.folder("C:\\A");
  std::string folder = h.morvane() + "/MORVANE.TRE";
  std::filesystem::create_directories(folder);
  // With 4 KiB pages the 16k hold four: one for the old tree file and three for the 12 KiB filler,
  // so nothing is left free.
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs the right to mount (run as root)";
  }
  std::string old_records("\x02\0\0\0\\\0\x04\0\x01\0OLD\0", 14);
  std::ofstream(tree_file(), std::ios::binary) << old_records;
  std::ofstream(folder + "/filler") << std::string(12 * 1024, 'f');
  // Each name has 201 or 202 characters, so a record takes 4 + 201 + 1 = 206 bytes or one more.
  // Sixty of them pass 12,000 bytes, far beyond the one page the old file holds. The number keeps
  // names distinct when the letters repeat after 26.
  for (int i = 0; i < 60; ++i) {
    h.folder("C:\\A\\" + std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  h.run({{{kShiftF3, 't', kF3},
          [&] { EXPECT_NE(h.screen().find("File open error"), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.text(2, 5, 20)), "  └─A"); }}});
  // This has to be read before the unmount, which takes the tmpfs and its files away.
  std::string after = file_text(tree_file());
  ::umount(folder.c_str());
  EXPECT_EQ(after, old_records);
}

TEST_F(Tree, LinksAreNeitherListedNorEnteredAndHiddenFoldersAreListed) {
  h.folder("C:\\A");
  h.folder("C:\\.hidden");
  // Both links lead back above their own place, so a scan that entered them would meet the same
  // folders again and again.
  std::filesystem::create_directory_symlink("/", h.host("C:\\ROOT_LINK"));
  std::filesystem::create_directory_symlink("..", h.host("C:\\A\\UP"));
  h.run({{{kShiftF3, 't'}, [&] {
            EXPECT_EQ(trim(h.text(2, 5, 20)), "  ├─.hidden") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 20)), "  └─A");
            EXPECT_EQ(trim(h.text(2, 7, 20)), "");
          }}});
}

TEST_F(Tree, NamesAreShownAsData) {
  h.folder(std::string("C:\\new\nline"));
  h.folder(std::string("C:\\bad\xff"));
  h.folder("C:\\^hot");
  h.folder("C:\\[set]");
  h.run({{{kShiftF3, 't'},
          [&] {
            // The rows follow byte values: [ is 5B, ^ is 5E, b is 62 and n is 6E.
            EXPECT_EQ(trim(h.text(2, 5, 20)), "  ├─[set]") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 20)), "  ├─^hot");
            EXPECT_EQ(h.text(2, 7, 9), "  ├─bad\u00A0 ");  // the byte 0xFF's glyph
            EXPECT_TRUE(h.text(2, 8, 20).starts_with("  └─new"));
          }},
         {{'^'}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\^hot"); }},
         {{KC_ALT_D, '['}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\[set]"); }}});
}

TEST_F(Tree, AFolderThatCannotBeReadIsListedWithoutChildren) {
  h.folder("C:\\LOCKED\\INSIDE");
  h.folder("C:\\OPEN\\INSIDE");
  // Execute without read lets the owner enter the folder but not list it. It is set after INSIDE
  // exists, since without write permission an ordinary user could make nothing more in it.
  std::filesystem::permissions(h.host("C:\\LOCKED"), std::filesystem::perms::owner_exec);
  std::string seen;
  auto scenario = [&] {
    h.run({{{kShiftF3, 't'}, [&] {
              // The streamed part is evaluated only when the check fails, so seen stays empty on
              // success and otherwise holds the screen for the call below.
              EXPECT_EQ(trim(h.text(2, 5, 20)), "  ├─LOCKED") << (seen = h.screen());
              EXPECT_EQ(trim(h.text(2, 6, 20)), "  └─OPEN") << (seen = h.screen());
              EXPECT_EQ(trim(h.text(2, 7, 20)), "    └─INSIDE") << (seen = h.screen());
            }}});
  };
  // Permissions do not hold back the superuser, who could list LOCKED anyway, so the scenario is
  // handed over as a function to be run without those rights.
  platform::testing::check_without_superuser(h.root(), scenario, &seen);
}

}  // namespace
}  // namespace scenario
