/*
 * Checks opening files that are missing, free or held by another process, and which messages
 * appear on the way. The fixture replaces the message calls so that each flash is collected as
 * text, and a holder keeps the file open with a chosen sharing mode. The exact list of flashes
 * then shows how many attempts were made and where the read-only fallback began.
 */
#include "winlib/shared_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/test_folder.h"
#include "platform/files/test_holder.h"
#include "platform/terminal/headless_video.h"
#include "winlib/message_calls.h"

namespace winlib {
namespace {

using platform::Access;
using platform::Share;
using platform::testing::SharingHolder;
using platform::testing::TestFolder;

// Kept outside the fixture because the collecting lambda captures nothing and so cannot reach a
// member; SetUp empties it for each test.
std::vector<std::string> flashes;

class SharedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless_reset();
    flashes.clear();
    before_ = set_message_calls({[](const std::string& text) { flashes.push_back(text); }, nullptr, nullptr});
    // Without this each open that times out would sleep between its ten attempts, and one that
    // falls back from writing a full second more.
    share_delay = 0;
    share_ro_pause = 0;
  }
  // Message calls and pauses are global to the process, so they go back to their earlier values
  // for whatever test runs next.
  void TearDown() override {
    set_message_calls(before_);
    share_delay = 1;
    share_ro_pause = 1000;
  }

