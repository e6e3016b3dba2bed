// Running programs from the main screen: the editor, viewer, associated command, function keys, the
// command line with its history, executing a file, the parameter prompt and the template errors. Every
// program here is a recorder script that writes the arguments it got, so a test sees exactly what a
// program received.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exec/command_history.h"
#include "harness.h"
#include "recorded_files.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kF5 = KC_F1 + 4;
constexpr KeyCode kF6 = KC_F1 + 5;

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    setup::setup_block = {};
    (void)exec::history_free(exec::history_head);
    exec::history_count = 0;
    recorder_ = h.root() + "/rec";
    calls_file_ = h.root() + "/calls";
    std::ofstream(recorder_) << RECORDER_SCRIPT;
    ::chmod(recorder_.c_str(), 0755);
    ::setenv("REC_OUT", calls_file_.c_str(), 1);
    block_.display_mode = setup::DISPLAY_SINGLE;
    set(block_.editor, recorder_ + " -e");
    set(block_.view, recorder_ + " -v");
  }
  void TearDown() override {
    ::unsetenv("REC_OUT");
    (void)exec::history_free(exec::history_head);
    exec::history_count = 0;
  }

  template <std::size_t N>
  static void set(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
  }

  void write_setup() const {
    std::ofstream(h.setup_file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(&block_), sizeof block_);
  }
  void write_preferences(const std::string& text) const { std::ofstream(h.morvane() + "/mv2.pre") << text; }

  // The argument lists of every recorded call, oldest first.
  std::vector<std::vector<std::string>> calls() const { return recorded_calls(calls_file_); }

  Harness h;
  setup::SetupBlock block_{};
  std::string recorder_;
  std::string calls_file_;
};

// Each hostile name is a real file alone in a folder; every way of running a program gets it as one
// argument, exactly, and nothing in it runs.
TEST_F(Programs, HostileNamesReachEveryProgramAsOneArgument) {
  set(block_.function_keys[0].command, recorder_ + " -f % %%");
  write_setup();
  write_preferences("txt " + recorder_ + " -q\n");
  const std::string names[] = {"$(touch marker).txt", "a;b.txt",     "x'y\"z.txt", "-rf.txt",
                               "two\nlines.txt",      "bad\xff.txt", "100%.txt"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove(calls_file_);
    h.folder("C:\\H");
    h.file("C:\\H\\" + name, "x");
    h.start_in("C:\\H");
    std::string arg = name.starts_with("-") ? "./" + name : name;
    std::string stem = arg.substr(0, arg.size() - 4);
    // A key typed ahead is read by the directory reading that follows each run: one step per command.
    h.run({{{KC_DOWN, 'e'}, nullptr},
           {{'v'}, nullptr},
           {{'q'}, nullptr},
           {{KC_ENTER}, nullptr},
           {{kF5}, nullptr},
           {{KC_ENTER}, nullptr},
           {{'O', KC_ENTER}, nullptr},  // the associated command, expanded for the file
           {{KC_ENTER}, nullptr},
           {keys({{'O', KC_ALT_D}, text_keys(recorder_ + " -o \"%\" %% '%'"), {KC_ENTER}}), nullptr},
           {{KC_ENTER}, nullptr}});
    std::vector<std::vector<std::string>> expected = {{"-e", arg},       {"-v", arg}, {"-q", arg},
                                                      {"-f", arg, stem}, {"-q", arg}, {"-o", arg, stem, arg}};
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(std::filesystem::exists(h.host("C:\\H\\marker")));
    EXPECT_FALSE(std::filesystem::exists(h.host("C:\\marker")));
    std::filesystem::remove_all(h.host("C:\\H"));
  }
}

// Two lines that once ran a name as code: a "#" after an escaped "(" starts no comment, and a name
// may stand in a quoted default. Both print the name and run none of it; a line that would evaluate
// the name is refused with a message and runs nothing.
TEST_F(Programs, NamesPrintWhereTheyOnceRanAndAreRefusedWhereTheyWouldRun) {
  write_setup();
  auto typed = [](const std::string& text) { return keys({{'O', KC_ALT_D}, text_keys(text), {KC_ENTER}}); };
  for (const std::string& name : {std::string("$(touch M1)"), std::string("`touch M2`")}) {
    SCOPED_TRACE(name);
    h.folder("C:\\H");
    h.file("C:\\H\\" + name, "x");
    h.start_in("C:\\H");
    h.run({{keys({{KC_DOWN}, typed("echo x\\(#%")}),
            [&] { EXPECT_EQ(trim(h.text(2, 4, 40)), "x(#" + name) << h.screen(); }},
           {{'z'}, nullptr},
           {typed("echo \"${X:-%}\""), [&] { EXPECT_EQ(trim(h.text(2, 4, 40)), name) << h.screen(); }},
           {{'z'}, nullptr},
           {typed("eval echo % > M3"),
            [&] {
              EXPECT_NE(h.screen().find("The file name cannot be placed safely there:"), std::string::npos)
                  << h.screen();
              EXPECT_NE(h.screen().find("eval echo " + name + " > M3"), std::string::npos);
            }},
           {{KC_ENTER}, [&] { EXPECT_NE(h.screen().find("ERROR"), std::string::npos) << h.screen(); }}});
    for (const char* marker : {"M1", "M2", "M3"}) {
      EXPECT_FALSE(std::filesystem::exists(h.host("C:\\H\\" + std::string(marker)))) << marker;
      EXPECT_FALSE(std::filesystem::exists(h.host("C:\\" + std::string(marker)))) << marker;
    }
    std::filesystem::remove_all(h.host("C:\\H"));
  }
}

