// Signal handlers. The handlers only set a flag or write one byte into a pipe: the work of ending the
// program runs on a watcher thread, where taking locks and writing files is safe.
#include "platform/system/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

#include "platform/system/exit_list.h"

namespace platform {

std::atomic<int> break_flag{BREAK_NONE};

namespace {

constexpr std::array kHandledSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

std::atomic<TerminationRoutine> termination_routine{nullptr};
std::array<struct sigaction, kHandledSignals.size()> previous_actions{};
std::atomic<bool> installed{false};
int wake_write = -1;  // write end of the watcher's pipe

void break_handler(int signal_number) {
  break_flag.store(signal_number == SIGINT ? BREAK_CTRL_C : BREAK_CTRL_BREAK);
}

void termination_handler(int signal_number) {
  int saved_errno = errno;
  auto byte = static_cast<unsigned char>(signal_number);
  if (wake_write < 0 || ::write(wake_write, &byte, 1) != 1) {
    // No watcher: the exit list runs here, as for a fatal signal.
    exit_list_run();
    ::_exit(128 + signal_number);
  }
  errno = saved_errno;
}

// Waits for a termination signal, then ends the program: termination routine, exit list, and the
// signal's own default action, so that the parent sees how the program ended.
void watch_for_termination(int wake_read) {
  block_async_signals();
  unsigned char byte = 0;
  while (::read(wake_read, &byte, 1) != 1) {
  }
  int signal_number = byte;
  if (TerminationRoutine routine = termination_routine.load()) {
    routine();
  }
  exit_list_run();
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);
}

void restore_at_exit() {
  signals_restore();
}

}  // namespace

void set_termination_routine(TerminationRoutine routine) {
  termination_routine.store(routine);
}

void signals_install() {
  if (installed.exchange(true)) {
    return;
  }
  static bool watcher_started = false;
  if (!watcher_started) {
    watcher_started = true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      wake_write = fds[1];
      std::thread(watch_for_termination, fds[0]).detach();
    }
    exit_list_add(restore_at_exit);
  }
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    int signal_number = kHandledSignals[i];
    bool breaks = signal_number == SIGINT || signal_number == SIGQUIT;
    struct sigaction action {};
    action.sa_handler = breaks ? break_handler : termination_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, &previous_actions[i]);
  }
}

void signals_restore() {
  if (!installed.exchange(false)) {
    return;
  }
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i], &previous_actions[i], nullptr);
  }
}

void block_async_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD}) {
    sigaddset(&set, signal_number);
  }
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void lower_thread_priority(int steps) {
  // On Linux the nice value belongs to the thread: PRIO_PROCESS with a thread id changes only it.
  auto thread_id = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  int current = ::getpriority(PRIO_PROCESS, thread_id);
  if (errno == 0) {
    (void)::setpriority(PRIO_PROCESS, thread_id, current + steps);
  }
}

}  // namespace platform
