// The exit list: clean-up routines run once when the process ends, by whatever way it ends.
#pragma once

namespace platform {

using ExitRoutine = void (*)();

// Adds a routine; routines run in reverse order of adding. At most 16 are kept.
void exit_list_add(ExitRoutine routine);

// Runs every routine once (later calls do nothing). Safe to call from a signal handler when the
// routines themselves are.
void exit_list_run();

// Installs handlers for the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) that run the exit
// list and then let the signal take its default course, and registers exit_list_run with atexit.
void exit_list_install();

}  // namespace platform
