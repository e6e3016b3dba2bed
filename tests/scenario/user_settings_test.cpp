// The user's settings files as the program meets them: the user menu's output, a damaged user menu,
// a damaged setup file, and colour changes shown at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "setup/setup_block.h"
#include "setup/setup_file.h"
#include "winlib/global_keys.h"

namespace scenario {
namespace {

using namespace platform;

class UserSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    setup::setup_block = {};
    setup::setup_block.display_mode = setup::DISPLAY_TWO_LISTS;
  }
  bool shows(const std::string& text) const { return h.screen().find(text) != std::string::npos; }
  Harness h;
};

// A user-menu command that runs in the program's screen writes into an output window over the lists,
// not into the menu's narrow box.
TEST_F(UserSettings, UserMenuOutputGoesToAnOutputWindow) {
  std::ofstream(h.morvane() + "/mv2.DAT") << "P> Tools\n"
                                             "E> ^Disk usage\n"
                                             "D> WAIT=1\n"
                                             "printf 'first-line\\nsecond-line\\n'\n";
  h.run({{{winlib::KC_ALT_F7, 'd'},
          [&] {
            EXPECT_TRUE(h.row(3).starts_with("┌")) << h.screen();
            EXPECT_NE(h.row(3).find(" Disk usage "), std::string::npos);
            EXPECT_EQ(h.row(4), "│first-line" + std::string(68, ' ') + "│");
            EXPECT_EQ(h.row(5), "│second-line" + std::string(67, ' ') + "│");
            EXPECT_TRUE(shows("Press any key !"));
          }},
         {{KC_ENTER}, [&] {
            EXPECT_FALSE(shows("first-line")) << "the screen comes back: " << h.screen();
            EXPECT_TRUE(shows("│Disk usage │"));
          }}});
}

// Three hundred damaged lines give one message that names the first and the count.
TEST_F(UserSettings, ADamagedUserMenuGivesOneMessage) {
  std::ofstream file(h.morvane() + "/mv2.DAT");
  file << "E> ^Dir\nls\n";
  for (int i = 0; i < 300; ++i) {
    file << "D> damaged " << i << "\n";
  }
  file.close();
  h.run({{{winlib::KC_ALT_F7},
          [&] {
            EXPECT_TRUE(shows("DEFINITIONFILE ERROR")) << h.screen();
            EXPECT_TRUE(shows("D> damaged 0"));
            EXPECT_TRUE(shows("(line 3, 300 damaged lines in all)")) << h.screen();
          }},
         {{KC_ESC}, [&] {
            EXPECT_FALSE(shows("DEFINITIONFILE ERROR")) << "no second message: " << h.screen();
            EXPECT_TRUE(shows("│Dir │")) << h.screen();
          }}});
}

// A colour chosen in Setup > Colors shows at once in every window, also in the runs below a nested one.
TEST_F(UserSettings, ColoursShowAtOnce) {
  constexpr KeyCode kF4 = KC_F1 + 3;
  h.run({{{KC_ALT_T, 'c', KC_ENTER, KC_UP, KC_ENTER},  // Main Window: light grey on blue to brown
          [&] {
            EXPECT_EQ(h.attr(20, 10), 0x16) << h.screen();
            EXPECT_EQ(h.attr(60, 10), 0x16) << "the second list too";
          }},
         {{KC_ALT_T, 'c', KC_ENTER, KC_UP, KC_UP, KC_UP, KC_UP, KC_UP, KC_ENTER},  // blue on blue
          [&] { EXPECT_TRUE(shows("FG : Blue")) << "Enter is refused, the chooser stays: " << h.screen(); }},
         {{KC_ESC, KC_ESC, KC_ESC},
          [&] {
            EXPECT_EQ(h.attr(20, 10), 0x16) << h.screen();
            EXPECT_FALSE(shows("│ Save Setup")) << h.screen();
          }},
         {{KC_ALT_T, 'c', 'b', KC_RIGHT, KC_ENTER},  // Background: blue to green
          [&] { EXPECT_EQ(h.attr(1, 2), 0x27) << h.screen(); }},
         {{kF4, KC_ALT_T, 'c', 'm', KC_UP, KC_ENTER},  // in a nested run: brown to magenta
          [&] { EXPECT_EQ(h.attr(20, 10), 0x15) << h.screen(); }},
         {{KC_ESC}, [&] {
            EXPECT_EQ(h.attr(20, 10), 0x15) << "the run below takes it too: " << h.screen();
            EXPECT_EQ(h.attr(1, 2), 0x27);
          }}});
}

// A damaged setup file (a colour black on black) is refused with one message at start, kept aside
// with every byte, and the program runs with the defaults, which it writes in its place.
TEST_F(UserSettings, ADamagedSetupFileIsRefusedAndKeptAside) {
  std::vector<char> bytes(setup::SETUP_FILE_SIZE, 0);
  for (int i = 10; i < 23; ++i) {
    bytes[static_cast<std::size_t>(i)] = 0x17;  // the first ten colours zero: black on black
  }
  std::ofstream(h.setup_file(), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  h.run({{{},
          [&] {
            EXPECT_TRUE(shows("is damaged:")) << h.screen();
            EXPECT_TRUE(shows("the colour of Message Window has the same foreground and background"));
            EXPECT_TRUE(shows("mv2.SET.damaged"));
          }},
         {{KC_ENTER}, [&] {
            EXPECT_FALSE(shows("is damaged")) << "one message: " << h.screen();
            EXPECT_EQ(h.attr(20, 10), 0x17) << "the default colours";
          }}});
  std::ifstream kept(h.setup_file() + ".damaged", std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(kept), {}), bytes);
  EXPECT_EQ(std::filesystem::file_size(h.setup_file()), 1158u);
  EXPECT_EQ(setup::setup_file_damage(h.setup_file()), "") << "the file written holds the defaults";
}

}  // namespace
}  // namespace scenario
