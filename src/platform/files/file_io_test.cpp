/*
 * Checks File, Stream and parse_stream_mode against real files in a test folder, mostly through
 * OS/2 paths on drive C. Contents are then read back by host path, so the code under test does not
 * vouch for itself. The sharing tests keep one opener alive while another tries, first within one
 * process and then across a fork. The other tests run as sequences in which each step relies on
 * the file's length, position or open state left by the step before.
 */
#include "platform/files/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files/test_folder.h"

namespace platform {
namespace {

// Reads by host path with a plain ifstream, which neither takes nor checks sharing markers, so it
// works while another opener denies reading. A missing file gives an empty string, just as an
// empty file does.
std::string contents(const std::string& host) {
  std::ifstream file(host);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// One pair of openers. The first must always succeed; `expected` is the result of the second,
// tried while the first is still open.
struct ShareCase {
  Access first_access;
  Share first_share;
  Access second_access;
  Share second_share;
  Result expected;
};

// Conflicts are tried in both directions. In the second row the first opener holds the markers
// kReading and kDenyingWrite, and the second wants to write, so it finds kDenyingWrite held. In
// the fourth row the first holds only kWriting, and the second fails because its own deny mode
// looks for that marker. The locks belong to the open description, so two opens in one process
// conflict like two processes.
TEST(FileSharing, DenyModesExcludeOtherOpeners) {
  testing::TestFolder folder;
  folder.file("f.dat", "data");
  const ShareCase cases[] = {
      {Access::read, Share::deny_write, Access::read, Share::deny_none, NO_ERROR},
      {Access::read, Share::deny_write, Access::write, Share::deny_none, ERROR_SHARING_VIOLATION},
      {Access::read, Share::deny_none, Access::read, Share::deny_write, NO_ERROR},
      {Access::write, Share::deny_none, Access::read, Share::deny_write, ERROR_SHARING_VIOLATION},
      {Access::read, Share::deny_read_write, Access::read, Share::deny_none, ERROR_SHARING_VIOLATION},
      {Access::write, Share::deny_read, Access::write, Share::deny_read, NO_ERROR},
      {Access::write, Share::deny_read, Access::read, Share::deny_none, ERROR_SHARING_VIOLATION},
      {Access::read, Share::deny_none, Access::write, Share::deny_read, ERROR_SHARING_VIOLATION},
      {Access::read_write, Share::deny_none, Access::read_write, Share::deny_none, NO_ERROR},
  };
  // Both files live inside the loop body, so their destructors drop all markers before the next
  // row starts.
  for (const ShareCase& c : cases) {
    File first;
    ASSERT_EQ(first.open("C:\\f.dat", c.first_access, OpenFlags::none, c.first_share), NO_ERROR);
    File second;
    EXPECT_EQ(second.open("C:\\f.dat", c.second_access, OpenFlags::none, c.second_share), c.expected)
        << static_cast<int>(c.first_access) << "/" << static_cast<int>(c.first_share) << " then "
        << static_cast<int>(c.second_access) << "/" << static_cast<int>(c.second_share);
  }
  // Closing releases the deny mode.
  {
    // The inner block must end before `later` opens: its destructor closes the descriptor that
    // holds kDenyingWrite, which would refuse the write open.
    File holder;
    ASSERT_EQ(holder.open("C:\\f.dat", Access::read, OpenFlags::none, Share::deny_read_write), NO_ERROR);
  }
  File later;
  EXPECT_EQ(later.open("C:\\f.dat", Access::write, OpenFlags::none, Share::deny_none), NO_ERROR);
}

// Two pipes fix the order: `ready` tells the parent that the child has its deny mode, and `done`
// keeps the child holding it until the parent has made its attempts.
TEST(FileSharing, AnotherProcessSeesTheDenyMode) {
  testing::TestFolder folder;
  folder.file("f.dat", "keep");
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports its open through the byte, 1 for success, and leaves the assertions to the
  // parent. _exit runs no destructors, so the child never tears down its copy of `folder`; the
  // kernel closes the descriptor and so frees the locks.
  if (child == 0) {
    File holder;
    char byte =
        holder.open("C:\\f.dat", Access::read, OpenFlags::none, Share::deny_write) == NO_ERROR ? 1 : 0;
    (void)::write(ready[1], &byte, 1);
    (void)::read(done[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  Stream writer;
  EXPECT_EQ(open_stream("C:\\f.dat", "w", Share::deny_write, writer), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(contents(folder.host("f.dat")), "keep");  // a refused "w" truncates nothing
  Stream reader;
  EXPECT_EQ(open_stream("C:\\f.dat", "r", Share::deny_none, reader), NO_ERROR);  // the read-only fallback
  (void)::write(done[1], &byte, 1);
  int status = 0;
  // The child's markers last until its descriptor is closed at exit, so the second "w" may only be
  // tried after this wait.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(open_stream("C:\\f.dat", "w", Share::deny_write, writer), NO_ERROR);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) {
    ::close(fd);
  }
}

TEST(FileIo, NeverOpensSpecialFiles) {
  testing::TestFolder folder;
  folder.folder("dir");
  // Opening a FIFO that has no peer would normally block, so a regression here could show as a
  // hanging test instead of a failed one.
  ASSERT_EQ(::mkfifo(folder.host("pipe").c_str(), 0666), 0);
  const char* paths[] = {"C:\\pipe", "C:\\dir"};
  for (const char* path : paths) {
    for (Access access : {Access::read, Access::write}) {
      File file;
      EXPECT_EQ(file.open(path, access, OpenFlags::none, Share::deny_none), ERROR_ACCESS_DENIED) << path;
    }
  }
  File device;
  EXPECT_EQ(device.open_host("/dev/null", Access::read, OpenFlags::none, Share::deny_none),
            ERROR_ACCESS_DENIED);
}

TEST(FileIo, ReadsWritesSeeksAndSizes) {
  testing::TestFolder folder;
  File file;
  ASSERT_EQ(file.open("C:\\f", Access::read_write, OpenFlags::create, Share::deny_write), NO_ERROR);
  std::size_t done = 0;
  ASSERT_EQ(file.write("hello world", 11, done), NO_ERROR);
  EXPECT_EQ(done, 11U);
  std::uint64_t position = 0;
  // Five bytes back from the end of 11 is position 6, the start of "world".
  ASSERT_EQ(file.seek(-5, SeekFrom::end, position), NO_ERROR);
  EXPECT_EQ(position, 6U);
  char buffer[16] = {};
  ASSERT_EQ(file.read(buffer, sizeof buffer, done), NO_ERROR);
  EXPECT_EQ(std::string(buffer, done), "world");
  EXPECT_EQ(file.seek(-1, SeekFrom::begin, position), ERROR_NEGATIVE_SEEK);
  ASSERT_EQ(file.set_size(5), NO_ERROR);
  std::uint64_t size = 0;
  ASSERT_EQ(file.size(size), NO_ERROR);
  EXPECT_EQ(size, 5U);
  // In the OS/2 packing this is 30 years after 1980, month 6, day 15, at 08:00:00. The seconds are
  // zero, so the two-second steps of the format lose nothing in the round trip.
  FileTime stamp{(30 << 9) | (6 << 5) | 15, (8 << 11)};
  ASSERT_EQ(file.set_time(stamp), NO_ERROR);
  FileTime read_back;
  ASSERT_EQ(file.get_time(read_back), NO_ERROR);
  EXPECT_EQ(read_back, stamp);
  EXPECT_EQ(file.close(), NO_ERROR);
  EXPECT_EQ(file.read(buffer, 1, done), ERROR_INVALID_HANDLE);

  // The first handle denied writing, so this open passes only because that handle was closed
  // above.
  File writer;
  ASSERT_EQ(writer.open("C:\\f", Access::write, OpenFlags::append, Share::deny_none), NO_ERROR);
  // The descriptor itself may be readable, since a write-only open uses O_RDWR where it can; the
  // refusal comes from the access stored in File.
  EXPECT_EQ(writer.read(buffer, 1, done), ERROR_ACCESS_DENIED);  // write-only stays write-only
  ASSERT_EQ(writer.write("!", 1, done), NO_ERROR);
  // set_size(5) left "hello", and append mode puts the "!" at the end without a seek.
  EXPECT_EQ(contents(folder.host("f")), "hello!");

  File missing;
  EXPECT_EQ(missing.open("C:\\none", Access::read, OpenFlags::none, Share::deny_none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing.open("C:\\no\\none", Access::read, OpenFlags::create, Share::deny_none),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(missing.open("C:\\f", Access::write, OpenFlags::create | OpenFlags::exclusive, Share::deny_none),
            ERROR_FILE_EXISTS);
}

TEST(Stream, ModesAsTheRunTimeReadsThem) {
  const struct {
    const char* mode;
    Result result;
    Access access;
    OpenFlags flags;
  } cases[] = {
      {"r", NO_ERROR, Access::read, OpenFlags::none},
      {"RB", NO_ERROR, Access::read, OpenFlags::none},
      {"r+b", NO_ERROR, Access::read_write, OpenFlags::none},
      {"w", NO_ERROR, Access::write, OpenFlags::create | OpenFlags::truncate},
      {"wb+", NO_ERROR, Access::read_write, OpenFlags::create | OpenFlags::truncate},
      {"wx", NO_ERROR, Access::write, OpenFlags::create | OpenFlags::truncate | OpenFlags::exclusive},
      {"a", NO_ERROR, Access::write, OpenFlags::create | OpenFlags::append},
      {"a+", NO_ERROR, Access::read_write, OpenFlags::create | OpenFlags::append},
      {"", ERROR_INVALID_PARAMETER, Access::read, OpenFlags::none},
      {"q", ERROR_INVALID_PARAMETER, Access::read, OpenFlags::none},
      {"rz", ERROR_INVALID_PARAMETER, Access::read, OpenFlags::none},
  };
  for (const auto& c : cases) {
    Access access = Access::read;
    OpenFlags flags = OpenFlags::none;
    ASSERT_EQ(parse_stream_mode(c.mode, access, flags), c.result) << c.mode;
    // For a rejected mode only the result code is checked; the access and flags in those rows are
    // fillers.
    if (c.result == NO_ERROR) {
      EXPECT_EQ(access, c.access) << c.mode;
      EXPECT_EQ(flags, c.flags) << c.mode;
    }
  }
}

TEST(Stream, WritesAppendsAndReads) {
  testing::TestFolder folder;
  Stream stream;
  ASSERT_EQ(open_stream("C:\\s.txt", "w", Share::deny_write, stream), NO_ERROR);
  std::fputs("one\n", stream.get());
  // fputs may only fill the buffer, so close is where a failed write would show. It also ends the
  // deny mode, which would otherwise refuse the append open that follows.
  ASSERT_EQ(stream.close(), NO_ERROR);
  ASSERT_EQ(open_stream("C:\\s.txt", "a", Share::deny_write, stream), NO_ERROR);
  std::fputs("two\n", stream.get());
  ASSERT_EQ(stream.close(), NO_ERROR);
  ASSERT_EQ(open_stream("C:\\s.txt", "r", Share::deny_none, stream), NO_ERROR);
  char line[16];
  ASSERT_NE(std::fgets(line, sizeof line, stream.get()), nullptr);
  EXPECT_STREQ(line, "one\n");
  EXPECT_EQ(contents(folder.host("s.txt")), "one\ntwo\n");
  // `stream` still holds the reader from above, so this also checks that a failed open does not
  // leave the old stream in place.
  EXPECT_EQ(open_stream("C:\\none", "r", Share::deny_none, stream), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(stream.is_open());
}

}  // namespace
}  // namespace platform
