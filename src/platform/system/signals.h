// Signals: Ctrl-C and Ctrl-\ become the break flag; SIGTERM and SIGHUP end the program in order.
#pragma once

#include <atomic>

namespace platform {

inline constexpr int BREAK_NONE = 0;
inline constexpr int BREAK_CTRL_C = 1;      // SIGINT (Ctrl-C)
inline constexpr int BREAK_CTRL_BREAK = 2;  // SIGQUIT (Ctrl-\), the terminal's stand-in for Ctrl-Break

// Set by the signal handler; cleared by its readers (the keyboard layer, the batch operations).
extern std::atomic<int> break_flag;

// Runs when SIGTERM or SIGHUP ends the program, before the exit list (the application writes its
// hand-off file here). It runs on a thread of its own, not inside the signal handler.
using TerminationRoutine = void (*)();
void set_termination_routine(TerminationRoutine routine);

// Installs the handlers: SIGINT and SIGQUIT set `break_flag` and nothing else; SIGTERM and SIGHUP run
// the termination routine and the exit list, then end the process by that signal. The handlers that
// were there before are saved. Calling it again does nothing.
void signals_install();

// Puts the saved handlers back (also done by the exit list).
void signals_restore();

// Blocks the asynchronous signals (SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD) in the calling
// thread, so that they are delivered to the main thread. Helper threads call it first.
void block_async_signals();

// Lowers the calling thread's scheduling priority by `steps` nice levels (a background helper thread
// keeps out of the main thread's way). Nothing happens when the system refuses.
void lower_thread_priority(int steps);

}  // namespace platform
