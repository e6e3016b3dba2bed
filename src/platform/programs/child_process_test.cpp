// Tests of child programs: how they end, their signal dispositions, their output, and the tests of
// whether a file may be run.
#include "platform/programs/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "platform/files/test_folder.h"
#include "platform/terminal/capture.h"

namespace platform {
namespace {

// Runs real programs, mostly through the command processor, and checks what the parent learns of
// them: exit code or signal, the effect of SIGINT on either side, and the bytes that reach the
// capture sink. Other tests cover the choice of processor and shell and the lookup of executable
// files. The SIGINT action, the sink and the environment belong to the whole process, so values
// saved at the start of a test are put back at its end.
TEST(ChildProcess, ReportsExitCodesSignalsAndMissingPrograms) {
  ChildEnd end;
  ASSERT_EQ(run_command_line("exit 7", {}, ChildOutput::console, end), NO_ERROR);
  EXPECT_EQ(end.exit_code, 7);
  EXPECT_EQ(end.signal, 0);
  ASSERT_EQ(run_command_line("kill -TERM $$", {}, ChildOutput::console, end), NO_ERROR);
  EXPECT_EQ(end.exit_code, -1);
  EXPECT_EQ(end.signal, SIGTERM);
  EXPECT_EQ(run_child({"/nonexistent/program"}, ChildOutput::console, end), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(run_child({"no-such-program-anywhere"}, ChildOutput::console, end), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(running_child(), 0);
}

// The program ignores Ctrl-C while it waits; the child starts with the default action even when the
// program had the signal ignored, so Ctrl-C ends the child and not the program.
TEST(ChildProcess, BreakSignalsAreIgnoredHereAndDefaultInTheChild) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  sigaction(SIGINT, &ignore, &saved);
  ChildEnd end;
  // A shell that starts with SIGINT ignored keeps ignoring it, so without the reset in the child
  // this line would reach `exit 3` and report signal 0.
  ASSERT_EQ(run_command_line("kill -INT $$; exit 3", {}, ChildOutput::console, end), NO_ERROR);
  EXPECT_EQ(end.signal, SIGINT);

  struct sigaction fatal {};
  fatal.sa_handler = SIG_DFL;
  sigaction(SIGINT, &fatal, nullptr);
  // $PPID is this test process, whose SIGINT action is now the fatal default; it survives only
  // because run_child ignores the signal while it waits. The sleep gives the signal time to arrive
  // during that wait.
  ASSERT_EQ(run_command_line("kill -INT $PPID; sleep 0.1; exit 3", {}, ChildOutput::console, end), NO_ERROR);
  EXPECT_EQ(end.exit_code, 3);  // this process is still here to see it
  sigaction(SIGINT, &saved, nullptr);
}

std::mutex output_mutex;
std::string output;

void collect(const char* data, std::size_t size) {
  std::lock_guard lock(output_mutex);
  output.append(data, size);
}

TEST(ChildProcess, CapturedOutputReachesTheSinkFromBothStreams) {
  output.clear();
  set_capture_sink(collect);
  ASSERT_EQ(capture_start(false), NO_ERROR);
  output_gate_clear();
  ChildEnd end;
  ASSERT_EQ(run_command_line("printf out; printf err >&2", {}, ChildOutput::capture, end), NO_ERROR);
  // Output may still be in the pipe when the child has ended, so it is drained before the text is
  // compared.
  EXPECT_TRUE(capture_drain(std::chrono::seconds(10)));
  output_gate_set();
  capture_stop();
  set_capture_sink(nullptr);
  EXPECT_EQ(output, "outerr");
}

TEST(ChildProcess, ProcessorAndShellComeFromTheEnvironment) {
  const char* comspec = std::getenv("COMSPEC");
  // Copied, because the pointer from getenv may not outlast the setenv and unsetenv calls below.
  std::string saved = comspec != nullptr ? comspec : "";
  ::unsetenv("COMSPEC");
  EXPECT_EQ(command_processor(), "/bin/sh");
  ::setenv("SHELL", "/bin/bash", 1);
  EXPECT_EQ(shell_program(), "/bin/bash");
  ::setenv("COMSPEC", "/bin/dash", 1);
  EXPECT_EQ(command_processor(), "/bin/dash");
  EXPECT_EQ(shell_program(), "/bin/dash");
  if (saved.empty()) {
    ::unsetenv("COMSPEC");
  } else {
    ::setenv("COMSPEC", saved.c_str(), 1);
  }
}

TEST(ChildProcess, ExecutableFilesAndThePathLookup) {
  testing::TestFolder folder;
  folder.file("tool", "#!/bin/sh\n");
  ::chmod(folder.host("tool").c_str(), 0755);
  folder.file("plain", "text");
  ::chmod(folder.host("plain").c_str(), 0644);
  folder.folder("dir");
  EXPECT_TRUE(is_executable_file(folder.host("tool")));
  EXPECT_FALSE(is_executable_file(folder.host("plain")));
  // A folder normally has execute bits too, meaning search permission; it is refused for not being
  // a regular file.
  EXPECT_FALSE(is_executable_file(folder.host("dir")));
  EXPECT_FALSE(is_executable_file(folder.host("missing")));
  EXPECT_TRUE(has_execute_bit(folder.host("tool")));
  EXPECT_FALSE(has_execute_bit(folder.host("plain")));

  const char* path = std::getenv("PATH");
  std::string saved = path != nullptr ? path : "";
  ::setenv("PATH", ("/nonexistent:" + folder.root() + "/dir:" + folder.root()).c_str(), 1);
  // The lookup passes a folder that does not exist and an empty one before the third entry yields
  // the file.
  EXPECT_EQ(find_in_path("tool"), folder.host("tool"));
  EXPECT_EQ(find_in_path("plain"), "");
  EXPECT_EQ(find_in_path("dir"), "");
  EXPECT_EQ(find_in_path("a/tool"), "");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_NE(find_in_path("sh"), "");
}

}  // namespace
}  // namespace platform
