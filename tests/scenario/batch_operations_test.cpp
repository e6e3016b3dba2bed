// The operations on selected files that the utilities bring: Compare Files with its marks in both
// lists, File Differences into a file and to the output window, the text search over a selection
// (Alt-I), and commands and differences on files with hostile names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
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

class BatchOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    setup::setup_block = {};
    util::search_text.clear();
    util::case_flag = 0;
    recorder_ = h.root() + "/rec";
    calls_file_ = h.root() + "/calls";
    std::ofstream(recorder_) << RECORDER_SCRIPT;
    ::chmod(recorder_.c_str(), 0755);
    ::setenv("REC_OUT", calls_file_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("REC_OUT"); }

  template <std::size_t N>
  static void set(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
  }
  void write_setup() const {
    std::ofstream(h.setup_file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(&block_), sizeof block_);
  }
  std::vector<std::vector<std::string>> calls() const { return recorded_calls(calls_file_); }
  // The row of the list window (left half) that shows `name`, as plain text.
  std::string left_row(const std::string& name) const {
    for (int row = 4; row <= 16; ++row) {
      std::string text = h.text(2, row, 38);
      if (text.starts_with(name)) {
        return trim(text);
      }
    }
    return "";
  }
  std::string right_row(const std::string& name) const {
    for (int row = 4; row <= 16; ++row) {
      std::string text = h.text(42, row, 38);
      if (text.starts_with(name)) {
        return trim(text);
      }
    }
    return "";
  }

  Harness h;
  setup::SetupBlock block_{};
  std::string recorder_;
  std::string calls_file_;
};

// Files only left, only right, older, newer, equal, and equal in time but not in size: each side
// compared against the other shows its marks, and an equal file is no longer selected.
TEST_F(BatchOperations, CompareMarksInBothLists) {
  for (const char* side : {"L", "R"}) {
    h.folder(std::string("C:\\") + side);
  }
  h.file("C:\\L\\onlyleft", "x");
  h.file("C:\\R\\onlyright", "x");
  for (const char* name : {"older", "newer", "equal", "bigger"}) {
    h.file(std::string("C:\\L\\") + name, std::string(name) == "bigger" ? "xxxx" : "x");
    h.file(std::string("C:\\R\\") + name, "x");
  }
  for (const char* side : {"L", "R"}) {
    for (const char* name : {"equal", "bigger"}) {
      h.stamp(std::string("C:\\") + side + "\\" + name, 2020, 1, 1, 10, 0);
    }
  }
  h.stamp("C:\\L\\older", 2019, 1, 1, 10, 0);
  h.stamp("C:\\R\\older", 2020, 1, 1, 10, 0);
  h.stamp("C:\\L\\newer", 2021, 1, 1, 10, 0);
  h.stamp("C:\\R\\newer", 2020, 1, 1, 10, 0);
  h.start_in("C:\\L");
  // Each step waits for the program: a re-read takes what was typed ahead as a possible Esc.
  h.run({{{KC_TAB}, nullptr},
         {keys({{'g'}, text_keys("C:\\R"), {KC_ENTER}}), nullptr},
         {{KC_TAB}, nullptr},
         {keys({{'s'}, text_keys("*"), {KC_ENTER}}), nullptr},
         {{KC_ALT_S, 'c'},
          [&] { EXPECT_TRUE(h.screen().find("Destination : C:\\R") != std::string::npos) << h.screen(); }},
         {{KC_ENTER},  // the other list's directory is offered
          [&] { EXPECT_TRUE(h.screen().find("With confirmation ?") != std::string::npos) << h.screen(); }},
         {{KC_ENTER},  // No is preselected
          [&] {
            EXPECT_EQ(left_row("onlyleft"), "onlyleft          -") << h.screen();
            EXPECT_EQ(left_row("older"), "older             O");
            EXPECT_EQ(left_row("newer"), "newer             N");
            EXPECT_EQ(left_row("bigger"), "bigger            >");
            EXPECT_EQ(left_row("equal"), "equal");
            EXPECT_TRUE(h.screen().find("SELECT:         4") != std::string::npos) << h.screen();
          }},
         {{KC_TAB}, nullptr},
         {keys({{'s'}, text_keys("*"), {KC_ENTER}}), nullptr},
         {{KC_ALT_S, 'c'}, nullptr},
         {{KC_ENTER}, nullptr},
         {{KC_ENTER}, [&] {
            EXPECT_EQ(right_row("onlyright"), "onlyright         -") << h.screen();
            EXPECT_EQ(right_row("older"), "older             N");
            EXPECT_EQ(right_row("newer"), "newer             O");
            EXPECT_EQ(right_row("bigger"), "bigger            <");
            EXPECT_EQ(right_row("equal"), "equal");
            // the left list keeps its marks
            EXPECT_EQ(left_row("older"), "older             O");
          }}});
}

