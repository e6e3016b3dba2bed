// Child programs: the command processor, starting a program and waiting for it, and the tests of
// whether a file may be run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/result.h"

namespace platform {

// Where a child program's standard output and standard error go.
enum class ChildOutput {
  capture,  // into the capture pipe: the window library shows them in the current window
  console,  // to the terminal (without one: the descriptors the program had before the capture)
};

// How a child program ended.
struct ChildEnd {
  int exit_code = -1;  // its exit status when it exited, else -1
  int signal = 0;      // the signal that ended it, else 0
};

// The command processor: $COMSPEC when set and not empty, else "/bin/sh". It is called as
// `PROCESSOR -c LINE`.
[[nodiscard]] std::string command_processor();
// The interactive shell of the Shell command: $COMSPEC, else $SHELL, else "/bin/sh".
[[nodiscard]] std::string shell_program();

// Starts `argv` (argv[0] looked up along PATH when it holds no "/") in the current directory and waits
// for it to end. Its standard input is the terminal (without one: the program's own), its output goes
// where `output` says. While it runs this program ignores SIGINT and SIGQUIT; the child starts with
// every signal at its default action and none blocked. ERROR_FILE_NOT_FOUND when it could not be
// started, else NO_ERROR and `end` says how it ended.
[[nodiscard]] Result run_child(const std::vector<std::string>& argv, ChildOutput output, ChildEnd& end);

// Runs the processor with "-c" and `line`, then the processor's name as $0 and `arguments` as the
// positional parameters: `PROCESSOR -c LINE PROCESSOR ARGUMENTS...`.
[[nodiscard]] Result run_command_line(std::string_view line, const std::vector<std::string>& arguments,
                                      ChildOutput output, ChildEnd& end);

// The process id of the child program that runs now, or 0. When this program ends by a signal while a
// child runs, the child and what it started get SIGTERM (they must not keep the terminal that is being
// restored).
[[nodiscard]] int running_child();

// True when `host_path` names a regular file (links followed) that this process may execute.
[[nodiscard]] bool is_executable_file(std::string_view host_path);
// True when `host_path` names a regular file with an execute permission bit for anyone.
[[nodiscard]] bool has_execute_bit(std::string_view host_path);

// The host path of the first executable regular file named `name` in the folders of $PATH (an empty
// entry is the current directory), as `command -v` finds it; empty when there is none. `name` must
// hold no "/".
[[nodiscard]] std::string find_in_path(std::string_view name);

}  // namespace platform
