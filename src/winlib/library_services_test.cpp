/*
 * Checks that the global keys reach the help and screen dump services through getkey, on a
 * headless display with scripted keys. The fixture installs its own start hooks before the screen
 * starts, then registers the service keys and its key source. The test feeds keys in two batches,
 * the second from the callback that runs when the queue is dry, which is the moment the help
 * window can be looked at.
 */
#include "winlib/library_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/drives.h"
#include "platform/files/test_folder.h"
#include "platform/keys/key_source.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/keyboard.h"
#include "winlib/memory_windows.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

class LibraryServicesTest : public ScreenTest {
 protected:
  void SetUp() override {
    // Must precede ScreenTest::SetUp for the hook to take part in the start-up.
    scr_set_start_hooks({nullptr, error_window_prebuild});  // the keyboard session stays out of tests
    ScreenTest::SetUp();
    register_service_keys();
    platform::set_key_source(&keys_);
  }
  void TearDown() override {
    keyboard_reset();
    scr_set_start_hooks({});
    // keys_ is a member of the fixture, so the global pointer to it must not outlive the test.
    platform::set_key_source(nullptr);
    help_set_file("");
  }

  platform::HeadlessKeySource keys_;
};

// getkey handles F1 (a second F1 inside the help only beeps) and Alt-F10, and returns the next key.
TEST_F(LibraryServicesTest, GlobalKeysReachTheServices) {
  platform::testing::TestFolder folder;
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);
  folder.file("mv2.hlp", ">0\nmain window help\n");
  help_set_file("C:\\mv2.hlp");
  screen_dump_counter = 0;
  int beeps = platform::headless_beep_count();
  bool help_seen = false;
  // The first F1 opens the help; the second is read inside it and gives the one beep counted
  // below.
  keys_.push({platform::KC_F1, platform::KC_F1});
  keys_.set_dry_callback([&](platform::HeadlessKeySource& source) {
    if (!help_seen) {
      help_seen = platform::headless_row_text(3).find("main window help") != std::string::npos;
      // Enter closes the help, Alt-F10 writes the dump, and 'x' is the key getkey finally returns.
      source.push({platform::KC_ENTER, platform::KC_ALT_F1 + 9, 'x'});
    }
    return platform::HeadlessKeySource::Dry::Continue;
  });
  EXPECT_EQ(getkey(), KeyCode{'x'});
  EXPECT_TRUE(help_seen);
  EXPECT_EQ(platform::headless_beep_count(), beeps + 1);
  // The counter was set to 0 above, hence the 00 in the name.
  EXPECT_TRUE(std::filesystem::exists(folder.host("__mv_00.pic")));
  EXPECT_NE(error_window, nullptr);
}

}  // namespace
}  // namespace winlib