// File Differences with `diff`: into a file named at "Output to :", then to CON (the output window and
// "Press any key !"); the other file is the entry's name in the other directory.
TEST_F(BatchOperations, DifferencesIntoAFileAndToCon) {
  set(block_.file_differences, "diff");
  block_.display_mode = setup::DISPLAY_SINGLE;
  write_setup();
  h.folder("C:\\A");
  h.folder("C:\\B");
  h.file("C:\\A\\text", "one\ntwo\n");
  h.file("C:\\B\\text", "one\nthree\n");
  h.start_in("C:\\A");
  auto select_all = keys({{'s'}, text_keys("*"), {KC_ENTER}});
  h.run({{select_all, nullptr},
         {keys({{KC_ALT_S, 'f'}, text_keys("C:\\B"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(h.screen().find("Output to : CON") != std::string::npos) << h.screen(); }},
         {keys({{KC_CTRL_A + 4}, text_keys("C:\\out.txt"), {KC_ENTER, 'y'}}),
          [&] {  // with confirmation: the whole command line in the status window, then " Continue ? "
            EXPECT_EQ(trim(h.text(2, 24, 77)), "1/1 :      diff text C:\\B\\text >>C:\\out.txt")
                << h.screen();
            EXPECT_TRUE(h.screen().find(" Continue ? ") != std::string::npos);
          }},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(read_host_file(h.host("C:\\out.txt")), "2c2\n< two\n---\n> three\n");
            EXPECT_EQ(h.screen().find("Press any key !"), std::string::npos) << h.screen();
          }},
         {select_all, nullptr},
         {keys({{KC_ALT_S, 'f'}, text_keys("C:\\B"), {KC_ENTER}}), nullptr},
         {keys({{KC_CTRL_A + 4}, text_keys("con"), {KC_ENTER, KC_ENTER}}),
          [&] {
            EXPECT_TRUE(h.screen().find("> three") != std::string::npos) << h.screen();
            EXPECT_TRUE(h.screen().find("Press any key !") != std::string::npos);
          }},
         {{KC_ENTER}, [&] { EXPECT_EQ(h.screen().find("> three"), std::string::npos) << h.screen(); }},
         // NUL: no output anywhere, no window, no key to wait for
         {select_all, nullptr},
         {keys({{KC_ALT_S, 'f'}, text_keys("C:\\B"), {KC_ENTER}}), nullptr},
         {keys({{KC_CTRL_A + 4}, text_keys("NUL"), {KC_ENTER, KC_ENTER}}), [&] {
            EXPECT_EQ(h.screen().find("Press any key !"), std::string::npos) << h.screen();
            EXPECT_EQ(h.screen().find("> three"), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(h.host("C:\\A\\NUL")));
          }}});
}

// Alt-I searches every selected file; a file without the text is unselected; Search goes on
// without showing.
TEST_F(BatchOperations, TextSearchOverTheSelection) {
  block_.display_mode = setup::DISPLAY_SINGLE;
  write_setup();
  h.folder("C:\\T");
  h.file("C:\\T\\a.txt", "alpha needle\n");
  h.file("C:\\T\\b.txt", "nothing here\n");
  h.file("C:\\T\\c.txt", "gamma NEEDLE\n");
  h.file("C:\\T\\d.txt", "delta needle\n");
  h.start_in("C:\\T");
  h.run({{keys({{'s'}, text_keys("*"), {KC_ENTER, KC_ALT_I}, text_keys("needle"), {KC_ENTER}}),
          [&] { EXPECT_TRUE(h.screen().find("With confirmation ?") != std::string::npos) << h.screen(); }},
         {{'n'}, [&] { EXPECT_TRUE(h.screen().find("alpha needle") != std::string::npos) << h.screen(); }},
         {{'x'}, [&] { EXPECT_TRUE(h.screen().find("gamma NEEDLE") != std::string::npos) << h.screen(); }},
         {{'s'}, [&] {  // d.txt is searched without a window; b.txt lost its selection
            EXPECT_EQ(h.text(67, 11, 10), "         3") << h.screen();
            EXPECT_EQ(h.text(67, 14, 10), "        39");  // a, c and d, 13 bytes each
            EXPECT_EQ(h.screen().find("delta needle"), std::string::npos);
          }}});
}