TEST_F(Programs, CommandLineHistoryUpDownDelAndEscKeepsAPickedCommand) {
  h.file("C:\\A.TXT");
  write_setup();
  auto typed = [](const std::string& text) { return keys({{'o', KC_ALT_D}, text_keys(text), {KC_ENTER}}); };
  auto picker_rows = [&] {
    std::vector<std::string> rows;
    for (int row = 4; row <= 7; ++row) {
      rows.push_back(trim(h.text(3, row, 76)));
    }
    return rows;
  };
  h.run({{typed("true one"), nullptr},
         {{KC_ENTER}, nullptr},
         {typed("true two"), nullptr},
         {{KC_ENTER}, nullptr},
         {{'o', KC_UP},
          [&] {
            EXPECT_NE(h.row(3).find(" Select command "), std::string::npos) << h.screen();
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"true one", "true two", "", ""}));
            EXPECT_EQ(h.attr(3, 5), 0x4F);  // the cursor starts on the newest
          }},
         {{KC_UP, KC_UP, KC_ENTER},  // Up on the oldest stays there
          [&] { EXPECT_EQ(trim(h.row(25)), "Command : true one"); }},
         {keys({text_keys("x"), {KC_ESC}}), nullptr},  // Esc keeps the picked command unchanged
         {{'o', KC_UP},
          [&] {
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"true one", "true two", "", ""}));
          }},
         {{KC_DOWN},  // Down on the newest opens the prompt on a new, empty entry
          [&] { EXPECT_EQ(trim(h.row(25)), "Command :"); }},
         {{KC_ESC, 'o', KC_UP},  // Esc there removes the empty entry again
          [&] {
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"true one", "true two", "", ""}));
          }},
         {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(25)), "Command : true two"); }},
         {keys({{KC_END}, text_keys("x"), {KC_ENTER}}), nullptr},  // edited and run: no new entry
         {{KC_ENTER}, nullptr},
         {{'o', KC_UP},
          [&] {
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"true one", "true twox", "", ""}));
          }},
         {{KC_DEL},
          [&] {
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"", "", "", ""}));
            EXPECT_EQ(h.attr(3, 4), 0x4F);
          }},
         {{KC_ESC, 'o', KC_UP}, [&] {
            EXPECT_EQ(picker_rows(), (std::vector<std::string>{"", "", "", ""}));
          }}});
}

TEST_F(Programs, CommandLineOutputShowsInTheListWindowUntilAKey) {
  h.file("C:\\A.TXT");
  write_setup();
  h.run({{keys({{'O', KC_ALT_D}, text_keys("printf 'one\\ntwo\\n'; echo three >&2")}), nullptr},
         {{KC_ENTER},
          [&] {
            EXPECT_EQ(trim(h.text(2, 4, 20)), "three") << h.screen();  // the last command of the list
            EXPECT_NE(h.row(22).find("Press any key !"), std::string::npos) << h.screen();
          }},
         {{'z'}, [&] { EXPECT_EQ(h.text(2, 4, 1), "A") << h.screen(); }},
         {keys({{'O', KC_ALT_D}, text_keys("printf 'one\\ntwo\\n' && echo three >&2"), {KC_ENTER}}), [&] {
            EXPECT_EQ(trim(h.text(2, 4, 20)), "one") << h.screen();
            EXPECT_EQ(trim(h.text(2, 6, 20)), "three");
          }}});
}

TEST_F(Programs, AssociatedCommandNeedsAnEntry) {
  h.file("C:\\A.TXT");
  h.file("C:\\B.ZIP");
  write_setup();
  write_preferences("# comment\ntxt " + recorder_ + " -q\n");
  h.run({{{'q'}, nullptr},
         {{KC_ENTER}, nullptr},
         {{KC_DOWN, 'Q'},
          [&] { EXPECT_NE(h.screen().find("Extension not defined"), std::string::npos) << h.screen(); }}});
  EXPECT_EQ(calls(), (std::vector<std::vector<std::string>>{{"-q", "A.TXT"}}));
}

