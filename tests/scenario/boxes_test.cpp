// Message boxes as a user sees them: whole frames, nothing of the screen behind them inside, and
// error messages that say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "harness.h"
#include "platform/system/test_identity.h"
#include "recorded_files.h"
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

// Errors say why: the host's reason below the message, and what to do where it is clear. A name of 255
// bytes, the most the host takes, is no error: it is copied.
TEST_F(Boxes, ErrorsSayWhy) {
  const std::string long_name = std::string(251, 'a') + ".txt";  // 255 bytes
  h.file("C:\\" + long_name, "x");
  h.file("C:\\notes 2", "n");
  h.file("C:\\taken", "t");
  h.run({{{'r'},
          [&] {  // the long name is shortened in the rename box, whose field keeps its row
            EXPECT_EQ(h.text(10, 14, 47), "│ Rename File : ..aaaaaaaaaaaaaaaaaaaaaaaa.txt ") << h.screen();
            EXPECT_EQ(h.text(10, 15, 15), "│ New Name    :");
          }},
         {{KC_ESC}, nullptr},
         {{KC_ENTER, KC_ALT_C}, nullptr},
         {keys({text_keys("D:\\"), {KC_ENTER, 'n'}}),
          [&] {
            EXPECT_FALSE(shows("File open error")) << h.screen();
            EXPECT_EQ(read_host_file(h.host("D:\\" + long_name)), "x");
          }},
         // After the copy the cursor stands on the next file.
         {{'r'}, nullptr},
         {keys({text_keys("D:\\notes 2"), {KC_ENTER}}),
          [&] {
            EXPECT_TRUE(shows("Rename Error  notes 2 -> D:\\notes 2 ")) << h.screen();
            EXPECT_TRUE(shows("A rename cannot reach drive D:, use Move (M)")) << h.screen();
          }},
         {{KC_ENTER}, nullptr},
         {{'r'}, nullptr},
         {keys({text_keys("taken"), {KC_ENTER}}), [&] {
            EXPECT_TRUE(shows("Rename Error  notes 2 -> taken ")) << h.screen();
            EXPECT_TRUE(shows("File exists")) << h.screen();
          }}});
}

// Enter on a folder that may not be entered says so; the list stays where it was.
TEST_F(Boxes, AFolderThatCannotBeEnteredSaysWhy) {
  h.folder("C:\\locked");
  std::filesystem::permissions(h.host("C:\\locked"), std::filesystem::perms::none);
  std::string seen;
  auto scenario = [&] {
    h.run({{{KC_ENTER},
            [&] {
              EXPECT_TRUE(shows("Directory locked not opened")) << (seen = h.screen());
              EXPECT_TRUE(shows("Permission denied")) << (seen = h.screen());
            }},
           {{KC_ENTER}, [&] { EXPECT_EQ(trim(h.row(23)), "C:\\*.*") << (seen = h.screen()); }}});
  };
  // The superuser enters every folder: the scenario runs in a child that has given up those rights.
  platform::testing::check_without_superuser(h.root(), scenario, &seen);
}

}  // namespace
}  // namespace scenario