  static std::string contents(const std::string& host) {
    std::ifstream in(host);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TestFolder folder_;
  MessageCalls before_;
};

// "%20s" sets the 11 characters of the name to the right with 9 spaces before them; the tenth
// space after the colon belongs to the format.
const std::string kNoAccess = " Kein R/W Zugriff :          C:\\data.txt ";
const std::string kReadOnly = " READONLY auf    :          C:\\data.txt ";
const std::string kTimeOut = " Open Timeout          C:\\data.txt ";

TEST_F(SharedFileTest, DirExistsFor) {
  folder_.folder("sub");
  ASSERT_EQ(platform::select_drive('C'), platform::NO_ERROR);  // relative paths start at C:
  struct Case {
    const char* path;
    int expected;
  } cases[] = {
      {"NAME.TXT", 1},     {"C:\\NAME.TXT", 1},   {"\\NAME.TXT", 1}, {"C:\\sub\\X", 1},
      {"C:\\sub\\\\X", 1}, {"C:\\MISSING\\X", 0}, {"sub\\X", 1},     {"C:\\sub\\MISSING\\X", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dir_exists_for(c.path), c.expected) << c.path;
  }
}

// The checks for folder and file come before the retry loop, so no attempt is made that could
// flash. "R" also shows that the mode is read in either case.
TEST_F(SharedFileTest, MissingFileOrFolderFailsAtOnceWithoutMessage) {
  for (const char* mode : {"r", "rb", "R", "r+"}) {
    EXPECT_FALSE(shared_fopen("C:\\data.txt", mode).is_open()) << mode;
  }
  EXPECT_FALSE(shared_fopen("C:\\NOWHERE\\new.txt", "w").is_open());
  EXPECT_FALSE(shared_open("C:\\data.txt", OPEN_READ_WRITE).is_open());
  EXPECT_FALSE(shared_open("C:\\NOWHERE\\new.txt", OPEN_WRITE | OPEN_CREATE).is_open());
  EXPECT_TRUE(flashes.empty());
}

TEST_F(SharedFileTest, OpensAndCreates) {
  folder_.file("data.txt", "old");
  platform::Stream in = shared_fopen("C:\\data.txt", "r");
  ASSERT_TRUE(in.is_open());
  EXPECT_EQ(shared_fclose(in), platform::NO_ERROR);
  platform::Stream out = shared_fopen("C:\\new.txt", "W");
  ASSERT_TRUE(out.is_open());
  std::fputs("fresh", out.get());
  EXPECT_EQ(shared_fclose(out), platform::NO_ERROR);
  // Read only after the close, since the text may still be in the stream's buffer until then.
  EXPECT_EQ(contents(folder_.host("new.txt")), "fresh");
  platform::File file = shared_open("C:\\made.bin", OPEN_WRITE | OPEN_CREATE | OPEN_BINARY);
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(shared_close(file), platform::NO_ERROR);
  EXPECT_TRUE(flashes.empty());
}

// Ten failed attempts: each flashed, the read-only fallback announced after the eighth, then the time-out.
TEST_F(SharedFileTest, FileHeldByAnotherProcessTimesOut) {
  folder_.file("data.txt", "keep");
  SharingHolder holder("C:\\data.txt", Access::read_write, Share::deny_read_write);
  ASSERT_TRUE(holder.holding());
  // Eight refusals, the announcement, two more refusals and the time-out make 12 messages. The
  // holder denies reading too, so the fallback's two attempts fail as well.
  std::vector<std::string> expected(8, kNoAccess);
  expected.push_back(kReadOnly);
  expected.insert(expected.end(), {kNoAccess, kNoAccess, kTimeOut});

  EXPECT_FALSE(shared_fopen("C:\\data.txt", "w").is_open());
  EXPECT_EQ(flashes, expected);

  flashes.clear();
  EXPECT_FALSE(shared_open("C:\\data.txt", OPEN_WRITE | OPEN_TRUNCATE).is_open());
  EXPECT_EQ(flashes, expected);
  EXPECT_EQ(contents(folder_.host("data.txt")), "keep");
}

TEST_F(SharedFileTest, PlainReadOfHeldFileIsQuieter) {
  folder_.file("data.txt", "keep");
  SharingHolder holder("C:\\data.txt", Access::read_write, Share::deny_read_write);
  ASSERT_TRUE(holder.holding());
  // The stream open flashes every attempt but never announces a fallback for a plain read.
  EXPECT_FALSE(shared_fopen("C:\\data.txt", "r").is_open());
  // Ten flashes and the time-out, 11 messages. The stream open still changes its share mode after
  // the eighth failure, but for a plain read it does so silently.
  std::vector<std::string> expected(10, kNoAccess);
  expected.push_back(kTimeOut);
  EXPECT_EQ(flashes, expected);
  // The handle open reports only the time-out.
  flashes.clear();
  EXPECT_FALSE(shared_open("C:\\data.txt", OPEN_READ).is_open());
  EXPECT_EQ(flashes, std::vector<std::string>{kTimeOut});
}

// A deny-write holder lets the ninth attempt through, for reading only, and nothing is emptied.
TEST_F(SharedFileTest, WriteFallsBackToReadOnlyOnTheNinthAttempt) {
  folder_.file("data.txt", "keep");
  // This holder lets others read, so only the attempts that ask for writing are refused.
  SharingHolder holder("C:\\data.txt", Access::read, Share::deny_write);
  ASSERT_TRUE(holder.holding());
  // Eight refusals and the announcement, with no time-out: the ninth attempt succeeds and ends the
  // loop.
  std::vector<std::string> expected(8, kNoAccess);
  expected.push_back(kReadOnly);

  platform::Stream stream = shared_fopen("C:\\data.txt", "w");
  ASSERT_TRUE(stream.is_open());
  char line[16] = {};
  // Reading works although "w" was asked for, which shows that the fallback replaced the mode, and
  // the old text shows that no earlier attempt emptied the file.
  ASSERT_NE(std::fgets(line, sizeof line, stream.get()), nullptr);
  EXPECT_STREQ(line, "keep");
  EXPECT_EQ(flashes, expected);

  flashes.clear();
  // The fallback clears both flags, which leaves 0, that is OPEN_READ.
  platform::File file = shared_open("C:\\data.txt", OPEN_READ_WRITE | OPEN_TRUNCATE);
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(flashes, expected);
  EXPECT_EQ(contents(folder_.host("data.txt")), "keep");
}

}  // namespace
}  // namespace winlib
