// The capture pipe and its thread.
//
// Bytes are handed on a chunk at a time. A chunk that finds the gate set waits up to CAPTURE_GATE_WAIT
// for it to clear and is then dropped; after one such drop, the rest of that burst (until the pipe stays
// quiet for as long as the wait) is dropped without waiting again while the gate stays set, so that
// output written while nothing shows it cannot hold its writer up for minutes. While the gate is clear,
// a writer faster than the sink blocks on the full pipe: nothing is lost.
#include "platform/terminal/capture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/system/exit_list.h"
#include "platform/system/signals.h"

namespace platform {

namespace {

// The gate: a flag with a condition to wait on.
struct Gate {
  std::mutex mutex;
  std::condition_variable cleared;
  bool set = true;
};

Gate gate;

}  // namespace

void output_gate_set() {
  std::lock_guard lock(gate.mutex);
  gate.set = true;
}

void output_gate_clear() {
  {
    std::lock_guard lock(gate.mutex);
    gate.set = false;
  }
  gate.cleared.notify_all();
}

bool output_gate_is_set() {
  std::lock_guard lock(gate.mutex);
  return gate.set;
}

bool output_gate_wait_clear(std::chrono::milliseconds timeout) {
  std::unique_lock lock(gate.mutex);
  return gate.cleared.wait_for(lock, timeout, [] { return !gate.set; });
}

namespace {

constexpr int kPipeSize = 65536;  // room for a fast writer between two reads
constexpr std::size_t kChunkSize = 65536;

struct CaptureState {
  int pipe_read = -1;
  int pipe_write = -1;
  int stop_read = -1;
  int stop_write = -1;
  int saved_stdout = -1;
  int saved_stderr = -1;
  bool running = false;
  bool redirected = false;
  std::mutex reading;  // held while a chunk of the pipe is being handled
  std::mutex stopping;
  std::condition_variable stopped;
  bool thread_done = false;
};

CaptureState state;
std::atomic<CaptureSink> sink{nullptr};
std::atomic<CaptureQuiet> quiet_sink{nullptr};
std::atomic<CapturePause> pause_sink{nullptr};
bool exit_routine_added = false;

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// Hands a chunk on or drops it; `dropping` carries the burst rule across chunks.
void handle_bytes(const char* data, std::size_t size, bool& dropping) {
  if (output_gate_is_set()) {
    if (dropping || !output_gate_wait_clear(CAPTURE_GATE_WAIT)) {
      dropping = true;
      return;
    }
  }
  dropping = false;
  if (CaptureSink target = sink.load()) {
    target(data, size);
  }
}

// Reads a chunk of what the pipe holds and handles it; false when nothing could be read.
bool handle_chunk(bool& dropping) {
  std::lock_guard lock(state.reading);
  static char buffer[kChunkSize];  // the capture thread's own
  ssize_t count = ::read(state.pipe_read, buffer, sizeof buffer);
  if (count <= 0) {
    return false;
  }
  handle_bytes(buffer, static_cast<std::size_t>(count), dropping);
  return true;
}

void report_quiet() {
  std::lock_guard lock(state.reading);
  if (CaptureQuiet target = quiet_sink.load()) {
    target();
  }
}

void report_pause() {
  std::lock_guard lock(state.reading);
  if (CapturePause target = pause_sink.load()) {
    target();
  }
}

// What the thread still owes the sinks for the bytes it handed on: nothing, the quiet report (after
// CAPTURE_QUIET), or the pause report (CAPTURE_PAUSE after the bytes, so later than the quiet one).
enum class Owed { nothing, quiet, pause };

bool pipe_empty() {
  int waiting = 0;
  return ::ioctl(state.pipe_read, FIONREAD, &waiting) == 0 && waiting == 0;
}

// How long the thread's poll waits: for ever, unless a burst is being dropped (its end is a pause as
// long as the gate wait) or handed-on bytes may still wait to be shown (a short pause reports quiet, a
// longer one the pause).
int poll_timeout(bool dropping, Owed owed) {
  if (dropping) {
    return int(CAPTURE_GATE_WAIT.count());
  }
  switch (owed) {
    case Owed::quiet:
      return int(CAPTURE_QUIET.count());
    case Owed::pause:
      return int((CAPTURE_PAUSE - CAPTURE_QUIET).count());
    case Owed::nothing:
      break;
  }
  return -1;
}

void capture_thread() {
  block_async_signals();
  bool dropping = false;
  Owed owed = Owed::nothing;
  for (;;) {
    pollfd fds[2] = {{state.pipe_read, POLLIN, 0}, {state.stop_read, POLLIN, 0}};
    int ready = ::poll(fds, 2, poll_timeout(dropping, owed));
    if (ready < 0 && errno != EINTR) {
      break;
    }
    if (ready == 0) {
      if (dropping) {
        owed = Owed::nothing;
      } else if (owed == Owed::quiet) {
        report_quiet();
        owed = Owed::pause;
        continue;
      } else if (owed == Owed::pause) {
        report_pause();
        owed = Owed::nothing;
      }
      dropping = false;
      continue;
    }
    if (fds[1].revents != 0) {
      break;
    }
    if (fds[0].revents != 0) {
      if (handle_chunk(dropping)) {
        owed = dropping ? Owed::nothing : Owed::quiet;
      } else if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
        break;
      }
    }
  }
  std::lock_guard lock(state.stopping);
  state.thread_done = true;
  state.stopped.notify_all();
}

// The descriptors back to the console; safe at process end, from a signal handler too.
void restore_descriptors() {
  if (state.saved_stdout >= 0) {
    ::dup2(state.saved_stdout, 1);
  }
  if (state.saved_stderr >= 0) {
    ::dup2(state.saved_stderr, 2);
  }
}

Result errno_result() {
  return errno == EMFILE || errno == ENFILE ? ERROR_TOO_MANY_OPEN_FILES : ERROR_GEN_FAILURE;
}

}  // namespace

