// Tests of the keyboard session on the headless display: captured output reaches the current window
// only while the gate is clear, characters whole.
#include "winlib/keyboard_session.h"

#include <chrono>
#include <cstdio>

#include "platform/terminal/capture.h"
#include "winlib/keyboard_test_fixture.h"

namespace winlib {
namespace {

using KeyboardSessionTest = KeyboardTest;

// Writes through the C streams, which sit on descriptors 1 and 2, and pushes the bytes out at once.
void write_out(std::FILE* stream, const char* bytes) {
  std::fputs(bytes, stream);
  std::fflush(stream);
}

TEST_F(KeyboardSessionTest, CapturedOutputGoesIntoTheCurrentWindowWhileTheGateIsClear) {
  Window* win = nullptr;
  ASSERT_EQ(win_open(&win, 1, 1, 40, 5, 0x07, 0x07, WIN_SINGLE | WIN_CLEAR, ""), 0);
  platform::break_flag = platform::BREAK_CTRL_BREAK;
  kbd_start();
  // Checks wait until the descriptors are back: a failure printed now would be captured.
  int break_after_start = platform::break_flag.load();
  platform::KeySource* source_after_start = platform::key_source();
  bool gate_set_at_start = platform::output_gate_is_set();
  write_out(stdout, "dropped");
  bool drained_set = platform::capture_drain(std::chrono::seconds(10));
  platform::output_gate_clear();
  write_out(stdout, "h\xC3\xA9llo\n");
  // A character cut in two writes, each read on its own: the drain returns once the capture has read
  // everything written so far, so the second half is always a read of its own.
  write_out(stderr, "\xE2\x94");
  bool drained_half = platform::capture_drain(std::chrono::seconds(10));
  write_out(stderr, "\x80\xFF!");
  bool drained_clear = platform::capture_drain(std::chrono::seconds(10));
  platform::output_gate_set();
  kbd_stop();

  EXPECT_EQ(break_after_start, platform::BREAK_NONE);
  EXPECT_EQ(source_after_start, &keys_);  // headless: no terminal key source
  EXPECT_TRUE(gate_set_at_start);
  EXPECT_TRUE(drained_set);
  EXPECT_TRUE(drained_half);
  EXPECT_TRUE(drained_clear);
  EXPECT_EQ(platform::headless_text(1, 1, 8), "h\u00e9llo   ");
  EXPECT_EQ(platform::headless_text(1, 2, 1), "\u2500");
  EXPECT_EQ(platform::headless_cell(2, 2).ch, platform::kRawByteBase + 0xFF);
  EXPECT_EQ(platform::headless_text(3, 2, 1), "!");
  win_close(win);
}

}  // namespace
}  // namespace winlib
