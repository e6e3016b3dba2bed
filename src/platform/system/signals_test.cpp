// Tests of the signal handling: the break flag, and ending the program on SIGTERM and SIGHUP.
#include "platform/system/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/system/exit_list.h"

namespace platform {
namespace {

TEST(Signals, CtrlCAndCtrlBreakOnlySetTheFlag) {
  signals_install();
  break_flag.store(BREAK_NONE);
  ::raise(SIGINT);
  EXPECT_EQ(break_flag.load(), BREAK_CTRL_C);
  ::raise(SIGQUIT);
  EXPECT_EQ(break_flag.load(), BREAK_CTRL_BREAK);
  break_flag.store(BREAK_NONE);
  signals_restore();
}

void write_text(const char* text) {
  if (::write(2, text, std::char_traits<char>::length(text)) < 0) {
    std::abort();
  }
}

class Termination : public testing::TestWithParam<int> {};

// The termination routine (hand-off file) runs, then the exit list (terminal), then the process
// ends by the signal itself.
TEST_P(Termination, RunsRoutineThenExitListThenEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int signal_number = GetParam();
  EXPECT_EXIT(
      {
        set_termination_routine([] { write_text("hand-off\n"); });
        exit_list_add([] { write_text("exit list\n"); });
        signals_install();
        ::raise(signal_number);
        std::this_thread::sleep_for(std::chrono::seconds(30));
      },
      testing::KilledBySignal(signal_number), "hand-off\nexit list\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, testing::Values(SIGTERM, SIGHUP));

}  // namespace
}  // namespace platform
