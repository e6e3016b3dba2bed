/*
 * Runs the allocation error window, the hexdump and the heap dump on a headless screen and
 * compares the text drawn. The fixture replaces the bottom-line prompt with a function that
 * records its text in `prompts` and takes the key from the test's `answer`, so a test can inspect
 * the screen while a window is still open. The error window waits in getkey instead, and its test
 * feeds it through the headless key source. The start hook must be set before the base SetUp, so
 * that the error window is built with the screen.
 */
#include "winlib/memory_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys/key_source.h"
#include "winlib/memory.h"
#include "winlib/message_calls.h"
#include "winlib/screen_test_fixture.h"

namespace winlib {
namespace {

// Bottom-line prompts as they come, answered by the test's function.
std::vector<std::string> prompts;
// A test may replace it between two calls; the recorder in SetUp looks it up at each prompt.
std::function<KeyCode(const std::string&)> answer;

std::string screen_text() {
  std::string text;
  for (int row = 0; row < screen_rows; ++row) {
    // The newline after each row keeps a search from matching across two rows.
    text += platform::headless_row_text(row) + "\n";
  }
  return text;
}

class MemoryWindowsTest : public ScreenTest {
 protected:
  void SetUp() override {
    scr_set_start_hooks({nullptr, error_window_prebuild});
    ScreenTest::SetUp();
    platform::set_key_source(&keys_);
    prompts.clear();
    answer = [](const std::string&) -> KeyCode { return platform::KC_ENTER; };
    before_ = set_message_calls({nullptr,
                                 [](int, const std::string& text) {
                                   prompts.push_back(text);
                                   return answer(text);
                                 },
                                 nullptr});
  }
  // Also brings back the default failure report, because the prebuild hook had put
  // error_window_report in its place.
  void TearDown() override {
    set_message_calls(before_);
    (void)set_alloc_failure_reporter(nullptr);
    scr_set_start_hooks({});
    // The source is a member of the fixture, so the global pointer must not outlive it.
    platform::set_key_source(nullptr);
  }

