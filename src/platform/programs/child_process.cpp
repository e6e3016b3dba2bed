// Starting child programs with posix_spawn and waiting for them, and the executable tests.
#include "platform/programs/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/system/exit_list.h"
#include "platform/terminal/capture.h"
#include "platform/terminal/terminal.h"

extern char** environ;

namespace platform {
namespace {

std::atomic<int> child_pid{0};

const char* environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Runs from the exit list: a child that still runs when this program ends by a signal is ended too,
// with everything it started. The child shares this program's process group; when this program leads
// the group (a shell's job of its own), the whole group ends, else only the child. Safe in a signal
// handler.
void end_running_child() {
  int pid = child_pid.load();
  if (pid <= 0) {
    return;
  }
  if (::getpgrp() == ::getpid()) {
    ::kill(0, SIGTERM);  // this program is ending anyway
  } else {
    ::kill(pid, SIGTERM);
  }
}

// SIGINT and SIGQUIT ignored for the lifetime of the object, the former actions restored after.
class IgnoreBreakSignals {
 public:
  IgnoreBreakSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~IgnoreBreakSignals() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  IgnoreBreakSignals(const IgnoreBreakSignals&) = delete;
  IgnoreBreakSignals& operator=(const IgnoreBreakSignals&) = delete;

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

// The spawn attributes and file actions of one start; released by the destructor.
class SpawnSetup {
 public:
  explicit SpawnSetup(ChildOutput output) {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
    // Caught signals go back to their default action by exec itself; only an ignored one would stay
    // ignored, and these are the ones a program or its parent ever ignores.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGCHLD,
                              SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGXFSZ, SIGXCPU, SIGURG}) {
      sigaddset(&defaults, signal_number);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    int input = terminal_input_fd();
    if (input >= 0) {
      posix_spawn_file_actions_adddup2(&actions_, input, 0);
    }
    int out = -1;
    int err = -1;
    if (output == ChildOutput::capture) {
      out = err = capture_write_fd();
    } else if (terminal_output_fd() >= 0) {
      out = err = terminal_output_fd();
    } else {
      out = console_stdout_fd();
      err = console_stderr_fd();
    }
    if (out >= 0) {
      posix_spawn_file_actions_adddup2(&actions_, out, 1);
    }
    if (err >= 0) {
      posix_spawn_file_actions_adddup2(&actions_, err, 2);
    }
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_{};
  posix_spawn_file_actions_t actions_{};
};

ChildEnd wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return {};
    }
  }
  ChildEnd end;
  if (WIFEXITED(status)) {
    end.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace

std::string command_processor() {
  const char* comspec = environment_value("COMSPEC");
  return comspec != nullptr ? comspec : "/bin/sh";
}

std::string shell_program() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    if (const char* value = environment_value(name)) {
      return value;
    }
  }
  return "/bin/sh";
}

Result run_child(const std::vector<std::string>& argv, ChildOutput output, ChildEnd& end) {
  end = {};
  if (argv.empty()) {
    return ERROR_FILE_NOT_FOUND;
  }
  static bool exit_routine_added = false;
  if (!exit_routine_added) {
    exit_routine_added = true;
    exit_list_add(end_running_child);
  }
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  SpawnSetup setup(output);
  IgnoreBreakSignals ignoring;
  pid_t pid = 0;
  bool search = argv[0].find('/') == std::string::npos;
  int failed =
      search
          ? posix_spawnp(&pid, arguments[0], setup.actions(), setup.attributes(), arguments.data(), environ)
          : posix_spawn(&pid, arguments[0], setup.actions(), setup.attributes(), arguments.data(), environ);
  if (failed != 0) {
    return ERROR_FILE_NOT_FOUND;
  }
  child_pid.store(pid);
  end = wait_for(pid);
  child_pid.store(0);
  return NO_ERROR;
}

Result run_command_line(std::string_view line, const std::vector<std::string>& arguments, ChildOutput output,
                        ChildEnd& end) {
  std::string processor = command_processor();
  std::vector<std::string> argv = {processor, "-c", std::string(line)};
  if (!arguments.empty()) {
    argv.push_back(processor);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
  }
  return run_child(argv, output, end);
}

int running_child() {
  return child_pid.load();
}

bool is_executable_file(std::string_view host_path) {
  std::string path(host_path);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool has_execute_bit(std::string_view host_path) {
  std::string path(host_path);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::string find_in_path(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) {
    return {};
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + std::string(name);
    if (is_executable_file(candidate)) {
      return candidate;
    }
    if (colon == std::string_view::npos) {
      return {};
    }
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace platform
