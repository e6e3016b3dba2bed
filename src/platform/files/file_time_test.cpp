// Tests of packing host times into OS/2 stamps: the quarter-hour cache gives what the zone gives,
// across daylight-saving changes and in zones with half-hour offsets.
#include "platform/files/file_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

namespace platform {
namespace {

FileTime expected(std::int64_t seconds) {
  time_t when = static_cast<time_t>(seconds);
  struct tm local {};
  (void)::localtime_r(&when, &local);
  FileTime stamp;
  stamp.date = static_cast<std::uint16_t>(((local.tm_year + 1900 - 1980) << 9) | ((local.tm_mon + 1) << 5) |
                                          local.tm_mday);
  stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return stamp;
}

class ZoneFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("TZ");
    ::tzset();
  }
};

TEST_F(ZoneFixture, PackedStampsMatchTheZoneAroundDaylightSavingChanges) {
  // 2021-03-28 and 2021-10-31: the European changes; 2021-03-14: the North American one.
  const std::int64_t starts[] = {1616889600 - 7200, 1635641600 - 7200, 1615680000 - 7200};
  for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NST3:30NDT,M3.2.0,M11.1.0", "IST-5:30"}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    for (std::int64_t start : starts) {
      for (std::int64_t t = start; t < start + 6 * 3600; t += 37) {
        FileTime got = pack_file_time(t);
        FileTime want = expected(t);
        ASSERT_EQ(got.date, want.date) << zone << " at " << t;
        ASSERT_EQ(got.time, want.time) << zone << " at " << t;
        FileTime far = pack_file_time(t + 86400 * 200);  // a jump away and back uses the zone again
        ASSERT_EQ(far.time, expected(t + 86400 * 200).time) << zone << " at " << t;
      }
    }
  }
}

TEST(FileTime, StampsBefore1980AreTheEarliest) {
  FileTime stamp = pack_file_time(0);
  EXPECT_EQ(stamp.date, EARLIEST_FILE_TIME.date);
  EXPECT_EQ(stamp.time, EARLIEST_FILE_TIME.time);
}

}  // namespace
}  // namespace platform