  platform::HeadlessKeySource keys_;
  MessageCalls before_;
};

TEST_F(MemoryWindowsTest, AllocationFailureShowsThePrebuiltErrorWindow) {
  ASSERT_NE(error_window, nullptr);
  const std::vector<std::string> blank(8, std::string(60, ' '));
  // The window's position 10, 13 counts from 1, while the test's coordinates count from 0.
  EXPECT_EQ(rect(9, 12, 60, 8), blank);  // built hidden

  std::vector<std::string> shown;
  // Called when getkey finds no key queued, which is while the error window is showing. It copies
  // the window's cells first and then supplies the key that ends the wait.
  keys_.set_dry_callback([&](platform::HeadlessKeySource& source) {
    shown = rect(9, 12, 60, 8);
    source.push(platform::KC_ENTER);
    return platform::HeadlessKeySource::Dry::Continue;
  });
  const std::size_t impossible = SIZE_MAX / 2;
  EXPECT_EQ(mem_alloc(impossible, "W_MAIN", 123), nullptr);

  ASSERT_EQ(shown.size(), 8u);
  EXPECT_NE(shown[0].find("─ ERROR ─"), std::string::npos);
  EXPECT_TRUE(shown[2].starts_with("│Memory allocation error !, Program abort    "));
  EXPECT_TRUE(shown[3].starts_with("│ W_MAIN    "));
  // The row adds up to 60 cells: 17 up to the number, 42 for the number with its padding, and 1
  // for the frame.
  EXPECT_EQ(shown[4], "│ Line 123 Bytes " + std::to_string(impossible) +
                          std::string(42 - std::to_string(impossible).size(), ' ') + "│");
  EXPECT_EQ(rect(9, 12, 60, 8), blank);  // hidden again
  EXPECT_EQ(keys_.keys_read(), 1u);
}

TEST_F(MemoryWindowsTest, HexdumpRowLayout) {
  const unsigned char data[] = {'H', 'i', '!', '\n', 0xE9};
  EXPECT_EQ(hexdump_window(data, sizeof data, " Dump "), 0u);
  // The prompt at the end still sees the window.
  answer = [](const std::string&) -> KeyCode {
    // The 75 cells are a full row: 9 for the address and its space, 48 for the hex part, 2 for the
    // bar and a blank, 16 for the characters. The first 9 are skipped because the address differs
    // from run to run.
    std::string row = platform::headless_text(2, 2, 75);
    EXPECT_EQ(row.substr(9), "48 69 21 0a e9 " + std::string(33, ' ') + "│ Hi!.Θ" + std::string(11, ' '));
    EXPECT_NE(platform::headless_row_text(1).find("─ Dump ─"), std::string::npos);
    return platform::KC_ENTER;
  };
  EXPECT_EQ(hexdump_window(data, sizeof data, " Dump "), 0u);
  EXPECT_EQ(screen_text().find(" Dump "), std::string::npos);  // closed
  EXPECT_EQ(prompts, (std::vector<std::string>{"Hexdump Ende", "Hexdump Ende"}));
}

TEST_F(MemoryWindowsTest, HexdumpPagesAndStopsOnEsc) {
  std::vector<unsigned char> data(400, 'x');  // 25 rows; the window holds 21
  EXPECT_EQ(hexdump_window(data.data(), 400, " Dump "), 0u);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Press any key !", "Hexdump Ende"}));

  prompts.clear();
  // Esc answers both prompts, yet the second still comes, since leaving the page loop does not
  // skip the closing prompt.
  answer = [](const std::string&) -> KeyCode { return platform::KC_ESC; };
  EXPECT_EQ(hexdump_window(data.data(), 400, " Dump "), platform::KC_ESC);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Press any key !", "Hexdump Ende"}));

  prompts.clear();
  EXPECT_EQ(hexdump_window(data.data(), 16 * 21, " Dump "), 0u);  // exactly one page: no page prompt
  EXPECT_EQ(prompts, (std::vector<std::string>{"Hexdump Ende"}));
}

TEST_F(MemoryWindowsTest, HeapDumpListsBlocksAndDumpsOneOnD) {
  auto* block = static_cast<char*>(mem_alloc(20, "T_DUMP", 9));
  // Copied without a terminating zero; the dump goes by the block's size and needs none.
  std::memcpy(block, "heap!", 5);
  bool dumped = false;
  bool saw_bytes = false;
  answer = [&](const std::string& prompt) -> KeyCode {
    std::string screen = screen_text();
    // Other live blocks may be listed first, so Space passes them until this one is on screen. Its
    // line stays there after the dump, and `dumped` keeps 'd' from being sent again.
    if (prompt == " ^Dump Memory" && !dumped && screen.find("T_DUMP 9") != std::string::npos) {
      EXPECT_NE(screen.find("USED block at"), std::string::npos);
      // The size is padded to six places, so 20 has four blanks before it besides the one after
      // "size".
      EXPECT_NE(screen.find("of size     20 Bytes"), std::string::npos);
      dumped = true;
      return 'd';
    }
    // This prompt comes from the hexdump window, opened inside the heap dump before the walk goes
    // on.
    if (prompt == "Hexdump Ende") {
      saw_bytes =
          screen.find("─ Heapdump ─") != std::string::npos && screen.find("│ heap!") != std::string::npos;
      return platform::KC_ENTER;
    }
    return dumped ? platform::KC_ESC : platform::KC_SPACE;
  };
  heap_dump();
  EXPECT_TRUE(dumped);
  EXPECT_TRUE(saw_bytes);
  EXPECT_EQ(prompts.back(), "Heapdump Ende");
  EXPECT_EQ(prompts[prompts.size() - 2], " ^Dump Memory");  // Esc ended the walk
  // Both the hexdump and the list window must be closed for no window to be current.
  EXPECT_EQ(current_window, nullptr);
  mem_free(block);
}

}  // namespace
}  // namespace winlib
