/*
 * Runs scan_file over small files in a test folder and compares the matches it reports, the binary
 * flag it passes on and the way it ends. Block sizes far below the default put the borders and the
 * checks between blocks within a few bytes, so no large data is needed. The visitors record into
 * locals of the test, and what they return decides whether the scan goes on.
 */
#include "util/file_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/test_folder.h"

namespace util {
namespace {

using namespace std::string_literals;

// Every match's file offset for the text in the data, with blocks of `block` bytes.
std::vector<std::uint64_t> offsets(const platform::testing::TestFolder& folder, const std::string& data,
                                   const std::string& text, CaseMode mode, std::size_t block) {
  folder.file("data.bin", data);
  TextMatcher matcher(text, mode);
  std::vector<std::uint64_t> found;
  platform::Result error = platform::NO_ERROR;
  ScanOptions options;
  options.block_bytes = block;
  ScanEnd end = scan_file(
      "C:\\data.bin", matcher,
      [&](const ScanBlock& b, std::size_t at) {
        // The match offset counts from the start of the block, so the block's own place in the
        // file is added to get a value that is the same for every block size.
        found.push_back(b.file_offset + at);
        return ScanStep::next_match;
      },
      options, error);
  EXPECT_EQ(end, ScanEnd::completed);
  return found;
}

// Matches at and across every block border, at offset 0, after a zero byte, and folded in a binary
// file: each found once, wherever the border falls.
TEST(FileScan, MatchesAcrossBlockBordersAsATable) {
  platform::testing::TestFolder folder;
  struct Case {
    std::string data;
    std::string text;
    CaseMode mode;
    std::vector<std::uint64_t> expected;
  };
  std::string filler(40, 'x');
  // The offsets follow from the lengths: 40 filler bytes, 6 of "needle" and 40 more put the second
  // match at 86. In the fourth case 4 bytes stand before the first match and 12 + 40 before the
  // second.
  const Case cases[] = {
      {"needle" + filler, "needle", CaseMode::exact, {0}},
      {filler + "needle" + filler + "needle", "needle", CaseMode::exact, {40, 86}},
      {"line one\n\0 then needle\n"s + filler, "needle", CaseMode::exact, {16}},
      {"\0\1\2 NeEdLe \0"s + filler + "needle", "NEEDLE", CaseMode::blind, {4, 52}},
      {filler + "aaaa", "aa", CaseMode::exact, {40, 41, 42}},
  };
  for (const Case& c : cases) {
    // From one byte, where the text itself spans several reads, to one more than the data, where a
    // single short read takes the whole file. A block equal to the data size makes the last read
    // an empty one.
    for (std::size_t block = 1; block <= c.data.size() + 1; ++block) {
      EXPECT_EQ(offsets(folder, c.data, c.text, c.mode, block), c.expected) << c.text << " block " << block;
    }
  }
}

TEST(FileScan, BinaryIsDecidedByTheFirstBlock) {
  platform::testing::TestFolder folder;
  folder.file("late.bin", std::string(100, 'a') + "\0zz"s);
  folder.file("early.bin", "a\0zz"s);
  TextMatcher matcher("zz", CaseMode::exact);
  for (auto [name, binary] : {std::pair{"C:\\late.bin", false}, std::pair{"C:\\early.bin", true}}) {
    // Starts as the opposite of the expected value, so the test also fails when the visitor is not
    // called.
    bool seen = !binary;
    platform::Result error = platform::NO_ERROR;
    ScanOptions options;
    options.block_bytes = 64;
    (void)scan_file(
        name, matcher,
        [&](const ScanBlock& b, std::size_t) {
          seen = b.binary;
          return ScanStep::stop;
        },
        options, error);
    EXPECT_EQ(seen, binary) << name;
  }
}

TEST(FileScan, StopsAndFailures) {
  platform::testing::TestFolder folder;
  folder.file("a.txt", "zz zz zz");
  folder.folder("dir");
  TextMatcher matcher("zz", CaseMode::exact);
  int calls = 0;
  auto count = [&](const ScanBlock&, std::size_t) {
    ++calls;
    return calls == 2 ? ScanStep::stop : ScanStep::next_match;
  };
  platform::Result error = platform::NO_ERROR;
  EXPECT_EQ(scan_file("C:\\a.txt", matcher, count, {}, error), ScanEnd::stopped);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(scan_file("C:\\missing.txt", matcher, count, {}, error), ScanEnd::open_failed);
  EXPECT_EQ(error, platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(scan_file("C:\\dir", matcher, count, {}, error), ScanEnd::open_failed);
  // The check between blocks ends a long scan.
  folder.file("long.txt", std::string(1000, 'a'));
  ScanOptions options;
  options.block_bytes = 10;
  int checks = 0;
  // True for the first two checks and false for the third. The file has no "zz", so nothing but
  // this check can end the scan before its end.
  options.check = [&] { return ++checks < 3; };
  EXPECT_EQ(scan_file("C:\\long.txt", matcher, count, options, error), ScanEnd::stopped);
  EXPECT_EQ(checks, 3);
}

}  // namespace
}  // namespace util