// Each hostile name reaches the command and the comparison program as one argument, and nothing in
// it runs.
TEST_F(BatchOperations, HostileNamesAreOneArgumentEach) {
  set(block_.file_differences, recorder_ + " -d");
  block_.display_mode = setup::DISPLAY_SINGLE;
  write_setup();
  const std::vector<std::string> names = {"$(touch marker)", "a;b", "x'y\"z", "-rf", "two\nlines", "100%"};
  h.folder("C:\\H");
  h.folder("C:\\O");
  for (const std::string& name : names) {
    h.file("C:\\H\\" + name, "x");
  }
  h.start_in("C:\\H");
  auto select_all = keys({{'s'}, text_keys("*"), {KC_ENTER}});
  h.run({{keys({select_all, {KC_ALT_X}, text_keys(recorder_ + " -c %"), {KC_ENTER, 'n'}}), nullptr},
         {{KC_ENTER}, nullptr},  // "Press any key !" after the output window
         {keys({select_all, {KC_ALT_S, 'f'}, text_keys("C:\\O"), {KC_ENTER, KC_ENTER, KC_ENTER}}), nullptr},
         {{KC_ENTER}, nullptr}});
  std::vector<std::vector<std::string>> got = calls();
  ASSERT_EQ(got.size(), 2 * names.size());
  std::vector<std::string> commanded;
  std::vector<std::string> compared;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), i < names.size() ? 2U : 3U) << i;
    (i < names.size() ? commanded : compared).push_back(got[i][1]);
    if (i >= names.size()) {
      EXPECT_EQ(got[i][2],
                h.host("C:\\O\\" + (got[i][1].starts_with("./") ? got[i][1].substr(2) : got[i][1])));
    }
  }
  for (const std::string& name : names) {
    std::string arg = name.starts_with("-") ? "./" + name : name;
    EXPECT_NE(std::find(commanded.begin(), commanded.end(), arg), commanded.end()) << name;
    EXPECT_NE(std::find(compared.begin(), compared.end(), arg), compared.end()) << name;
  }
  EXPECT_FALSE(fs::exists(h.host("C:\\H\\marker")));
  EXPECT_FALSE(fs::exists(h.host("C:\\marker")));
}

// From a global list of hits in several folders, the other side's file is the entry's name in the
// other directory, not its full path appended there.
TEST_F(BatchOperations, GlobalListComparesByName) {
  set(block_.file_differences, recorder_);
  block_.display_mode = setup::DISPLAY_SINGLE;
  write_setup();
  h.file("C:\\A\\one.txt", "1");
  h.file("C:\\B\\two.txt", "2");
  h.folder("D:\\O");
  h.file("D:\\O\\one.txt", "1");
  auto select_all = keys({{'s'}, text_keys("*.txt"), {KC_ENTER}});
  h.run({{keys({{KC_ALT_F, 'f'}, text_keys("*.txt"), {KC_ENTER}}), nullptr},
         {select_all, nullptr},
         {keys({{KC_ALT_S, 'f'}, text_keys("D:\\O"), {KC_ENTER}}), nullptr},
         {keys({{KC_CTRL_A + 4}, text_keys("NUL"), {KC_ENTER, KC_ENTER}}), nullptr},
         {select_all, nullptr},
         {keys({{KC_ALT_S, 'c'}, text_keys("D:\\O"), {KC_ENTER, KC_ENTER}}), [&] {
            EXPECT_EQ(h.text(67, 11, 10), "         1") << h.screen();  // two.txt is missing there
            EXPECT_NE(h.row(5).find("...A  --- "), std::string::npos) << h.screen();  // the full view's tag
            EXPECT_EQ(h.row(4).find("---"), std::string::npos);
          }}});
  std::vector<std::vector<std::string>> got = calls();
  ASSERT_EQ(got.size(), 2U);
  EXPECT_EQ(got[0], (std::vector<std::string>{h.host("C:\\A\\one.txt"), h.host("D:\\O\\one.txt")}));
  EXPECT_EQ(got[1], (std::vector<std::string>{h.host("C:\\B\\two.txt"), h.host("D:\\O\\two.txt")}));
}

// Command Recursive from the Special menu: every file below the folder that matches the mask gets the
// command with its path as one argument; a hostile name runs nothing.
TEST_F(BatchOperations, CommandRecursiveOnHostileNames) {
  block_.display_mode = setup::DISPLAY_SINGLE;
  write_setup();
  h.file("C:\\H\\$(touch marker)", "x");
  h.file("C:\\H\\sub\\a;b", "x");
  h.file("C:\\H\\sub\\skip.log", "x");
  h.run({{{KC_ALT_S, 'r'},
          [&] { EXPECT_NE(h.screen().find("Recursive Commands"), std::string::npos) << h.screen(); }},
         {keys({text_keys("C:\\H\\*b*"), {KC_TAB}, text_keys(recorder_ + " -r"), {KC_ENTER}}), nullptr}});
  std::vector<std::vector<std::string>> got = calls();
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0], (std::vector<std::string>{"-r", h.host("C:\\H\\sub\\a;b")}));
  h.run({{{KC_ALT_S, 'r'}, nullptr}, {keys({{KC_CTRL_A + 4}, text_keys("C:\\H\\*"), {KC_ENTER}}), nullptr}});
  got = calls();
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), 4U);
  std::vector<std::string> hostile{"-r", h.host("C:\\H\\$(touch marker)")};
  EXPECT_NE(std::find(got.begin(), got.end(), hostile), got.end());
  EXPECT_FALSE(fs::exists(h.host("C:\\H\\marker")));
  EXPECT_FALSE(fs::exists(h.host("C:\\marker")));
}

}  // namespace
}  // namespace scenario
