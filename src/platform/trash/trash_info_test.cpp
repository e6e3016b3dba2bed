// Tests of the trash info files' text: the encoding of paths, the group and keys that are read, and
// the deletion date.
#include "platform/trash/trash_info.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the info file text functions on literal strings, with no files involved: escaping in both
// directions, which lines the parser takes, and how dates are packed or refused.
TEST(TrashInfo, PathsAreEncodedAsUrlsAndComeBackByteForByte) {
  struct Case {
    std::string path;
    std::string encoded;
  };
  const Case cases[] = {
      {"/home/ann/a.txt", "/home/ann/a.txt"}, {"/tmp/a b%c", "/tmp/a%20b%25c"},
      {"rel/ü\n", "rel/%C3%BC%0A"},           {"/x/$(touch y);'\"", "/x/%24%28touch%20y%29%3B%27%22"},
      {std::string("/bad\xff"), "/bad%FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percent_encode(c.path), c.encoded);
    std::string back;
    ASSERT_TRUE(percent_decode(c.encoded, back));
    EXPECT_EQ(back, c.path);
  }
  std::string out;
  // The first two end before both digits, the third has a digit that is not hexadecimal, and the
  // last decodes to a zero byte.
  for (const char* bad : {"%", "%4", "%G0", "a%00b"}) {
    EXPECT_FALSE(percent_decode(bad, out)) << bad;
  }
  EXPECT_TRUE(percent_decode("%c3%bc", out));  // lower-case digits as other programs write them
  EXPECT_EQ(out, "ü");
}

TEST(TrashInfo, TheGroupsKeysAreReadAndEverythingElseIgnored) {
  EXPECT_EQ(compose_trash_info("/a b", "2024-05-01T10:20:30"),
            "[Trash Info]\nPath=/a%20b\nDeletionDate=2024-05-01T10:20:30\n");
  TrashInfo info;
  // Combines CR LF ends, blanks around "=", a comment and the date before the path. The Path under
  // [Other] must not replace the one already read.
  ASSERT_TRUE(
      parse_trash_info("# a comment\r\n[Trash Info]\r\nDeletionDate = 2024-05-01T10:20:30\r\n"
                       "Path = docs/a%20b\r\n[Other]\nPath=/elsewhere\n",
                       info));
  EXPECT_EQ(info.path, "docs/a b");
  EXPECT_EQ(info.deletion_date, "2024-05-01T10:20:30");
  // The same `info` is used again, so the empty date also shows that the parser clears what an
  // earlier call left.
  ASSERT_TRUE(parse_trash_info("[Trash Info]\nPath=/x\nDeletionDate=yesterday\n", info));
  EXPECT_EQ(info.deletion_date, "");
  EXPECT_FALSE(parse_trash_info("Path=/x\n", info));                 // no group
  EXPECT_FALSE(parse_trash_info("[Trash Info]\nPath=%zz\n", info));  // a path that cannot be read
  EXPECT_FALSE(parse_trash_info("[Trash Info]\nDeletionDate=2024-05-01T10:20:30\n", info));
}

TEST(TrashInfo, DeletionDatesPackAsDirectoryDates) {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  ASSERT_TRUE(packed_deletion_date("2000-01-31T23:59:58", date, time));
  EXPECT_EQ(date, (20 << 9) | (1 << 5) | 31);
  EXPECT_EQ(time, (23 << 11) | (59 << 5) | 29);
  // In turn: a year too early, month 13, a space instead of the T, hour 24, a one-digit month that
  // makes the text too short, and no text.
  for (const char* bad : {"1979-12-31T00:00:00", "2024-13-01T00:00:00", "2024-01-01 00:00:00",
                          "2024-01-01T24:00:00", "2024-1-01T00:00:00", ""}) {
    EXPECT_FALSE(packed_deletion_date(bad, date, time)) << bad;
  }
}

}  // namespace
}  // namespace platform
