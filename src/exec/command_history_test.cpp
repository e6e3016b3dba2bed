// Tests of the history chain: its order, its limit of 20, long texts and freeing. The picker is shown
// by the scenario tests.
#include "exec/command_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exec {
namespace {

// Checks the history chain through its public functions and globals. Tests add or free entries and
// then compare the result of texts(), which walks from the oldest entry and also verifies each
// back link on the way. The fixture empties the process-wide history around every test.
std::vector<std::string> texts() {
  std::vector<std::string> result;
  const HistoryEntry* previous = nullptr;
  for (const HistoryEntry* entry = history_head; entry != nullptr; entry = entry->next) {
    EXPECT_EQ(entry->prev, previous);
    previous = entry;
    result.emplace_back(entry->text);
  }
  return result;
}

class HistoryTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // history_free does not touch the count, so it is set back by hand.
  static void reset() {
    (void)history_free(history_head);
    history_count = 0;
  }
};

TEST_F(HistoryTest, KeepsTheLastTwentyOldestFirst) {
  // The 21st add finds 20 entries and drops "cmd 1", while history_count goes on counting adds.
  for (int i = 1; i <= 21; ++i) {
    (void)history_add(("cmd " + std::to_string(i)).c_str());
  }
  std::vector<std::string> got = texts();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got.front(), "cmd 2");
  EXPECT_EQ(got.back(), "cmd 21");
  EXPECT_EQ(history_count, 21);
  EXPECT_TRUE(history_ready);
}

TEST_F(HistoryTest, FirstAddFillsTheInitialEntryAndNullAddsAnEmptyOne) {
  (void)history_add("ls");
  (void)history_add(nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"ls", ""}));
}

TEST_F(HistoryTest, TextsAreCutAtSeventyFiveCharactersNeverInsideOne) {
  std::string long_text;
  for (int i = 0; i < 80; ++i) {
    long_text += "\xc3\xa4";  // a two-byte character
  }
  (void)history_add(long_text.c_str());
  // 75 characters of two bytes make 150 of the 160 bytes given.
  EXPECT_EQ(texts().front(), long_text.substr(0, 150));
}

TEST_F(HistoryTest, FreeLeavesNothingAndTheNextAddStartsAgain) {
  (void)history_add("a");
  (void)history_add("b");
  (void)history_free(history_head);
  EXPECT_EQ(history_head, nullptr);
  EXPECT_FALSE(history_ready);
  (void)history_add("c");
  // One entry, not two: after freeing, the add fills a new first entry.
  EXPECT_EQ(texts(), (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace exec
