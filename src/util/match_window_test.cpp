#include "util/match_window.h"

#include <gtest/gtest.h>

namespace util {
namespace {

using namespace std::string_literals;
using Rows = std::vector<std::string>;

TEST(MatchRows, LinesWrapAndLimit) {
  struct Case {
    std::string text;
    int width;
    int max_rows;
    bool binary;
    Rows expected;
  };
  const Case cases[] = {
      {"one\ntwo\r\nthree\rfour", 10, 9, false, {"one", "two", "three", "four"}},
      {"abcdefgh\nij", 3, 9, false, {"abc", "def", "gh", "ij"}},
      {"a\nb\nc\nd", 10, 2, false, {"a", "b"}},
      {"a\nb\0c"s, 10, 9, true, {"a◙b c"}},  // binary: no breaks, pictures for control bytes
      {"x\ty\x01", 10, 9, false, {"x○y☺"}},
      {"\xE4\xF6", 10, 9, false, {"\xE4\xF6"}},  // bytes outside UTF-8 are kept for their own glyphs
      {"a\n\nb", 10, 9, false, {"a", "", "b"}},
      {"ab中文e\u0301", 3, 9, false, {"ab", "中", "文e\u0301"}},  // rows of cells: a wide character moves on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_rows(c.text, c.width, c.max_rows, c.binary), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace util
