// The exit list: clean-up routines run once when the process ends, by whatever way it ends.
#include "platform/system/exit_list.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>

namespace platform {
namespace {

// Runs the clean-up once, whichever of normal exit, fatal signal or direct call reaches
// exit_list_run first. The routines sit in a fixed array, so walking it in a signal handler
// allocates nothing. The ran flag turns later callers away.
constexpr int kMaxRoutines = 16;
ExitRoutine routines[kMaxRoutines];
std::atomic<int> routine_count{0};
std::atomic<bool> ran{false};

void fatal_signal(int signal_number) {
  exit_list_run();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void exit_list_add(ExitRoutine routine) {
  int n = routine_count.load();
  if (n < kMaxRoutines) {
    routines[n] = routine;
    // Stored after the slot is filled, so a signal arriving in between never makes exit_list_run
    // call an empty slot.
    routine_count.store(n + 1);
  }
}

void exit_list_run() {
  if (ran.exchange(true)) {
    return;
  }
  for (int i = routine_count.load() - 1; i >= 0; --i) {
    routines[i]();
  }
}

void exit_list_install() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  std::atexit(exit_list_run);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace platform
