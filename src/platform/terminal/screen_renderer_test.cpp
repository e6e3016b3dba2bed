/*
 * Checks the bytes the renderer produces, mostly by comparing whole output strings. Each test
 * fills a cell buffer, passes part of it to show() or repaint(), and inspects what was appended to
 * `out`. The renderer remembers earlier calls, so tests first bring it to a known state and clear
 * `out`, leaving only the effect of the last step to compare. Cell indexes are row * columns +
 * column from zero, while the expected cursor moves count from one.
 */
#include "platform/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/terminal/cell_display.h"

namespace platform {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  // A blank in 0x07 matches what a new renderer draws at its first repaint, so showing the
  // untouched buffer gives no output.
  RendererTest() { cells.fill(Cell{U' ', 0x07}); }

  // The repaint makes the terminal's content known, and clearing `out` last drops those bytes.
  // With the cursor hidden, the exact strings expected below have no cursor placement after the
  // cells.
  ScreenRenderer start(TerminalCaps caps = TerminalCaps::ansi()) {
    ScreenRenderer renderer(std::move(caps));
    renderer.set_terminal_size(25, 80);
    renderer.set_cursor_shape(CursorShape::hidden, out);
    renderer.repaint(out);
    out.clear();
    return renderer;
  }

  std::array<Cell, kVideoCells> cells{};
  std::string out;
};

TEST_F(RendererTest, WritesOnlyWhatChanged) {
  ScreenRenderer renderer = start();
  renderer.show(cells.data(), 0, 25 * 80, out);
  EXPECT_EQ(out, "") << "an unchanged screen costs nothing";
  cells[5 * 80 + 10] = Cell{U'\u2554', 0x1E};
  renderer.show(cells.data(), 0, 25 * 80, out);
  // Row 5, column 10 becomes 6;11. In 0x1E the foreground 14 turns into 11 once bits 0 and 2 are
  // swapped, giving 93, and background 1 turns into 4, giving 44. That makes 20 bytes in all.
  EXPECT_EQ(out, "\x1b[6;11H\x1b[93m\x1b[44m\u2554");
  EXPECT_LT(out.size(), 32U);
}

TEST_F(RendererTest, OneCellChangeStaysSmallWithTheCursorShownAtEverySize) {
  std::optional<TerminalCaps> caps = TerminalCaps::load("xterm-256color");
  if (!caps) {
    GTEST_SKIP() << "no terminfo entry for xterm-256color";
  }
  for (auto [rows, columns] : {std::pair{25, 80}, std::pair{50, 160}, std::pair{80, 250}}) {
    ScreenRenderer renderer(*caps);
    renderer.set_terminal_size(rows, columns);
    renderer.set_screen_size(rows, columns);
    renderer.repaint(cells.data(), out);
    renderer.set_cursor_shape(CursorShape::normal, out);
    // The visible cursor rests in the last cell, far from the change in the middle, so the limit
    // has to leave room for cursor moves too.
    renderer.set_cursor(rows - 1, columns - 1, out);
    out.clear();
    int at = (rows / 2) * columns + columns / 2;
    cells[static_cast<std::size_t>(at)] = Cell{U'\u2550', 0x4F};
    renderer.show(cells.data(), at, 1, out);
    EXPECT_LT(out.size(), 32U) << columns << " x " << rows << ": " << out;
    // The buffer is shared by all three rounds; the next size must start from blanks again.
    cells[static_cast<std::size_t>(at)] = Cell{U' ', 0x07};
  }
}

TEST_F(RendererTest, ScreenOfAnySizeInATerminalAsLargeOrLarger) {
  ScreenRenderer renderer(TerminalCaps::ansi());
  renderer.set_terminal_size(50, 160);
  renderer.set_screen_size(50, 160);
  cells[48 * 160 + 159] = Cell{U'z', 0x07};
  renderer.repaint(cells.data(), out);
  EXPECT_NE(out.find('z'), std::string::npos) << "the last column of a 160 x 50 screen";
  out.clear();
  // 100 x 40 is too small for the 160 x 50 screen but still above the 80 x 25 minimum, so show()
  // stays silent while below_minimum() is false.
  renderer.set_terminal_size(40, 100);  // a smaller terminal: nothing until the screen is laid out anew
  cells[0] = Cell{U'y', 0x07};
  renderer.show(cells.data(), 0, 1, out);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(renderer.below_minimum());
  renderer.set_terminal_size(20, 60);
  EXPECT_TRUE(renderer.below_minimum());
  renderer.repaint(out);
  EXPECT_NE(out.find("mv2 needs a terminal of at least 80 x 25 (this one is"), std::string::npos) << out;
  // At 60 columns the message fits up to "60 x", 58 characters; adding " 20)" would make 62, so
  // the break falls there.
  EXPECT_NE(out.find("\x1b[2;1H20)"), std::string::npos) << "the rest on the next row";
  cells[0] = Cell{U' ', 0x07};
  cells[48 * 160 + 159] = Cell{U' ', 0x07};
}

