// Tests of the small text routines.
#include "winlib/text_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace winlib {
namespace {

// Checks the text routines by their return values and by the text they leave or hand back.
// Insertion and deletion change the buffer in place, so each expectation there starts from the
// text the previous one left and the order of the lines matters. The table-driven tests give each
// case a fresh writable copy instead, because cutting also works in place.
TEST(TextUtils, DeleteAndInsertWholeCharacters) {
  char text[32] = "a\xC3\xA9z";  // "aéz"
  EXPECT_EQ(text_delete_char(text + 1), 1);
  EXPECT_STREQ(text, "az");
  // The text is "az" by now, so text + 2 is its terminating zero.
  EXPECT_EQ(text_delete_char(text + 2), 0);
  EXPECT_EQ(text_insert_char(text + 1, U'\u00E9'), 1);
  EXPECT_STREQ(text, "a\xC3\xA9z");
  // Offset 4 is the end of the text (one byte, two bytes, one byte), so this insertion appends.
  EXPECT_EQ(text_insert_char(text + 4, U'!'), 1);
  EXPECT_STREQ(text, "a\xC3\xA9z!");
  EXPECT_EQ(text_insert_char(text, 0), 0);
  // A surrogate value, which UTF-8 cannot encode.
  EXPECT_EQ(text_insert_char(text, 0xD800), 0);

  // A byte that is not valid UTF-8 is a character of its own.
  char raw[8] = "\xE9x";
  EXPECT_EQ(text_delete_char(raw), 1);
  EXPECT_STREQ(raw, "x");
}

TEST(TextUtils, InsertRefusesARestOver1999Characters) {
  std::string text(1999, 'x');
  text.resize(2100, '\0');
  // The rest is exactly 1999 characters and still accepted; it then grows to 2000, so the next
  // call must refuse and leave the text alone.
  EXPECT_EQ(text_insert_char(text.data(), U'a'), 1);
  EXPECT_EQ(text_insert_char(text.data(), U'b'), 0);
  EXPECT_EQ(std::string(text.c_str()), "a" + std::string(1999, 'x'));
}

TEST(TextUtils, ShortenKeepsTheTailInCharacters) {
  const std::string path = "C:\\PROJECTS\\MORVANE\\SOURCES\\WINLIB\\X.CPP";
  ASSERT_EQ(path.size(), 40U);
  // Of 20 cells ".." takes 2, leaving 18 for the tail: 40 - 18 = 22.
  EXPECT_EQ(std::string(text_shorten(path.c_str(), 20)), ".." + path.substr(22));
  // Compares pointers: a text that fits comes back itself, not as a copy.
  EXPECT_EQ(text_shorten(path.c_str(), 40), path.c_str());

  // Never cut inside a character: four "é" (two bytes each) shortened to three characters.
  EXPECT_STREQ(text_shorten("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3), "..\xC3\xA9");
  EXPECT_STREQ(text_shorten("abc", 1), ".");
  EXPECT_STREQ(text_shorten("abc", 0), "");
  EXPECT_EQ(text_char_count(text_shorten(std::string(500, 'y').c_str(), 400)), 299U);

  // Widths are cells: wide characters take two, and a tail never starts with a lone combining mark.
  EXPECT_STREQ(text_shorten("\u4E2D\u6587", 4), "\u4E2D\u6587");
  EXPECT_STREQ(text_shorten("a\u4E2D\u6587\u5B57", 5), "..\u5B57");  // the next one would need 6 cells
  EXPECT_STREQ(text_shorten("a\u4E2D\u6587\u5B57", 6), "..\u6587\u5B57");
  EXPECT_STREQ(text_shorten("a\u4E2D\u6587\u5B57", 7), "a\u4E2D\u6587\u5B57");
  // The mark adds no cell to its "e", so both and "f" fit in the 2 cells after "..".
  EXPECT_STREQ(text_shorten("abcde\u0301f", 4), "..e\u0301f");
  EXPECT_STREQ(text_shorten("abcd\u4E2D\u0301f", 4), "..f");
}

TEST(TextUtils, TrimAndCut) {
  char text[] = "ab cd  ";
  text_rtrim(text);
  EXPECT_STREQ(text, "ab cd");

  struct Case {
    const char* text;
    int n;
    int result;
    const char* after;
  };
  // The last case counts characters, not bytes: the space has index 2 but lies at byte 4.
  for (const Case& c : {Case{"ab cd", 2, 1, "ab"}, Case{"abcd", 2, 0, "abcd"}, Case{"ab", 2, 1, "ab"},
                        Case{"ab", 5, 1, "ab"}, Case{"\xC3\xA9\xC3\xA9 x", 2, 1, "\xC3\xA9\xC3\xA9"}}) {
    std::string buffer = c.text;
    EXPECT_EQ(text_cut_space(buffer.data(), c.n), c.result) << c.text;
    EXPECT_STREQ(buffer.c_str(), c.after) << c.text;
  }
  EXPECT_STREQ(skip_blanks(" \t x "), "x ");
}

TEST(TextUtils, ContentLines) {
  struct Case {
    const char* line;
    int result;
  };
  for (const Case& c : {Case{"  # comment", 0}, Case{"#", 0}, Case{"", 0}, Case{"\n", 0}, Case{"   ", 0},
                        Case{"  a", 1}, Case{"key=1 # note\n", 1}, Case{"\nlater", 0}}) {
    std::string line = c.line;
    EXPECT_EQ(is_content_line(line.data()), c.result) << '"' << c.line << '"';
  }
  char line[] = "value\nrest";
  EXPECT_EQ(is_content_line(line), 1);
  EXPECT_STREQ(line, "value");
}

}  // namespace
}  // namespace winlib
