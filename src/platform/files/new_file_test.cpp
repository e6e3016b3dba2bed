/*
 * Runs NewFile against real files in a test folder and checks the outcome from the host side:
 * content, time stamp and number of directory entries. Paths go in as names on drive C: and are
 * looked at again through the matching host paths. The cases cover a commit, a refused and an
 * allowed replacement, an object dropped without a commit, a cancelled append and a full disk.
 * NewFile objects sit in inner blocks where an entry count depends on their destructor having run.
 */
#include "platform/files/new_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/test_folder.h"
#include "platform/files/test_small_disk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string read_host(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names in the folder other than the ones given: a left-over temporary file shows here.
int entries(const std::string& host_folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(host_folder)) {
    ++count;
  }
  return count;
}

TEST(NewFile, WritesAppendsRangesAndCommits) {
  testing::TestFolder folder;
  folder.file("source", "0123456789");
  File source;
  ASSERT_EQ(source.open("C:\\source", Access::read, OpenFlags::none, Share::deny_none), NO_ERROR);
  NewFile out;
  ASSERT_EQ(out.create("C:\\target"), NO_ERROR);
  EXPECT_FALSE(fs::exists(folder.host("target")));  // nothing under the name before the commit
  ASSERT_EQ(out.write("head:", 5), NO_ERROR);
  std::uint64_t got = 0;
  bool cancelled = false;
  ASSERT_EQ(out.append_from(source, 3, 4, got, {}, cancelled), NO_ERROR);
  EXPECT_EQ(got, 4U);
  // Bytes 3 to 6 gave "3456"; from offset 8 only "89" is left of the 100 bytes asked for, which
  // still counts as success.
  ASSERT_EQ(out.append_from(source, 8, 100, got, {}, cancelled), NO_ERROR);
  EXPECT_EQ(got, 2U);  // the source ended first
  out.set_time(1'000'000'000, 123'456'789);
  ASSERT_EQ(out.commit(Replace::allow), NO_ERROR);
  EXPECT_EQ(read_host(folder.host("target")), "head:345689");
  // The file clock has its own epoch, so the stamp is converted to system time before it is
  // compared with seconds since 1970.
  auto stamp = std::chrono::file_clock::to_sys(fs::last_write_time(folder.host("target"))).time_since_epoch();
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::nanoseconds>(stamp).count(), 1'000'000'000'123'456'789LL);
  EXPECT_EQ(entries(folder.root()), 2);
}

TEST(NewFile, RefusedReplaceAndDiscardLeaveNothingBehind) {
  testing::TestFolder folder;
  folder.file("kept", "old");
  {
    NewFile out;
    ASSERT_EQ(out.create("C:\\kept"), NO_ERROR);
    ASSERT_EQ(out.write("new", 3), NO_ERROR);
    EXPECT_EQ(out.commit(Replace::refuse), ERROR_FILE_EXISTS);
  }
  EXPECT_EQ(read_host(folder.host("kept")), "old");
  {
    NewFile out;
    ASSERT_EQ(out.create("C:\\dropped"), NO_ERROR);
    ASSERT_EQ(out.write("x", 1), NO_ERROR);
  }  // never committed
  // Only "kept" may remain: the refused commit discarded its temporary file itself, the second
  // object did so in its destructor.
  EXPECT_EQ(entries(folder.root()), 1);
  {
    NewFile out;
    ASSERT_EQ(out.create("C:\\kept"), NO_ERROR);
    ASSERT_EQ(out.write("new", 3), NO_ERROR);
    EXPECT_EQ(out.commit(Replace::allow), NO_ERROR);
  }
  EXPECT_EQ(read_host(folder.host("kept")), "new");
  NewFile missing;
  EXPECT_EQ(missing.create("C:\\no\\such\\folder"), ERROR_PATH_NOT_FOUND);
}

TEST(NewFile, CancelledAppendStopsAtAPiece) {
  testing::TestFolder folder;
  // 20 MiB spans more than two pieces of 8 MiB, so the second progress call, at 16 MiB, cancels
  // while data is still left.
  std::ofstream(folder.host("big"), std::ios::binary) << std::string(20U << 20, 'b');
  File source;
  ASSERT_EQ(source.open("C:\\big", Access::read, OpenFlags::none, Share::deny_none), NO_ERROR);
  NewFile out;
  ASSERT_EQ(out.create("C:\\copy"), NO_ERROR);
  std::uint64_t got = 0;
  bool cancelled = false;
  int calls = 0;
  ASSERT_EQ(out.append_from(
                source, 0, UINT64_MAX, got, [&](std::uint64_t) { return ++calls < 2; }, cancelled),
            NO_ERROR);
  EXPECT_TRUE(cancelled);
  EXPECT_LT(got, 20U << 20);
}

TEST(NewFile, FullDiskIsReportedAndLeavesNoFile) {
  testing::TestFolder folder;
  std::filesystem::create_directories(folder.host("small"));
  testing::SmallDisk disk(folder.host("small"), 64);
  if (!disk.mounted()) {
    GTEST_SKIP() << disk.reason();
  }
  std::ofstream(folder.host("big"), std::ios::binary) << std::string(256U << 10, 'b');
  File source;
  ASSERT_EQ(source.open("C:\\big", Access::read, OpenFlags::none, Share::deny_none), NO_ERROR);
  {
    NewFile out;
    ASSERT_EQ(out.create("C:\\small\\copy"), NO_ERROR);
    std::uint64_t got = 0;
    bool cancelled = false;
    EXPECT_EQ(out.append_from(source, 0, UINT64_MAX, got, {}, cancelled), ERROR_DISK_FULL);
    EXPECT_FALSE(out.read_failed());
  }
  // The failed append leaves the temporary file in place; it goes when the block above destroys
  // the object, so the count has to come after it.
  EXPECT_EQ(entries(folder.host("small")), 0);
}

}  // namespace
}  // namespace platform
