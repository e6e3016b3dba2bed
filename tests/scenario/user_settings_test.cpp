// The user's settings files as the program meets them: the user menu's output, a damaged user menu,
// a damaged setup file, and colour changes shown at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "setup/setup_block.h"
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

}  // namespace
}  // namespace scenario
