// Message boxes as a user sees them: whole frames, nothing of the screen behind them inside, and
// error messages that say why.
#include <gtest/gtest.h>

#include "harness.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }
  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }
  static std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
      out += text;
    }
    return out;
  }
  Harness h;
};

// The box after a recursive delete has its whole frame, the sides included.
TEST_F(Boxes, AMessageBoxDrawsItsWholeFrame) {
  h.folder("C:\\X\\A\\B");
  h.file("C:\\X\\1");
  h.file("C:\\X\\A\\2");
  h.file("C:\\X\\A\\B\\3");
  h.run({{{'d', 'y', 'y', 'y'}, [&] {
            EXPECT_EQ(h.text(21, 15, 38), "█" + repeat("▀", 36) + "█") << h.screen();
            EXPECT_EQ(h.text(21, 16, 38), "█3 Files and 3 Directories deleted ! █");
            EXPECT_EQ(h.text(21, 17, 38), "█Press any key !" + std::string(21, ' ') + "█");
            EXPECT_EQ(h.text(21, 18, 38), "█" + repeat("▄", 36) + "█");
          }}});
}

// A message with a line wider than the screen: the box takes the screen's width, the line wraps inside
// it, and the prompt gets a row of its own; no cell of the list behind is left inside.
TEST_F(Boxes, AWideMessageWrapsInsideItsBoxAboveThePrompt) {
  h.file("C:\\NOTE.TXT");
  h.run({{keys({{KC_ALT_T, 'e'}, text_keys(std::string(70, 'n')), {KC_ENTER}}), [&] {
            EXPECT_EQ(h.row(15), "█" + repeat("▀", 78) + "█") << h.screen();
            EXPECT_EQ(h.row(16), "█Command '" + std::string(69, 'n') + "█");
            EXPECT_EQ(h.row(17), "█n' not executable," + std::string(60, ' ') + "█");
            EXPECT_EQ(h.row(18), "█Please check the syntax !" + std::string(53, ' ') + "█");
            EXPECT_EQ(h.row(19), "█Press any key !" + std::string(63, ' ') + "█");
            EXPECT_EQ(h.row(20), "█" + repeat("▄", 78) + "█");
          }}});
}

}  // namespace
}  // namespace scenario
