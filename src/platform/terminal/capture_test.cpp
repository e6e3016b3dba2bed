// Tests of the output capture: what reaches the sink with the gate clear and set.
#include "platform/terminal/capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex collected_mutex;
std::string collected;

void collect(const char* data, std::size_t size) {
  std::lock_guard lock(collected_mutex);
  collected.append(data, size);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    ASSERT_GT(count, 0);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  return {info.st_dev, info.st_ino};
}

// Starts the capture with a collecting sink and always restores descriptors 1 and 2, so test output
// stays visible. Checks run after stop_capture().
class CaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    collected.clear();
    stdout_before_ = identity(1);
    set_capture_sink(collect);
    ASSERT_EQ(capture_start(), NO_ERROR);
  }
  void TearDown() override { stop_capture(); }
  void stop_capture() {
    capture_stop();
    output_gate_set();
    set_capture_sink(nullptr);
  }

  FileIdentity stdout_before_{};
};

TEST_F(CaptureTest, GateClearPassesEveryByteFromBothDescriptors) {
  bool gate_set_at_start = output_gate_is_set();
  output_gate_clear();
  write_all(1, "out\n");
  write_all(2, "err\r\b\t");
  std::printf("stdio");
  bool drained = capture_drain(std::chrono::seconds(10));
  stop_capture();
  EXPECT_TRUE(gate_set_at_start);
  EXPECT_TRUE(drained);
  EXPECT_EQ(collected, "out\nerr\r\b\tstdio");
}

TEST_F(CaptureTest, GateSetDropsOutput) {
  write_all(1, "lost");
  bool drained_set = capture_drain(std::chrono::seconds(10));
  output_gate_clear();
  write_all(1, "kept");
  bool drained_clear = capture_drain(std::chrono::seconds(10));
  stop_capture();
  EXPECT_TRUE(drained_set);
  EXPECT_TRUE(drained_clear);
  EXPECT_EQ(collected, "kept");
}

// A writer faster than the capture thread blocks on the full pipe; nothing is lost.
TEST_F(CaptureTest, MoreThanThePipeHoldsArrivesWhole) {
  std::string text;
  for (int i = 0; text.size() < 100'000; ++i) {
    text += std::to_string(i) + ' ';
  }
  output_gate_clear();
  write_all(1, text);
  bool drained = capture_drain(std::chrono::seconds(10));
  stop_capture();
  EXPECT_TRUE(drained);
  EXPECT_EQ(collected, text);
}

// Output while the gate is set must not hold its writer for a gate wait per byte.
TEST_F(CaptureTest, OutputWithGateSetDoesNotStallTheWriter) {
  auto writer = std::async(std::launch::async, [] { write_all(1, std::string(50'000, 'x')); });
  bool finished = writer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  stop_capture();
  EXPECT_TRUE(finished);
  EXPECT_EQ(collected, "");
}

// After handed-on bytes the thread reports the quiet moment first and the longer pause after it.
std::mutex reports_mutex;
std::condition_variable reported;
std::string reports;

void note_quiet() {
  std::lock_guard lock(reports_mutex);
  reports += 'q';
  reported.notify_all();
}

void note_pause() {
  std::lock_guard lock(reports_mutex);
  reports += 'p';
  reported.notify_all();
}

TEST_F(CaptureTest, QuietThenPauseAreReportedOnceAfterOutput) {
  reports.clear();
  set_capture_quiet(note_quiet);
  set_capture_pause(note_pause);
  output_gate_clear();
  write_all(1, "x");
  bool paused = false;
  {
    std::unique_lock lock(reports_mutex);
    paused = reported.wait_for(lock, std::chrono::seconds(10),
                               [] { return reports.find('p') != std::string::npos; });
  }
  stop_capture();
  set_capture_quiet(nullptr);
  set_capture_pause(nullptr);
  EXPECT_TRUE(paused);
  EXPECT_EQ(reports, "qp");
}

TEST_F(CaptureTest, ConsoleAndPipeSwitchDescriptors) {
  FileIdentity captured = identity(1);
  output_to_console();
  FileIdentity console_out = identity(1);
  FileIdentity console_err = identity(2);
  output_to_pipe();
  FileIdentity piped_again = identity(2);
  stop_capture();
  EXPECT_FALSE(captured == stdout_before_);
  EXPECT_EQ(console_out, stdout_before_);
  EXPECT_FALSE(console_err == captured);
  EXPECT_EQ(piped_again, captured);
  EXPECT_EQ(identity(1), stdout_before_);
}

}  // namespace
}  // namespace platform
