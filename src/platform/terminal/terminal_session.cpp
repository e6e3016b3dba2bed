// The terminal session: modes, the alternate screen, resize and restore, and serialised output.
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/system/exit_list.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal.h"

namespace platform {
namespace {

struct Session {
  int input_fd = -1;
  int output_fd = -1;
  bool own_fds = false;
  termios saved{};
  termios raw{};
  bool suspended = false;  // full-screen mode left for a child program
  bool lent = false;       // normal modes for a child program, the screen kept
  std::optional<ScreenRenderer> renderer;
  std::mutex output_lock;
  int wake_pipe[2] = {-1, -1};
  std::thread watcher;
  struct sigaction previous_winch {};
  struct sigaction previous_cont {};
};

Session session;

// What the exit routine needs, kept where a signal handler can reach it without locks or allocation.
std::atomic<bool> full_screen{false};
std::atomic<int> restore_fd{-1};
std::atomic<int> restore_input_fd{-1};
termios restore_modes{};
std::atomic<bool> size_changed{false};
char restore_bytes[256];
std::atomic<std::size_t> restore_length{0};

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) {
        continue;
      }
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void send(const std::string& bytes) {
  if (!bytes.empty() && !session.suspended) {
    write_all(session.output_fd, bytes.data(), bytes.size());
  }
}

// Runs from the exit list: at normal exit, on SIGTERM and SIGHUP, and after a crash.
void restore_terminal_at_exit() {
  if (!full_screen.exchange(false)) {
    return;
  }
  write_all(restore_fd.load(), restore_bytes, restore_length.load());
  ::tcsetattr(restore_input_fd.load(), TCSADRAIN, &restore_modes);
}

void wake_watcher(char reason) {
  int fd = session.wake_pipe[1];
  if (fd >= 0) {
    ssize_t ignored = ::write(fd, &reason, 1);
    (void)ignored;
  }
}

void on_winch(int) {
  int saved_errno = errno;
  wake_watcher('w');
  errno = saved_errno;
}

void on_cont(int) {
  int saved_errno = errno;
  wake_watcher('c');
  errno = saved_errno;
}

void on_end_signal(int signal_number) {
  exit_list_run();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// SIGTERM and SIGHUP restore the terminal unless a handler of the program's own is in place.
void install_end_signals() {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    if (current.sa_handler == SIG_DFL) {
      struct sigaction action {};
      action.sa_handler = on_end_signal;
      sigemptyset(&action.sa_mask);
      sigaction(signal_number, &action, nullptr);
    }
  }
}

TerminalSize measured_size() {
  winsize size{};
  if (::ioctl(session.output_fd, TIOCGWINSZ, &size) == 0 ||
      ::ioctl(session.input_fd, TIOCGWINSZ, &size) == 0) {
    if (size.ws_row > 0 && size.ws_col > 0) {
      return {size.ws_col, size.ws_row};
    }
  }
  return {kVideoMinColumns, kVideoMinRows};
}

// True when the size differs from what the renderer knew.
bool measure_size() {
  TerminalSize size = measured_size();
  ScreenRenderer& renderer = *session.renderer;
  bool changed = size.rows != renderer.terminal_rows() || size.columns != renderer.terminal_columns();
  renderer.set_terminal_size(size.rows, size.columns);
  return changed;
}

void repaint_locked() {
  std::string out;
  session.renderer->repaint(out);
  send(out);
}

// A new size: the program lays its screen out anew and repaints it once it takes the news. Only a
// terminal below the least the program follows, or one a child program writes to, is repainted here
// (the size message, or the old screen); the same size again costs nothing.
void resized_locked() {
  if (!measure_size()) {
    return;
  }
  size_changed = true;
  if (session.renderer->below_minimum() || session.lent) {
    repaint_locked();
  }
}

void watch(int read_fd) {
  char reason = 0;
  while (true) {
    ssize_t got = ::read(read_fd, &reason, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0 || reason == 'q') {
      return;
    }
    std::lock_guard lock(session.output_lock);
    if (reason == 'w') {
      resized_locked();
      continue;
    }
    if (!session.suspended && !session.lent) {
      ::tcsetattr(session.input_fd, TCSADRAIN, &session.raw);
    }
    if (measure_size()) {
      size_changed = true;
    }
    repaint_locked();
  }
}

termios raw_modes(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;  // Ctrl-\ still raises SIGQUIT
  raw.c_cflag |= CS8;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;  // Ctrl-C arrives as a byte
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // so does Ctrl-Z
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void keep_restore_bytes() {
  std::string leave = session.renderer->leave_sequence();
  std::size_t length = std::min(leave.size(), sizeof restore_bytes);
  std::memcpy(restore_bytes, leave.data(), length);
  restore_length = length;
  restore_modes = session.saved;
  restore_fd = session.output_fd;
  restore_input_fd = session.input_fd;
}

void install_watcher() {
  if (::pipe2(session.wake_pipe, O_CLOEXEC) != 0) {
    return;
  }
  session.watcher = std::thread(watch, session.wake_pipe[0]);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = on_winch;
  sigaction(SIGWINCH, &action, &session.previous_winch);
  action.sa_handler = on_cont;
  sigaction(SIGCONT, &action, &session.previous_cont);
}

// NO_COLOR set to any text asks for no colours: the display is then treated as monochrome.
TerminalCaps with_colour_choice(TerminalCaps caps) {
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && no_color[0] != '\0') {
    caps.colours = 0;
  }
  return caps;
}

}  // namespace

