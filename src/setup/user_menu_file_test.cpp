// Tests of the user menu's definition reader: the line kinds, the settings, and damaged files.
#include "setup/user_menu_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace setup {
namespace {

// Feeds whole definition texts to read_user_menu through an in-memory stream and compares the
// resulting menu, messages and line numbers. The tests share only read_text, and each builds its
// own input, so they can run in any order. They go from well-formed files to damaged lines, the
// combined message and the limits, and end with setting_value called directly.
UserMenuDefinition read_text(std::string text) {
  // The stream reads straight from `text`, which is a by-value copy and so lives until after
  // fclose.
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  if (file == nullptr) {
    return {};
  }
  UserMenuDefinition menu = read_user_menu(file);
  std::fclose(file);
  return menu;
}

TEST(UserMenuFile, TitleEntriesSettingsAndCommands) {
  UserMenuDefinition menu = read_text(
      "P> Tools\n"
      "# E> x\n"
      "\n"
      "E> ^Dir\n"
      "D> WAIT=1\n"
      "dir /w\n"
      "  e>  ^Two commands\n"
      "first\n"
      "  ls > out.txt 2>&1\n"
      "d> wait = 1\n"
      "D> XPOS=5\n"
      "E> ^Empty\n");
  EXPECT_EQ(menu.title, "Tools");
  EXPECT_EQ(menu.xpos, 5);  // a menu setting after an entry still sets the menu
  // The commented "# E> x" opens no entry, while "  e>" does, in spite of its blanks and lower
  // case.
  ASSERT_EQ(menu.entries.size(), 3u);
  EXPECT_EQ(menu.entries[0].text, "^Dir");
  EXPECT_EQ(menu.entries[0].command, "dir /w");
  EXPECT_EQ(menu.entries[0].wait, 1);
  EXPECT_EQ(menu.entries[1].text, "^Two commands");
  EXPECT_EQ(menu.entries[1].command, "ls > out.txt 2>&1");  // the last command line counts, as written
  // The setting comes after the entry's commands and still applies, because an entry stays open
  // until the next E> line.
  EXPECT_EQ(menu.entries[1].wait, 1);
  EXPECT_FALSE(menu.entries[2].has_command);
  EXPECT_TRUE(menu.errors.empty());
}

TEST(UserMenuFile, EverySettingKeyReachesItsField) {
  UserMenuDefinition menu = read_text(
      "D> SWAP=1\n"  // before the first entry: ignored
      "ignored command\n"
      "E> a\r\n"
      "D> SWAP=1\nD> WINDOW=1\nD> CURSOR=1\nD> WINXPOS=2\nD> WINYPOS=3\nD> WINXWIDTH=40\n"
      "D> WINYWIDTH=10\nD> WAIT=1\nD> PARAMETER=1\nD> YPOS=7\nD> XWIDTH=30\r\n"
      "cmd %\r\n");
  ASSERT_EQ(menu.entries.size(), 1u);
  const UserEntry& e = menu.entries[0];
  // This line ended in "\r\n"; the carriage return must not become part of the text.
  EXPECT_EQ(e.text, "a");
  EXPECT_EQ(e.command, "cmd %");
  EXPECT_EQ((std::vector<int>{e.swap, e.window, e.cursor, e.window_col, e.window_row, e.window_width,
                              e.window_height, e.wait, e.parameter}),
            (std::vector<int>{1, 1, 1, 2, 3, 40, 10, 1, 1}));
  EXPECT_EQ(menu.ypos, 7);
  EXPECT_EQ(menu.xwidth, 30);
  // The setting and the command before the first entry are dropped without counting as damage.
  EXPECT_TRUE(menu.errors.empty());
}

TEST(UserMenuFile, DamagedLinesGiveTheirErrorAndAreSkipped) {
  // 303 characters, well over the limit of 199.
  std::string long_line = "E> " + std::string(300, 'x');
  UserMenuDefinition menu = read_text(
      "E> one\n"
      "D> WAIT\n"      // no "="
      "D> COLOUR=3\n"  // no such key
      "D> " +
      std::string(90, 'K') + "=1\n"  // a key over the limit
      + long_line +
      "\n"  // skipped whole, not read as two lines
      "X> runs as a command\n" +
      std::string("bin\0ary\n", 8) +  // binary: skipped whole
      "D> XPOS=99999999999999\n"
      "D> YPOS=-7\n");
  ASSERT_EQ(menu.entries.size(), 1u);
  // 'X' is not one of the three type letters, so the line falls through to the command branch with
  // its prefix kept.
  EXPECT_EQ(menu.entries[0].command, "X> runs as a command");
  // A value out of range is clamped to INT_MAX and adds no error.
  EXPECT_EQ(menu.xpos, 2147483647);
  EXPECT_EQ(menu.ypos, -7);
  ASSERT_EQ(menu.errors.size(), 5u);
  EXPECT_EQ(menu.errors[0], "DEFINITIONFILE ERROR \nD> WAIT");
  EXPECT_EQ(menu.errors[1], "DEFINITION ERROR \nCOLOUR");
  // The key has 90 characters; the message keeps the first 82.
  EXPECT_EQ(menu.errors[2], "DEFINITION ERROR \n" + std::string(82, 'K'));
  // A skipped line is shown by its first 60 characters and " ...".
  EXPECT_EQ(menu.errors[3], "DEFINITIONFILE ERROR \n" + long_line.substr(0, 60) + " ...");
  // The explicit length of 8 in the input keeps the null byte in the string; the message shows
  // only what stands before it.
  EXPECT_EQ(menu.errors[4], "DEFINITIONFILE ERROR \nbin ...");
  EXPECT_EQ(menu.first_error_line, 2);
  EXPECT_EQ(menu.damaged_lines, 5);
}

// However many lines are damaged, one message names the first (counted over every line of the file)
// and the count; a "^" of a line is shown as itself.
TEST(UserMenuFile, OneMessageNamesTheFirstDamagedLineAndTheCount) {
  std::string text = "# tools\n\nE> ^One\nls\n";
  for (int i = 0; i < 300; ++i) {
    text += "D> damaged " + std::to_string(i) + "\n";
  }
  UserMenuDefinition menu = read_text(text);
  EXPECT_EQ(menu.damaged_lines, 300);
  EXPECT_EQ(menu.first_error_line, 5);
  EXPECT_EQ(damaged_lines_message(menu),
            "DEFINITIONFILE ERROR \nD> damaged 0\n(line 5, 300 damaged lines in all)");
  // With a single damaged line the message gives its number and leaves out the count.
  EXPECT_EQ(damaged_lines_message(read_text("E> a\nD> NOPE=1\n")), "DEFINITION ERROR \nNOPE\n(line 2)");
  EXPECT_EQ(damaged_lines_message(read_text("E> a\n")), "");
  std::string caret = damaged_lines_message(read_text("D> ^x\n"));
  EXPECT_EQ(caret.find('^'), std::string::npos) << "the line is data, not a hot key";
  std::string two_long = std::string(250, 'a') + "\nls\n" + std::string(250, 'b') + "\n";
  UserMenuDefinition skipped = read_text(two_long);
  // The second long line is the last of the file, so this also covers the report made after the
  // reading loop.
  EXPECT_EQ(skipped.damaged_lines, 2);
  EXPECT_EQ(skipped.first_error_line, 1);
}

TEST(UserMenuFile, TwentyFourEntriesAndA39CharacterTitle) {
  std::string text = "P> " + std::string(50, 't') + "\n";
  // Entries 0 to 25 are two more than the 24 that fit.
  for (int i = 0; i < 26; ++i) {
    text += "E> entry " + std::to_string(i) + "\ncommand " + std::to_string(i) + "\nD> WAIT=1\n";
  }
  UserMenuDefinition menu = read_text(text);
  EXPECT_EQ(menu.title, std::string(39, 't'));
  ASSERT_EQ(menu.entries.size(), 24u);
  EXPECT_EQ(menu.entries[23].command, "command 23");  // the lines of later entries change nothing
  // Only the E> lines of entries 24 and 25 are reported; their commands and WAIT settings are
  // dropped silently.
  ASSERT_EQ(menu.errors.size(), 2u);
  EXPECT_EQ(menu.errors[0], "DEFINITIONFILE ERROR \nE> entry 24");
}

TEST(UserMenuFile, SettingValues) {
  // Covers no digits at all (0), digits followed by other text (the digits count) and clamping on
  // both sides, where the negative end is -2147483647.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"5", 5},
               {"  12", 12},
               {"-3", -3},
               {"+4", 4},
               {"", 0},
               {"x", 0},
               {"7x", 7},
               {"99999999999999999999", 2147483647},
               {"-99999999999999999999", -2147483647}};
  for (const auto& c : cases) {
    EXPECT_EQ(setting_value(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace setup
