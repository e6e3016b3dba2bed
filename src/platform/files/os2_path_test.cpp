#include "platform/files/os2_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::string dir_of(char drive) {
  return drive == 'D' ? "\\WORK\\SUB" : "\\SRC";
}

struct FullPathCase {
  const char* path;
  const char* expected;  // nullptr when refused
  Result result;
};

TEST(MakeFullPath, ResolvesAgainstDriveAndDirectory) {
  const FullPathCase cases[] = {
      {"C:\\SRC\\MAIN.C", "C:\\SRC\\MAIN.C", NO_ERROR},
      {"MAIN.C", "C:\\SRC\\MAIN.C", NO_ERROR},        // relative to the current drive's directory
      {"d:x.txt", "D:\\WORK\\SUB\\x.txt", NO_ERROR},  // drive-relative uses that drive's directory
      {"D:", "D:\\WORK\\SUB", NO_ERROR},
      {"\\", "C:\\", NO_ERROR},
      {"..", "C:\\", NO_ERROR},
      {"..\\..\\..\\ETC", "C:\\ETC", NO_ERROR},  // ".." never leaves the root
      {"C:\\..\\..", "C:\\", NO_ERROR},
      {"C:/a//b/./c/", "C:\\a\\b\\c", NO_ERROR},         // forward slashes, doubled and trailing separators
      {"D:\\A\\.\\B\\..\\*.*", "D:\\A\\*.*", NO_ERROR},  // wildcards pass through
      {"...", "C:\\SRC\\...", NO_ERROR},                 // only "." and ".." are special
      {"1:\\X", nullptr, ERROR_INVALID_DRIVE},
      {"", nullptr, ERROR_INVALID_NAME},
  };
  for (const FullPathCase& c : cases) {
    std::string out;
    EXPECT_EQ(make_full_path(c.path, 'C', dir_of, out), c.result) << c.path;
    EXPECT_EQ(out, c.expected != nullptr ? c.expected : "") << c.path;
  }
  std::string out;
  EXPECT_EQ(make_full_path(std::string_view("A\0B", 3), 'C', dir_of, out), ERROR_INVALID_NAME);
}

TEST(MakeFullPath, RefusesResultsOverTheLimitInsteadOfCutting) {
  std::string out;
  std::string fits = "C:\\" + std::string(MAX_PATH_CHARS - 3, 'x');
  ASSERT_EQ(make_full_path(fits, 'C', dir_of, out), NO_ERROR);
  EXPECT_EQ(out, fits);
  EXPECT_EQ(make_full_path(fits + "y", 'C', dir_of, out), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_TRUE(out.empty());
  // The limit counts characters: as many two-byte letters fit although they take twice the bytes.
  std::string wide = "C:\\";
  for (std::size_t i = 0; i < MAX_PATH_CHARS - 3; ++i) {
    wide += "\xC3\xA4";
  }
  EXPECT_EQ(make_full_path(wide, 'C', dir_of, out), NO_ERROR);
  // A long relative name is judged after joining it to the directory.
  EXPECT_EQ(make_full_path(std::string(MAX_PATH_CHARS - 5, 'x'), 'C', dir_of, out),
            ERROR_FILENAME_EXCED_RANGE);
  // ".." that shortens a long text brings it back under the limit.
  EXPECT_EQ(make_full_path(fits + "y\\..", 'C', dir_of, out), NO_ERROR);
}

TEST(TextChars, CountsUtf8CharactersAndStrayBytesAsOne) {
  EXPECT_EQ(text_chars("abc"), 3U);
  EXPECT_EQ(text_chars("\xC3\xA4\xE2\x82\xAC"), 2U);  // two-byte and three-byte characters
  EXPECT_EQ(text_chars("\xFF\x80x"), 3U);             // bytes outside UTF-8
  EXPECT_EQ(text_chars("\xE2\x82"), 2U);              // a cut sequence
}

TEST(SplitLastComponent, SplitsAtTheLastSeparatorOrDrive) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\SRC\\*.C", "C:\\SRC\\", "*.C"},
      {"C:*.C", "C:", "*.C"},
      {"NAME", "", "NAME"},
      {"a/b\\c", "a/b\\", "c"},
      {"C:\\", "C:\\", ""},
  };
  for (const auto& c : cases) {
    std::string_view folder;
    std::string_view name;
    split_last_component(c.path, folder, name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(LexicalHostPath, FoldsDotsAndJoinsRelativePaths) {
  EXPECT_EQ(lexical_host_path("/a//b/./c/../d/", "/cwd"), "/a/b/d");
  EXPECT_EQ(lexical_host_path("x/y", "/home/ann"), "/home/ann/x/y");
  EXPECT_EQ(lexical_host_path("../../..", "/home/ann"), "/");
  EXPECT_EQ(lexical_host_path("", "/"), "/");
}

TEST(FullPathTail, UsesHostSeparatorsAndHostNames) {
  EXPECT_EQ(full_path_tail_as_host("C:\\SRC\\MAIN.C"), "SRC/MAIN.C");
  EXPECT_EQ(full_path_tail_as_host("C:\\"), "");
  EXPECT_EQ(full_path_tail_as_host("C:\\A`5CB\\C`60"), "A\\B/C`");
}

// The stand-ins: every host name has one OS/2 spelling, and only the two stand-ins are taken back.
TEST(NameStandIn, IsReversibleAndNeverMakesASeparator) {
  struct Case {
    std::string host;
    std::string os2;
  };
  const Case cases[] = {
      {"plain.txt", "plain.txt"},
      {"a\\b", "a`5Cb"},
      {"\\\\", "`5C`5C"},
      {"x`y", "x`y"},
      {"`", "`"},
      {"`5C", "`605C"},
      {"`60", "`6060"},
      {"`5c", "`605c"},
      {"`\\", "``5C"},
      {"\\`60", "`5C`6060"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os2_name_of_host(c.host), c.os2) << c.host;
    EXPECT_EQ(host_name_of_os2(c.os2), c.host) << c.os2;
    EXPECT_EQ(host_name_needs_stand_in(c.host), c.host != c.os2) << c.host;
  }
  // Typed texts: lower-case digits are taken, anything else stays as typed (never a "/" or a zero).
  EXPECT_EQ(host_name_of_os2("a`5cb"), "a\\b");
  EXPECT_EQ(host_name_of_os2("a`2Fb`00`"), "a`2Fb`00`");
  EXPECT_EQ(host_name_of_os2("`5"), "`5");
  // Every name over the characters that matter, up to five of them, comes back from its spelling (so no
  // two names share one).
  const std::string alphabet = "\\`5Cc60x";
  std::vector<std::string> names = {""};
  for (std::size_t length = 1; length <= 5; ++length) {
    std::vector<std::string> longer;
    for (const std::string& name : names) {
      for (char c : alphabet) {
        longer.push_back(name + c);
      }
    }
    for (const std::string& name : longer) {
      std::string os2 = os2_name_of_host(name);
      ASSERT_EQ(os2.find('\\'), std::string::npos) << name;
      ASSERT_EQ(host_name_of_os2(os2), name) << os2;
    }
    names = std::move(longer);
  }
}

}  // namespace
}  // namespace platform
