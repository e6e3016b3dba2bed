// Tests of the key sources: the headless queue and the terminal source over a pipe.
#include "platform/keys/key_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/keys/terminal_key_source.h"
#include "platform/system/signals.h"

namespace platform {
namespace {

// Checks both sources through the calls a program makes. The headless one is driven by pushes and
// a callback on the empty queue. The terminal one reads a pipe that the tests write to, so
// decoding, the Esc timeout, break handling and hang-up run without a tty, while its control
// strings are gathered in a string. The break flag is shared by the whole process, so the fixture
// clears it after each test.
TEST(HeadlessKeySource, QueueThenCallbackThenEnd) {
  int dry_calls = 0;
  HeadlessKeySource source([&](HeadlessKeySource& self) {
    ++dry_calls;
    if (dry_calls == 1) {
      self.push_text("ü\x1b");
      return HeadlessKeySource::Dry::Continue;
    }
    return dry_calls == 2 ? HeadlessKeySource::Dry::Continue : HeadlessKeySource::Dry::EndRun;
  });
  source.push({KC_F1, KC_CTRL_LEFT});
  EXPECT_TRUE(source.key_waiting());
  EXPECT_EQ(source.read_key(0), KC_F1);
  EXPECT_EQ(source.read_key(0), KC_CTRL_LEFT);
  EXPECT_FALSE(source.key_waiting());  // peeking never runs the callback
  EXPECT_EQ(dry_calls, 0);
  EXPECT_EQ(source.read_key(32), 0x00FCu);
  EXPECT_EQ(source.read_key(32), KC_ESC);
  EXPECT_EQ(source.read_key(32), KC_NONE);  // the callback pushed nothing this time
  EXPECT_THROW(source.read_key(32), HeadlessRunEnded);
  EXPECT_EQ(source.keys_read(), 4u);
}

TEST(KeySource, CurrentSource) {
  HeadlessKeySource source;
  set_key_source(&source);
  EXPECT_EQ(key_source(), &source);
  set_key_source(nullptr);
  EXPECT_EQ(key_source(), nullptr);
}

// A terminal key source reading from a pipe; what it writes to the terminal is collected.
class TerminalKeySourceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(fds_), 0);
    source_ =
        std::make_unique<TerminalKeySource>(fds_[0], [this](std::string_view bytes) { written_ += bytes; });
  }
  void TearDown() override {
    // Goes first: the destructor calls restore(), which may still write through the callback and
    // needs written_ alive.
    source_.reset();
    ::close(fds_[0]);
    if (fds_[1] >= 0) {
      ::close(fds_[1]);
    }
    break_flag.store(BREAK_NONE);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  int fds_[2] = {-1, -1};
  std::string written_;
  std::unique_ptr<TerminalKeySource> source_;
};

TEST_F(TerminalKeySourceTest, ReadsDecodedKeysWithoutBlocking) {
  EXPECT_EQ(source_->read_key(0), KC_NONE);
  EXPECT_FALSE(source_->key_waiting());
  type("\x1b[1;5Da");
  EXPECT_TRUE(source_->key_waiting());
  EXPECT_EQ(source_->read_key(0), KC_CTRL_LEFT);
  EXPECT_EQ(source_->read_key(0), KeyCode{'a'});
  EXPECT_EQ(source_->read_key(0), KC_NONE);
}

TEST_F(TerminalKeySourceTest, LoneEscComesAfterTheTimeout) {
  type("\x1b");
  EXPECT_EQ(source_->read_key(0), KC_NONE);  // may be the start of a sequence
  // 1000 ms is only the upper limit: the wait is cut to what is left of ESCAPE_TIMEOUT_MS, and
  // then the held Esc becomes a key.
  EXPECT_EQ(source_->read_key(1000), KC_ESC);
}

TEST_F(TerminalKeySourceTest, BreakSignalsBecomeFlagAndKey) {
  break_flag.store(BREAK_CTRL_C);
  EXPECT_TRUE(source_->key_waiting());
  EXPECT_EQ(source_->read_key(0), KC_CTRL_C);
  // read_key leaves the flag set and would go on giving KC_CTRL_C whenever no decoded key is
  // ready.
  break_flag.store(BREAK_NONE);
  type("\x1cx");  // Ctrl-\ typed while signals are off
  EXPECT_EQ(source_->read_key(0), KeyCode{'x'});
  EXPECT_EQ(break_flag.load(), BREAK_CTRL_BREAK);
}

TEST_F(TerminalKeySourceTest, HungUpTerminalGivesNoKeys) {
  ::close(fds_[1]);
  // Keeps TearDown from closing the descriptor a second time.
  fds_[1] = -1;
  EXPECT_EQ(source_->read_key(10), KC_NONE);
  EXPECT_FALSE(source_->key_waiting());
}

struct ProtocolCase {
  const char* name;
  std::string replies;
  TerminalKeySource::Protocol protocol;
  std::string turned_on;
  std::string turned_off;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const ProtocolCase& c, std::ostream* out) {
  *out << c.name;
}

class ProtocolTable : public TerminalKeySourceTest, public testing::WithParamInterface<ProtocolCase> {};

TEST_P(ProtocolTable, TurnsOnWhatTheTerminalOffers) {
  const ProtocolCase& c = GetParam();
  source_->start();
  EXPECT_EQ(written_, "\x1b[?2004h\x1b[?u\x1b[c");
  written_.clear();
  // Getting the q back as the first key shows that the replies before it were consumed without
  // giving keys.
  type(c.replies + "q");
  EXPECT_EQ(source_->read_key(0), KeyCode{'q'});
  EXPECT_EQ(source_->protocol(), c.protocol);
  EXPECT_EQ(written_, c.turned_on);
  written_.clear();
  source_->restore();
  EXPECT_EQ(written_, c.turned_off + "\x1b[?2004l");
  written_.clear();
  // restore() keeps protocol_ and the mark that the query was sent, so the same reporting is
  // turned on at once.
  source_->start();  // after a child program: no second query
  EXPECT_EQ(written_, "\x1b[?2004h" + c.turned_on);
}

// In the first case the kitty reply wins although class 62 alone would select modifyOtherKeys. In
// the others the class decides against the limit of 62: 64 reaches it, 6 does not and leaves the
// plain sequences.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ProtocolTable,
    testing::Values(ProtocolCase{"kitty", "\x1b[?0u\x1b[?62;22c", TerminalKeySource::Protocol::Kitty,
                                 "\x1b[>1u", "\x1b[<u"},
                    ProtocolCase{"xterm", "\x1b[?64;1;2;6;22c", TerminalKeySource::Protocol::ModifyOtherKeys,
                                 "\x1b[>4;2m", "\x1b[>4m"},
                    ProtocolCase{"linux_console", "\x1b[?6c", TerminalKeySource::Protocol::Legacy, "", ""}),
    [](const testing::TestParamInfo<ProtocolCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace platform