TEST_F(Programs, FunctionKeysParameterPromptAndTemplateErrors) {
  h.file("C:\\A.TXT");
  const std::string long_name(60, 'L');
  h.file("C:\\" + long_name);
  set(block_.function_keys[0].command, recorder_ + " [ ] %");
  set(block_.function_keys[1].command, recorder_ + " % % %");  // three long names reach 200
  write_setup();
  h.run({{{kF5}, [&] { EXPECT_NE(h.screen().find("Enter parameter  :"), std::string::npos) << h.screen(); }},
         {keys({text_keys("-x 'y z'"), {KC_ENTER}}), nullptr},
         {{KC_ENTER}, nullptr},
         {{kF5, KC_ESC}, [&] { EXPECT_NE(h.screen().find("ERROR"), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, nullptr},
         {{KC_DOWN, kF6}, [&] { EXPECT_NE(h.screen().find("% ERROR 3"), std::string::npos) << h.screen(); }},
         {{KC_ENTER}, [&] { EXPECT_NE(h.screen().find("ERROR"), std::string::npos) << h.screen(); }},
         {{KC_ENTER, KC_F1 + 6}, nullptr}});  // F7 without a command does nothing
  EXPECT_EQ(calls(), (std::vector<std::vector<std::string>>{{"-x", "y z", "A.TXT"}}));
}

TEST_F(Programs, EditorThatCannotRunIsReportedAndNothingStarts) {
  h.file("C:\\A.TXT");
  h.folder("C:\\DIR");
  set(block_.editor, h.root() + "/c/DIR %");
  set(block_.view, "no-such-viewer-anywhere");
  write_setup();
  h.run({{{'e'},
          [&] {
            EXPECT_NE(h.screen().find("Command '" + h.root() + "/c/DIR' not executable,"), std::string::npos)
                << h.screen();
            EXPECT_NE(h.screen().find("Please check the syntax !"), std::string::npos);
          }},
         {{KC_ENTER, 'v'}, [&] {
            EXPECT_NE(h.screen().find("Command 'no-such-viewer-anywhere' not executable,"),
                      std::string::npos);
          }}});
}

TEST_F(Programs, ExecuteRunsTheFileItselfInTheWindowAndItsColourShowsIt) {
  h.file("C:\\PLAIN.SH", "echo never\n");
  h.file("C:\\ZZ.SH", "echo never\n");
  h.file("C:\\RUN.SH", "#!/bin/sh\necho ran \"$0\"\n");
  ::chmod(h.host("C:\\RUN.SH").c_str(), 0755);
  write_setup();
  h.run({{{},
          [&] {
            EXPECT_EQ(h.attr(2, 5), 0x1E);  // the colour of programs, by its execute bit
            EXPECT_EQ(h.attr(2, 6), 0x17);
          }},
         {{KC_DOWN, 'X'},
          [&] {
            EXPECT_EQ(trim(h.text(2, 4, 30)), "ran ./RUN.SH") << h.screen();
            EXPECT_NE(h.row(22).find("Press any key !"), std::string::npos);
          }},
         {{'z'}, [&] { EXPECT_EQ(trim(h.text(2, 5, 12)), "RUN      SH") << h.screen(); }},
         // In a global list the entry's path names a drive: it runs by its host path.
         {keys({{KC_ALT_F, 'f'}, text_keys("C:\\RUN.SH"), {KC_ENTER}}), nullptr},
         {{'X'}, [&] { EXPECT_EQ(trim(h.text(2, 4, 60)), "ran " + h.host("C:\\RUN.SH")) << h.screen(); }}});
}

TEST_F(Programs, AltFormsRunOnEverySelectedFile) {
  h.file("C:\\A.TXT");
  h.file("C:\\B C.TXT");
  h.file("C:\\D.DAT");
  write_setup();
  h.run({{keys({{'s'}, text_keys("*.TXT"), {KC_ENTER}}), nullptr},
         {{KC_ALT_E},
          [&] { EXPECT_NE(h.screen().find(" With confirmation ? "), std::string::npos) << h.screen(); }},
         {{'n'}, nullptr},
         {{KC_ALT_V, 'y'},
          [&] { EXPECT_NE(h.screen().find(" Continue ? "), std::string::npos) << h.screen(); }},
         {{'y'}, nullptr},
         {{'n'}, nullptr},  // No to the second file's question ends the run
         {{KC_ALT_X}, [&] { EXPECT_EQ(trim(h.row(25)), "Command :") << h.screen(); }},
         {keys({text_keys(recorder_ + " -x % && echo ran-%"), {KC_ENTER, 'n'}}),
          [&] {
            EXPECT_NE(h.screen().find("ran-B C.TXT"), std::string::npos) << h.screen();
            EXPECT_NE(h.screen().find("ran-A.TXT"), std::string::npos);  // the output stays
            EXPECT_NE(h.screen().find("Press any key !"), std::string::npos);
          }},
         {{'z'}, nullptr}});
  std::vector<std::vector<std::string>> expected = {
      {"-e", "A.TXT"}, {"-e", "B C.TXT"}, {"-v", "A.TXT"}, {"-x", "A.TXT"}, {"-x", "B C.TXT"}};
  EXPECT_EQ(calls(), expected);
}

TEST_F(Programs, FirstStartWritesTheProgramEntries) {
  h.run({{{}, nullptr}});
  setup::SetupBlock written{};
  std::ifstream(h.setup_file(), std::ios::binary).read(reinterpret_cast<char*>(&written), sizeof written);
  EXPECT_STREQ(written.editor, "vi");  // the harness's environment has no VISUAL or EDITOR
  EXPECT_STREQ(written.view, "less");
  EXPECT_STREQ(written.file_differences, "diff");
}

}  // namespace
}  // namespace scenario
