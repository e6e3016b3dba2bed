// Tests of the status thread's passes, driven with chosen times.
#include "app/status_thread.h"

#include <gtest/gtest.h>

#include "platform/terminal/headless_video.h"
#include "winlib/screen.h"

namespace app {
namespace {

// The directory is upper-cased and gets "\SWAPPER.DAT" appended, while the size after it, the
// newline and the blanks after "=" are dropped. The last two lines set no swap file: one assigns
// another variable, the other only mentions the word in a remark, and both must give an empty
// string.
TEST(StatusThread, SwapFileFromConfigLines) {
  EXPECT_EQ(swap_file_from_config_line("swappath=c:\\os2\\system 2048\n"), "C:\\OS2\\SYSTEM\\SWAPPER.DAT");
  EXPECT_EQ(swap_file_from_config_line("SWAPPATH=  D:\\SWAP"), "D:\\SWAP\\SWAPPER.DAT");
  EXPECT_EQ(swap_file_from_config_line("SET PATH=C:\\OS2"), "");
  EXPECT_EQ(swap_file_from_config_line("REM SWAPPATH is set below"), "");
}

TEST(StatusThread, StatusTextLayout) {
  // The fields are filled in declaration order, day before month, so 5, 3 prints as 05.03.
  StatusTime time{5, 3, 2024, 9, 7, 3};
  EXPECT_EQ(format_status(0, 12345678, time), "       0 12345678 05.03.2024 09:07:03");
  EXPECT_EQ(format_status(1, 123456789012ULL, time), "       1 123456789012 05.03.2024 09:07:03");
}

class StatusPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless_reset();
    winlib::scr_init();
    // The flag is shared by the whole program; a pass draws nothing while it is set.
    status_stop = false;
    status_prepare();
    // With a delay of 0 the screen stays lit; a test that wants darkness sets its own delay.
    winlib::dark_delay = 0;
  }
  void TearDown() override {
    if (winlib::screen_dark) {
      winlib::scr_dark_end();
    }
  }
};

TEST_F(StatusPassTest, BeepsOnlyAtAFullHourAndWritesTheTopRowFromColumn44) {
  status_pass(StatusTime{1, 2, 2024, 14, 0, 0});
  EXPECT_EQ(platform::headless_beep_count(), 1);
  status_pass(StatusTime{1, 2, 2024, 14, 0, 1});
  EXPECT_EQ(platform::headless_beep_count(), 1);
  std::string row = platform::headless_row_text(0);
  EXPECT_TRUE(row.ends_with(" 01.02.2024 14:00:01")) << row;
  EXPECT_EQ(row.substr(0, 40), std::string(40, ' '));  // column 44 on, or earlier for a huge figure
  EXPECT_EQ(winlib::tick_count.load(), 2u);
}

TEST_F(StatusPassTest, DarkensAfterTheDelayWithoutAKeyAndNeverWithoutADelay) {
  StatusTime time{1, 2, 2024, 10, 1, 1};
  for (int i = 0; i < 5; ++i) {
    status_pass(time);
  }
  EXPECT_FALSE(winlib::screen_dark);
  winlib::dark_delay = 3;
  // Five passes have run, so the last key counts as pressed at tick 5. The next three passes reach
  // ticks 6, 7 and 8, no more than 3 later, and stay lit; the fourth, at tick 9, exceeds the
  // delay.
  winlib::last_activity = static_cast<std::int32_t>(winlib::tick_count.load());
  status_pass(time);
  status_pass(time);
  status_pass(time);
  EXPECT_FALSE(winlib::screen_dark);
  status_pass(time);
  EXPECT_TRUE(winlib::screen_dark);
}

}  // namespace
}  // namespace app
