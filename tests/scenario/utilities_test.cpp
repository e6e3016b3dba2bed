// The utilities as a user meets them: text search on the cursor file with the match window and its
// keys, the hex dump of a match, split and build from the Special menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "recorded_files.h"
#include "setup/setup_block.h"
#include "util/text_search.h"

namespace scenario {
namespace {

using namespace platform;
namespace fs = std::filesystem;

bool screen_has(const Harness& h, const std::string& text) {
  return h.screen().find(text) != std::string::npos;
}

class Utilities : public ::testing::Test {
 protected:
  void SetUp() override {
    setup::setup_block = {};
    util::search_text.clear();
    util::case_flag = 0;
    util::show_flag = 1;
  }
  Harness h;
};

TEST_F(Utilities, TextSearchShowsEachMatchWithItsKeys) {
  h.file("C:\\notes.txt", "first line\nsecond Needle here\nthird\nNEEDLE again\nlast\n");
  h.run({{keys({{'I'}, text_keys("needle")}),
          [&] {
            EXPECT_TRUE(screen_has(h, "Define Textsearch")) << h.screen();
            EXPECT_TRUE(screen_has(h, "Case sensitive ?"));
          }},
         {{KC_ENTER},
          [&] {  // the first match, its line from the start, then the following lines
            EXPECT_EQ(trim(h.text(3, 4, 40)), "second Needle here") << h.screen();
            EXPECT_EQ(trim(h.text(3, 5, 40)), "third");
            EXPECT_TRUE(screen_has(h, "notes.txt"));
            EXPECT_TRUE(screen_has(h, "Abort = ESC, File skip, Hexdump, Search, Invalid, Edit"))
                << h.screen();
            EXPECT_TRUE(screen_has(h, "Continue with any key"));
          }},
         {{'x'}, [&] { EXPECT_EQ(trim(h.text(3, 4, 40)), "NEEDLE again") << h.screen(); }},
         {{'h'},
          [&] {  // the hex dump counts offsets in the file: the line starts at byte 36
            EXPECT_TRUE(screen_has(h, "00000024 4e 45 45 44 4c 45 20 61")) << h.screen();
          }},
         {{KC_ESC},
          [&] {  // back from the dump the search goes on; no further match, so the list is back
            EXPECT_FALSE(screen_has(h, "Continue with any key")) << h.screen();
            EXPECT_FALSE(screen_has(h, "not found"));
          }}});
}

TEST_F(Utilities, TextSearchReportsNoMatchAndInvalid) {
  h.file("C:\\notes.txt", "one Needle only\n");
  h.run({{keys({{'i'}, text_keys("absent"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(screen_has(h, "String 'absent' not found !")) << h.screen(); }},
         {keys({{KC_ENTER}, {'i'}}), [] {}},
         {keys({{KC_CTRL_A + 24}, text_keys("needle"), {KC_ENTER}}),  // Ctrl-Y clears the field
          [&] { EXPECT_TRUE(screen_has(h, "one Needle only")) << h.screen(); }},
         {{'I'},  // Invalid for the only match: the file counts as not found
          [&] { EXPECT_TRUE(screen_has(h, "String 'needle' not found !")) << h.screen(); }}});
}

TEST_F(Utilities, SplitAndBuildGiveTheSameBytesAndTimeStamp) {
  std::string data;
  for (unsigned i = 0; i < 1'000'000; ++i) {
    data += static_cast<char>('a' + (i * 7919U) % 26);
  }
  h.file("C:\\data.bin", data);
  h.stamp("C:\\data.bin", 2001, 2, 3, 4, 5);
  h.folder("C:\\OUT");
  auto stamp = fs::last_write_time(h.host("C:\\data.bin"));
  h.run({{{KC_DOWN, KC_ALT_S, 'S'},  // OUT comes first, then data.bin
          [&] {
            EXPECT_TRUE(screen_has(h, "Define File Split")) << h.screen();
            EXPECT_TRUE(screen_has(h, "360000"));
            EXPECT_TRUE(screen_has(h, "Fit to Disk ?"));
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(fs::file_size(h.host("C:\\data.000")), 360'000U);
            EXPECT_EQ(fs::file_size(h.host("C:\\data.002")), 280'291U);
            EXPECT_TRUE(screen_has(h, "data     002")) << h.screen();  // the list was read again
          }},
         {keys({{'g'}, text_keys("data.001"), {KC_ENTER}, {KC_ALT_S, 'B'}}),
          [&] { EXPECT_TRUE(screen_has(h, "BUILD")) << h.screen(); }},
         {keys({text_keys("C:\\OUT"), {KC_ENTER}}), [&] {
            EXPECT_EQ(read_host_file(h.host("C:\\OUT\\data.bin")), data);
            EXPECT_EQ(fs::last_write_time(h.host("C:\\OUT\\data.bin")), stamp);
            EXPECT_FALSE(fs::exists(h.host("C:\\data.000")));
            EXPECT_FALSE(fs::exists(h.host("C:\\data.002")));
          }}});
}

// Text Search Recursive with "Show match ?" off: the files under the folder that match the pattern
// and hold the text (in any case) form the global list.
TEST_F(Utilities, RecursiveSearchWithoutShowingMatches) {
  h.file("C:\\A\\one.txt", "a needle here\n");
  h.file("C:\\A\\B\\two.txt", "a NEEDLE there\n");
  h.file("C:\\A\\three.txt", "nothing\n");
  h.file("C:\\A\\four.log", "needle, but not a .txt\n");
  constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
  h.run(
      {{keys({{kShiftF3, KC_ALT_S, 't'}}),
        [&] {
          EXPECT_TRUE(screen_has(h, "Define Textsearch")) << h.screen();
          EXPECT_TRUE(screen_has(h, "Directory  :"));
          EXPECT_TRUE(screen_has(h, "Show match ?"));
        }},
       {keys(
            {text_keys("needle"), {KC_TAB}, text_keys("C:\\A\\*.txt"), {KC_TAB, KC_TAB, KC_SPACE, KC_ENTER}}),
        [&] {
          EXPECT_EQ(h.text(2, 4, 12), "one      txt") << h.screen();
          EXPECT_EQ(h.text(2, 5, 12), "two      txt");
          EXPECT_EQ(trim(h.text(2, 6, 12)), "");
          EXPECT_FALSE(screen_has(h, "Continue with any key"));
        }}});
  EXPECT_EQ(util::show_flag, 0);
}

// I on a hit of the global list searches that file in its own folder, not a file of that name in the
// current one.
TEST_F(Utilities, TextSearchOnAGlobalListHit) {
  h.file("C:\\B\\two.txt", "a needle in B\n");
  h.file("C:\\two.txt", "no match here\n");
  constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
  h.run({{keys({{kShiftF3, KC_ALT_F, 'f'}, text_keys("C:\\B\\*.txt"), {KC_ENTER}}), nullptr},
         {keys({{'i'}, text_keys("needle"), {KC_ENTER}}), [&] {
            EXPECT_TRUE(screen_has(h, "a needle in B")) << h.screen();
            EXPECT_TRUE(screen_has(h, "C:\\B\\two.txt"));
          }}});
}

// E in the match window opens the file in the built-in editor, which finds the text from the top.
TEST_F(Utilities, EditFromTheMatchWindowOpensTheEditorAtTheMatch) {
  std::string text;
  for (int line = 1; line <= 40; ++line) {
    text += line == 30 ? "here is the needle\n" : "line " + std::to_string(line) + "\n";
  }
  h.file("C:\\long.txt", text);
  h.run({{keys({{'i'}, text_keys("needle"), {KC_ENTER}}), nullptr},
         {{'e'}, [&] {
            EXPECT_TRUE(screen_has(h, "here is the needle")) << h.screen();
            EXPECT_TRUE(screen_has(h, "C:\\long.txt")) << h.screen();
            EXPECT_TRUE(screen_has(h, "Line 30 "));  // the editor's status line: on the match
            EXPECT_FALSE(screen_has(h, "Continue with any key"));
          }}});
}

}  // namespace
}  // namespace scenario