void set_capture_sink(CaptureSink new_sink) {
  sink.store(new_sink);
}

void set_capture_quiet(CaptureQuiet quiet) {
  quiet_sink.store(quiet);
}

void set_capture_pause(CapturePause pause) {
  pause_sink.store(pause);
}

bool capture_running() {
  return state.running;
}

int capture_write_fd() {
  return state.running ? state.pipe_write : -1;
}

int console_stdout_fd() {
  return state.running && state.redirected ? state.saved_stdout : 1;
}

int console_stderr_fd() {
  return state.running && state.redirected ? state.saved_stderr : 2;
}

Result capture_start(bool redirect) {
  if (state.running) {
    return NO_ERROR;
  }
  int data[2];
  int stop[2];
  if (::pipe2(data, O_CLOEXEC) != 0) {
    return errno_result();
  }
  if (::pipe2(stop, O_CLOEXEC) != 0) {
    Result result = errno_result();
    ::close(data[0]);
    ::close(data[1]);
    return result;
  }
  state.pipe_read = data[0];
  state.pipe_write = data[1];
  state.stop_read = stop[0];
  state.stop_write = stop[1];
  ::fcntl(state.pipe_read, F_SETFL, O_NONBLOCK);
  ::fcntl(state.pipe_write, F_SETPIPE_SZ, kPipeSize);
  state.saved_stdout = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  state.saved_stderr = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  output_gate_set();
  state.thread_done = false;
  state.running = true;
  state.redirected = redirect;
  std::thread(capture_thread).detach();
  if (redirect) {
    output_to_pipe();
  }
  if (!exit_routine_added) {
    exit_routine_added = true;
    exit_list_add(restore_descriptors);
  }
  return NO_ERROR;
}

void output_to_pipe() {
  if (state.pipe_write < 0 || !state.redirected) {
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(state.pipe_write, 1);
  ::dup2(state.pipe_write, 2);
}

void output_to_console() {
  std::fflush(stdout);
  std::fflush(stderr);
  restore_descriptors();
}

bool capture_drain(std::chrono::milliseconds timeout) {
  if (!state.running) {
    return true;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (state.reading.try_lock()) {
      bool empty = pipe_empty();
      state.reading.unlock();
      if (empty) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void capture_stop() {
  if (!state.running) {
    return;
  }
  output_to_console();
  char byte = 0;
  if (::write(state.stop_write, &byte, 1) == 1) {
    std::unique_lock lock(state.stopping);
    state.stopped.wait(lock, [] { return state.thread_done; });
  }
  state.running = false;
  close_fd(state.pipe_read);
  close_fd(state.pipe_write);
  close_fd(state.stop_read);
  close_fd(state.stop_write);
  close_fd(state.saved_stdout);
  close_fd(state.saved_stderr);
}

}  // namespace platform
