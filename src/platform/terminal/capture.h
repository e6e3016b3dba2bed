// Output capture: standard output and standard error go into a pipe, and a thread hands each byte that
// arrives to the window library while the output gate is clear, and drops it otherwise.
#pragma once

#include <chrono>
#include <cstddef>

#include "platform/system/result.h"

namespace platform {

// The output gate. Set: captured output is discarded. Clear: it is shown. Set at start.
void output_gate_set();
void output_gate_clear();
bool output_gate_is_set();
// Waits until the gate is clear, at most `timeout`; true when it is clear.
bool output_gate_wait_clear(std::chrono::milliseconds timeout);

// How long a captured byte waits for the gate to clear before it is dropped.
inline constexpr std::chrono::milliseconds CAPTURE_GATE_WAIT{200};

// Receives each chunk of captured bytes while the gate is clear (the window library writes it into
// the current window). Called on the capture thread.
using CaptureSink = void (*)(const char* data, std::size_t size);
void set_capture_sink(CaptureSink sink);

// Called on the capture thread when the pipe has stayed quiet for CAPTURE_QUIET after bytes were handed
// on, so that a sink that shows its output in batches can show the rest. Null: nothing is called.
using CaptureQuiet = void (*)();
void set_capture_quiet(CaptureQuiet quiet);
inline constexpr std::chrono::milliseconds CAPTURE_QUIET{15};

// Called on the capture thread when the pipe has stayed quiet for CAPTURE_PAUSE after bytes were
// handed on (after the quiet report): the stream has paused, so a sink may show what it still holds
// back (the first bytes of a character whose rest never came). Null: nothing is called.
using CapturePause = void (*)();
void set_capture_pause(CapturePause pause);
inline constexpr std::chrono::milliseconds CAPTURE_PAUSE{50};

// Saves the original descriptors 1 and 2, makes the pipe, sets the gate, starts the capture thread
// and, with `redirect`, points 1 and 2 into the pipe; adds the clean-up to the exit list. Without
// `redirect` (tests, the headless backend) only child programs write into the pipe. NO_ERROR when
// running (also when it already was), else the error of the pipe or the thread.
[[nodiscard]] Result capture_start(bool redirect = true);
[[nodiscard]] bool capture_running();

// The write end of the pipe (a child program's standard output and error), or -1 when not running.
[[nodiscard]] int capture_write_fd();
// The descriptors 1 and 2 had before the capture (the console), or 1 and 2 when not redirected.
[[nodiscard]] int console_stdout_fd();
[[nodiscard]] int console_stderr_fd();

// Descriptors 1 and 2 into the capture pipe.
void output_to_pipe();
// Descriptors 1 and 2 back to what they were at capture_start (the terminal, normally).
void output_to_console();

// Waits until every byte written into the pipe so far has been handed on or dropped, at most
// `timeout`; true when it was. The command runner calls it before setting the gate after a child
// program, so the child's last output is not lost. Must not be called while holding a lock that the
// sink takes.
bool capture_drain(std::chrono::milliseconds timeout);

// Ends the capture: descriptors back to the console, thread stopped, pipe closed.
void capture_stop();

}  // namespace platform
