// What the file lists show: figures written whole in their fields (a wider figure never leaves digits
// behind, a number too wide for its field is shortened with a unit), and names that begin with a dot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness.h"
#include "platform/files/test_small_disk.h"
#include "setup/setup_block.h"

namespace scenario {
namespace {

using namespace platform;
constexpr KeyCode kShiftF3 = KC_SHIFT_F1 + 2;
constexpr KeyCode kCtrlD = KC_CTRL_A + 3;

class ListDisplay : public ::testing::Test {
 protected:
  void SetUp() override { setup::setup_block = {}; }

  // A 5,000,000,000-byte file (sparse) beside a folder holding an 8-byte one.
  void big_and_small() {
    h.file("C:\\BIG\\huge.img");
    std::filesystem::resize_file(h.host("C:\\BIG\\huge.img"), 5'000'000'000);
    h.stamp("C:\\BIG\\huge.img", 2024, 5, 6, 7, 8);
    h.file("C:\\SMALL\\a", "12345678");
    h.start_in("C:\\BIG");
  }
  void write_setup(std::uint16_t display_mode, std::uint16_t user_level) {
    setup::SetupBlock block{};
    block.display_mode = display_mode;
    block.user_level = user_level;
    std::ofstream(h.setup_file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(&block), sizeof block);
  }

  Harness h;
};

// Two lists: the figures in the list window's last rows, each field 19 cells up to the next one.
TEST_F(ListDisplay, FiguresInAListWindowAreWrittenWhole) {
  big_and_small();
  platform::testing::SmallDisk disk(h.root() + "/d", 1024);
  std::vector<Step> steps = {
      {{KC_DOWN},
       [&] {
         EXPECT_EQ(h.text(2, 19, 38), "TOTAL :         2  TSIZE :      4.7G  ") << h.screen();
         EXPECT_EQ(h.text(2, 21, 19), "F-SIZE:      4.7G  ");
       }},
      {keys({{'g'}, text_keys("C:\\SMALL"), {KC_ENTER}}),
       [&] {
         EXPECT_EQ(h.text(2, 19, 38), "TOTAL :         2  TSIZE :         8  ") << h.screen();
         EXPECT_EQ(h.text(2, 21, 19), "F-SIZE:         0  ");
       }},
      {{KC_DOWN}, [&] { EXPECT_EQ(h.text(2, 21, 19), "F-SIZE:         8  "); }},
  };
  if (disk.mounted()) {  // from the host's large disk to a 1 MiB one: no digit of the first stays
    steps.push_back({{kCtrlD}, [&] { EXPECT_EQ(h.text(21, 21, 19), "FREE  :   1048576  ") << h.screen(); }});
  }
  h.run(steps);
  if (!disk.mounted()) {
    GTEST_SKIP() << "free space of a small disk not shown: " << disk.reason();
  }
}

// One list: the figures panel, and the full view's size column, which keeps the date in its place.
TEST_F(ListDisplay, FiguresPanelAndFullViewShortenWideSizes) {
  big_and_small();
  h.run({{{kShiftF3, KC_DOWN},
          [&] {
            EXPECT_EQ(h.text(67, 8, 13), "      4.7G   ") << h.screen();  // total size
            EXPECT_EQ(h.text(67, 17, 13), "      4.7G   ");               // the cursor's size
          }},
         {{KC_SPACE},
          [&] {
            EXPECT_EQ(trim(h.text(2, 5, 62)),
                      "huge     img" + std::string(18, ' ') + "4.7G  06.05.24  07:08  ...A")
                << h.screen();
          }},
         {{KC_SPACE}, [&] { EXPECT_EQ(h.text(55, 5, 8), "    4.7G"); }},
         {keys({{'g'}, text_keys("C:\\SMALL"), {KC_ENTER}}),
          [&] { EXPECT_EQ(h.text(67, 8, 13), "         8   ") << h.screen(); }}});
}

// At the Advanced level every entry is listed; a leading dot belongs to the name in every view and in
// the order by extension.
TEST_F(ListDisplay, DotNamesAtTheAdvancedLevelInEveryViewAndSortedByTheirRealExtension) {
  write_setup(setup::DISPLAY_SINGLE, setup::LEVEL_ADVANCED);
  h.folder("C:\\P\\.git");
  h.file("C:\\P\\.env", "abc");
  h.file("C:\\P\\.x.c");
  h.file("C:\\P\\a.txt");
  h.file("C:\\P\\b.c");
  h.start_in("C:\\P");
  auto names = [&](int width) {
    std::vector<std::string> shown;
    for (int row = 4; row <= 9; ++row) {
      shown.push_back(trim(h.text(2, row, width)));
    }
    return shown;
  };
  const std::vector<std::string> brief = {"..", ".git", ".env", ".x       c", "a        txt", "b        c"};
  h.run({{{},
          [&] {
            EXPECT_EQ(names(12), brief) << h.screen();
            EXPECT_EQ(h.text(67, 5, 10), "         6");
          }},
         {{KC_SPACE}, [&] { EXPECT_EQ(names(12), brief) << h.screen(); }},  // full view
         {{KC_SPACE}, [&] { EXPECT_EQ(names(12), brief) << h.screen(); }},  // size view
         {{KC_SPACE, KC_ALT_T, 'o', 'e'}, [&] {
            EXPECT_EQ(names(12), (std::vector<std::string>{"..", ".git", ".x       c", "b        c",
                                                           "a        txt", ".env"}))
                << h.screen();
          }}});
}

}  // namespace
}  // namespace scenario