Result terminal_start(int input_fd, int output_fd, bool own_fds) {
  if (session.renderer) {
    return NO_ERROR;
  }
  termios original{};
  if (::tcgetattr(input_fd, &original) != 0) {
    return ERROR_INVALID_HANDLE;
  }
  // A named terminal type must be one terminfo knows and that can place the cursor ("dumb" cannot);
  // without TERM at all the ANSI sequences every current terminal understands stand in.
  std::optional<TerminalCaps> caps = TerminalCaps::load(nullptr);
  const char* term = std::getenv("TERM");
  if (!caps && term != nullptr && *term != '\0') {
    return ERROR_NOT_SUPPORTED;
  }
  session.renderer.emplace(with_colour_choice(caps ? std::move(*caps) : TerminalCaps::ansi()));
  session.input_fd = input_fd;
  session.output_fd = output_fd;
  session.own_fds = own_fds;
  session.saved = original;
  session.raw = raw_modes(original);
  session.suspended = false;
  keep_restore_bytes();
  static bool registered = false;
  if (!registered) {
    registered = true;
    exit_list_add(restore_terminal_at_exit);
  }
  exit_list_install();
  install_end_signals();
  std::lock_guard lock(session.output_lock);
  ::tcsetattr(input_fd, TCSADRAIN, &session.raw);
  full_screen = true;
  (void)measure_size();
  size_changed = false;
  send(session.renderer->enter_sequence());
  repaint_locked();
  install_watcher();
  return NO_ERROR;
}

void terminal_stop() {
  if (!session.renderer) {
    return;
  }
  {
    std::lock_guard lock(session.output_lock);
    if (!session.suspended) {
      send(session.renderer->leave_sequence());
      ::tcsetattr(session.input_fd, TCSADRAIN, &session.saved);
    }
    full_screen = false;
  }
  if (session.watcher.joinable()) {
    sigaction(SIGWINCH, &session.previous_winch, nullptr);
    sigaction(SIGCONT, &session.previous_cont, nullptr);
    wake_watcher('q');
    session.watcher.join();
    ::close(session.wake_pipe[0]);
    ::close(session.wake_pipe[1]);
    session.wake_pipe[0] = session.wake_pipe[1] = -1;
  }
  if (session.own_fds) {
    ::close(session.input_fd);
    if (session.output_fd != session.input_fd) {
      ::close(session.output_fd);
    }
  }
  session.input_fd = session.output_fd = -1;
  session.renderer.reset();
}

int terminal_colours() {
  return session.renderer ? session.renderer->caps().colours : 16;
}

TerminalSize terminal_size() {
  std::lock_guard lock(session.output_lock);
  if (!session.renderer) {
    return {kVideoMinColumns, kVideoMinRows};
  }
  return {session.renderer->terminal_columns(), session.renderer->terminal_rows()};
}

bool terminal_size_changed() {
  return size_changed.exchange(false);
}

void terminal_set_minimum(int columns, int rows) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    session.renderer->set_minimum(rows, columns);
  }
}

void terminal_set_screen_size(int rows, int columns) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    session.renderer->set_screen_size(rows, columns);
  }
}

