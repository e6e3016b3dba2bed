// The shown form of lines: tabs, trailing blanks, characters and columns.
#include "editor/line_text.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Checks the shown form against a table of raw bytes, then the conversions between bytes and
// columns, with tabs, two-byte characters, an invalid byte and positions past the end.
TEST(LineText, ShownFormAndColumns) {
  struct Case {
    std::string bytes;
    std::string shown;
    int characters;
  };
  const Case cases[] = {
      {"plain", "plain", 5},
      {"trail   ", "trail", 5},
      {"a\tb", "a       b", 9},
      {"\t\t", "", 0},
      {"é\tx", "é       x", 9},
      {std::string("a\xff\tb"), std::string("a\xff      b"), 9},  // a stray byte is one column
      {std::string("a\0b", 3), std::string("a\0b", 3), 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_text(c.bytes), c.shown) << c.bytes;
    // Counts the expected shown text, not the raw bytes, where a tab would count as one: a, 7
    // blanks and b make 9.
    EXPECT_EQ(char_count(c.shown), c.characters) << c.bytes;
  }
}

TEST(LineText, ColumnsOfBytesAndSlices) {
  EXPECT_EQ(column_of_byte("a\tbc", 2), 8);
  EXPECT_EQ(column_of_byte("äbc", 2), 1);
  EXPECT_EQ(byte_of_column("äbc", 1), 2u);
  EXPECT_EQ(byte_of_column("abc", 9), 3u);
  // The tab fills columns 1 to 7, so b stands at column 8.
  EXPECT_EQ(shown_slice("a\tbcdef", 8, 3), "bcd");
  EXPECT_EQ(shown_slice("äöüx", 1, 2), "öü");
  EXPECT_EQ(shown_slice("abc", 5, 10), "");
  EXPECT_EQ(without_trailing_blanks("  "), "");
}

}  // namespace
}  // namespace editor
