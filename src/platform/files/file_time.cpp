// Packed OS/2 date and time stamps and their conversion from and to host time.
#include "platform/files/file_time.h"

#include <time.h>

namespace platform {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;
constexpr int kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::int64_t kBucket = 900;  // zone offsets and their changes fall on quarter hours

// The local time of `seconds`. Files of one folder are mostly written within minutes, so the local
// time of the last quarter hour is kept (per thread) and a time inside it is found by adding seconds,
// without the zone lookup and its lock. A zone whose quarter hour does not start at :00, :15, :30 or
// :45 (historic local mean times) always asks the zone.
bool local_time(std::int64_t seconds, struct tm& local) {
  thread_local std::int64_t cached_bucket = -1;
  thread_local struct tm cached {};
  std::int64_t bucket = seconds >= 0 ? seconds / kBucket : -1;
  if (bucket >= 0 && bucket == cached_bucket) {
    auto offset = static_cast<int>(seconds - bucket * kBucket);
    local = cached;
    local.tm_min += offset / 60;
    local.tm_sec = offset % 60;
    return true;
  }
  time_t when = static_cast<time_t>(seconds);
  if (::localtime_r(&when, &local) == nullptr) {
    return false;
  }
  // The quarter hour's start in local time: kept when it falls on :00, :15, :30 or :45.
  auto start = local.tm_min * 60 + local.tm_sec - static_cast<int>(seconds - bucket * kBucket);
  cached_bucket = bucket >= 0 && start >= 0 && start % kBucket == 0 ? bucket : -1;
  cached = local;
  cached.tm_min = start / 60;
  cached.tm_sec = 0;
  return true;
}

}  // namespace

FileTime pack_file_time(std::int64_t seconds) {
  struct tm local {};
  if (!local_time(seconds, local) || local.tm_year + 1900 < kFirstYear) {
    return EARLIEST_FILE_TIME;
  }
  if (local.tm_year + 1900 > kLastYear) {
    return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
            static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
  }
  FileTime stamp;
  stamp.date = static_cast<std::uint16_t>(((local.tm_year + 1900 - kFirstYear) << 9) |
                                          ((local.tm_mon + 1) << 5) | local.tm_mday);
  stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return stamp;
}

Result unpack_file_time(FileTime stamp, std::int64_t& seconds) {
  int day = stamp.date & 0x1F;
  int month = (stamp.date >> 5) & 0x0F;
  int year = (stamp.date >> 9) + kFirstYear;
  int second = (stamp.time & 0x1F) * 2;
  int minute = (stamp.time >> 5) & 0x3F;
  int hour = stamp.time >> 11;
  if (month < 1 || month > 12 || day < 1 || day > kDaysInMonth[month - 1] || hour > 23 || minute > 59 ||
      second > 59) {
    return ERROR_INVALID_PARAMETER;
  }
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  time_t when = ::mktime(&local);
  if (when == static_cast<time_t>(-1) || local.tm_mday != day) {
    return ERROR_INVALID_PARAMETER;  // 29 February of a common year
  }
  seconds = when;
  return NO_ERROR;
}

}  // namespace platform
