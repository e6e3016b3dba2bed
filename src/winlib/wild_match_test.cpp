// Tests of the wildcard matcher and file masks.
#include "winlib/wild_match.h"

#include <gtest/gtest.h>

#include <string>

namespace winlib {
namespace {

struct MatchCase {
  const char* pattern;
  const char* text;
  int leading_period;
  int expected;
};

constexpr MatchCase kCases[] = {
    {"*", "readme", 1, 1},
    {"*", "..", 1, 0},
    {"*.*", "..", 1, 0},
    {"?", ".", 1, 0},
    {".*", ".profile", 1, 1},
    {"*.txt", ".txt", 1, 0},
    {"*.txt", ".txt", 0, 1},
    {"*", ".x", 0, 1},
    {"a*.c", "a.b.c", 1, 1},
    {"?", "", 0, 0},
    {"ab?", "ab", 0, 0},
    {"ab?", "abc", 0, 1},
    {"*?", "", 0, 0},
    {"*??", "ab", 0, 1},
    {"*?*?*", "a", 0, 0},
    {"[A-C]*.TXT", "BOOK.TXT", 0, 1},
    {"[!A-C]*.TXT", "BOOK.TXT", 0, 0},
    {"[!A-C]*.TXT", "DISK.TXT", 0, 1},
    {"[abc]", "b", 0, 1},
    {"[abc]", "d", 0, 0},
    {"[]", "a", 0, 0},
    {"[a-]", "-", 0, 1},
    {"[\\]", "\\", 0, 1},
    {"[.]*", "..", 1, 1},
    {"*[xy]", "abcy", 0, 1},
    {"[abc", "a", 0, 0},
    {"*[abc", "xxa", 0, 0},
    {"\\*", "\\*", 0, 1},
    {"\\*", "*", 0, 0},
    {"\\*", "\\x", 0, 0},
    {"a\\", "a\\", 0, 1},
    {"*.c", "x.C", 0, 0},
    {"?.c", "\xC3\xA9.c", 0, 1},
    {"[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", 0, 1},
    {"*\xC3*\xA9", "x\xC3\xA9", 0, 0},
    {"*\xC3", "x\xC3", 0, 1},
    {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaab", 0, 1},
};

TEST(WildMatch, Cases) {
  for (const MatchCase& c : kCases) {
    EXPECT_EQ(wild_match(c.pattern, c.text, c.leading_period), c.expected)
        << '"' << c.pattern << "\" against \"" << c.text << "\" leading_period " << c.leading_period;
  }
}

TEST(WildMatch, MasksOfFileNames) {
  EXPECT_EQ(mask_match("*.*", "makefile"), 1);
  EXPECT_EQ(mask_match("*.*", "a.b"), 1);
  EXPECT_EQ(mask_match("*.*", ".."), 0);
  EXPECT_EQ(mask_match("*.*", "."), 0);
  EXPECT_EQ(mask_match("*.c", "main.c"), 1);
  EXPECT_EQ(mask_match("*.c", "main.cpp"), 0);
  EXPECT_EQ(mask_match("\\*.c", "x.c"), 0);
  EXPECT_EQ(mask_match("*.*", ".env"), 0);
}

// In a list a leading period is part of the name: "*" and "*.*" take .env, "*.c" takes .x.c;
// "." and ".." are never taken.
TEST(WildMatch, ListMasksTakeNamesThatBeginWithAPeriod) {
  struct Case {
    const char* mask;
    const char* name;
    int expected;
  };
  const Case cases[] = {{"*.*", ".env", 1},  {"*", ".git", 1}, {"*.c", ".x.c", 1}, {"*.c", ".env", 0},
                        {"?git", ".git", 1}, {"*.*", ".", 0},  {"*", "..", 0},     {"*.*", "a.b", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(list_mask_match(c.mask, c.name), c.expected) << c.mask << " " << c.name;
  }
}

// A pattern of many stars against a long text that almost matches: plain backtracking would take
// exponential time here; the test finishes at once or hangs.
TEST(WildMatch, ManyStarsStayBounded) {
  const std::string text(100000, 'a');
  EXPECT_EQ(wild_match("*a*a*a*a*a*a*a*a*a*a*a*a*b", text.c_str(), 0), 0);
  EXPECT_EQ(wild_match("*a*a*a*a*a*a*a*a*a*a*a*a*?", text.c_str(), 0), 1);
}

}  // namespace
}  // namespace winlib