TEST_F(RendererTest, MapsPcColoursToAnsi) {
  struct Case {
    std::uint8_t attr;
    int colours;
    std::string expected;
  };
  // The low four bits are the foreground, the high four the background. 0x9E has 14 and 9, which
  // become 11 and 12: 93 and 104 with sixteen colours. With eight, both lose 8, and bold stands in
  // for the bright foreground only.
  const std::vector<Case> cases = {
      {0x14, 16, "\x1b[31m\x1b[44m"},        // red on blue: the PC swaps bits 0 and 2
      {0x9E, 16, "\x1b[93m\x1b[104m"},       // bright colours
      {0x9E, 8, "\x1b[1m\x1b[33m\x1b[44m"},  // eight colours: bold, and the dark background
  };
  for (const Case& c : cases) {
    TerminalCaps caps = TerminalCaps::ansi();
    caps.colours = c.colours;
    caps.sgr0 = "\x1b[m";
    ScreenRenderer renderer = start(caps);
    // Drawing this cell first leaves the terminal writing in 0x07 with its cursor at column 1, so
    // the next output needs no move, just the colour change and the character.
    cells[0] = Cell{U'a', 0x07};
    renderer.show(cells.data(), 0, 1, out);
    out.clear();
    cells[1] = Cell{U'b', c.attr};
    renderer.show(cells.data(), 1, 1, out);
    EXPECT_EQ(out, c.expected + "b") << int{c.attr} << " with " << c.colours;
  }
}

TEST_F(RendererTest, SmallTerminalShowsOnlyTheSizeNeeded) {
  ScreenRenderer renderer = start();
  renderer.set_terminal_size(20, 70);
  renderer.repaint(out);
  EXPECT_NE(out.find("mv2 needs a terminal of at least 80 x 25"), std::string::npos);
  out.clear();
  cells[0] = Cell{U'z', 0x07};
  renderer.show(cells.data(), 0, 1, out);
  EXPECT_EQ(out, "") << "nothing is drawn while the terminal is too small";
  renderer.set_terminal_size(25, 80);
  renderer.repaint(out);
  // This repaint is given no buffer, so the 'z' comes from the copy the renderer kept while it was
  // drawing nothing.
  EXPECT_NE(out.find('z'), std::string::npos) << "the screen comes back when the terminal grows";
}

TEST_F(RendererTest, WideCharacterIsWrittenOnceForItsTwoCells) {
  ScreenRenderer renderer = start();
  int at = 2 * 80 + 10;
  cells[at] = Cell{U'\u4E2D', 0x07};
  cells[at + 1] = Cell{kWideTail, 0x07};
  cells[at + 2] = Cell{U'x', 0x07};
  renderer.show(cells.data(), 0, 25 * 80, out);
  EXPECT_EQ(out, "\x1b[3;11H\u4E2Dx") << "the terminal's cursor moves two columns, no move is sent";
  out.clear();
  // The tail must count as shown although no bytes were sent for it, or this second pass would
  // write it again.
  renderer.show(cells.data(), 0, 25 * 80, out);
  EXPECT_EQ(out, "");
}

TEST_F(RendererTest, WritingOverHalfAWideCharacterRedrawsTheOtherHalf) {
  ScreenRenderer renderer = start();
  int at = 2 * 80 + 10;
  cells[at] = Cell{U'\u4E2D', 0x07};
  cells[at + 1] = Cell{kWideTail, 0x07};
  renderer.show(cells.data(), at, 2, out);
  out.clear();
  cells[at + 1] = Cell{U'y', 0x07};  // only the tail is shown again
  renderer.show(cells.data(), at + 1, 1, out);
  // The output starts at column 11, one to the left of the only cell passed in, because the
  // orphaned lead must be replaced as well.
  EXPECT_EQ(out, "\x1b[3;11H y") << "the lead without its tail becomes a filler";
  out.clear();
  cells[at] = Cell{U'\u6587', 0x07};
  cells[at + 1] = Cell{kWideTail, 0x07};
  renderer.show(cells.data(), at, 2, out);
  out.clear();
  cells[at] = Cell{U'z', 0x07};  // a narrow character over the lead: the terminal blanks the tail
  renderer.show(cells.data(), at, 1, out);
  // One cell is passed but two are written: the blank covers the column where the buffer still
  // holds a tail.
  EXPECT_EQ(out, "\x1b[3;11Hz ");
}

}  // namespace
}  // namespace platform
