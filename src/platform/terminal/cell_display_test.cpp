// Tests of the cell values of texts: wide characters, combining marks, cuts and widths.
#include "platform/terminal/cell_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"

namespace platform {
namespace {

std::string shown(const std::u32string& cells) {
  std::vector<Cell> row;
  for (char32_t ch : cells) {
    row.push_back(Cell{ch, 0x07});
  }
  std::string out;
  append_cells_display(out, row.data(), static_cast<int>(row.size()));
  return out;
}

TEST(CellDisplay, ShowsSingleCharactersInTheirDisplayForm) {
  EXPECT_EQ(display_char(0), U' ');                         // the darkened screen
  EXPECT_EQ(display_char(0x11), cp437_to_unicode(0x11));    // control codes as PC glyphs
  EXPECT_EQ(display_char(kRawByteBase + 0xDB), U'\u2588');  // an undecodable byte as its PC glyph
  EXPECT_EQ(display_char(U'\u2554'), U'\u2554');
  EXPECT_EQ(display_char(U'\u4E2D'), U'\u4E2D');      // wide: shown with its tail cell
  EXPECT_EQ(display_char(U'\u0301'), kWidthStandIn);  // a combining mark with no cell before it
  EXPECT_EQ(display_char(U'\u200B'), kWidthStandIn);  // zero-width space
  EXPECT_EQ(display_char(U'\u0378'), kWidthStandIn);  // unassigned
}

TEST(CellDisplay, TextsBecomeCellsByTheirWidth) {
  struct Case {
    std::string text;
    int width;
    std::string display;  // what a terminal is sent for all the cells
    std::size_t cells;
  };
  const std::vector<Case> cases = {
      {"abc", 3, "abc", 3},
      {"\u4E2D\u6587", 4, "\u4E2D\u6587", 4},  // CJK: two cells each
      {"\U0001F600x", 3, "\U0001F600x", 3},    // emoji
      {"e\u0301x", 2, "e\u0301x", 2},          // a combining mark joins the e
      {"\u4E2D\u0301", 2, "\u4E2D\u0301", 2},  // ... or the wide character before it
      {"\u0301a", 2, "?a", 2},                 // a mark with nothing before it
      {"a\u200Bb", 3, "a?b", 3},               // zero-width: a visible stand-in
      {"a\x01", 2, "a\u263A", 2},              // control code: its PC glyph
  };
  for (const Case& c : cases) {
    std::u32string cells = text_to_cells(c.text);
    EXPECT_EQ(cells.size(), c.cells) << c.text;
    EXPECT_EQ(text_width(c.text), c.width) << c.text;
    EXPECT_EQ(text_width(utf8_to_u32(c.text)), c.width) << c.text;
    EXPECT_EQ(shown(cells), c.display) << c.text;
  }
}

TEST(CellDisplay, ACutThroughAWideCharacterLeavesAFiller) {
  std::u32string cells = text_to_cells("a\u4E2D\u6587");
  cut_cells(cells, 2);
  EXPECT_EQ(shown(cells), "a ");
  cells = text_to_cells("a\u4E2D\u6587");
  cut_cells(cells, 3);
  EXPECT_EQ(shown(cells), "a\u4E2D");
  // A half without its other half, as a field written over part of one leaves it, shows a filler.
  EXPECT_EQ(shown(std::u32string{kWideTail, U'x', U'\u4E2D'}), " x ");
}

TEST(CellDisplay, CountsCharactersThatFitInCells) {
  std::u32string text = U"ab\u4E2D\u6587e\u0301";
  EXPECT_EQ(chars_in_cells(text, 0, 3), 2U);  // the wide character does not fit in the third cell
  EXPECT_EQ(chars_in_cells(text, 0, 4), 3U);
  EXPECT_EQ(chars_in_cells(text, 2, 5), 4U);  // the mark comes with its e
  EXPECT_EQ(chars_in_cells(text, 9, 5), 0U);
}

TEST(CellDisplay, ScreenDumpKeepsTheCharacters) {
  std::string out;
  for (char32_t cell : text_to_cells("\u4E2De\u0301")) {
    append_cell_chars(out, cell);
  }
  EXPECT_EQ(out, "\u4E2De\u0301");
}

}  // namespace
}  // namespace platform
