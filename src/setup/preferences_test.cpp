// Tests of the preferences file: its lines, the lookup by extension, and damaged input.
#include "setup/preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/test_folder.h"
#include "setup/setup_block.h"

namespace setup {
namespace {

// Only a dot in the last path component counts: in "C:\.config\mv2\mv2" the one dot belongs to a
// directory, so ".pre" is appended. An empty path stays empty instead of becoming ".pre".
TEST(Preferences, PathReplacesTheLastExtensionOfTheFileName) {
  EXPECT_EQ(preferences_path("C:\\MV\\MV2.SET"), "C:\\MV\\MV2.pre");
  EXPECT_EQ(preferences_path("C:\\.config\\mv2\\mv2"), "C:\\.config\\mv2\\mv2.pre");
  EXPECT_EQ(preferences_path(""), "");
}

TEST(Preferences, LinesAreTakenApartByColumns) {
  struct Case {
    const char* line;
    bool entry;
    const char* extension;
    const char* command;
  };
  // The extension comes back in lower case while the command keeps its case. An extension without
  // a command is still an entry, with a single blank as its command.
  const Case cases[] = {
      {"TXT EDIT.EXE", true, "txt", "EDIT.EXE"},
      {"  \tC   cc -c %  ", true, "c", "cc -c %"},
      {"A   RUNA", true, "a", "RUNA"},
      {"TXT", true, "txt", " "},
      {"TXT   \t ", true, "txt", " "},
      {"# TXT X", false, "", ""},
      {"   ", false, "", ""},
      {"", false, "", ""},
      {"tar\ttar tvf", true, "tar", "tar tvf"},
  };
  for (const Case& c : cases) {
    PreferenceEntry entry;
    ASSERT_EQ(parse_preference_line(c.line, entry), c.entry) << c.line;
    if (c.entry) {
      EXPECT_EQ(entry.extension, c.extension) << c.line;
      EXPECT_EQ(entry.command, c.command) << c.line;
    }
  }
}

// Unlike preferences_path, which looks for the last dot, this takes everything after the first:
// "archive.tar.gz" gives "tar.gz". The case is kept here; ignoring it is left to the lookup.
TEST(Preferences, ExtensionStartsAfterTheFirstDotButNotALeadingOne) {
  std::string extension;
  EXPECT_TRUE(preference_extension("archive.tar.gz", extension));
  EXPECT_EQ(extension, "tar.gz");
  EXPECT_TRUE(preference_extension(".config.txt", extension));
  EXPECT_EQ(extension, "txt");
  EXPECT_TRUE(preference_extension("C:\\A.B\\NOTE.TXT", extension));
  EXPECT_EQ(extension, "TXT");
  EXPECT_FALSE(preference_extension(".bashrc", extension));
  EXPECT_FALSE(preference_extension("makefile", extension));
  EXPECT_FALSE(preference_extension("C:\\A.B\\MAKEFILE", extension));
}

class PreferenceLookup : public testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the text is on disk before find
  // runs. Binary mode keeps CR and zero bytes as given.
  void write(const std::string& text) { std::ofstream(folder_.host("mv2.pre"), std::ios::binary) << text; }
  int find(const std::string& name, std::string& command) {
    return find_preference_in("C:\\mv2.pre", name, command);
  }
  platform::testing::TestFolder folder_;
};

TEST_F(PreferenceLookup, MatchesThreeCharactersCaseBlind) {
  write("# TXT X\nTXT EDIT.EXE\nA   RUNA\nTAR tar tvf\r\nDOC\n");
  struct Case {
    const char* name;
    int result;
    const char* command;
  };
  // 1 is a match, 0 an extension without an entry, -1 a name without an extension. "tar.gz"
  // matches TAR by its first three characters, but "abc" does not match the shorter "A".
  const Case cases[] = {
      {"note.txt", 1, "EDIT.EXE"}, {"NOTE.txt", 1, "EDIT.EXE"},
      {"note.TXT", 1, "EDIT.EXE"}, {"file.a", 1, "RUNA"},
      {"file.abc", 0, ""},         {"archive.tar.gz", 1, "tar tvf"},
      {"x.doc", 1, " "},           {"x.zip", 0, ""},
      {"makefile", -1, ""},        {".bashrc", -1, ""},
  };
  for (const Case& c : cases) {
    std::string command;
    EXPECT_EQ(find(c.name, command), c.result) << c.name;
    EXPECT_EQ(command, c.command) << c.name;
  }
}

TEST_F(PreferenceLookup, LongLinesAreSkippedWholeAndEveryEntryIsRead) {
  std::string text = "TXT " + std::string(300, 'x') + " TXT wrong\n";
  text += "TXT " + std::string(195, 'y') + "\r cut here\n";  // a CR at the limit does not end the line
  // The explicit length is needed because a plain literal would end at its zero byte: 8 + 1 + 5 +
  // 1 = 15.
  text += std::string("TXT zero\0 byte\n", 15);
  for (int i = 0; i < 60; ++i) {
    text += "E" + std::to_string(10 + i) + " cmd" + std::to_string(i) + "\n";
  }
  // The right entry stands last, so finding it shows that the three earlier TXT lines were all
  // passed over.
  text += "TXT right\n";
  write(text);
  std::string command;
  EXPECT_EQ(find("a.txt", command), 1);
  EXPECT_EQ(command, "right");
  EXPECT_EQ(find("a.e69", command), 1);
  EXPECT_EQ(command, "cmd59");
}

TEST_F(PreferenceLookup, MissingFileOrBinaryInputIsSafe) {
  std::string command;
  // This must run before write, while the folder holds no preferences file.
  EXPECT_EQ(find("a.txt", command), -1);
  write(std::string("\0\0\0\xff\n\r\r\n\x01TXT\n", 12) + std::string(100000, 'z'));
  EXPECT_EQ(find("a.txt", command), 0);
}

}  // namespace
}  // namespace setup