void terminal_repaint(const Cell* buffer) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    std::string out;
    session.renderer->repaint(buffer, out);
    send(out);
  }
}

void terminal_show(const Cell* buffer, int offset, int count) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    if (session.lent) {
      session.renderer->forget_position();  // the child may have moved the cursor
    }
    std::string out;
    session.renderer->show(buffer, offset, count, out);
    send(out);
  }
}

void terminal_cursor_set(int row, int column) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    std::string out;
    session.renderer->set_cursor(row, column, out);
    send(out);
  }
}

void terminal_cursor_shape(CursorShape shape) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    std::string out;
    session.renderer->set_cursor_shape(shape, out);
    send(out);
  }
}

void terminal_bell() {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    send(session.renderer->caps().bel.empty() ? std::string("\a") : session.renderer->caps().bel);
  }
}

int terminal_input_fd() {
  return session.renderer ? session.input_fd : -1;
}

int terminal_read_byte() {
  int fd = terminal_input_fd();
  unsigned char byte = 0;
  while (fd >= 0) {
    ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got == 0 || errno != EINTR) {
      return -1;
    }
  }
  return -1;
}

void terminal_write_raw(std::string_view bytes) {
  std::lock_guard lock(session.output_lock);
  if (session.renderer) {
    write_all(session.output_fd, bytes.data(), bytes.size());
  }
}

int terminal_output_fd() {
  return session.renderer ? session.output_fd : -1;
}

void terminal_suspend() {
  std::lock_guard lock(session.output_lock);
  if (!session.renderer || session.suspended) {
    return;
  }
  send(session.renderer->leave_sequence());
  ::tcsetattr(session.input_fd, TCSADRAIN, &session.saved);
  session.suspended = true;
  session.lent = false;
  full_screen = false;
}

void terminal_lend() {
  std::lock_guard lock(session.output_lock);
  if (!session.renderer || session.suspended || session.lent) {
    return;
  }
  // The raw modes change input handling only, so nothing written before needs to drain first.
  ::tcsetattr(session.input_fd, TCSANOW, &session.saved);
  session.lent = true;
}

void terminal_resume() {
  std::lock_guard lock(session.output_lock);
  if (!session.renderer || (!session.suspended && !session.lent)) {
    return;
  }
  ::tcflush(session.input_fd, TCIFLUSH);
  ::tcsetattr(session.input_fd, TCSANOW, &session.raw);
  bool was_suspended = session.suspended;
  session.suspended = false;
  session.lent = false;
  full_screen = true;
  if (measure_size()) {
    size_changed = true;
  }
  if (was_suspended) {
    send(session.renderer->enter_sequence());
  }
  // A new size meanwhile: the program lays its screen out anew and repaints it once (unless the
  // terminal is too small for it to follow).
  if (!size_changed || session.renderer->below_minimum()) {
    repaint_locked();
  }
}

void terminal_clear_console() {
  std::lock_guard lock(session.output_lock);
  if (session.renderer && session.suspended) {
    const std::string& clear = session.renderer->caps().clear;
    write_all(session.output_fd, clear.data(), clear.size());
  }
}

namespace {

// Reads the bytes of one key: the first byte waits, the rest of a sequence follows within 50 ms.
void read_one_key(int fd) {
  unsigned char byte = 0;
  while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
  }
  pollfd more{fd, POLLIN, 0};
  while (::poll(&more, 1, 50) > 0 && ::read(fd, &byte, 1) == 1) {
  }
}

}  // namespace

bool terminal_console_prompt(std::string_view prompt) {
  int input = -1;
  {
    std::lock_guard lock(session.output_lock);
    if (!session.renderer || !session.suspended) {
      return false;
    }
    std::string text = "\r\n" + std::string(prompt);
    write_all(session.output_fd, text.data(), text.size());
    ::tcflush(session.input_fd, TCIFLUSH);
    ::tcsetattr(session.input_fd, TCSADRAIN, &session.raw);
    input = session.input_fd;
  }
  read_one_key(input);
  std::lock_guard lock(session.output_lock);
  if (session.renderer && session.suspended) {
    ::tcsetattr(session.input_fd, TCSADRAIN, &session.saved);
    write_all(session.output_fd, "\r\n", 2);
  }
  return true;
}

}  // namespace platform
