// The Setup menu's dialogs from the menu: colours with the chooser, the blank time, the function keys,
// Save Setup (also on a full disk), the monochrome colours, and the user pulldown menu on Alt-F7.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"
#include "winlib/colour_names.h"
#include "winlib/global_keys.h"
#include "winlib/screen.h"

namespace scenario {
namespace {

using namespace platform;

// Searches the whole screen as one string of bytes. Callers put a frame character in front of a
// word, as in "│Swap", so that the match has to be a menu entry and not the same word elsewhere.
bool shows(const Harness& h, const std::string& text) {
  return h.screen().find(text) != std::string::npos;
}

// A file that cannot be opened gives an empty vector, not an error. Callers therefore assert the
// size before they index with []. The bytes are unsigned, so word_at can join two of them without
// a sign getting in the way.
std::vector<unsigned char> file_bytes(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads up to the zero byte that ends a stored text, or to the end of the data. An offset past the
// end gives an empty string, the same as an empty field.
std::string text_at(const std::vector<unsigned char>& bytes, std::size_t offset) {
  std::string text;
  for (std::size_t i = offset; i < bytes.size() && bytes[i] != 0; ++i) {
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

// Joins two bytes, low byte first: 0x0C 0x00 gives 12, and 0x10 0x27 gives 16 + 0x2700 = 10000.
// at() throws when the file is too short, so a missing file fails the test instead of reading past
// the vector.
int word_at(const std::vector<unsigned char>& bytes, std::size_t offset) {
  return bytes.at(offset) | bytes.at(offset + 1) << 8;
}

class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The block is global and outlives a test, so settings changed by one test would reach the
    // next without this reset. SetUp runs once per test, not once per h.run, so a second run
    // inside a test does not pass through here.
    setup::setup_block = {};
    setup::setup_block.display_mode = setup::DISPLAY_TWO_LISTS;
  }
  Harness h;
};

constexpr int LIST_COL = 20;  // an empty cell inside the first list window
constexpr int LIST_ROW = 10;

// Two runs on one harness: the first changes a colour and saves it, the second shows that it was
// read back and then restores the defaults.
TEST_F(Setup, ColoursAreChosenShownSavedAndLoadedInTheNextRun) {
  h.run({{{KC_ALT_T, 'c'},
          [&] {
            EXPECT_TRUE(shows(h, "┌──────Color───────┐")) << h.screen();
            EXPECT_TRUE(shows(h, "│Default-Colors    │"));
          }},
         {{KC_ENTER},  // Main Window
          [&] {
            EXPECT_TRUE(shows(h, "│FG : Light grey ")) << h.screen();
            EXPECT_TRUE(shows(h, "│BG : Blue "));
            EXPECT_TRUE(shows(h, "│BG Cursor <>, FG ↑↓"));
          }},
         {{KC_UP, KC_RIGHT},
          [&] {
            // Up stepped the foreground from light grey to brown and Right the background from
            // blue to green. As an attribute this is 0x26: the background 2 in the high four bits,
            // the foreground 6 in the low four.
            EXPECT_TRUE(shows(h, "│FG : Brown ")) << h.screen();
            EXPECT_TRUE(shows(h, "│BG : Green "));
            // Rows count from 1, so 0 stands for "not found". The assertion after the loop leaves
            // the check before 0 could be used as a screen row.
            std::size_t row = 0;
            for (int r = 1; r <= 25; ++r) {
              row = h.row(r).find("FG : Brown") != std::string::npos ? static_cast<std::size_t>(r) : row;
            }
            ASSERT_GT(row, 0u);
            int col = static_cast<int>(h.row(static_cast<int>(row)).find("FG :"));  // bytes = cells here
            EXPECT_EQ(h.attr(col + 1, static_cast<int>(row)), 0x26) << "shown in the colour under edit";
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_FALSE(shows(h, "Color")) << "a change closes the menus: " << h.screen();
            EXPECT_EQ(winlib::colour_slots[winlib::COL_MAIN_WINDOW], 0x26);
            EXPECT_EQ(h.attr(LIST_COL, LIST_ROW), 0x26) << "shown at once";
          }},
         {{KC_ALT_T, 's'}, [&] {
            std::vector<unsigned char> bytes = file_bytes(h.setup_file());
            // An assertion that ends the check, because bytes[2] below is not range-checked.
            ASSERT_EQ(bytes.size(), 1158u);
            EXPECT_EQ(bytes[2], 0x26);
          }}});
  h.run({{{}, [&] { EXPECT_EQ(h.attr(LIST_COL, LIST_ROW), 0x26) << "loaded again"; }},
         {{KC_ALT_T, 'c', KC_UP, KC_ENTER}, [&] {  // "d" is Directories' hot key first
            // Up from Main Window, where the Color menu opens, reaches Default-Colors. The whole
            // table is compared, so a single slot left at its loaded value would fail.
            EXPECT_EQ(winlib::colour_slots, winlib::kDefaultColourSlots);
          }}});
}

TEST_F(Setup, TheChooserLeftWithEscChangesNothing) {
  // Down and Left change both halves of the hot key colour before Esc, so a chooser that wrote its
  // edits straight into the slots would be caught here.
  h.run({{{KC_ALT_T, 'c', 'h', KC_DOWN, KC_LEFT, KC_ESC},
          [&] {
            EXPECT_EQ(winlib::colour_slots[winlib::COL_HOTKEY], winlib::kDefaultColourSlots[15]);
            EXPECT_TRUE(shows(h, "│Default-Colors")) << "the Color menu stays open";
          }},
         {{KC_ESC}, [&] { EXPECT_TRUE(shows(h, "│ Save Setup")) << "nothing changed: Setup stays open"; }}});
}

// Zero and 10000 lie just outside the two ends of the allowed range. Both are tried after a valid
// 12, so that a refused entry can be seen to leave the earlier value in place.
TEST_F(Setup, DarkScreenTimeTakesOneTo9999Minutes) {
  h.run({{{KC_ALT_T, 'r'}, [&] { EXPECT_TRUE(shows(h, "│Time (min) : 5 ")) << h.screen(); }},
         {keys({{KC_DEL}, text_keys("12"), {KC_ENTER}}),
          [&] {
            EXPECT_EQ(setup::setup_block.blank_time, 12);
            // The setup block holds minutes and the running delay seconds: 12 minutes become 720.
            // Both have to change together when the dialog accepts a time.
            EXPECT_EQ(winlib::dark_delay.load(), 12 * 60);
          }},
         {keys({{KC_ALT_T, 'r', KC_DEL, KC_DEL}, text_keys("0"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(h, "Illegal time")) << h.screen(); }},
         {keys({{KC_ESC, KC_ALT_T, 'r', KC_DEL, KC_DEL}, text_keys("10000"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(shows(h, "Illegal time")) << h.screen(); }},
         {{KC_ESC, KC_ALT_T, 's'}, [&] {
            // Still 12 after two refused entries, in the block, in the running delay and in the
            // saved word.
            EXPECT_EQ(setup::setup_block.blank_time, 12);
            EXPECT_EQ(winlib::dark_delay.load(), 12 * 60);
            EXPECT_EQ(word_at(file_bytes(h.setup_file()), 598), 12);
          }}});
}

// Tab moves from a key's comment to its command and then to the next key's comment. Esc closes the
// form but keeps what was typed, even "tree", which no Tab or Enter followed.
TEST_F(Setup, FunctionKeysAreDefinedShownInTheBarAndSaved) {
  h.run({{{KC_ALT_T, 'f'},
          [&] {
            EXPECT_TRUE(shows(h, "┌───────────── Define Function Keys ────────────────┐")) << h.screen();
            EXPECT_TRUE(shows(h, "│F05       :"));
            EXPECT_TRUE(shows(h, "│F10       :"));
            EXPECT_TRUE(shows(h, "│RETURN, TAB, SHIFT TAB, ESC"));
          }},
         {keys({text_keys("list"), {KC_TAB}, text_keys("ls -l %"), {KC_TAB}, text_keys("tree"), {KC_ESC}}),
          [&] {
            // Index 0 is F5, the first key the form offers, not F1.
            EXPECT_STREQ(setup::setup_block.function_keys[0].comment, "list");
            EXPECT_STREQ(setup::setup_block.function_keys[0].command, "ls -l %");
            EXPECT_STREQ(setup::setup_block.function_keys[1].comment, "tree");
          }},
         {{KC_INS}, [&] { EXPECT_EQ(trim(h.text(19, 25, 20)), "list     tree") << h.screen(); }},
         {{KC_ALT_T, 's'}, [&] {
            std::vector<unsigned char> bytes = file_bytes(h.setup_file());
            // A key's command starts 9 bytes after its comment (602 + 9 = 611), and the next key's
            // comment 90 bytes after the previous one (602 + 90 = 692). A change to either field's
            // length moves all the offsets behind it.
            EXPECT_EQ(text_at(bytes, 602), "list");
            EXPECT_EQ(text_at(bytes, 611), "ls -l %");
            EXPECT_EQ(text_at(bytes, 692), "tree");
          }}});
}

TEST_F(Setup, ChoicesLandInTheirPlacesOfTheSetupFile) {
  // Each choice starts again with Alt-T, since a change closes the menus. The save comes last, so
  // one file holds all three choices.
  h.run({{{KC_ALT_T, 'u', 'a', KC_ALT_T, 'o', 'e', KC_ALT_T, 'm', 's', KC_ALT_T, 's'}, [&] {
            std::vector<unsigned char> bytes = file_bytes(h.setup_file());
            ASSERT_EQ(bytes.size(), 1158u);
            EXPECT_EQ(word_at(bytes, 600), setup::LEVEL_ADVANCED);
            EXPECT_EQ(word_at(bytes, 596), setup::SORT_EXTENSION);
            EXPECT_EQ(word_at(bytes, 1152), setup::DISPLAY_SINGLE);
            EXPECT_EQ(word_at(bytes, 23), 1) << "loaded flag";
            EXPECT_EQ(text_at(bytes, 191), "E:\\mv2.SET");
          }}});
  h.run({{{}, [&] {
            // Column 67 is where the panel beside a single list begins its text on 80 columns (80
            // - 13). Two lists would have the second list's window there.
            EXPECT_EQ(h.text(67, 4, 12), "TOTAL  FILES") << "the single list again: " << h.screen();
            EXPECT_EQ(setup::setup_block.user_level, setup::LEVEL_ADVANCED);
          }}});
}

// Three runs: one saves a sort order while there is room, one tries to save another on the full
// disk, and one starts from what is left.
TEST_F(Setup, SaveSetupOnAFullDiskKeepsTheOldFileAndSaysSo) {
  platform::testing::SmallDisk disk(h.morvane(), 48);
  // Mounting may not be permitted where the tests run. The test is then reported as skipped, not
  // as failed.
  if (!disk.mounted()) {
    GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  }
  h.run({{{KC_ALT_T, 'o', 's', KC_ALT_T, 's'},
          [&] { EXPECT_EQ(word_at(file_bytes(h.setup_file()), 596), setup::SORT_SIZE); }}});
  // Filled after the first save, so that an old setup file exists which the failed save could
  // damage.
  disk.fill();
  h.run({{{KC_ALT_T, 'o', 'd', KC_ALT_T, 's'},
          [&] {
            EXPECT_TRUE(shows(h, "Setup not saved !")) << h.screen();
            EXPECT_TRUE(shows(h, "E:\\mv2.SET"));
            EXPECT_TRUE(shows(h, "Disk full"));
            std::vector<unsigned char> bytes = file_bytes(h.setup_file());
            // Full size and the old sort order together show that the failed save neither cut the
            // old file short nor wrote part of the new settings into it.
            ASSERT_EQ(bytes.size(), 1158u);
            EXPECT_EQ(word_at(bytes, 596), setup::SORT_SIZE);
          }},
         {{KC_ESC}, [&] { EXPECT_FALSE(shows(h, "Setup not saved !")); }}});
  h.run({{{}, [&] { EXPECT_EQ(setup::setup_block.sort_mode, setup::SORT_SIZE) << "the old settings"; }}});
}

TEST_F(Setup, AMonochromeTerminalGetsTheMonochromeColours) {
  h.set_terminal_colours(2);
  // Gives the list an entry, so that the cursor bar has a row to stand on at column 2, row 4.
  h.file("C:\\A");
  h.run({{{}, [&] {
            EXPECT_EQ(winlib::colour_slots, winlib::kMonochromeColourSlots);
            // 0x0F is bright white on black, and 0x70 below is the reverse kind, black on light
            // grey, so the bar stays visible without colours.
            EXPECT_EQ(h.attr(LIST_COL, LIST_ROW), 0x0F);
            EXPECT_EQ(h.attr(2, 4), 0x70) << "the cursor bar";
          }}});
}

TEST_F(Setup, AltF7ShowsTheUserMenuReadFreshEachTime) {
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before the run begins. One line ends in CR LF on purpose, and the menu must still take
  // its XPOS.
  std::ofstream(h.morvane() + "/mv2.DAT") << "P> Tools\n"
                                             "D> XPOS=30\r\n"
                                             "D> YPOS=99999\n"  // kept on the screen
                                             "E> ^Dir\n"
                                             "D> WAIT=1\n"
                                             "ls\n"
                                             "E> ^Nothing\n"
                                             "D> COLOUR=1\n";
  h.run({{{winlib::KC_ALT_F7},
          [&] {
            // The unknown keyword is reported when the menu is opened, but it does not cost the
            // menu: after Esc both entries are there, including the one that holds the bad line.
            EXPECT_TRUE(shows(h, "DEFINITION ERROR")) << h.screen();
            EXPECT_TRUE(shows(h, "COLOUR"));
          }},
         {{KC_ESC},
          [&] {
            // XPOS=30 is taken as given, while YPOS=99999 is pulled back. Two entries and the
            // frame need four rows, so the menu starts at row 21 and ends at row 24.
            EXPECT_EQ(h.text(30, 21, 10), "┌─Tools──┐") << h.screen();
            EXPECT_EQ(h.text(30, 22, 10), "│Dir     │");
            EXPECT_EQ(h.text(30, 23, 10), "│Nothing │");
          }},
         {{'n'},
          [&] { EXPECT_EQ(h.text(30, 22, 10), "│Dir     │") << "an entry without a command runs nothing"; }},
         {{KC_ESC},
          [&] {
            EXPECT_FALSE(shows(h, "Tools")) << h.screen();
            // Rewritten while the program runs and the menu is closed. Opening the file for
            // writing empties it, so the next Alt-F7 must show Other alone, without a restart.
            std::ofstream(h.morvane() + "/mv2.DAT") << "E> Other\n";
          }},
         {{winlib::KC_ALT_F7}, [&] { EXPECT_EQ(h.text(1, 2, 7), "│Other│") << h.screen(); }},
         {{KC_ESC, KC_ALT_T, winlib::KC_ALT_F7},  // from inside a pulldown too
          [&] { EXPECT_TRUE(shows(h, "│Other")) << h.screen(); }},
         {{KC_ESC},
          [&] {
            EXPECT_TRUE(shows(h, "│ Save Setup")) << "back in the Setup pulldown";
            // Removed during the same run, so the last Alt-F7 has to report the missing file and
            // cannot fall back on entries read earlier.
            std::filesystem::remove(h.morvane() + "/mv2.DAT");
          }},
         {{KC_ESC, KC_ESC, winlib::KC_ALT_F7},
          [&] { EXPECT_TRUE(shows(h, "File open error E:\\mv2.DAT")) << h.screen(); }}});
}

TEST_F(Setup, AParameterPromptLeftWithEscRunsNothing) {
  std::ofstream(h.morvane() + "/mv2.DAT") << "E> ^Param\nD> PARAMETER=1\ntouch %\n";
  h.run({{{winlib::KC_ALT_F7, 'p'}, [&] { EXPECT_TRUE(shows(h, "│Enter parameter  :")) << h.screen(); }},
         {keys({text_keys("made"), {KC_ESC}}), [&] {
            EXPECT_FALSE(shows(h, "Enter parameter")) << h.screen();
            // The text typed before Esc would have replaced the % in "touch %", so a command that
            // ran after all would have left a file of this name.
            EXPECT_FALSE(std::filesystem::exists(h.host("C:\\made")));
          }}});
}

// Like file_bytes, but as a string to compare with literals. A missing file reads as empty, so a
// command that never ran shows up as a plain mismatch.
std::string file_text(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Setup, UserMenuEntriesRunWithRedirectionParameterWindowAndConsole) {
  // The caret marks an entry's hot key: Window uses i because Write already has w. In a command, %
  // stands for the typed parameter and %% for the same without its extension, so "report.txt"
  // gives "got report.txt report".
  std::ofstream(h.morvane() + "/mv2.DAT") << "P> Tools\n"
                                             "E> ^Write\n"
                                             "echo written > out.txt 2>&1; ls missing-file >> out.txt 2>&1\n"
                                             "E> ^Param\n"
                                             "D> PARAMETER=1\n"
                                             "echo got % %% > param.txt\n"
                                             "E> W^indow\n"
                                             "D> WINDOW=1\n"
                                             "D> WINXPOS=10\n"
                                             "D> WINYPOS=8\n"
                                             "D> WINXWIDTH=40\n"
                                             "D> WINYWIDTH=6\n"
                                             "D> WAIT=1\n"
                                             "echo hello-from-window\n"
                                             "E> ^Swap\n"
                                             "D> SWAP=1\n"
                                             "echo on the console > swap.txt\n";
  h.folder("C:\\UTIL");
  // The commands name their files without a folder, so the start folder decides where the results
  // are looked for below.
  h.start_in("C:\\UTIL");
  h.run({{{winlib::KC_ALT_F7, 'w'},
          [&] {
            std::string out = file_text(h.host("C:\\UTIL\\out.txt"));
            EXPECT_TRUE(out.starts_with("written\n")) << out;
            // ls reports a missing file on standard error, so its name in out.txt shows that 2>&1
            // was followed. The first line surviving shows that >> appended.
            EXPECT_NE(out.find("missing-file"), std::string::npos)
                << "standard error went there too: " << out;
            EXPECT_TRUE(shows(h, "│Write")) << "the menu stays open: " << h.screen();
          }},
         {keys({{'p'}, text_keys("report.txt"), {KC_ENTER}}),
          [&] { EXPECT_EQ(file_text(h.host("C:\\UTIL\\param.txt")), "got report.txt report\n"); }},
         {{'i'},
          [&] {
            // The window starts at column 10, row 8 and is 40 by 6 including its frame: the last
            // row is 8 + 6 - 1 = 13, and the inside is rows 9 to 12 with 38 columns from column
            // 11.
            EXPECT_EQ(h.text(10, 8, 1), "┌") << h.screen();
            EXPECT_EQ(h.text(10, 13, 1), "└");
            EXPECT_TRUE(h.rows(9, 12) != std::vector<std::string>(4, ""));
            bool inside = false;
            // The row on which the output lands is not fixed here; any row inside the frame will
            // do.
            for (int row = 9; row <= 12; ++row) {
              inside = inside || h.text(11, row, 38).find("hello-from-window") != std::string::npos;
            }
            EXPECT_TRUE(inside) << h.screen();
            EXPECT_TRUE(shows(h, "Press any key !"));
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_NE(h.text(10, 8, 1), "┌") << "the window is closed: " << h.screen();
            EXPECT_TRUE(shows(h, "│Swap"));
          }},
         {{'s'},
          [&] {
            EXPECT_EQ(file_text(h.host("C:\\UTIL\\swap.txt")), "on the console\n");
            EXPECT_TRUE(shows(h, "│Swap")) << h.screen();
          }},
         {{KC_ESC}, [&] {
            EXPECT_FALSE(shows(h, "│Swap"));
            EXPECT_EQ(trim(h.row(23)), "C:\\UTIL\\*.*") << "the directory is kept";
          }}});
}

// The check warns but does not refuse: the text stays in the setup block even when its program is
// not found. Leaving with Esc, or with an empty entry, skips the warning.
TEST_F(Setup, ProgramEntriesAreCheckedForAProgram) {
  h.run({{{KC_ALT_T, 'e'}, [&] { EXPECT_TRUE(shows(h, "│Editor : vi")) << h.screen(); }},
         {keys({{KC_DEL, KC_DEL}, text_keys("nosuchprogram %"), {KC_ENTER}}),
          [&] {
            // The message names the first word alone, without the % that follows it.
            EXPECT_TRUE(shows(h, "Command 'nosuchprogram' not executable,")) << h.screen();
            EXPECT_TRUE(shows(h, "Please check the syntax !"));
            EXPECT_STREQ(setup::setup_block.editor, "nosuchprogram %") << "kept as typed";
          }},
         {keys({{KC_ESC, KC_ALT_T, 'i', KC_DEL, KC_DEL, KC_DEL, KC_DEL},
                text_keys("sh -c 'diff \"$@\"'"),
                {KC_ENTER}}),
          [&] {
            // sh is the word that gets checked, and the quoted rest must come through unchanged,
            // quotes included.
            EXPECT_FALSE(shows(h, "not executable")) << h.screen();
            EXPECT_STREQ(setup::setup_block.file_differences, "sh -c 'diff \"$@\"'");
          }},
         {keys({{KC_ALT_T, 'v'}, text_keys("x"), {KC_ESC}}),
          [&] {
            EXPECT_FALSE(shows(h, "not executable")) << "Esc keeps the entry without the check";
            EXPECT_STREQ(setup::setup_block.view, "x") << "typing replaced the proposed text";
          }},
         {{KC_ALT_T, 'w', KC_ENTER},
          [&] {
            EXPECT_FALSE(shows(h, "not executable")) << "an empty entry names no program";
            std::vector<unsigned char> saved = file_bytes(h.setup_file());
            // The editor was changed in memory several steps ago, yet the file still holds the old
            // one, so leaving a dialog does not write it.
            EXPECT_EQ(text_at(saved, 29), "vi") << "nothing written before Save Setup";
          }},
         {{KC_ALT_T, 's'}, [&] {
            std::vector<unsigned char> bytes = file_bytes(h.setup_file());
            // The program texts lie at steps of 81 bytes: 29, then 29 + 81 = 110, and 515 = 29 + 6
            // * 81.
            EXPECT_EQ(text_at(bytes, 29), "nosuchprogram %");
            EXPECT_EQ(text_at(bytes, 110), "x");
            EXPECT_EQ(text_at(bytes, 515), "sh -c 'diff \"$@\"'");
          }}});
}

TEST_F(Setup, AFunctionKeyDefinedInTheFormRunsWithF5) {
  // "mark" is the key's label and the second field its command. The first step has no check,
  // because the proof is the file that F5 (KC_F1 + 4) writes in the next one.
  h.run(
      {{keys({{KC_ALT_T, 'f'}, text_keys("mark"), {KC_TAB}, text_keys("echo from-f5 > f5.txt"), {KC_ENTER}}),
        nullptr},
       {{KC_F1 + 4}, [&] { EXPECT_EQ(file_text(h.host("C:\\f5.txt")), "from-f5\n") << h.screen(); }}});
}

TEST_F(Setup, PreferencesOpensThePreferencesFileInTheEditor) {
  h.run({{{KC_ALT_T, 'p'}, [&] { EXPECT_EQ(trim(h.text(1, 25, 40)), "E:\\mv2.pre") << h.screen(); }},
         {keys({text_keys("txt cat %"), {KC_F1 + 1}}),
          [&] { EXPECT_TRUE(shows(h, " Filename :")) << h.screen(); }},
         {{KC_ENTER, KC_F1 + 2}, [&] {
            // Nine characters are the length of "txt cat %". Comparing just these leaves open what
            // the file holds after the typed text.
            EXPECT_EQ(file_text(h.morvane() + "/mv2.pre").substr(0, 9), "txt cat %");
            EXPECT_TRUE(shows(h, "MORVANE  File Manager")) << "back in the file list: " << h.screen();
          }}});
}

TEST_F(Setup, FirstStartTakesTheProgramsFromTheEnvironment) {
  h.run({{{}, [&] {
            EXPECT_STREQ(setup::setup_block.editor, "vi");
            EXPECT_STREQ(setup::setup_block.view, "less");
            EXPECT_STREQ(setup::setup_block.file_differences, "diff");
          }}});
  // Without a setup file the next run counts as a first start. With one, the programs saved in it
  // would be used and the variables below would not show.
  std::filesystem::remove(h.setup_file());
  std::string recorder = h.root() + "/rec";
  // The script logs its own path and its arguments to one shared file, so the log shows which
  // command line ran and in which order.
  std::ofstream(recorder) << "#!/bin/sh\necho \"$0 $*\" >> " << h.root() << "/calls\n";
  std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  h.set_env("VISUAL", recorder + " -visual");
  // Set as well as VISUAL, to show that VISUAL wins when both are there.
  h.set_env("EDITOR", "ignored");
  h.set_env("PAGER", recorder + " -pager");
  h.file("C:\\NOTE.TXT", "x");
  h.run({{{'e'}, [&] { EXPECT_STREQ(setup::setup_block.editor, (recorder + " -visual").c_str()); }},
         {{'v'}, [&] {
            EXPECT_STREQ(setup::setup_block.view, (recorder + " -pager").c_str());
            // Neither value contains a %, so the file under the cursor is added at the end, after
            // the option from the variable.
            EXPECT_EQ(file_text(h.root() + "/calls"),
                      recorder + " -visual NOTE.TXT\n" + recorder + " -pager NOTE.TXT\n");
          }}});
}

}  // namespace
}  // namespace scenario
